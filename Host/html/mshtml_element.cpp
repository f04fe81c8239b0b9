// The MSHTML flavour's element: one object per node answering the interfaces of its kind.
// It counts its references on the core, so a node keeps one object, and so one IUnknown,
// for the document's life.
#include <mshtml.h>

#include "html/mshtml_parts.h"
#include "html/shared_members.h"

namespace host::html {
namespace {

class MshtmlElement final : public NodeObject,
                            public IHTMLElement,
                            public IHTMLElement2,
                            public IHTMLDOMNode,
                            public IHTMLAnchorElement,
                            public IHTMLControlElement,
                            public IHTMLInputElement,
                            public IHTMLInputButtonElement,
                            public IHTMLInputTextElement,
                            public IHTMLOptionButtonElement,
                            public IHTMLSelectElement,
                            public IHTMLOptionElement,
                            public IHTMLTextAreaElement,
                            public IHTMLImgElement,
                            public IHTMLOListElement,
                            public IHTMLUListElement,
                            public IHTMLLIElement,
                            public IHTMLBodyElement,
                            public IHTMLTable,
                            public IHTMLTableRow,
                            public INodeAccess {
 public:
  explicit MshtmlElement(Node* node) : node_(node), core_(node->document) {}

  // IUnknown: the identity is the IHTMLElement part. What every element offers is answered
  // before the lock (a page walk asks it of every element, often).
  STDMETHODIMP QueryInterface(REFIID riid, void** out) override {
    if (IUnknown* part = part_of_every_element(riid); part != nullptr && out != nullptr) {
      part->AddRef();
      *out = part;
      return S_OK;
    }
    if (out == nullptr) return E_POINTER;
    CoreLock lock(core_->lock());
    IUnknown* part = part_of_this_kind(riid);
    *out = part;
    if (part == nullptr) return E_NOINTERFACE;
    part->AddRef();
    return S_OK;
  }
  HTML_COUNTED_ON_CORE
  HTML_DISPATCH_BY_TABLE

  IUnknown* part_of_every_element(REFIID riid) {
    if (IsEqualGUID(riid, IID_IUnknown) || IsEqualGUID(riid, IID_IDispatch) || IsEqualGUID(riid, IID_IHTMLElement))
      return static_cast<IHTMLElement*>(this);
    if (IsEqualGUID(riid, IID_IHTMLElement2)) return static_cast<IHTMLElement2*>(this);
    if (IsEqualGUID(riid, IID_IHTMLDOMNode)) return static_cast<IHTMLDOMNode*>(this);
    if (IsEqualGUID(riid, IID_INodeAccess)) return static_cast<INodeAccess*>(this);
    return nullptr;
  }

  // The interface of a kind of element, when this element is of that kind: only the asked
  // interface's test runs (a page walk asks for an anchor at every level above a text).
  IUnknown* part_of_this_kind(REFIID riid) {
    const Node& n = *node_;
    auto input_of_kind = [&](InputKind kind) { return n.is(u"INPUT") && input_kind(input_type(n)) == kind; };
    if (IsEqualGUID(riid, IID_IHTMLAnchorElement)) return part_if<IHTMLAnchorElement>(n.is(u"A"));
    if (IsEqualGUID(riid, IID_IHTMLControlElement))
      return part_if<IHTMLControlElement>(n.is(u"INPUT") || n.is(u"SELECT") || n.is(u"TEXTAREA") || n.is(u"BUTTON"));
    if (IsEqualGUID(riid, IID_IHTMLInputElement)) return part_if<IHTMLInputElement>(n.is(u"INPUT"));
    if (IsEqualGUID(riid, IID_IHTMLInputButtonElement))
      return part_if<IHTMLInputButtonElement>(input_of_kind(InputKind::button));
    if (IsEqualGUID(riid, IID_IHTMLInputTextElement))
      return part_if<IHTMLInputTextElement>(input_of_kind(InputKind::text));
    if (IsEqualGUID(riid, IID_IHTMLOptionButtonElement))
      return part_if<IHTMLOptionButtonElement>(input_of_kind(InputKind::option_button));
    if (IsEqualGUID(riid, IID_IHTMLSelectElement)) return part_if<IHTMLSelectElement>(n.is(u"SELECT"));
    if (IsEqualGUID(riid, IID_IHTMLOptionElement)) return part_if<IHTMLOptionElement>(n.is(u"OPTION"));
    if (IsEqualGUID(riid, IID_IHTMLTextAreaElement)) return part_if<IHTMLTextAreaElement>(n.is(u"TEXTAREA"));
    if (IsEqualGUID(riid, IID_IHTMLImgElement)) return part_if<IHTMLImgElement>(n.is(u"IMG"));
    if (IsEqualGUID(riid, IID_IHTMLOListElement)) return part_if<IHTMLOListElement>(n.is(u"OL"));
    if (IsEqualGUID(riid, IID_IHTMLUListElement)) return part_if<IHTMLUListElement>(n.is(u"UL"));
    if (IsEqualGUID(riid, IID_IHTMLLIElement)) return part_if<IHTMLLIElement>(n.is(u"LI"));
    if (IsEqualGUID(riid, IID_IHTMLBodyElement)) return part_if<IHTMLBodyElement>(n.is(u"BODY"));
    if (IsEqualGUID(riid, IID_IHTMLTable)) return part_if<IHTMLTable>(n.is(u"TABLE"));
    if (IsEqualGUID(riid, IID_IHTMLTableRow)) return part_if<IHTMLTableRow>(n.is(u"TR"));
    return nullptr;
  }
  template <class Interface>
  IUnknown* part_if(bool offered) {
    return offered ? static_cast<Interface*>(this) : nullptr;
  }

  Node* node() override { return node_; }
  DocumentCore* core() override { return core_; }

  // IHTMLElement
  STDMETHODIMP getAttribute(BSTR name, LONG, VARIANT* value) override {
    HTML_MEMBER("IHTMLElement", "getAttribute");
    if (value == nullptr) return E_POINTER;
    VariantInit(value);
    if (name == nullptr) return E_INVALIDARG;
    CoreLock lock(core_->lock());
    const std::u16string* found = node_->attribute(std::u16string_view(name, SysStringLen(name)));
    if (found == nullptr) {
      value->vt = VT_NULL;
      return S_OK;
    }
    value->vt = VT_BSTR;
    return to_bstr(*found, &value->bstrVal);
  }
  STDMETHODIMP get_id(BSTR* p) override { return attribute_member("IHTMLElement", "get_id", node_, u"id", p); }
  STDMETHODIMP get_tagName(BSTR* p) override {
    HTML_MEMBER("IHTMLElement", "get_tagName");
    CoreLock lock(core_->lock());
    return string_answer(node_->tag, p);
  }
  STDMETHODIMP get_parentElement(IHTMLElement** p) override {
    return parent_element_member("IHTMLElement", node_, p, mshtml_element);
  }
  STDMETHODIMP get_innerHTML(BSTR* p) override { return inner_html_member("IHTMLElement", node_, p); }
  STDMETHODIMP get_innerText(BSTR* p) override { return inner_text_member("IHTMLElement", node_, p); }
  STDMETHODIMP get_outerHTML(BSTR* p) override {
    HTML_MEMBER("IHTMLElement", "get_outerHTML");
    CoreLock lock(core_->lock());
    return string_answer(outer_html(*node_), p);
  }
  STDMETHODIMP get_children(IDispatch** p) override {
    return collection_member("IHTMLElement", "get_children", core_, CollectionKind::children, node_, p,
                             new_mshtml_collection);
  }
  STDMETHODIMP click() override { return click_member("IHTMLElement", node_); }
  STDMETHODIMP scrollIntoView(VARIANT start) override {
    HTML_MEMBER("IHTMLElement", "scrollIntoView");
    CoreLock lock(core_->lock());
    core_->ensure_layout();
    bool to_bottom = start.vt == VT_BOOL && start.boolVal == VARIANT_FALSE;
    const Box& box = node_->box;
    LONG y = to_bottom ? box.bottom() - core_->options().view_height : box.top;
    core_->scroll_to(core_->scroll_x, y);
    return S_OK;
  }
  STDMETHODIMP get_offsetLeft(LONG* p) override { return geometry("get_offsetLeft", p, &Box::left); }
  STDMETHODIMP get_offsetTop(LONG* p) override { return geometry("get_offsetTop", p, &Box::top); }
  STDMETHODIMP get_offsetWidth(LONG* p) override { return geometry("get_offsetWidth", p, &Box::width); }
  STDMETHODIMP get_offsetHeight(LONG* p) override { return geometry("get_offsetHeight", p, &Box::height); }

  // IHTMLElement2
  STDMETHODIMP getBoundingClientRect(IHTMLRect** p) override {
    HTML_MEMBER("IHTMLElement2", "getBoundingClientRect");
    if (p == nullptr) return E_POINTER;
    CoreLock lock(core_->lock());
    core_->ensure_layout();
    Box box = node_->box;
    box.left -= core_->scroll_x;
    box.top -= core_->scroll_y;
    *p = new_mshtml_rect(core_, box);
    return S_OK;
  }
  STDMETHODIMP focus() override {
    return focus_member(node_->is(u"A") ? "IHTMLAnchorElement" : "IHTMLElement2", node_);
  }
  STDMETHODIMP get_scrollHeight(LONG* p) override { return scroll_size("get_scrollHeight", p, false); }
  STDMETHODIMP get_scrollWidth(LONG* p) override { return scroll_size("get_scrollWidth", p, true); }

  // IHTMLDOMNode
  STDMETHODIMP get_parentNode(IHTMLDOMNode** p) override {
    HTML_MEMBER("IHTMLDOMNode", "get_parentNode");
    if (p == nullptr) return E_POINTER;
    CoreLock lock(core_->lock());
    *p = nullptr;
    if (node_->parent == nullptr) return S_OK;
    return mshtml_element(node_->parent)->QueryInterface(IID_IHTMLDOMNode, reinterpret_cast<void**>(p));
  }
  STDMETHODIMP get_nodeName(BSTR* p) override {
    HTML_MEMBER("IHTMLDOMNode", "get_nodeName");
    CoreLock lock(core_->lock());
    return string_answer(node_->kind == NodeKind::comment ? u"#comment" : node_->tag, p);
  }

  // IHTMLAnchorElement
  STDMETHODIMP get_href(BSTR* p) override {
    return address_member("IHTMLAnchorElement", "get_href", node_, u"href", p);
  }
  STDMETHODIMP get_target(BSTR* p) override {
    return attribute_member("IHTMLAnchorElement", "get_target", node_, u"target", p);
  }
  STDMETHODIMP get_name(BSTR* p) override {
    return attribute_member("IHTMLAnchorElement", "get_name", node_, u"name", p);
  }

  // IHTMLInputElement, IHTMLOListElement, IHTMLUListElement, IHTMLLIElement
  STDMETHODIMP get_type(BSTR* p) override {
    HTML_MEMBER(node_->is(u"INPUT") ? "IHTMLInputElement" : node_->is(u"LI") ? "IHTMLLIElement" : "IHTMLOListElement",
                "get_type");
    CoreLock lock(core_->lock());
    if (node_->is(u"INPUT")) return string_answer(input_type(*node_), p);
    return attribute_answer(*node_, u"type", p);
  }

  // IHTMLInputButtonElement, IHTMLInputTextElement, IHTMLTextAreaElement
  STDMETHODIMP get_value(BSTR* p) override { return value_member(value_interface(), node_, p); }
  STDMETHODIMP put_value(BSTR v) override { return put_value_member(value_interface(), node_, v); }

  // IHTMLOptionButtonElement
  STDMETHODIMP get_checked(VARIANT_BOOL* p) override {
    return checked_member("IHTMLOptionButtonElement", node_, p);
  }
  STDMETHODIMP put_checked(VARIANT_BOOL v) override {
    return put_checked_member("IHTMLOptionButtonElement", node_, v);
  }

  // IHTMLSelectElement
  STDMETHODIMP get_options(IDispatch** p) override {
    return collection_member("IHTMLSelectElement", "get_options", core_, CollectionKind::options, node_, p,
                             new_mshtml_collection);
  }
  STDMETHODIMP get_selectedIndex(LONG* p) override { return selected_index_member("IHTMLSelectElement", node_, p); }
  STDMETHODIMP put_selectedIndex(LONG v) override {
    return put_selected_index_member("IHTMLSelectElement", node_, v);
  }
  STDMETHODIMP get_size(LONG* p) override { return select_size_member("IHTMLSelectElement", node_, p); }

  // IHTMLOptionElement
  STDMETHODIMP get_text(BSTR* p) override { return option_text_member("IHTMLOptionElement", node_, p); }

  // IHTMLTextAreaElement
  STDMETHODIMP get_wrap(BSTR* p) override {
    HTML_MEMBER("IHTMLTextAreaElement", "get_wrap");
    CoreLock lock(core_->lock());
    return string_answer(node_->wrap, p);
  }
  STDMETHODIMP put_wrap(BSTR v) override {
    HTML_MEMBER("IHTMLTextAreaElement", "put_wrap");
    CoreLock lock(core_->lock());
    node_->wrap = v != nullptr ? std::u16string(v, SysStringLen(v)) : std::u16string();
    return S_OK;
  }

  // IHTMLImgElement
  STDMETHODIMP get_alt(BSTR* p) override { return attribute_member("IHTMLImgElement", "get_alt", node_, u"alt", p); }
  STDMETHODIMP get_src(BSTR* p) override { return address_member("IHTMLImgElement", "get_src", node_, u"src", p); }
  STDMETHODIMP get_width(LONG* p) override {
    return box_member("IHTMLImgElement", "get_width", node_, &Box::width, p);
  }
  STDMETHODIMP get_height(LONG* p) override {
    return box_member("IHTMLImgElement", "get_height", node_, &Box::height, p);
  }

  // IHTMLOListElement
  STDMETHODIMP get_start(LONG* p) override {
    HTML_MEMBER("IHTMLOListElement", "get_start");
    CoreLock lock(core_->lock());
    const std::u16string start = node_->attribute_or_empty(u"start");
    LONG value = 0;
    bool any = false;
    for (char16_t c : start) {
      if (c < u'0' || c > u'9' || value > 100000) break;
      value = value * 10 + (c - u'0');
      any = true;
    }
    return number_answer(any ? value : 1, p);
  }

  // IHTMLTable
  STDMETHODIMP get_rows(IHTMLElementCollection** p) override {
    return collection_member("IHTMLTable", "get_rows", core_, CollectionKind::rows, node_, p, new_mshtml_collection);
  }

  // IHTMLTableRow
  STDMETHODIMP get_rowIndex(LONG* p) override {
    HTML_MEMBER("IHTMLTableRow", "get_rowIndex");
    CoreLock lock(core_->lock());
    Node* table = enclosing(node_->parent, u"TABLE");
    if (table == nullptr) return number_answer(-1, p);
    std::vector<Node*> rows = collection_items(core_, CollectionKind::rows, table, {});
    LONG index = -1;
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i] == node_) index = static_cast<LONG>(i);
    return number_answer(index, p);
  }

 private:
  const char* value_interface() const {
    if (node_->is(u"TEXTAREA")) return "IHTMLTextAreaElement";
    return input_kind(input_type(*node_)) == InputKind::button ? "IHTMLInputButtonElement" : "IHTMLInputTextElement";
  }
  HRESULT geometry(const char* member, LONG* p, LONG Box::*field) {
    return box_member("IHTMLElement", member, node_, field, p);
  }
  HRESULT scroll_size(const char* member, LONG* p, bool width) {
    HTML_MEMBER("IHTMLElement2", member);
    CoreLock lock(core_->lock());
    core_->ensure_layout();
    bool whole = node_->is(u"BODY") || node_->is(u"HTML");
    if (whole) return number_answer(width ? core_->content_width() : core_->content_height(), p);
    return number_answer(width ? node_->box.width : node_->box.height, p);
  }

  using E = MshtmlElement;
  static constexpr DispatchMember<E> members[] = {
      {u"innerHTML", string_property<E, &E::get_innerHTML>, nullptr},
      {u"innerText", string_property<E, &E::get_innerText>, nullptr},
      {u"outerHTML", string_property<E, &E::get_outerHTML>, nullptr},
      {u"tagName", string_property<E, &E::get_tagName>, nullptr},
      {u"nodeName", string_property<E, &E::get_nodeName>, nullptr},
      {u"id", string_property<E, &E::get_id>, nullptr},
      {u"type", string_property<E, &E::get_type>, nullptr,
       {&IID_IHTMLInputElement, &IID_IHTMLOListElement, &IID_IHTMLUListElement, &IID_IHTMLLIElement}},
      {u"value", string_property<E, &E::get_value>, string_put<E, &E::put_value>,
       {&IID_IHTMLInputTextElement, &IID_IHTMLInputButtonElement, &IID_IHTMLTextAreaElement}},
      {u"checked", flag_property<E, &E::get_checked>, flag_put<E, &E::put_checked>, {&IID_IHTMLOptionButtonElement}},
      {u"href", string_property<E, &E::get_href>, nullptr, {&IID_IHTMLAnchorElement}},
      {u"target", string_property<E, &E::get_target>, nullptr, {&IID_IHTMLAnchorElement}},
      {u"name", string_property<E, &E::get_name>, nullptr, {&IID_IHTMLAnchorElement}},
      {u"alt", string_property<E, &E::get_alt>, nullptr, {&IID_IHTMLImgElement}},
      {u"src", string_property<E, &E::get_src>, nullptr, {&IID_IHTMLImgElement}},
      {u"width", number_property<E, &E::get_width>, nullptr, {&IID_IHTMLImgElement}},
      {u"height", number_property<E, &E::get_height>, nullptr, {&IID_IHTMLImgElement}},
      {u"selectedIndex", number_property<E, &E::get_selectedIndex>, number_put<E, &E::put_selectedIndex>,
       {&IID_IHTMLSelectElement}},
      {u"size", number_property<E, &E::get_size>, nullptr, {&IID_IHTMLSelectElement}},
      {u"text", string_property<E, &E::get_text>, nullptr, {&IID_IHTMLOptionElement}},
      {u"wrap", string_property<E, &E::get_wrap>, string_put<E, &E::put_wrap>, {&IID_IHTMLTextAreaElement}},
      {u"start", number_property<E, &E::get_start>, nullptr, {&IID_IHTMLOListElement}},
      {u"rowIndex", number_property<E, &E::get_rowIndex>, nullptr, {&IID_IHTMLTableRow}},
      {u"offsetLeft", number_property<E, &E::get_offsetLeft>, nullptr},
      {u"offsetTop", number_property<E, &E::get_offsetTop>, nullptr},
      {u"offsetWidth", number_property<E, &E::get_offsetWidth>, nullptr},
      {u"offsetHeight", number_property<E, &E::get_offsetHeight>, nullptr},
      {u"scrollHeight", number_property<E, &E::get_scrollHeight>, nullptr},
      {u"scrollWidth", number_property<E, &E::get_scrollWidth>, nullptr},
      {u"click", method_call<E, &E::click>, nullptr},
      {u"focus", method_call<E, &E::focus>, nullptr},
  };

  Node* node_;
  DocumentCore* core_;
};

}  // namespace

IHTMLElement* mshtml_element(Node* node) { return object_made_once<MshtmlElement>(node->object, node); }

}  // namespace host::html
