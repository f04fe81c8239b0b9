// libxml2's events into the TreeBuilder, as the browser read pages before it had a reader of
// its own (libxml_reading.h).
#include "libxml_reading.h"

#include <host/html_documents.h>

#include <cstdio>
#include <mutex>

#include "html/tree_builder.h"
#include "xml/libxml_calls.h"

namespace html_test {
namespace {

using host::html::MarkupAttribute;
using host::html::Node;
using host::html::NodeKind;
using host::html::TreeBuilder;

std::string_view view(const xmlChar* text) {
  return text == nullptr ? std::string_view() : std::string_view(reinterpret_cast<const char*>(text));
}

struct Reading {
  TreeBuilder builder;
  htmlParserCtxtPtr parser;
};

thread_local Reading* reading = nullptr;

void on_start_element(void*, const xmlChar* name, const xmlChar** attributes) {
  std::vector<MarkupAttribute> read;
  for (const xmlChar** at = attributes; at != nullptr && at[0] != nullptr; at += 2)
    read.push_back({view(at[0]), view(at[1]), at[1] != nullptr});
  if (!reading->builder.start_element(view(name), read.data(), read.size())) xmlStopParser(reading->parser);
}
void on_end_element(void*, const xmlChar*) { reading->builder.end_element(); }
void on_characters(void*, const xmlChar* characters, int length) {
  reading->builder.text(std::string_view(reinterpret_cast<const char*>(characters), static_cast<size_t>(length)),
                        false);
}
void on_raw_text(void*, const xmlChar* characters, int length) {
  reading->builder.text(std::string_view(reinterpret_cast<const char*>(characters), static_cast<size_t>(length)),
                        true);
}
void on_comment(void*, const xmlChar* value) { reading->builder.comment(view(value)); }
void on_instruction(void*, const xmlChar*, const xmlChar*) { reading->builder.instruction(); }
void on_document_type(void*, const xmlChar*, const xmlChar*, const xmlChar*) { reading->builder.document_type(); }

std::once_flag parser_started;

void append_quoted(std::string& out, const std::u16string& text) {
  out += '"';
  for (char16_t c : text) {
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char code[16];
      std::snprintf(code, sizeof code, "\\u{%x}", static_cast<unsigned>(c));
      out += code;
    }
  }
  out += '"';
}

void dump(const Node* node, int depth, std::string& out) {
  out.append(static_cast<size_t>(depth) * 2, ' ');
  if (node->kind == NodeKind::element) {
    for (char16_t c : node->tag) out += static_cast<char>(c < 0x80 ? c : '?');
    for (const auto& attribute : node->attributes) {
      out += ' ';
      for (char16_t c : attribute.name) out += static_cast<char>(c < 0x80 ? c : '?');
      out += '=';
      append_quoted(out, attribute.value);
    }
  } else {
    out += node->kind == NodeKind::text ? "text " : "comment ";
    append_quoted(out, node->text);
  }
  out += '\n';
  for (const Node* child : node->children) dump(child, depth + 1, out);
}

}  // namespace

HRESULT read_with_libxml(host::html::DocumentCore* core, std::string_view utf8, Node** root) {
  *root = nullptr;
  if (host::libxml() == nullptr) return E_FAIL;
  std::call_once(parser_started, [] { xmlInitParser(); });
  htmlParserCtxtPtr context = htmlNewParserCtxt();
  if (context == nullptr) return E_OUTOFMEMORY;
  xmlSAXHandler& events = *context->sax;
  events = xmlSAXHandler{};
  events.startElement = on_start_element;
  events.endElement = on_end_element;
  events.characters = on_characters;
  events.cdataBlock = on_raw_text;
  events.comment = on_comment;
  events.processingInstruction = on_instruction;
  events.internalSubset = on_document_type;
  Reading state{TreeBuilder(core), context};
  reading = &state;
  htmlDocPtr doc = htmlCtxtReadMemory(context, utf8.data(), static_cast<int>(utf8.size()), nullptr, "UTF-8",
                                      HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_RECOVER);
  state.builder.end_text();
  reading = nullptr;
  if (doc != nullptr) xmlFreeDoc(doc);
  htmlFreeParserCtxt(context);
  if (state.builder.too_deep()) return host::html_document_too_deep;
  *root = state.builder.root();
  return S_OK;
}

std::string dumped_tree(const Node* root) {
  std::string out;
  if (root == nullptr) return "(no element)\n";
  dump(root, 0, out);
  return out;
}

}  // namespace html_test
