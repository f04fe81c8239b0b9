// The browser's reading of a page: one pass over the UTF-8 bytes that hands elements, text,
// comments and declarations to a TreeBuilder as it meets them. It mends markup as the browser
// always has: html, head, body and paragraphs implied where content needs them, elements that a
// new tag ends closed (a P by a DIV, an LI by the next LI, a TD by the next TD), stray end tags
// ignored, void elements closed at once, script and style contents taken as raw text, and
// character references of HTML 4 resolved (unknown ones kept as written).
#pragma once

#include <string_view>

#include "html/tree_builder.h"

namespace host::html {

// The tree of a page: its root in `root` (null when the page holds no element), or
// html_document_too_deep.
HRESULT parse_page(DocumentCore* core, std::string_view utf8, Node** root);

}  // namespace host::html
