// libFuzzer target of the XML document loader: arbitrary bytes written to a device file and
// loaded as the home screen loads its scheme, then walked the way the scheme's reader walks it
// (the "//plugin" nodes, their text and their "name" attribute). Built
// by CMake under PHONE_FUZZ (cmake/fuzz_targets.cmake).
#include <stddef.h>
#include <stdint.h>

#include <windows.h>

#include <memory>

#include "testing/device_root_fixture.h"
#include "xml/xml_objects.h"

namespace {

void walk_plugins(IXMLDOMDocument* document) {
  BSTR query = SysAllocString(u"//plugin");
  BSTR name = SysAllocString(u"name");
  IXMLDOMNodeList* list = nullptr;
  if (document->selectNodes(query, &list) == S_OK) {
    IXMLDOMNode* node = nullptr;
    while (list->nextNode(&node) == S_OK) {
      BSTR xml = nullptr;
      node->get_xml(&xml);
      SysFreeString(xml);
      IXMLDOMNamedNodeMap* attributes = nullptr;
      if (node->get_attributes(&attributes) == S_OK) {
        IXMLDOMNode* item = nullptr;
        if (attributes->getNamedItem(name, &item) == S_OK) {
          VARIANT value;
          VariantInit(&value);
          item->get_nodeValue(&value);
          VariantClear(&value);
          item->Release();
        }
        attributes->Release();
      }
      node->Release();
    }
    list->Release();
  }
  SysFreeString(name);
  SysFreeString(query);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static auto* root = new host::testing::TemporaryDeviceRoot("xml_document_fuzz");
  if (size == 0) return 0;
  // The first byte chooses whether white space is kept.
  root->write_file("scheme.xml", std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  IXMLDOMDocument* document = host::xml::make_document();
  document->put_preserveWhiteSpace((data[0] & 1) ? VARIANT_TRUE : VARIANT_FALSE);
  VARIANT path;
  VariantInit(&path);
  path.vt = VT_BSTR;
  path.bstrVal = SysAllocString(u"\\scheme.xml");
  VARIANT_BOOL loaded = VARIANT_FALSE;
  if (document->load(path, &loaded) == S_OK) walk_plugins(document);
  IXMLDOMParseError* error = nullptr;
  if (document->get_parseError(&error) == S_OK) {
    BSTR reason = nullptr;
    error->get_reason(&reason);
    SysFreeString(reason);
    error->Release();
  }
  VariantClear(&path);
  document->Release();
  return 0;
}
