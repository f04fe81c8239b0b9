// The COM objects of the XML document object model over a libxml2 tree: nodes (elements,
// attributes, text, the document), node lists, attribute maps and the parse error. Each node
// object holds the document it belongs to, so the tree lives as long as any of its objects.
#pragma once

#include <msxml.h>
#include <oleauto.h>

#include "com/internal/com_object.h"
#include "xml/xml_parsing.h"

#include <vector>

namespace host::xml {

// Reference counting (the host's COM base) and the four IDispatch methods, which the host does
// not serve (callers reach every method through its slot).
template <class Interface>
class DispatchObject : public com::ReferenceCounted<Interface> {
 public:
  STDMETHODIMP GetTypeInfoCount(UINT* count) override { return com::no_type_info_count(count); }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** info) override { return com::no_type_info(info); }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }

 protected:
  // Answers IUnknown, IDispatch and the given interface ids with this object.
  HRESULT answer(REFIID riid, void** object, std::initializer_list<const IID*> ids) {
    auto* self = static_cast<Interface*>(this);
    if (IsEqualGUID(riid, IID_IDispatch)) return com::answer_query(riid, object, self, {&IID_IDispatch});
    return com::answer_query(riid, object, self, ids);
  }
};

// A BSTR of UTF-8 text; E_OUTOFMEMORY when it cannot be made.
HRESULT make_bstr(const std::u16string& text, BSTR* out);

// A new node object for `node` of `document` (reference count 1), or null.
IXMLDOMNode* make_node(const Document& document, xmlNode* node);
IXMLDOMNodeList* make_node_list(const Document& document, std::vector<xmlNode*> nodes);
IXMLDOMParseError* make_parse_error(const ParseFailure& failure);
// The document object that the class factory makes.
IXMLDOMDocument* make_document();

}  // namespace host::xml
