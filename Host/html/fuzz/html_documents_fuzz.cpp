// libFuzzer target of the browser's documents: arbitrary bytes parsed as a page (the first byte
// chooses the flavour and whether LI ends are written), every element (evenly spread ones on a
// long page) serialised and asked through every interface of its flavour, its geometry read and
// the view scrolled to it.
// Built by CMake under PHONE_FUZZ (cmake/fuzz_targets.cmake).
#include <compact_dom.h>
#include <host/html_documents.h>
#include <mshtml.h>
#include <oleauto.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>
#include <string_view>

namespace {

template <class Interface>
Interface* query(IUnknown* object, const IID& iid) {
  Interface* result = nullptr;
  if (object != nullptr && FAILED(object->QueryInterface(iid, reinterpret_cast<void**>(&result)))) return nullptr;
  return result;
}

void drop(BSTR text) { SysFreeString(text); }

void ask_every_string(IUnknown* object, const IID& iid, HRESULT (*ask)(IUnknown*, BSTR*)) {
  IUnknown* part = query<IUnknown>(object, iid);
  if (part == nullptr) return;
  BSTR text = nullptr;
  if (SUCCEEDED(ask(part, &text))) drop(text);
  part->Release();
}

std::u16string taken(BSTR text) {
  std::u16string copy = text != nullptr ? std::u16string(text, SysStringLen(text)) : std::u16string();
  SysFreeString(text);
  return copy;
}

// Elements of a document walked in full: each walk asks for geometry, scrolls and clicks, which
// costs in proportion to the page, so a page of thousands of elements would take minutes under
// the emulator. Longer documents are walked at evenly spread elements, from the first to the end.
constexpr LONG most_walked = 32;

// Asks a collection for each of its items (every `stride`-th) and hands the items of that element
// interface to `visit` with their index; it may not keep them.
template <class Element, class Collection, class Visit>
void walk_items(Collection* all, const IID& element_iid, Visit visit, bool spread = false) {
  LONG length = 0;
  all->get_length(&length);
  LONG stride = spread && length > most_walked ? (length + most_walked - 1) / most_walked : 1;
  for (LONG i = 0; i < length; i += stride) {
    VARIANT index, zero;
    VariantInit(&index);
    VariantInit(&zero);
    index.vt = zero.vt = VT_I4;
    index.lVal = i;
    IDispatch* item = nullptr;
    if (FAILED(all->item(index, zero, &item)) || item == nullptr) continue;
    if (Element* element = query<Element>(item, element_iid)) {
      visit(element, i);
      element->Release();
    }
    item->Release();
  }
}

// The page readers skip children by their lengths: every child element's outer HTML must
// stand in its parent's inner HTML, in order.
void check_children_in_inner_html(IHTMLElement* element) {
  BSTR text = nullptr;
  if (FAILED(element->get_innerHTML(&text))) return;
  std::u16string inner = taken(text);
  IDispatch* children_dispatch = nullptr;
  if (FAILED(element->get_children(&children_dispatch))) return;
  IHTMLElementCollection* children = query<IHTMLElementCollection>(children_dispatch, IID_IHTMLElementCollection);
  children_dispatch->Release();
  size_t position = 0;
  walk_items<IHTMLElement>(children, IID_IHTMLElement, [&](IHTMLElement* child, LONG index) {
    BSTR outer = nullptr;
    if (FAILED(child->get_outerHTML(&outer))) return;
    size_t found = inner.find(taken(outer), position);
    if (found == std::u16string::npos) {
      fprintf(stderr, "child %ld's outer HTML is not in its parent's inner HTML\n", static_cast<long>(index));
      abort();
    }
    position = found;
  });
  children->Release();
}

void walk_mshtml_element(IHTMLElement* element) {
  check_children_in_inner_html(element);
  BSTR text = nullptr;
  if (SUCCEEDED(element->get_innerText(&text))) drop(text);
  if (SUCCEEDED(element->get_outerHTML(&text))) drop(text);
  if (SUCCEEDED(element->get_tagName(&text))) drop(text);
  LONG number = 0;
  element->get_offsetLeft(&number);
  element->get_offsetHeight(&number);
  VARIANT start;
  VariantInit(&start);
  element->scrollIntoView(start);
  if (IHTMLElement2* element2 = query<IHTMLElement2>(element, IID_IHTMLElement2)) {
    IHTMLRect* rect = nullptr;
    if (SUCCEEDED(element2->getBoundingClientRect(&rect)) && rect != nullptr) rect->Release();
    element2->get_scrollHeight(&number);
    element2->Release();
  }
  ask_every_string(element, IID_IHTMLInputElement, [](IUnknown* p, BSTR* t) {
    return static_cast<IHTMLInputElement*>(p)->get_type(t);
  });
  ask_every_string(element, IID_IHTMLAnchorElement, [](IUnknown* p, BSTR* t) {
    return static_cast<IHTMLAnchorElement*>(p)->get_href(t);
  });
  ask_every_string(element, IID_IHTMLTextAreaElement, [](IUnknown* p, BSTR* t) {
    return static_cast<IHTMLTextAreaElement*>(p)->get_value(t);
  });
  ask_every_string(element, IID_IHTMLImgElement, [](IUnknown* p, BSTR* t) {
    return static_cast<IHTMLImgElement*>(p)->get_alt(t);
  });
  if (IHTMLSelectElement* select = query<IHTMLSelectElement>(element, IID_IHTMLSelectElement)) {
    select->get_selectedIndex(&number);
    select->Release();
  }
  if (IHTMLTableRow* row = query<IHTMLTableRow>(element, IID_IHTMLTableRow)) {
    row->get_rowIndex(&number);
    row->Release();
  }
  element->click();
}

void walk_mshtml(IUnknown* document) {
  IHTMLDocument2* html = query<IHTMLDocument2>(document, IID_IHTMLDocument2);
  if (html == nullptr) return;
  BSTR title = nullptr;
  if (SUCCEEDED(html->get_title(&title))) drop(title);
  IHTMLElementCollection* all = nullptr;
  if (SUCCEEDED(html->get_all(&all))) {
    walk_items<IHTMLElement>(
        all, IID_IHTMLElement, [](IHTMLElement* element, LONG) { walk_mshtml_element(element); }, true);
    all->Release();
  }
  html->Release();
}

void walk_compact_element(ICompactElement* element) {
  BSTR text = nullptr;
  if (SUCCEEDED(element->get_innerHTML(&text))) drop(text);
  if (SUCCEEDED(element->get_innerText(&text))) drop(text);
  IDispatch* style = nullptr;
  if (SUCCEEDED(element->get_style(&style))) style->Release();
  ask_every_string(element, IID_ICompactInput, [](IUnknown* p, BSTR* t) {
    return static_cast<ICompactInput*>(p)->get_type(t);
  });
  element->click();
}

void walk_compact(IUnknown* document) {
  ICompactDocument* compact = query<ICompactDocument>(document, IID_ICompactDocument);
  if (compact == nullptr) return;
  ICompactCollection* all = nullptr;
  if (SUCCEEDED(compact->get_all(&all))) {
    walk_items<ICompactElement>(
        all, IID_ICompactElement, [](ICompactElement* element, LONG) { walk_compact_element(element); }, true);
    all->Release();
  }
  compact->Release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  host::HtmlDocumentOptions options;
  options.flavour = (data[0] & 1) != 0 ? host::HtmlFlavour::compact : host::HtmlFlavour::mshtml;
  options.li_end_tags = (data[0] & 2) == 0;
  IUnknown* document = nullptr;
  std::string_view page(reinterpret_cast<const char*>(data + 1), size - 1);
  if (FAILED(host::create_html_document_from_string(page, options, &document))) return 0;
  walk_mshtml(document);
  walk_compact(document);
  document->Release();
  return 0;
}
