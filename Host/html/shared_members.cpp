// The member bodies both flavours' elements and documents forward to.
#include "html/shared_members.h"

#include <algorithm>

namespace host::html {
namespace {

HRESULT text_member(const char* interface_name, const char* member, Node* node,
                    std::u16string (*text_of)(const Node&), BSTR* p) {
  HTML_MEMBER(interface_name, member);
  CoreLock lock(node->document->lock());
  return string_answer(text_of(*node), p);
}

std::u16string value_of(const Node& node) { return node.value; }

}  // namespace

HRESULT inner_html_member(const char* interface_name, Node* node, BSTR* p) {
  return text_member(interface_name, "get_innerHTML", node, inner_html, p);
}

namespace {

// The text of an element whose one child is a text shown: its inner text as it stands, answered
// without a copy between (a paragraph's, a link's, a heading's).
const std::u16string* single_shown_text(const Node& node) {
  if (node.kind != NodeKind::element || node.children.size() != 1 || node.children[0]->kind != NodeKind::text ||
      node.is(u"TEXTAREA") || is_visibility_hidden(node))
    return nullptr;
  return &node.children[0]->text;
}

}  // namespace

HRESULT inner_text_member(const char* interface_name, Node* node, BSTR* p) {
  HTML_MEMBER(interface_name, "get_innerText");
  CoreLock lock(node->document->lock());
  if (const std::u16string* text = single_shown_text(*node)) return string_answer(*text, p);
  return string_answer(inner_text(*node), p);
}

HRESULT attribute_member(const char* interface_name, const char* member, Node* node, const char16_t* name,
                         BSTR* p) {
  HTML_MEMBER(interface_name, member);
  CoreLock lock(node->document->lock());
  return attribute_answer(*node, name, p);
}

HRESULT address_member(const char* interface_name, const char* member, Node* node, const char16_t* name,
                       BSTR* p) {
  HTML_MEMBER(interface_name, member);
  if (p == nullptr) return E_POINTER;
  CoreLock lock(node->document->lock());
  const std::u16string* address = node->attribute(name);
  *p = nullptr;
  return address != nullptr ? to_bstr(resolved_address(*node->document, *address), p) : S_OK;
}

HRESULT box_member(const char* interface_name, const char* member, Node* node, LONG Box::*field, LONG* p) {
  HTML_MEMBER(interface_name, member);
  CoreLock lock(node->document->lock());
  node->document->ensure_layout();
  return number_answer(node->box.*field, p);
}

HRESULT focus_member(const char* interface_name, Node* node) {
  HTML_MEMBER(interface_name, "focus");
  CoreLock lock(node->document->lock());
  focus_node(node);
  return S_OK;
}

HRESULT click_member(const char* interface_name, Node* node) {
  HTML_MEMBER(interface_name, "click");
  CoreLock lock(node->document->lock());
  click_node(node);
  node->document->invalidate_layout();
  return S_OK;
}

HRESULT value_member(const char* interface_name, Node* node, BSTR* p) {
  return text_member(interface_name, "get_value", node, value_of, p);
}

void set_field_value(Node* node, std::u16string value) {
  node->value = std::move(value);
  DocumentCore* core = node->document;
  if (core->focused == node) {
    LONG length = static_cast<LONG>(node->value.size());
    core->selection_start = std::min(core->selection_start, length);
    core->selection_end = std::min(core->selection_end, length);
  }
  core->invalidate_layout();
}

HRESULT put_value_member(const char* interface_name, Node* node, BSTR v) {
  HTML_MEMBER(interface_name, "put_value");
  CoreLock lock(node->document->lock());
  set_field_value(node, v != nullptr ? std::u16string(v, SysStringLen(v)) : std::u16string());
  return S_OK;
}

HRESULT checked_member(const char* interface_name, Node* node, VARIANT_BOOL* p) {
  HTML_MEMBER(interface_name, "get_checked");
  if (p == nullptr) return E_POINTER;
  CoreLock lock(node->document->lock());
  *p = node->checked ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

HRESULT put_checked_member(const char* interface_name, Node* node, VARIANT_BOOL v) {
  HTML_MEMBER(interface_name, "put_checked");
  CoreLock lock(node->document->lock());
  set_checked(node, v != VARIANT_FALSE);
  return S_OK;
}

HRESULT option_text_member(const char* interface_name, Node* node, BSTR* p) {
  return text_member(interface_name, "get_text", node, option_text, p);
}

HRESULT selected_index_member(const char* interface_name, Node* node, LONG* p) {
  HTML_MEMBER(interface_name, "get_selectedIndex");
  CoreLock lock(node->document->lock());
  return number_answer(node->selected_index, p);
}

HRESULT put_selected_index_member(const char* interface_name, Node* node, LONG v) {
  HTML_MEMBER(interface_name, "put_selectedIndex");
  CoreLock lock(node->document->lock());
  LONG count = static_cast<LONG>(select_options(node).size());
  node->selected_index = v >= 0 && v < count ? v : -1;
  node->document->notify_view();
  return S_OK;
}

HRESULT select_size_member(const char* interface_name, Node* node, LONG* p) {
  HTML_MEMBER(interface_name, "get_size");
  CoreLock lock(node->document->lock());
  LONG value = 0;
  for (char16_t c : node->attribute_or_empty(u"size")) {
    if (c < u'0' || c > u'9' || value > 100000) break;
    value = value * 10 + (c - u'0');
  }
  return number_answer(value > 0 ? value : 1, p);
}

HRESULT title_member(const char* interface_name, DocumentCore* core, BSTR* p) {
  HTML_MEMBER(interface_name, "get_title");
  CoreLock lock(core->lock());
  return to_bstr(core->title(), p);
}

HRESULT url_member(const char* interface_name, const char* member, DocumentCore* core, BSTR* p) {
  HTML_MEMBER(interface_name, member);
  return to_bstr(core->options().url, p);
}

HRESULT domain_member(const char* interface_name, DocumentCore* core, BSTR* p) {
  HTML_MEMBER(interface_name, "get_domain");
  return to_bstr(core->domain(), p);
}

}  // namespace host::html
