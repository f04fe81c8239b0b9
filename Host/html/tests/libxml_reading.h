// libxml2's HTML parser driving the same TreeBuilder as the browser's own reader: the trees it
// gives are what the browser's reading must match.
#pragma once

#include <string>
#include <string_view>

#include "html/dom_tree.h"

namespace html_test {

// The tree libxml2 reads from `utf8` (its root in `root`, null when none), or
// html_document_too_deep; E_FAIL when libxml2 cannot be loaded.
HRESULT read_with_libxml(host::html::DocumentCore* core, std::string_view utf8, host::html::Node** root);

// A tree as text, one node a line, indented by depth: elements with their attributes, texts
// and comments quoted with the characters that are not printable ASCII written as \u{...}.
std::string dumped_tree(const host::html::Node* root);

}  // namespace html_test
