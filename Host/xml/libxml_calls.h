// libxml2's calls by their own names, through the library loaded at the first document
// (xml/libxml_library.h). Code that calls them has made sure host::libxml() is not null.
#pragma once

#include "xml/libxml_library.h"

#define xmlInitParser (host::libxml()->init_parser)
#define xmlSetExternalEntityLoader (host::libxml()->set_external_entity_loader)
#define xmlSetStructuredErrorFunc (host::libxml()->set_structured_error_func)
#define xmlNewParserCtxt (host::libxml()->new_parser_ctxt)
#define xmlFreeParserCtxt (host::libxml()->free_parser_ctxt)
#define xmlCtxtReadMemory (host::libxml()->ctxt_read_memory)
#define htmlNewParserCtxt (host::libxml()->html_new_parser_ctxt)
#define htmlCtxtReadMemory (host::libxml()->html_ctxt_read_memory)
#define htmlFreeParserCtxt (host::libxml()->html_free_parser_ctxt)
#define htmlIsBooleanAttr (host::libxml()->html_is_boolean_attr)
#define xmlStopParser (host::libxml()->stop_parser)
#define xmlNewDoc (host::libxml()->new_doc)
#define xmlFreeDoc (host::libxml()->free_doc)
#define xmlNodeGetContent (host::libxml()->node_get_content)
#define xmlNodeDump (host::libxml()->node_dump)
#define xmlBufferCreate (host::libxml()->buffer_create)
#define xmlBufferFree (host::libxml()->buffer_free)
#define xmlBufferCCat (host::libxml()->buffer_ccat)
#define xmlBufferContent (host::libxml()->buffer_content)
#define xmlBufferLength (host::libxml()->buffer_length)
#define xmlXPathNewContext (host::libxml()->xpath_new_context)
#define xmlXPathFreeContext (host::libxml()->xpath_free_context)
#define xmlXPathEvalExpression (host::libxml()->xpath_eval_expression)
#define xmlXPathFreeObject (host::libxml()->xpath_free_object)
#undef xmlFree
#define xmlFree (*host::libxml()->free_function)
#undef xmlMemStrdup
#define xmlMemStrdup (*host::libxml()->strdup_function)
