// A form sent by its submit button: the fields a browser sends for it, encoded as
// "application/x-www-form-urlencoded" from UTF-8, to the form's action by its method (the
// fields as the address's query for GET, as the body for POST), told to the document's form
// observer.
#include "html/dom_tree.h"
#include "kernel/internal/unicode_text.h"

#include <algorithm>

namespace host::html {
namespace {

bool is_submit_button(const Node& node) {
  if (node.is(u"INPUT")) {
    std::u16string type = input_type(node);
    return type == u"submit" || type == u"image";
  }
  if (!node.is(u"BUTTON")) return false;
  // A button without a type, or with one the browser does not know, submits.
  std::u16string type = lower_case(node.attribute_or_empty(u"type"));
  return type != u"button" && type != u"reset";
}

// An option's value: its value attribute, else its text without the blanks around it.
std::u16string option_value(const Node& option) {
  if (const std::u16string* value = option.attribute(u"value")) return *value;
  std::u16string text = option_text(option);
  size_t start = text.find_first_not_of(u" \t\r\n");
  if (start == std::u16string::npos) return {};
  return text.substr(start, text.find_last_not_of(u" \t\r\n") - start + 1);
}

void encode_into(std::string& out, const std::u16string& text) {
  static const char digits[] = "0123456789ABCDEF";
  for (unsigned char byte : text::utf8_from_utf16(text)) {
    bool plain = (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                 byte == '*' || byte == '-' || byte == '.' || byte == '_';
    if (plain) out += static_cast<char>(byte);
    else if (byte == ' ') out += '+';
    else {
      out += '%';
      out += digits[byte >> 4];
      out += digits[byte & 15];
    }
  }
}

void add_field(std::string& out, const std::u16string& name, const std::u16string& value) {
  if (!out.empty()) out += '&';
  encode_into(out, name);
  out += '=';
  encode_into(out, value);
}

// The fields of one control of the form, in the order a browser sends them.
void add_control(std::string& out, const Node& control, const Node* submitter) {
  const std::u16string* name = control.attribute(u"name");
  if (name == nullptr || name->empty() || control.attribute(u"disabled") != nullptr) return;
  if (control.is(u"BUTTON")) {
    if (&control == submitter) add_field(out, *name, control.attribute_or_empty(u"value"));
  } else if (control.is(u"INPUT")) {
    std::u16string type = input_type(control);
    if (type == u"submit") {
      if (&control == submitter) add_field(out, *name, control.value);
    } else if (type == u"image") {
      // The point of the click: the pointer's place is not known here, so the image's corner.
      if (&control == submitter) {
        add_field(out, *name + u".x", u"0");
        add_field(out, *name + u".y", u"0");
      }
    } else if (type == u"checkbox" || type == u"radio") {
      if (control.checked) add_field(out, *name, control.attribute(u"value") != nullptr ? control.value : u"on");
    } else if (type == u"text" || type == u"password" || type == u"hidden") {
      add_field(out, *name, control.value);
    }
  } else if (control.is(u"SELECT")) {
    std::vector<Node*> options = select_options(const_cast<Node*>(&control));
    if (control.selected_index >= 0 && control.selected_index < static_cast<LONG>(options.size()))
      add_field(out, *name, option_value(*options[control.selected_index]));
  } else if (control.is(u"TEXTAREA")) {
    add_field(out, *name, control.value);
  }
}

}  // namespace

std::string encoded_form_fields(Node* form, const Node* submitter) {
  std::vector<Node*> all;
  collect_descendants(form, false, all);
  std::string out;
  for (const Node* node : all)
    if (enclosing(const_cast<Node*>(node), u"FORM") == form) add_control(out, *node, submitter);
  return out;
}

bool submit_form_of(Node* node) {
  // A click on what a push button holds presses the button.
  if (!node->is(u"INPUT")) node = enclosing(node, u"BUTTON");
  if (node == nullptr || !is_submit_button(*node) || node->attribute(u"disabled") != nullptr) return false;
  Node* form = enclosing(node->parent, u"FORM");
  DocumentCore* core = node->document;
  if (form == nullptr || !core->form_observer) return false;
  HtmlFormSubmission submission;
  submission.post = lower_case(form->attribute_or_empty(u"method")) == u"post";
  submission.target = form->attribute_or_empty(u"target");
  std::u16string action = resolved_address(*core, form->attribute_or_empty(u"action"));
  std::string fields = encoded_form_fields(form, node);
  if (submission.post) {
    submission.address = action;
    submission.body = fields;
  } else {
    // The fields take the place of the action's own query; its fragment stays at the end.
    size_t fragment_at = action.find(u'#');
    std::u16string fragment = fragment_at == std::u16string::npos ? u"" : action.substr(fragment_at);
    std::u16string base = action.substr(0, std::min(action.find(u'?'), fragment_at));
    submission.address = base + u"?" + text::utf16_from_utf8(fields) + fragment;
  }
  core->form_observer(submission);
  return true;
}

}  // namespace host::html
