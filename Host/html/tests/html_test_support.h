// Small helpers of the document tests: owned interface pointers, documents from text, elements
// by id, and strings taken out of BSTRs.
#pragma once

#include <host/automation_strings.h>
#include <host/html_documents.h>
#include <mshtml.h>
#include <compact_dom.h>
#include <oleauto.h>

#include <gtest/gtest.h>

#include <string>

namespace html_test {

// An interface pointer released at the end of its scope.
template <class Interface>
class Ref {
 public:
  Ref() = default;
  explicit Ref(Interface* p) : p_(p) {}
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  Ref(Ref&& other) noexcept : p_(other.p_) { other.p_ = nullptr; }
  Ref& operator=(Ref&& other) noexcept {
    if (this != &other) {
      reset();
      p_ = other.p_;
      other.p_ = nullptr;
    }
    return *this;
  }
  ~Ref() { reset(); }
  void reset() {
    if (p_ != nullptr) p_->Release();
    p_ = nullptr;
  }
  Interface* get() const { return p_; }
  Interface* operator->() const { return p_; }
  Interface** out() {
    reset();
    return &p_;
  }
  void** out_void() { return reinterpret_cast<void**>(out()); }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  Interface* p_ = nullptr;
};

inline std::u16string taken(BSTR text) {
  std::u16string copy = text != nullptr ? std::u16string(text, SysStringLen(text)) : u"<null>";
  SysFreeString(text);
  return copy;
}

inline std::string narrow(const std::u16string& text) {
  std::string out;
  for (char16_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

inline VARIANT number_variant(LONG n) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = n;
  return v;
}

// A string VARIANT; the caller clears it.
inline VARIANT text_variant(const char16_t* text) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BSTR;
  v.bstrVal = SysAllocString(text);
  return v;
}

template <class Wanted>
Ref<Wanted> as(IUnknown* object, const IID& iid) {
  Ref<Wanted> result;
  if (object != nullptr) object->QueryInterface(iid, result.out_void());
  return result;
}

inline Ref<IUnknown> document_from(const std::string& html, host::HtmlFlavour flavour = host::HtmlFlavour::mshtml,
                                   bool li_end_tags = true) {
  host::HtmlDocumentOptions options;
  options.flavour = flavour;
  options.li_end_tags = li_end_tags;
  options.url = u"http://www.example.com/pages/start.htm";
  Ref<IUnknown> document;
  EXPECT_EQ(S_OK, host::create_html_document_from_string(html, options, document.out()));
  return document;
}

// The element of that id through the document's all-collection (MSHTML flavour).
inline Ref<IHTMLElement> element_by_id(IUnknown* document, const char16_t* id) {
  Ref<IHTMLDocument2> html = as<IHTMLDocument2>(document, IID_IHTMLDocument2);
  Ref<IHTMLElementCollection> all;
  Ref<IHTMLElement> element;
  if (!html || FAILED(html->get_all(all.out()))) return element;
  VARIANT name = text_variant(id);
  Ref<IDispatch> item;
  all->item(name, number_variant(0), item.out());
  VariantClear(&name);
  if (item) item->QueryInterface(IID_IHTMLElement, element.out_void());
  return element;
}

// The element of that id in the compact flavour.
inline Ref<ICompactElement> compact_by_id(IUnknown* document, const char16_t* id) {
  Ref<ICompactDocument> compact = as<ICompactDocument>(document, IID_ICompactDocument);
  Ref<ICompactCollection> all;
  Ref<ICompactElement> element;
  if (!compact || FAILED(compact->get_all(all.out()))) return element;
  VARIANT name = text_variant(id);
  Ref<IDispatch> item;
  all->item(name, number_variant(0), item.out());
  VariantClear(&name);
  if (item) item->QueryInterface(IID_ICompactElement, element.out_void());
  return element;
}

inline std::u16string inner_html(IHTMLElement* element) {
  BSTR text = nullptr;
  EXPECT_EQ(S_OK, element->get_innerHTML(&text));
  return taken(text);
}

inline std::u16string inner_text(IHTMLElement* element) {
  BSTR text = nullptr;
  EXPECT_EQ(S_OK, element->get_innerText(&text));
  return taken(text);
}

inline std::u16string outer_html(IHTMLElement* element) {
  BSTR text = nullptr;
  EXPECT_EQ(S_OK, element->get_outerHTML(&text));
  return taken(text);
}

inline IUnknown* identity(IUnknown* object) {
  IUnknown* unknown = nullptr;
  if (object == nullptr || FAILED(object->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown))))
    return nullptr;
  unknown->Release();  // the document keeps it alive while the test holds the document
  return unknown;
}

}  // namespace html_test
