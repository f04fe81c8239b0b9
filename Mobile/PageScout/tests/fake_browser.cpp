#include "fake_browser.h"

#include <exdispid.h>
#include <oleauto.h>

namespace page_test {

FakeBrowser::~FakeBrowser() {
  set_document(nullptr);
  if (sink != nullptr) sink->Release();
}

void FakeBrowser::set_document(IUnknown* document) {
  if (document != nullptr) document->AddRef();
  if (document_ != nullptr) document_->Release();
  document_ = document;
}

STDMETHODIMP FakeBrowser::QueryInterface(REFIID riid, void** object) {
  *object = nullptr;
  if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IWebBrowser2)
    *object = static_cast<IWebBrowser2*>(this);
  else if (riid == IID_IOleWindow) *object = static_cast<IOleWindow*>(this);
  else if (riid == IID_IConnectionPointContainer) *object = static_cast<IConnectionPointContainer*>(this);
  else return E_NOINTERFACE;
  AddRef();
  return S_OK;
}

STDMETHODIMP_(ULONG) FakeBrowser::Release() {
  ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}

STDMETHODIMP FakeBrowser::get_Document(IDispatch** document) {
  *document = nullptr;
  if (document_ == nullptr) return S_FALSE;
  return document_->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(document));
}

STDMETHODIMP FakeBrowser::Navigate(BSTR url, VARIANT*, VARIANT* target, VARIANT*, VARIANT*) {
  std::u16string navigation = url != nullptr ? url : u"";
  if (target != nullptr && target->vt == VT_BSTR && target->bstrVal != nullptr)
    navigation += u" in " + std::u16string(target->bstrVal);
  navigations.push_back(navigation);
  return navigate_result;
}

STDMETHODIMP FakeBrowser::get_HWND(LONG* handle) {
  if (on_window_asked) on_window_asked();
  *handle = static_cast<LONG>(reinterpret_cast<LONG_PTR>(window));
  return S_OK;
}

STDMETHODIMP FakeBrowser::get_ReadyState(READYSTATE* state) {
  *state = ready;
  return S_OK;
}

STDMETHODIMP FakeBrowser::GetWindow(HWND* out) {
  *out = window;
  return S_OK;
}

STDMETHODIMP FakeBrowser::FindConnectionPoint(REFIID riid, IConnectionPoint** point) {
  *point = nullptr;
  if (riid != DIID_DWebBrowserEvents2) return E_INVALIDARG;
  *point = static_cast<IConnectionPoint*>(this);
  AddRef();
  return S_OK;
}

STDMETHODIMP FakeBrowser::Advise(IUnknown* advised, DWORD* cookie) {
  if (refuse_advise || sink != nullptr) return E_FAIL;
  if (FAILED(advised->QueryInterface(DIID_DWebBrowserEvents2, reinterpret_cast<void**>(&sink)))) return E_FAIL;
  *cookie = 7;
  return S_OK;
}

STDMETHODIMP FakeBrowser::Unadvise(DWORD cookie) {
  if (cookie != 7 || sink == nullptr) return E_INVALIDARG;
  sink->Release();
  sink = nullptr;
  return S_OK;
}

void FakeBrowser::fire(DISPID event, std::vector<VARIANT> arguments) {
  if (sink == nullptr) return;
  std::vector<VARIANT> reversed(arguments.rbegin(), arguments.rend());
  DISPPARAMS parameters{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
  sink->Invoke(event, IID_IUnknown, 0, DISPATCH_METHOD, &parameters, nullptr, nullptr, nullptr);
  for (VARIANT& value : arguments) VariantClear(&value);
}

namespace {

VARIANT browser_argument(FakeBrowser* browser) {
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_DISPATCH;
  value.pdispVal = static_cast<IWebBrowser2*>(browser);
  browser->AddRef();
  return value;
}

VARIANT text_argument(const char16_t* text) {
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_BSTR;
  value.bstrVal = SysAllocString(text);
  return value;
}

}  // namespace

void FakeBrowser::document_complete(FakeBrowser* source) {
  fire(DISPID_DOCUMENTCOMPLETE, {browser_argument(source), text_argument(u"http://www.example.com/")});
}

void FakeBrowser::before_navigate() {
  std::vector<VARIANT> arguments{browser_argument(this), text_argument(u"http://www.example.com/")};
  for (int i = 0; i < 5; ++i) {
    VARIANT empty;
    VariantInit(&empty);
    arguments.push_back(empty);
  }
  fire(DISPID_BEFORENAVIGATE2, arguments);
}

void FakeBrowser::title_change() { fire(DISPID_TITLECHANGE, {text_argument(u"Title")}); }

void FakeBrowser::navigate_complete() {
  fire(DISPID_NAVIGATECOMPLETE2, {browser_argument(this), text_argument(u"http://www.example.com/")});
}

}  // namespace page_test
