// libxml2, loaded at the first document rather than with the host library: only programs that
// read documents map it and the ICU data it brings (about 30 MB). Mapped at every program's
// start, that much lands, under the emulator, where the address sanitizer's shadow must go.
#pragma once

#include <libxml/HTMLparser.h>
#include <libxml/HTMLtree.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlsave.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

namespace host {

// The functions of libxml2 the host's documents call.
struct LibXml {
  decltype(&::xmlInitParser) init_parser;
  decltype(&::xmlSetExternalEntityLoader) set_external_entity_loader;
  decltype(&::xmlSetStructuredErrorFunc) set_structured_error_func;
  decltype(&::xmlNewParserCtxt) new_parser_ctxt;
  decltype(&::xmlFreeParserCtxt) free_parser_ctxt;
  decltype(&::xmlCtxtReadMemory) ctxt_read_memory;
  decltype(&::htmlNewParserCtxt) html_new_parser_ctxt;
  decltype(&::htmlCtxtReadMemory) html_ctxt_read_memory;
  decltype(&::htmlFreeParserCtxt) html_free_parser_ctxt;
  decltype(&::htmlIsBooleanAttr) html_is_boolean_attr;
  decltype(&::xmlStopParser) stop_parser;
  decltype(&::xmlNewDoc) new_doc;
  decltype(&::xmlFreeDoc) free_doc;
  decltype(&::xmlNodeGetContent) node_get_content;
  decltype(&::xmlNodeDump) node_dump;
  decltype(&::xmlBufferCreate) buffer_create;
  decltype(&::xmlBufferFree) buffer_free;
  decltype(&::xmlBufferCCat) buffer_ccat;
  decltype(&::xmlBufferContent) buffer_content;
  decltype(&::xmlBufferLength) buffer_length;
  decltype(&::xmlXPathNewContext) xpath_new_context;
  decltype(&::xmlXPathFreeContext) xpath_free_context;
  decltype(&::xmlXPathEvalExpression) xpath_eval_expression;
  decltype(&::xmlXPathFreeObject) xpath_free_object;
  xmlFreeFunc* free_function;      // the library's variable xmlFree
  xmlStrdupFunc* strdup_function;  // the library's variable xmlMemStrdup
};

// The loaded library, or null when it cannot be loaded; loaded once, at the first call.
const LibXml* libxml();

}  // namespace host
