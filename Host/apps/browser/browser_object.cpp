#include "browser/browser_object.h"

#include <exdispid.h>
#include <oleauto.h>
#include <host/browser_switches.h>
#include <host/html_page_view.h>
#include <olectl.h>

#include <algorithm>
#include <vector>

#include "browser/browser.h"

namespace browser {

// The connection point of DWebBrowserEvents2: advised sinks by cookie, in advise order.
class EventPoint : public IConnectionPoint {
 public:
  explicit EventPoint(IConnectionPointContainer* owner) : owner_(owner) {}
  virtual ~EventPoint() = default;

  STDMETHODIMP QueryInterface(REFIID riid, void** object) override {
    return host::com::answer_query(riid, object, this, {&IID_IConnectionPoint});
  }
  // The point lives as long as its browser object, whose references it shares.
  STDMETHODIMP_(ULONG) AddRef() override { return owner_->AddRef(); }
  STDMETHODIMP_(ULONG) Release() override { return owner_->Release(); }

  STDMETHODIMP GetConnectionInterface(IID* iid) override {
    if (iid == nullptr) return E_POINTER;
    *iid = DIID_DWebBrowserEvents2;
    return S_OK;
  }
  STDMETHODIMP GetConnectionPointContainer(IConnectionPointContainer** container) override {
    if (container == nullptr) return E_POINTER;
    owner_->AddRef();
    *container = owner_;
    return S_OK;
  }
  STDMETHODIMP Advise(IUnknown* sink, DWORD* cookie) override {
    if (sink == nullptr || cookie == nullptr) return E_POINTER;
    IDispatch* dispatch = nullptr;
    if (FAILED(sink->QueryInterface(DIID_DWebBrowserEvents2, reinterpret_cast<void**>(&dispatch))) &&
        FAILED(sink->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch))))
      return CONNECT_E_CANNOTCONNECT;
    std::lock_guard<std::mutex> hold(lock_);
    *cookie = ++last_cookie_;
    sinks_[*cookie] = dispatch;
    return S_OK;
  }
  STDMETHODIMP Unadvise(DWORD cookie) override {
    IDispatch* sink = nullptr;
    {
      std::lock_guard<std::mutex> hold(lock_);
      auto found = sinks_.find(cookie);
      if (found == sinks_.end()) return CONNECT_E_NOCONNECTION;
      sink = found->second;
      sinks_.erase(found);
    }
    sink->Release();
    return S_OK;
  }
  STDMETHODIMP EnumConnections(IEnumConnections** connections) override {
    if (connections != nullptr) *connections = nullptr;
    return E_NOTIMPL;
  }

  // The sinks now advised, each with a reference the caller releases.
  std::vector<IDispatch*> sinks() {
    std::lock_guard<std::mutex> hold(lock_);
    std::vector<IDispatch*> out;
    for (auto& [cookie, sink] : sinks_) {
      sink->AddRef();
      out.push_back(sink);
    }
    return out;
  }

  void release_all() {
    std::map<DWORD, IDispatch*> left;
    {
      std::lock_guard<std::mutex> hold(lock_);
      left.swap(sinks_);
    }
    for (auto& [cookie, sink] : left) sink->Release();
  }

 private:
  IConnectionPointContainer* owner_;
  std::mutex lock_;
  DWORD last_cookie_ = 0;
  std::map<DWORD, IDispatch*> sinks_;
};

BrowserObject* BrowserObject::create(bool is_top) { return new BrowserObject(is_top); }

BrowserObject::BrowserObject(bool is_top) : is_top_(is_top), frame_(state().frame), view_(state().view) {
  if (is_top_) events_ = new EventPoint(this);
}

BrowserObject::~BrowserObject() {
  if (events_ != nullptr) events_->release_all();
  delete events_;
  if (document_ != nullptr) document_->Release();
}

void BrowserObject::disconnect_sinks() {
  if (events_ != nullptr) events_->release_all();
}

void BrowserObject::set_document(IUnknown* document) {
  if (document != nullptr) document->AddRef();
  IUnknown* previous;
  {
    std::lock_guard<std::mutex> hold(lock_);
    previous = document_;
    document_ = document;
  }
  if (previous != nullptr) previous->Release();
}

void BrowserObject::set_ready_state(READYSTATE ready_state) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    ready_state_ = ready_state;
  }
  if (is_top_) host::note_browser_ready_state(ready_state);
}

void BrowserObject::fire(DISPID event, VARIANTARG* arguments, UINT count) {
  if (events_ == nullptr) return;
  std::vector<VARIANTARG> reversed(arguments, arguments + count);
  std::reverse(reversed.begin(), reversed.end());
  DISPPARAMS parameters{reversed.data(), nullptr, count, 0};
  for (IDispatch* sink : events_->sinks()) {
    sink->Invoke(event, GUID{}, 0, DISPATCH_METHOD, &parameters, nullptr, nullptr, nullptr);
    sink->Release();
  }
}

STDMETHODIMP BrowserObject::QueryInterface(REFIID riid, void** object) {
  auto* browser = static_cast<IWebBrowser2*>(this);
  return host::com::answer_query(riid, object,
                                 {{IID_IWebBrowser2, browser},
                                  {IID_IDispatch, browser},
                                  {IID_IOleWindow, static_cast<IOleWindow*>(this)},
                                  {IID_IConnectionPointContainer, static_cast<IConnectionPointContainer*>(this), is_top_}});
}

STDMETHODIMP BrowserObject::GetTypeInfoCount(UINT* count) { return host::com::no_type_info_count(count); }
STDMETHODIMP BrowserObject::GetTypeInfo(UINT, LCID, ITypeInfo** info) { return host::com::no_type_info(info); }
STDMETHODIMP BrowserObject::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return DISP_E_UNKNOWNNAME; }
STDMETHODIMP BrowserObject::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) {
  return DISP_E_MEMBERNOTFOUND;
}

STDMETHODIMP BrowserObject::Navigate(BSTR url, VARIANT*, VARIANT* target, VARIANT*, VARIANT*) {
  if (url == nullptr) return E_INVALIDARG;
  HWND frame = frame_;
  if (frame == nullptr) return E_FAIL;
  // FIXME: a frame's browser object navigates the whole window, not its frame alone.
  NavigateRequest request{std::u16string(url, SysStringLen(url)), {}};
  if (target != nullptr && target->vt == VT_BSTR && target->bstrVal != nullptr)
    request.target.assign(target->bstrVal, SysStringLen(target->bstrVal));
  if (GetWindowThreadProcessId(frame, nullptr) == GetCurrentThreadId()) return navigate(request);
  // Another thread (a helper's server, which may hold a lock that the browser's event handlers
  // take) does not wait: the browser's thread fires the events when it comes to the request.
  if (!PostMessageW(frame, WM_BROWSER_NAVIGATE, 0, reinterpret_cast<LPARAM>(new NavigateRequest(request))))
    return E_FAIL;
  return host::browser_test_setting(host::BrowserTestSetting::navigation_fails) ? E_FAIL : S_OK;
}

STDMETHODIMP BrowserObject::get_Document(IDispatch** document) {
  if (document == nullptr) return E_POINTER;
  *document = nullptr;
  std::lock_guard<std::mutex> hold(lock_);
  if (document_ == nullptr) return S_OK;  // no document yet: S_OK and null, as the platform answers
  return document_->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(document));
}

STDMETHODIMP BrowserObject::get_LocationURL(BSTR* url) {
  if (url == nullptr) return E_POINTER;
  std::u16string address;
  {
    std::lock_guard<std::mutex> hold(lock_);
    address = document_ != nullptr ? host::html_document_url(document_) : std::u16string();
  }
  *url = SysAllocStringLen(address.data(), static_cast<UINT>(address.size()));
  return *url != nullptr ? S_OK : E_OUTOFMEMORY;
}

STDMETHODIMP BrowserObject::get_Busy(VARIANT_BOOL* busy) {
  if (busy == nullptr) return E_POINTER;
  std::lock_guard<std::mutex> hold(lock_);
  *busy = ready_state_ == READYSTATE_COMPLETE || ready_state_ == READYSTATE_UNINITIALIZED ? VARIANT_FALSE
                                                                                           : VARIANT_TRUE;
  return S_OK;
}

STDMETHODIMP BrowserObject::get_HWND(LONG* window) {
  if (window == nullptr) return E_POINTER;
  *window = static_cast<LONG>(reinterpret_cast<intptr_t>(frame_));
  return S_OK;
}

STDMETHODIMP BrowserObject::get_ReadyState(READYSTATE* ready_state) {
  if (ready_state == nullptr) return E_POINTER;
  std::lock_guard<std::mutex> hold(lock_);
  *ready_state = ready_state_;
  return S_OK;
}

STDMETHODIMP BrowserObject::GetWindow(HWND* window) {
  if (window == nullptr) return E_POINTER;
  *window = view_;
  return *window != nullptr ? S_OK : E_FAIL;
}

STDMETHODIMP BrowserObject::ContextSensitiveHelp(BOOL) { return E_NOTIMPL; }

STDMETHODIMP BrowserObject::EnumConnectionPoints(IEnumConnectionPoints** points) {
  if (points != nullptr) *points = nullptr;
  return E_NOTIMPL;
}

STDMETHODIMP BrowserObject::FindConnectionPoint(REFIID riid, IConnectionPoint** point) {
  if (point == nullptr) return E_POINTER;
  *point = nullptr;
  if (events_ == nullptr || riid != DIID_DWebBrowserEvents2) return CONNECT_E_NOCONNECTION;
  events_->AddRef();
  *point = events_;
  return S_OK;
}

}  // namespace browser
