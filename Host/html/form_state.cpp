// Live form state: values, checked states, the selected option, the focus and its selection,
// and what a click does (check boxes toggle, radio buttons take their group, a submit button
// sends its form, anchors are reported to the browser).
#include "html/dom_tree.h"

namespace host::html {
namespace {

// A text area's value has its lines separated by CR LF, whatever the source used.
std::u16string with_crlf(const std::u16string& text) {
  std::u16string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r' || text[i] == u'\n') {
      out += u"\r\n";
      if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::u16string text_content(const Node& node) {
  std::u16string out;
  for (const Node* child : node.children)
    if (child->kind == NodeKind::text) out += child->text;
  return out;
}

void uncheck_group(Node* radio) {
  std::u16string name = radio->attribute_or_empty(u"name");
  if (name.empty()) return;
  Node* scope = enclosing(radio, u"FORM");
  if (scope == nullptr) scope = radio->document->root();
  std::vector<Node*> all;
  collect_descendants(scope, false, all);
  for (Node* other : all)
    if (other != radio && other->is(u"INPUT") && input_type(*other) == u"radio" &&
        other->attribute_or_empty(u"name") == name && enclosing(other, u"FORM") == enclosing(radio, u"FORM"))
      other->checked = false;
}

}  // namespace

// The phone's browser knows the input types of its time; any other ("search", "email", "tel",
// "url", "number", ...), as a missing one, is a text field.
std::u16string input_type(const Node& input) {
  static const char16_t* const known[] = {u"text",  u"password", u"checkbox", u"radio", u"submit",
                                          u"reset", u"button",   u"hidden",   u"image", u"file"};
  std::u16string type = lower_case(input.attribute_or_empty(u"type"));
  for (const char16_t* name : known)
    if (type == name) return type;
  return u"text";
}

InputKind input_kind(const std::u16string& type) {
  if (type == u"submit" || type == u"button" || type == u"reset") return InputKind::button;
  if (type == u"text" || type == u"password" || type == u"hidden") return InputKind::text;
  if (type == u"checkbox" || type == u"radio") return InputKind::option_button;
  return InputKind::none;
}

bool is_text_field(const Node& node) {
  if (node.is(u"TEXTAREA")) return true;
  if (!node.is(u"INPUT")) return false;
  std::u16string type = input_type(node);
  return type == u"text" || type == u"password";
}

std::vector<Node*> select_options(Node* select) {
  std::vector<Node*> all, options;
  collect_descendants(select, false, all);
  for (Node* node : all)
    if (node->is(u"OPTION")) options.push_back(node);
  return options;
}

std::u16string option_text(const Node& option) { return inner_text(option); }

void initialise_form_state(Node* node) {
  // Only an INPUT, a SELECT or a TEXTAREA has form state: told by the name's length first.
  size_t length = node->tag.size();
  if (node->kind != NodeKind::element || length < 5 || length > 8) return;
  if (node->is(u"INPUT")) {
    node->value = node->attribute_or_empty(u"value");
    node->checked = node->attribute(u"checked") != nullptr;
  } else if (node->is(u"TEXTAREA")) {
    std::u16string text = text_content(*node);
    if (!text.empty() && text[0] == u'\n') text.erase(0, 1);  // the line break after the start tag
    node->value = with_crlf(text);
    node->wrap = node->attribute_or_empty(u"wrap");
  } else if (node->is(u"SELECT")) {
    std::vector<Node*> options = select_options(node);
    node->selected_index = options.empty() ? -1 : 0;
    for (size_t i = 0; i < options.size(); ++i)
      if (options[i]->attribute(u"selected") != nullptr) node->selected_index = static_cast<LONG>(i);
  }
}

void set_checked(Node* node, bool checked) {
  node->checked = checked;
  if (checked && node->is(u"INPUT") && input_type(*node) == u"radio") uncheck_group(node);
  node->document->notify_view();
}

void focus_node(Node* node) {
  DocumentCore* core = node->document;
  core->focused = node;
  LONG end = is_text_field(*node) ? static_cast<LONG>(node->value.size()) : 0;
  core->selection_start = core->selection_end = end;
  core->notify_view();
}

void click_node(Node* node) {
  if (node->is(u"INPUT")) {
    std::u16string type = input_type(*node);
    if (type == u"checkbox") set_checked(node, !node->checked);
    else if (type == u"radio") set_checked(node, true);
  }
  if (submit_form_of(node)) return;
  Node* anchor = enclosing(node, u"A");
  if (anchor == nullptr || anchor->attribute(u"href") == nullptr) return;
  DocumentCore* core = node->document;
  if (core->link_observer)
    core->link_observer(resolved_address(*core, anchor->attribute_or_empty(u"href")), anchor->attribute_or_empty(u"target"));
}

}  // namespace host::html
