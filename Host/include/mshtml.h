// The browser's document object model (the MSHTML flavour): the document, its window, and the
// element interfaces an in-process object of the browser reads pages through. Only the members
// the host offers are declared; each element answers exactly the interfaces of its kind.
// Documents are made by the host's browser (host/html_documents.h, where the serialisation
// rules are written down).
#pragma once

#include "oaidl.h"

EXTERN_C const IID IID_IHTMLDocument2;
EXTERN_C const IID IID_IHTMLWindow2;
EXTERN_C const IID IID_IHTMLLocation;
EXTERN_C const IID IID_IHTMLScreen;
EXTERN_C const IID IID_IHTMLSelectionObject;
EXTERN_C const IID IID_IHTMLElementCollection;
EXTERN_C const IID IID_IHTMLElement;
EXTERN_C const IID IID_IHTMLElement2;
EXTERN_C const IID IID_IHTMLRect;
EXTERN_C const IID IID_IHTMLDOMNode;
EXTERN_C const IID IID_IHTMLAnchorElement;
EXTERN_C const IID IID_IHTMLControlElement;
EXTERN_C const IID IID_IHTMLInputElement;
EXTERN_C const IID IID_IHTMLInputButtonElement;
EXTERN_C const IID IID_IHTMLInputTextElement;
EXTERN_C const IID IID_IHTMLOptionButtonElement;
EXTERN_C const IID IID_IHTMLSelectElement;
EXTERN_C const IID IID_IHTMLOptionElement;
EXTERN_C const IID IID_IHTMLTextAreaElement;
EXTERN_C const IID IID_IHTMLImgElement;
EXTERN_C const IID IID_IHTMLOListElement;
EXTERN_C const IID IID_IHTMLUListElement;
EXTERN_C const IID IID_IHTMLLIElement;
EXTERN_C const IID IID_IHTMLBodyElement;
EXTERN_C const IID IID_IHTMLTable;
EXTERN_C const IID IID_IHTMLTableRow;
EXTERN_C const IID IID_IHTMLTxtRange;
EXTERN_C const IID IID_IMarkupServices;
EXTERN_C const IID IID_IMarkupPointer;
EXTERN_C const IID IID_IMarkupPointer2;
EXTERN_C const IID IID_IDisplayServices;
EXTERN_C const IID IID_IDisplayPointer;
EXTERN_C const IID IID_IHTMLCaret;
EXTERN_C const IID IID_ILineInfo;

interface IHTMLDocument2;
interface IHTMLElement;

// A rectangle in the view's client coordinates.
interface IHTMLRect : public IDispatch {
  STDMETHOD(get_left)(LONG* p) PURE;
  STDMETHOD(get_top)(LONG* p) PURE;
  STDMETHOD(get_right)(LONG* p) PURE;
  STDMETHOD(get_bottom)(LONG* p) PURE;
};

// A list of elements. `item` takes an index (VT_I4) or an id or name (VT_BSTR) in `name`;
// `index` picks among several of one name. An item is an element, or the window of a frame in
// a children collection. A missing item gives S_OK and null.
interface IHTMLElementCollection : public IDispatch {
  STDMETHOD(get_length)(LONG* p) PURE;
  STDMETHOD(item)(VARIANT name, VARIANT index, IDispatch** pdisp) PURE;
  // The elements of one tag name (any case), as another collection.
  STDMETHOD(tags)(VARIANT tagName, IDispatch** pdisp) PURE;
};

interface IHTMLLocation : public IDispatch {
  STDMETHOD(get_href)(BSTR* p) PURE;
};

interface IHTMLScreen : public IDispatch {
  STDMETHOD(get_width)(LONG* p) PURE;
  STDMETHOD(get_height)(LONG* p) PURE;
};

// A range of the document's text; a range made from the selection covers the focused text
// field's selection (or the caret), else it stands collapsed at the start of the body.
interface IHTMLTxtRange : public IDispatch {
  STDMETHOD(get_text)(BSTR* p) PURE;
};

// The document's selection: "None", or "Text" while the focused field has a range selected.
interface IHTMLSelectionObject : public IDispatch {
  STDMETHOD(get_type)(BSTR* p) PURE;
  // An IHTMLTxtRange over the selection as it is now.
  STDMETHOD(createRange)(IDispatch** range) PURE;
};

interface IHTMLWindow2 : public IDispatch {
  STDMETHOD(get_location)(IHTMLLocation** p) PURE;
  STDMETHOD(get_document)(IHTMLDocument2** p) PURE;
  STDMETHOD(get_screen)(IHTMLScreen** p) PURE;
  // Scrolls the view to that point of the document, kept within the content.
  STDMETHOD(scrollTo)(LONG x, LONG y) PURE;
};

interface IHTMLDocument2 : public IDispatch {
  STDMETHOD(get_all)(IHTMLElementCollection** p) PURE;
  STDMETHOD(get_body)(IHTMLElement** p) PURE;
  STDMETHOD(get_title)(BSTR* p) PURE;
  STDMETHOD(get_URL)(BSTR* p) PURE;
  STDMETHOD(get_domain)(BSTR* p) PURE;
  STDMETHOD(get_parentWindow)(IHTMLWindow2** p) PURE;
  STDMETHOD(get_selection)(IHTMLSelectionObject** p) PURE;
  // The element that has the focus (a form field the user entered), else the body.
  STDMETHOD(get_activeElement)(IHTMLElement** p) PURE;
};

interface IHTMLElement : public IDispatch {
  // flags 2: the attribute's text as written; an absent attribute gives VT_NULL.
  STDMETHOD(getAttribute)(BSTR strAttributeName, LONG lFlags, VARIANT* AttributeValue) PURE;
  STDMETHOD(get_id)(BSTR* p) PURE;
  STDMETHOD(get_tagName)(BSTR* p) PURE;
  STDMETHOD(get_parentElement)(IHTMLElement** p) PURE;
  STDMETHOD(get_innerHTML)(BSTR* p) PURE;
  STDMETHOD(get_innerText)(BSTR* p) PURE;
  STDMETHOD(get_outerHTML)(BSTR* p) PURE;
  STDMETHOD(get_children)(IDispatch** p) PURE;
  STDMETHOD(click)() PURE;
  // VT_BOOL false puts the element's bottom at the view's bottom; anything else its top at
  // the view's top.
  STDMETHOD(scrollIntoView)(VARIANT varargStart) PURE;
  // Offsets are in document coordinates.
  STDMETHOD(get_offsetLeft)(LONG* p) PURE;
  STDMETHOD(get_offsetTop)(LONG* p) PURE;
  STDMETHOD(get_offsetWidth)(LONG* p) PURE;
  STDMETHOD(get_offsetHeight)(LONG* p) PURE;
};

interface IHTMLElement2 : public IDispatch {
  STDMETHOD(getBoundingClientRect)(IHTMLRect** pRect) PURE;
  STDMETHOD(focus)() PURE;
  STDMETHOD(get_scrollHeight)(LONG* p) PURE;
  STDMETHOD(get_scrollWidth)(LONG* p) PURE;
};

interface IHTMLDOMNode : public IDispatch {
  STDMETHOD(get_parentNode)(IHTMLDOMNode** p) PURE;
  STDMETHOD(get_nodeName)(BSTR* p) PURE;
};

interface IHTMLAnchorElement : public IDispatch {
  STDMETHOD(get_href)(BSTR* p) PURE;
  STDMETHOD(get_target)(BSTR* p) PURE;
  STDMETHOD(get_name)(BSTR* p) PURE;
  STDMETHOD(focus)() PURE;
};

interface IHTMLControlElement : public IDispatch {
  STDMETHOD(focus)() PURE;
};

interface IHTMLInputElement : public IDispatch {
  // The type in lower case ("text" when the attribute is missing).
  STDMETHOD(get_type)(BSTR* p) PURE;
};

interface IHTMLInputButtonElement : public IDispatch {
  STDMETHOD(get_value)(BSTR* p) PURE;
};

interface IHTMLInputTextElement : public IDispatch {
  STDMETHOD(get_value)(BSTR* p) PURE;
  STDMETHOD(put_value)(BSTR v) PURE;
};

interface IHTMLOptionButtonElement : public IDispatch {
  STDMETHOD(get_checked)(VARIANT_BOOL* p) PURE;
  STDMETHOD(put_checked)(VARIANT_BOOL v) PURE;
};

interface IHTMLSelectElement : public IDispatch {
  // The OPTION elements as an IHTMLElementCollection.
  STDMETHOD(get_options)(IDispatch** p) PURE;
  STDMETHOD(get_selectedIndex)(LONG* p) PURE;
  STDMETHOD(put_selectedIndex)(LONG v) PURE;
  STDMETHOD(get_size)(LONG* p) PURE;
};

interface IHTMLOptionElement : public IDispatch {
  STDMETHOD(get_text)(BSTR* p) PURE;
};

interface IHTMLTextAreaElement : public IDispatch {
  // Lines separated by CR LF.
  STDMETHOD(get_value)(BSTR* p) PURE;
  STDMETHOD(put_value)(BSTR v) PURE;
  STDMETHOD(get_wrap)(BSTR* p) PURE;
  STDMETHOD(put_wrap)(BSTR v) PURE;
};

interface IHTMLImgElement : public IDispatch {
  STDMETHOD(get_alt)(BSTR* p) PURE;
  STDMETHOD(get_src)(BSTR* p) PURE;
  STDMETHOD(get_width)(LONG* p) PURE;
  STDMETHOD(get_height)(LONG* p) PURE;
};

interface IHTMLOListElement : public IDispatch {
  STDMETHOD(get_start)(LONG* p) PURE;  // 1 without the attribute
  STDMETHOD(get_type)(BSTR* p) PURE;   // the attribute as written, or null
};

interface IHTMLUListElement : public IDispatch {
  STDMETHOD(get_type)(BSTR* p) PURE;
};

interface IHTMLLIElement : public IDispatch {
  STDMETHOD(get_type)(BSTR* p) PURE;
};

interface IHTMLBodyElement : public IDispatch {};

interface IHTMLTable : public IDispatch {
  STDMETHOD(get_rows)(IHTMLElementCollection** p) PURE;
};

interface IHTMLTableRow : public IDispatch {
  STDMETHOD(get_rowIndex)(LONG* p) PURE;
};

// Editing services (offered by the document through QueryInterface).
//
// Markup positions: the places of the document's markup are numbered from 0 before the root
// element's start; every element's start and end and every character of text take one number,
// a text area's content is its live value with a CR LF taking one number, and a text field's
// value lives in a markup of its own whose content starts at 1.

enum ELEMENT_ADJACENCY {
  ELEM_ADJ_BeforeBegin = 0,
  ELEM_ADJ_AfterBegin = 1,
  ELEM_ADJ_BeforeEnd = 2,
  ELEM_ADJ_AfterEnd = 3,
};

enum DISPLAY_GRAVITY {
  DISPLAY_GRAVITY_PreviousLine = 1,
  DISPLAY_GRAVITY_NextLine = 2,
};

enum CARET_DIRECTION {
  CARET_DIRECTION_INDETERMINATE = 0,
  CARET_DIRECTION_SAME = 1,
  CARET_DIRECTION_BACKWARD = 2,
  CARET_DIRECTION_FORWARD = 3,
};

interface IMarkupPointer : public IUnknown {
  // E_INVALIDARG for an element that is not of this document or an unknown adjacency.
  STDMETHOD(MoveAdjacentToElement)(IHTMLElement* pElement, ELEMENT_ADJACENCY eAdj) PURE;
  STDMETHOD(IsPositioned)(BOOL* pfPositioned) PURE;
};

interface IMarkupPointer2 : public IMarkupPointer {
  // E_FAIL while the pointer is not positioned or its element has left the tree.
  STDMETHOD(GetMarkupPosition)(LONG* plMP) PURE;
  STDMETHOD(MoveToContent)(IHTMLElement* pIElement, BOOL fAtStart) PURE;
};

interface IMarkupServices : public IUnknown {
  STDMETHOD(CreateMarkupPointer)(IMarkupPointer** ppPointer) PURE;
  // Puts the two pointers at the range's start and end.
  STDMETHOD(MovePointersToRange)(IHTMLTxtRange* pIRange, IMarkupPointer* pPointerStart,
                                 IMarkupPointer* pPointerFinish) PURE;
};

// A laid-out line: its base line in document coordinates and the height of its text.
interface ILineInfo : public IUnknown {
  STDMETHOD(get_baseLine)(LONG* p) PURE;
  STDMETHOD(get_textHeight)(LONG* p) PURE;
};

interface IDisplayPointer : public IUnknown {
  // The line context is accepted and not used: lines break at a text area's CR LF only.
  STDMETHOD(MoveToMarkupPointer)(IMarkupPointer* pPointer, IDisplayPointer* pDispLineContext) PURE;
  STDMETHOD(SetDisplayGravity)(DISPLAY_GRAVITY eGravity) PURE;
  STDMETHOD(GetDisplayGravity)(DISPLAY_GRAVITY* peGravity) PURE;
  // The line of a pointer inside a text area's content; E_FAIL anywhere else.
  STDMETHOD(GetLineInfo)(ILineInfo** ppLineInfo) PURE;
};

interface IHTMLCaret : public IUnknown {
  // Moves the caret (the focused field's collapsed selection) to a pointer inside a text field
  // or text area, focusing it first; E_FAIL anywhere else. The view scrolls to show the caret's
  // line when asked.
  STDMETHOD(MoveCaretToPointerEx)(IDisplayPointer* pDispPointer, BOOL fVisible, BOOL fScrollIntoView,
                                  CARET_DIRECTION eDir) PURE;
};

interface IDisplayServices : public IUnknown {
  STDMETHOD(CreateDisplayPointer)(IDisplayPointer** ppDispPointer) PURE;
  STDMETHOD(GetCaret)(IHTMLCaret** ppCaret) PURE;
};
