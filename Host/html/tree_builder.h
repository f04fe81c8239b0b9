// The element tree built from a parser's events, as the browser's documents place the nodes:
// the first element is the root; an element, text or comment goes into the element open at the
// time; text that follows text in the same element joins it (script and style contents join
// only each other), and anything else in between keeps them apart. What stands outside every
// element is not kept, except an element started after the root closed, which joins the root
// when nothing (a document type, a comment) stands before the root.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "html/dom_tree.h"

namespace host::html {

// An attribute as the parser read it: lower-case name, value with its references resolved.
struct MarkupAttribute {
  std::string_view name;
  std::string_view value;
  bool has_value = false;  // false when written without "=" (a boolean attribute takes its name)
};

class TreeBuilder {
 public:
  // `page`: the bytes being read, whose text the builder may keep as views.
  explicit TreeBuilder(DocumentCore* core, std::string_view page = {}) : core_(core), page_(page) {}

  Node* root() const { return root_; }
  bool too_deep() const { return too_deep_; }

  // `name` in lower case. False when the element would stand deeper than a document may:
  // the parse must stop there.
  bool start_element(std::string_view name, const MarkupAttribute* attributes, size_t count);
  void end_element();
  // The page being read: text that lies in it is kept as a view until its node is made.
  // UTF-8; `raw`: a script's or style's contents.
  void text(std::string_view characters, bool raw);
  void comment(std::string_view value);
  // A processing instruction is not kept, but it stands between texts.
  void instruction();
  void document_type();
  // The text gathered so far becomes a node.
  void end_text();

 private:
  struct Open {
    Node* node;  // null when the element is not kept
    int depth;
    bool keeps_white_space;  // the element or one around it keeps its text's white space
  };

  Node* append(NodeKind kind, Node* parent);
  void collapsed_text(std::string_view text, std::u16string& out);
  Node* element(std::string_view name, const MarkupAttribute* attributes, size_t count, Node* parent);

  DocumentCore* core_;
  Node* root_ = nullptr;
  std::vector<Open> open_;
  bool too_deep_ = false;
  bool top_level_seen_ = false;  // an element, comment or instruction outside every element
  bool root_first_ = false;      // the root came before any comment or instruction outside it
  bool type_declared_ = false;
  // The text being gathered: a view of the parser's while it gave one piece, else a copy.
  std::string_view page_;
  std::string_view text_;
  std::string joined_;
  std::u16string wide_;
  Node* text_parent_ = nullptr;
  bool text_raw_ = false;
  bool text_keeps_white_space_ = false;
};

}  // namespace host::html
