#include "xml/xml_parsing.h"

#include <windows.h>

#include <mutex>

#include "kernel/internal/unicode_text.h"

namespace host::xml {
namespace {

// No document may make libxml2 open anything: external entities and DTDs are refused.
xmlParserInputPtr refuse_external_entity(const char*, const char*, xmlParserCtxtPtr) { return nullptr; }

void initialise_libxml2() {
  static std::once_flag once;
  std::call_once(once, [] {
    xmlInitParser();
    xmlSetExternalEntityLoader(refuse_external_entity);
  });
}

// The platform's code for a document that does not parse (XML_E_* range); libxml2's own code
// is kept in the low word.
constexpr long parse_error_base = static_cast<long>(0xC00CE000);
constexpr long file_error = static_cast<long>(0x800C0005);  // the resource cannot be found

// The first error of a parse: it names the fault; later ones follow from it.
void keep_first_error(void* kept, xmlErrorPtr error) {
  auto* first = static_cast<xmlError*>(kept);
  if (first->code == 0 && error != nullptr && error->level >= XML_ERR_ERROR) {
    first->code = error->code;
    first->line = error->line;
    first->int2 = error->int2;
    first->message = error->message != nullptr ? xmlMemStrdup(error->message) : nullptr;
  }
}

std::u16string trimmed(std::u16string text) {
  while (!text.empty() && (text.back() == u'\n' || text.back() == u'\r' || text.back() == u' ')) text.pop_back();
  return text;
}

}  // namespace

std::u16string from_utf8(const char* text, int length) {
  if (text == nullptr) return {};
  if (length < 0) length = static_cast<int>(std::char_traits<char>::length(text));
  return host::text::utf16_from_utf8(std::string_view(text, static_cast<size_t>(length)));
}

std::string to_utf8(const std::u16string& text) { return host::text::utf8_from_utf16(text); }

Document parse_xml(const std::string& bytes, bool preserve_white_space, ParseFailure& failure) {
  failure = {};
  if (libxml() == nullptr) {
    failure = {parse_error_base, u"The XML parser cannot be loaded.", 0, 0};
    return nullptr;
  }
  initialise_libxml2();
  if (bytes.size() > max_document_bytes) {
    failure = {parse_error_base, u"The document is larger than the parser accepts.", 0, 0};
    return nullptr;
  }
  xmlParserCtxtPtr context = xmlNewParserCtxt();
  if (context == nullptr) {
    failure = {static_cast<long>(E_OUTOFMEMORY), u"Out of memory.", 0, 0};
    return nullptr;
  }
  // Neither entity substitution nor DTD loading is asked for, and no network: what a document
  // names outside itself stays a name. libxml2's own depth limit (256) holds without XML_PARSE_HUGE.
  // Errors go to the handler below (per thread in libxml2), never to the standard error.
  int options = XML_PARSE_NONET;
  if (!preserve_white_space) options |= XML_PARSE_NOBLANKS;
  xmlError first{};
  xmlSetStructuredErrorFunc(&first, keep_first_error);
  xmlDocPtr document = xmlCtxtReadMemory(context, bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr, options);
  xmlSetStructuredErrorFunc(nullptr, nullptr);
  if (document == nullptr || !context->wellFormed) {
    const xmlError* error = first.code != 0 ? &first : &context->lastError;
    failure.code = parse_error_base | (error->code & 0xFFF);
    failure.reason = trimmed(from_utf8(error->message));
    if (failure.reason.empty()) failure.reason = u"The document is not well formed.";
    failure.line = error->line;
    failure.column = error->int2;
    if (document != nullptr) xmlFreeDoc(document);
    document = nullptr;
  }
  xmlFree(first.message);
  xmlFreeParserCtxt(context);
  return Document(document, DocumentDeleter{});
}

bool read_device_file(const std::u16string& device_path, std::string& bytes, ParseFailure& failure) {
  HANDLE file = CreateFileW(device_path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    failure = {file_error, u"The system cannot locate the object specified.", 0, 0};
    return false;
  }
  DWORD size = GetFileSize(file, nullptr);
  bool fits = size != INVALID_FILE_SIZE && size <= max_document_bytes;
  DWORD read = 0;
  if (fits) {
    bytes.resize(size);
    fits = size == 0 || (ReadFile(file, bytes.data(), size, &read, nullptr) && read == size);
  }
  CloseHandle(file);
  if (!fits) failure = {parse_error_base, u"The document cannot be read whole or is larger than the parser accepts.", 0, 0};
  return fits;
}

}  // namespace host::xml
