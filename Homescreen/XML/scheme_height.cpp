#include "XML/scheme_height.h"

#include <msxml.h>
#include <objbase.h>
#include <oleauto.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "com_ref.h"

namespace homescreen {
namespace {

constexpr const char* source_name = "scheme_height.cpp";

void debug_print(const std::string& text) {
  std::u16string wide(text.begin(), text.end());
  OutputDebugStringW(wide.c_str());
}

// One failed call: where, why, its result and its text.
void report_failure(int line, const char* description, HRESULT result, const char* call) {
  char text[512];
  std::snprintf(text, sizeof(text), "%s:%d  HRCALL Failed: %s\n  0x%.8x = %s\n", source_name, line, description,
                static_cast<unsigned>(result), call);
  debug_print(text);
}

std::string narrow(const WCHAR* text, size_t length) {
  std::string out;
  for (size_t i = 0; i < length; ++i) out += text[i] < 0x80 ? static_cast<char>(text[i]) : '?';
  return out;
}

void report_parse_error(IXMLDOMDocument* document) {
  ComRef<IXMLDOMParseError> error;
  std::string reason;
  if (SUCCEEDED(document->get_parseError(error.out())) && error) {
    BSTR text = nullptr;
    if (SUCCEEDED(error->get_reason(&text)) && text != nullptr) reason = narrow(text, SysStringLen(text));
    SysFreeString(text);
  }
  debug_print("Failed to load DOM " + reason + "\n");
}

// The scheme as a document, or null (the reason written to the debug output).
ComRef<IXMLDOMDocument> load_document(const WCHAR* path) {
  ComRef<IXMLDOMDocument> document;
  HRESULT created = CoCreateInstance(CLSID_DOMDocument, nullptr, CLSCTX_INPROC_SERVER, IID_IXMLDOMDocument,
                                     reinterpret_cast<void**>(document.out()));
  if (FAILED(created)) {
    report_failure(__LINE__, "Create a new DOMDocument", created,
                   "CoCreateInstance(CLSID_DOMDocument, nullptr, CLSCTX_INPROC_SERVER, IID_IXMLDOMDocument, &document)");
    return {};
  }
  auto fail = [&](int line, HRESULT result, const char* call) {
    report_failure(line, "should never fail", result, call);
    return ComRef<IXMLDOMDocument>();
  };
  HRESULT result;
  if (FAILED(result = document->put_async(VARIANT_FALSE))) return fail(__LINE__, result, "put_async(VARIANT_FALSE)");
  if (FAILED(result = document->put_validateOnParse(VARIANT_FALSE)))
    return fail(__LINE__, result, "put_validateOnParse(VARIANT_FALSE)");
  if (FAILED(result = document->put_resolveExternals(VARIANT_FALSE)))
    return fail(__LINE__, result, "put_resolveExternals(VARIANT_FALSE)");
  if (FAILED(result = document->put_preserveWhiteSpace(VARIANT_TRUE)))
    return fail(__LINE__, result, "put_preserveWhiteSpace(VARIANT_TRUE)");
  VARIANT source;
  VariantInit(&source);
  source.vt = VT_BSTR;
  source.bstrVal = SysAllocString(path);
  VARIANT_BOOL loaded = VARIANT_FALSE;
  result = document->load(source, &loaded);
  VariantClear(&source);
  if (FAILED(result)) {
    report_failure(__LINE__, "", result, "load(source, &loaded)");
    return {};
  }
  if (loaded != VARIANT_TRUE) {
    report_parse_error(document.get());
    return {};
  }
  return document;
}

std::u16string xml_of(IXMLDOMNode* node) {
  BSTR xml = nullptr;
  std::u16string text;
  if (SUCCEEDED(node->get_xml(&xml)) && xml != nullptr) text.assign(xml, SysStringLen(xml));
  SysFreeString(xml);
  return text;
}

// The XML text of the first "//plugin" node that names "startmru".
std::u16string start_mru_node(IXMLDOMDocument* document) {
  BSTR query = SysAllocString(u"//plugin");
  ComRef<IXMLDOMNodeList> nodes;
  HRESULT result = document->selectNodes(query, nodes.out());
  SysFreeString(query);
  if (FAILED(result) || !nodes) {
    report_failure(__LINE__, "", result, "selectNodes(query, &nodes)");
    return {};
  }
  std::u16string found;
  ComRef<IXMLDOMNode> node;
  while (found.empty() && nodes->nextNode(node.out()) == S_OK && node) {
    std::u16string xml = xml_of(node.get());
    if (xml.find(u"name") != std::u16string::npos && xml.find(u"startmru") != std::u16string::npos) found = xml;
  }
  return found;
}

void copy_height(const std::u16string& xml, WCHAR* height, size_t capacity) {
  size_t at = xml.find(u"height=");
  if (at == std::u16string::npos) return;
  at += 7;
  if (at >= xml.size() || xml[at] != u'"') return;
  size_t end = xml.find(u'"', at + 1);
  if (end == std::u16string::npos) return;
  size_t length = std::min<size_t>({end - at - 1, 256, capacity - 1});
  xml.copy(height, length, at + 1);
  height[length] = 0;
}

}  // namespace

void scheme_plugin_height(const WCHAR* scheme_path, WCHAR* height, size_t capacity) {
  if (capacity == 0) return;
  height[0] = 0;
  if (scheme_path == nullptr || scheme_path[0] == 0) return;
  HRESULT started = CoInitializeEx(nullptr, 0);
  if (ComRef<IXMLDOMDocument> document = load_document(scheme_path))
    copy_height(start_mru_node(document.get()), height, capacity);
  if (SUCCEEDED(started)) CoUninitialize();
}

}  // namespace homescreen
