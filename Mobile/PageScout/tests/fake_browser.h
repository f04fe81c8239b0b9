// A browser object for the helper's tests: hands out a document with a ready state and a
// window, keeps the one advised event sink (or refuses the advise) and fires events to it as the
// browser does (arguments reversed).
#pragma once

#include <exdisp.h>
#include <ocidl.h>
#include <oleidl.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace page_test {

class FakeBrowser final : public IWebBrowser2, public IOleWindow, public IConnectionPointContainer,
                          public IConnectionPoint {
 public:
  FakeBrowser() = default;
  // Null clears it; a reference is taken.
  void set_document(IUnknown* document);
  READYSTATE ready = READYSTATE_UNINITIALIZED;
  HWND window = nullptr;
  bool refuse_advise = false;
  // Each Navigate: "address" or "address in target".
  std::vector<std::u16string> navigations;
  HRESULT navigate_result = S_OK;
  IDispatch* sink = nullptr;
  // Run each time the browser's window is asked for (on the asking thread).
  std::function<void()> on_window_asked;

  // Fires to the sink with the arguments in parameter order.
  void fire(DISPID event, std::vector<VARIANT> arguments);
  void document_complete(FakeBrowser* source);
  void before_navigate();
  void title_change();
  void navigate_complete();

  ULONG references() const { return references_; }

  STDMETHODIMP QueryInterface(REFIID riid, void** object) override;
  STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
  STDMETHODIMP_(ULONG) Release() override;
  STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }
  // Records the address and target name and answers navigate_result.
  STDMETHODIMP Navigate(BSTR url, VARIANT* flags, VARIANT* target, VARIANT* post_data, VARIANT* headers) override;
  STDMETHODIMP get_Document(IDispatch** document) override;
  STDMETHODIMP get_LocationURL(BSTR*) override { return E_NOTIMPL; }
  STDMETHODIMP get_Busy(VARIANT_BOOL*) override { return E_NOTIMPL; }
  STDMETHODIMP get_HWND(LONG* handle) override;
  STDMETHODIMP get_ReadyState(READYSTATE* state) override;
  STDMETHODIMP GetWindow(HWND* out) override;
  STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
  STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints**) override { return E_NOTIMPL; }
  STDMETHODIMP FindConnectionPoint(REFIID riid, IConnectionPoint** point) override;
  STDMETHODIMP GetConnectionInterface(IID*) override { return E_NOTIMPL; }
  STDMETHODIMP GetConnectionPointContainer(IConnectionPointContainer**) override { return E_NOTIMPL; }
  STDMETHODIMP Advise(IUnknown* sink, DWORD* cookie) override;
  STDMETHODIMP Unadvise(DWORD cookie) override;
  STDMETHODIMP EnumConnections(IEnumConnections**) override { return E_NOTIMPL; }

 private:
  ~FakeBrowser();
  std::atomic<ULONG> references_{1};
  IUnknown* document_ = nullptr;
};

}  // namespace page_test
