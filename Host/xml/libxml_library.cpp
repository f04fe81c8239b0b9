#include "xml/libxml_library.h"

#include <dlfcn.h>

namespace host {
namespace {

template <typename Function>
bool resolve(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

bool resolve_all(void* library, LibXml& lib) {
  return resolve(library, "xmlInitParser", lib.init_parser) &&
         resolve(library, "xmlSetExternalEntityLoader", lib.set_external_entity_loader) &&
         resolve(library, "xmlSetStructuredErrorFunc", lib.set_structured_error_func) &&
         resolve(library, "xmlNewParserCtxt", lib.new_parser_ctxt) &&
         resolve(library, "xmlFreeParserCtxt", lib.free_parser_ctxt) &&
         resolve(library, "xmlCtxtReadMemory", lib.ctxt_read_memory) &&
         resolve(library, "htmlNewParserCtxt", lib.html_new_parser_ctxt) &&
         resolve(library, "htmlCtxtReadMemory", lib.html_ctxt_read_memory) &&
         resolve(library, "htmlFreeParserCtxt", lib.html_free_parser_ctxt) &&
         resolve(library, "htmlIsBooleanAttr", lib.html_is_boolean_attr) &&
         resolve(library, "xmlStopParser", lib.stop_parser) &&
         resolve(library, "xmlNewDoc", lib.new_doc) && resolve(library, "xmlFreeDoc", lib.free_doc) &&
         resolve(library, "xmlNodeGetContent", lib.node_get_content) &&
         resolve(library, "xmlNodeDump", lib.node_dump) &&
         resolve(library, "xmlBufferCreate", lib.buffer_create) &&
         resolve(library, "xmlBufferFree", lib.buffer_free) &&
         resolve(library, "xmlBufferCCat", lib.buffer_ccat) &&
         resolve(library, "xmlBufferContent", lib.buffer_content) &&
         resolve(library, "xmlBufferLength", lib.buffer_length) &&
         resolve(library, "xmlXPathNewContext", lib.xpath_new_context) &&
         resolve(library, "xmlXPathFreeContext", lib.xpath_free_context) &&
         resolve(library, "xmlXPathEvalExpression", lib.xpath_eval_expression) &&
         resolve(library, "xmlXPathFreeObject", lib.xpath_free_object) &&
         resolve(library, "xmlFree", lib.free_function) &&
         resolve(library, "xmlMemStrdup", lib.strdup_function);
}

const LibXml* load() {
  static LibXml lib;
  void* library = dlopen("libxml2.so.2", RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr || !resolve_all(library, lib)) return nullptr;
  return &lib;
}

}  // namespace

const LibXml* libxml() {
  static const LibXml* const loaded = load();
  return loaded;
}

}  // namespace host
