// The interfaces' method tables in the device's slot order: a caller that indexes the table (as
// C code and the plug-ins' hosts do) reaches the method the interface names in that slot.
#include <objbase.h>
#include <olectl.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace {

// Records which method ran; every method answers S_OK (or a count) and nothing else.
std::string called;

struct Recorder : public IObjectWithSite, public IConnectionPoint, public IOleWindow, public IClassFactory,
                  public IDispatch {
  // IUnknown, shared by every table.
  STDMETHODIMP QueryInterface(REFIID, void** object) override {
    called = "QueryInterface";
    *object = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override {
    called = "AddRef";
    return 2;
  }
  STDMETHODIMP_(ULONG) Release() override {
    called = "Release";
    return 1;
  }
  STDMETHODIMP SetSite(IUnknown*) override { return note("SetSite"); }
  STDMETHODIMP GetSite(REFIID, void**) override { return note("GetSite"); }
  STDMETHODIMP GetConnectionInterface(IID*) override { return note("GetConnectionInterface"); }
  STDMETHODIMP GetConnectionPointContainer(IConnectionPointContainer**) override {
    return note("GetConnectionPointContainer");
  }
  STDMETHODIMP Advise(IUnknown*, DWORD*) override { return note("Advise"); }
  STDMETHODIMP Unadvise(DWORD) override { return note("Unadvise"); }
  STDMETHODIMP EnumConnections(IEnumConnections**) override { return note("EnumConnections"); }
  STDMETHODIMP GetWindow(HWND*) override { return note("GetWindow"); }
  STDMETHODIMP ContextSensitiveHelp(BOOL) override { return note("ContextSensitiveHelp"); }
  STDMETHODIMP CreateInstance(IUnknown*, REFIID, void**) override { return note("CreateInstance"); }
  STDMETHODIMP LockServer(BOOL) override { return note("LockServer"); }
  STDMETHODIMP GetTypeInfoCount(UINT*) override { return note("GetTypeInfoCount"); }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return note("GetTypeInfo"); }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return note("GetIDsOfNames"); }
  STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return note("Invoke");
  }
  static HRESULT note(const char* name) {
    called = name;
    return S_OK;
  }
};

// Calls slot `slot` of the table at the start of `object` with one pointer-sized argument
// (null), the way a caller through a raw table does.
std::string call_slot(void* object, int slot) {
  called.clear();
  using OneArgument = HRESULT (*)(void*, void*);
  using Table = OneArgument*;
  Table table = *static_cast<Table*>(object);
  // The methods called here take at most one argument and read none.
  table[slot](object, nullptr);
  return called;
}

TEST(InterfaceLayout, EachSlotHoldsTheMethodThePlatformPutsThere) {
  Recorder recorder;
  struct Case {
    const char* interface_name;
    void* table_owner;
    int slot;
    const char* method;
  } cases[] = {
      {"IObjectWithSite", static_cast<IObjectWithSite*>(&recorder), 2, "Release"},
      {"IObjectWithSite", static_cast<IObjectWithSite*>(&recorder), 3, "SetSite"},
      {"IConnectionPoint", static_cast<IConnectionPoint*>(&recorder), 3, "GetConnectionInterface"},
      {"IConnectionPoint", static_cast<IConnectionPoint*>(&recorder), 6, "Unadvise"},
      {"IConnectionPoint", static_cast<IConnectionPoint*>(&recorder), 7, "EnumConnections"},
      {"IOleWindow", static_cast<IOleWindow*>(&recorder), 3, "GetWindow"},
      {"IClassFactory", static_cast<IClassFactory*>(&recorder), 4, "LockServer"},
      {"IDispatch", static_cast<IDispatch*>(&recorder), 3, "GetTypeInfoCount"},
      {"IDispatch", static_cast<IDispatch*>(&recorder), 1, "AddRef"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.interface_name) + " slot " + std::to_string(c.slot));
    EXPECT_EQ(c.method, call_slot(c.table_owner, c.slot));
  }
}

TEST(InterfaceLayout, FixedRecordsHaveTheDevicesSizes) {
  EXPECT_EQ(16u, sizeof(VARIANT));
  EXPECT_EQ(8u, offsetof(VARIANT, bstrVal));
  EXPECT_EQ(16u, sizeof(DISPPARAMS));
  EXPECT_EQ(8u, sizeof(CONNECTDATA));
  EXPECT_EQ(16u, sizeof(GUID));
}

}  // namespace
