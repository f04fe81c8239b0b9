// The XML document class: settings, loading a device file or a string, the parse error, and
// the node methods over the loaded tree. Registered as a class of the host's msxml.dll.
#include "xml/xml_nodes.h"

#include <host/com_servers.h>

namespace host::xml {
namespace {

Document empty_document() { return Document(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")), DocumentDeleter{}); }

class DocumentObject : public NodeObject<IXMLDOMDocument> {
 public:
  DocumentObject() : NodeObject(empty_document(), nullptr) { node_ = reinterpret_cast<xmlNode*>(document_.get()); }

  STDMETHODIMP QueryInterface(REFIID riid, void** object) override {
    return answer(riid, object, {&IID_IXMLDOMNode, &IID_IXMLDOMDocument});
  }
  STDMETHODIMP get_doctype(IXMLDOMDocumentType**) override { return E_NOTIMPL; }
  STDMETHODIMP get_implementation(IXMLDOMImplementation**) override { return E_NOTIMPL; }
  STDMETHODIMP get_documentElement(IXMLDOMElement**) override { return E_NOTIMPL; }
  STDMETHODIMP putref_documentElement(IXMLDOMElement*) override { return E_NOTIMPL; }
  STDMETHODIMP createElement(BSTR, IXMLDOMElement**) override { return E_NOTIMPL; }
  STDMETHODIMP createDocumentFragment(IXMLDOMDocumentFragment**) override { return E_NOTIMPL; }
  STDMETHODIMP createTextNode(BSTR, IXMLDOMText**) override { return E_NOTIMPL; }
  STDMETHODIMP createComment(BSTR, IXMLDOMComment**) override { return E_NOTIMPL; }
  STDMETHODIMP createCDATASection(BSTR, IXMLDOMCDATASection**) override { return E_NOTIMPL; }
  STDMETHODIMP createProcessingInstruction(BSTR, BSTR, IXMLDOMProcessingInstruction**) override { return E_NOTIMPL; }
  STDMETHODIMP createAttribute(BSTR, IXMLDOMAttribute**) override { return E_NOTIMPL; }
  STDMETHODIMP createEntityReference(BSTR, IXMLDOMEntityReference**) override { return E_NOTIMPL; }
  STDMETHODIMP getElementsByTagName(BSTR name, IXMLDOMNodeList** list) override {
    if (name == nullptr) return E_INVALIDARG;
    std::u16string query = u"//" + std::u16string(name, SysStringLen(name));
    BSTR expression = SysAllocStringLen(query.data(), static_cast<UINT>(query.size()));
    HRESULT result = selectNodes(expression, list);
    SysFreeString(expression);
    return result;
  }
  STDMETHODIMP createNode(VARIANT, BSTR, BSTR, IXMLDOMNode**) override { return E_NOTIMPL; }
  STDMETHODIMP nodeFromID(BSTR, IXMLDOMNode**) override { return E_NOTIMPL; }

  // Always synchronous: the document is whole when load answers. S_FALSE when it failed.
  STDMETHODIMP load(VARIANT source, VARIANT_BOOL* loaded) override {
    if (loaded != nullptr) *loaded = VARIANT_FALSE;
    if (source.vt != VT_BSTR || source.bstrVal == nullptr) return E_INVALIDARG;
    std::string bytes;
    if (!read_device_file(std::u16string(source.bstrVal, SysStringLen(source.bstrVal)), bytes, failure_))
      return fail();
    return take(parse_xml(bytes, preserve_white_space_, failure_), loaded);
  }
  STDMETHODIMP get_readyState(long* state) override {
    if (state == nullptr) return E_INVALIDARG;
    *state = 4;  // complete
    return S_OK;
  }
  STDMETHODIMP get_parseError(IXMLDOMParseError** error) override {
    if (error == nullptr) return E_INVALIDARG;
    *error = make_parse_error(failure_);
    return *error != nullptr ? S_OK : E_OUTOFMEMORY;
  }
  STDMETHODIMP get_url(BSTR*) override { return E_NOTIMPL; }
  STDMETHODIMP get_async(VARIANT_BOOL* async) override { return flag(async_, async); }
  STDMETHODIMP put_async(VARIANT_BOOL async) override { return set(async_, async); }
  STDMETHODIMP abort() override { return S_OK; }
  STDMETHODIMP loadXML(BSTR xml, VARIANT_BOOL* loaded) override {
    if (loaded != nullptr) *loaded = VARIANT_FALSE;
    if (xml == nullptr) return E_INVALIDARG;
    return take(parse_xml(to_utf8(std::u16string(xml, SysStringLen(xml))), preserve_white_space_, failure_), loaded);
  }
  STDMETHODIMP save(VARIANT) override { return E_NOTIMPL; }
  // Validation against a DTD would need the DTD, which is never fetched: the setting is kept
  // and reported, and documents are checked for being well formed only.
  STDMETHODIMP get_validateOnParse(VARIANT_BOOL* validate) override { return flag(validate_, validate); }
  STDMETHODIMP put_validateOnParse(VARIANT_BOOL validate) override { return set(validate_, validate); }
  // Nothing outside the document is ever resolved, whatever this says.
  STDMETHODIMP get_resolveExternals(VARIANT_BOOL* resolve) override { return flag(resolve_externals_, resolve); }
  STDMETHODIMP put_resolveExternals(VARIANT_BOOL resolve) override { return set(resolve_externals_, resolve); }
  STDMETHODIMP get_preserveWhiteSpace(VARIANT_BOOL* preserve) override { return flag(preserve_white_space_, preserve); }
  STDMETHODIMP put_preserveWhiteSpace(VARIANT_BOOL preserve) override { return set(preserve_white_space_, preserve); }
  STDMETHODIMP put_onreadystatechange(VARIANT) override { return E_NOTIMPL; }
  STDMETHODIMP put_ondataavailable(VARIANT) override { return E_NOTIMPL; }
  STDMETHODIMP put_ontransformnode(VARIANT) override { return E_NOTIMPL; }

 private:
  static HRESULT flag(bool value, VARIANT_BOOL* out) {
    if (out == nullptr) return E_INVALIDARG;
    *out = value ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  }
  static HRESULT set(bool& value, VARIANT_BOOL given) {
    value = given != VARIANT_FALSE;
    return S_OK;
  }
  // A failed load leaves an empty document, as the platform does.
  HRESULT fail() {
    reset(empty_document(), nullptr);
    node_ = reinterpret_cast<xmlNode*>(document_.get());
    return S_FALSE;
  }
  HRESULT take(Document parsed, VARIANT_BOOL* loaded) {
    if (parsed == nullptr) return fail();
    reset(parsed, reinterpret_cast<xmlNode*>(parsed.get()));
    if (loaded != nullptr) *loaded = VARIANT_TRUE;
    return S_OK;
  }

  bool async_ = true;
  bool validate_ = true;
  bool resolve_externals_ = true;
  bool preserve_white_space_ = false;
  ParseFailure failure_;
};

// A new document asked for `riid`; without the parser library there is no document to make.
HRESULT new_document(REFIID riid, void** object) {
  if (libxml() == nullptr) return HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND);
  IXMLDOMDocument* document = make_document();
  if (document == nullptr) return E_OUTOFMEMORY;
  HRESULT result = document->QueryInterface(riid, object);
  document->Release();
  return result;
}

HRESULT WINAPI document_class_object(REFCLSID clsid, REFIID riid, LPVOID* object) {
  static com::ClassFactory factory(new_document);
  if (!IsEqualGUID(clsid, CLSID_DOMDocument)) return CLASS_E_CLASSNOTAVAILABLE;
  return factory.QueryInterface(riid, object);
}

const bool registered = [] {
  add_host_class(CLSID_DOMDocument, u"msxml.dll", document_class_object);
  return true;
}();

}  // namespace

IXMLDOMDocument* make_document() { return new (std::nothrow) DocumentObject(); }

}  // namespace host::xml

extern "C" {
const CLSID CLSID_DOMDocument = {0x2933BF90, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};
const IID IID_IXMLDOMDocument = {0x2933BF81, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};
const IID IID_IXMLDOMNode = {0x2933BF80, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};
const IID IID_IXMLDOMNodeList = {0x2933BF82, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};
const IID IID_IXMLDOMNamedNodeMap = {0x2933BF83, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};
const IID IID_IXMLDOMParseError = {0x3EFAA426, 0x272F, 0x11D2, {0x83, 0x6F, 0x00, 0x00, 0xF8, 0x7A, 0x77, 0x82}};
}
