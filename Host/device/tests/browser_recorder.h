// A browser helper object for tests, served by the test program as a host class: it records
// its site and, one line each, the browser's events with their arguments and the browser's
// ready state at the time.
#pragma once

#include <exdisp.h>
#include <exdispid.h>
#include <oleauto.h>

#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace browser_test {

inline const CLSID recorder_class = {0x2B7D5A10, 0x44C1, 0x4F0E, {0x8A, 0x33, 0x51, 0x6E, 0x0C, 0x7B, 0x19, 0xD4}};
inline constexpr char16_t helper_key[] =
    u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Browser Helper Objects\\"
    u"{2B7D5A10-44C1-4F0E-8A33-516E0C7B19D4}";

inline std::string narrow(const std::u16string& text) {
  std::string out;
  for (char16_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

inline std::u16string text_of(const VARIANT& value) {
  const VARIANT* v = value.vt == (VT_VARIANT | VT_BYREF) ? value.pvarVal : &value;
  return v->vt == VT_BSTR && v->bstrVal != nullptr ? std::u16string(v->bstrVal, SysStringLen(v->bstrVal)) : u"";
}

// A browser helper object that records what its site and the browser's events tell it.
class Recorder : public IObjectWithSite, public IDispatch {
 public:
  // IUnknown
  STDMETHODIMP QueryInterface(REFIID riid, void** object) override {
    *object = nullptr;
    if (riid == IID_IUnknown || riid == IID_IObjectWithSite) *object = static_cast<IObjectWithSite*>(this);
    else if (riid == IID_IDispatch || riid == DIID_DWebBrowserEvents2) *object = static_cast<IDispatch*>(this);
    else return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }  // lives as long as the test
  STDMETHODIMP_(ULONG) Release() override { return 1; }

  // IObjectWithSite
  STDMETHODIMP SetSite(IUnknown* site) override {
    std::lock_guard<std::mutex> hold(lock_);
    if (site == nullptr) {
      lines_.push_back("site null");
      if (point_ != nullptr) {
        point_->Unadvise(cookie_);
        point_->Release();
        point_ = nullptr;
      }
      if (browser_ != nullptr) browser_->Release();
      browser_ = nullptr;
      return S_OK;
    }
    if (FAILED(site->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(&browser_)))) return E_NOINTERFACE;
    IConnectionPointContainer* container = nullptr;
    if (SUCCEEDED(browser_->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container)))) {
      if (SUCCEEDED(container->FindConnectionPoint(DIID_DWebBrowserEvents2, &point_)))
        point_->Advise(static_cast<IDispatch*>(this), &cookie_);
      container->Release();
    }
    lines_.push_back(point_ != nullptr ? "site advised" : "site without events");
    return S_OK;
  }
  STDMETHODIMP GetSite(REFIID, void** site) override {
    *site = nullptr;
    return E_NOTIMPL;
  }

  // IDispatch
  STDMETHODIMP GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(DISPID event, REFIID, LCID, WORD, DISPPARAMS* parameters, VARIANT*, EXCEPINFO*, UINT*) override {
    std::lock_guard<std::mutex> hold(lock_);
    std::ostringstream line;
    line << event;
    const VARIANT* args = parameters->rgvarg;  // the last parameter first
    UINT count = parameters->cArgs;
    switch (event) {
      case DISPID_BEFORENAVIGATE2:
        line << " " << which(args[count - 1]) << " " << narrow(text_of(args[count - 2]))
             << " target=" << narrow(text_of(args[count - 4]));
        if (count == 7 && !text_of(args[count - 6]).empty()) line << " headers=" << narrow(text_of(args[count - 6]));
        if (count != 7 || args[0].vt != (VT_BOOL | VT_BYREF) || args[count - 3].vt != (VT_VARIANT | VT_BYREF))
          line << " (bad arguments)";
        break;
      case DISPID_NAVIGATECOMPLETE2:
      case DISPID_DOCUMENTCOMPLETE:
        line << " " << which(args[count - 1]) << " " << narrow(text_of(args[count - 2]));
        if (count != 2) line << " (bad arguments)";
        break;
      case DISPID_PROGRESSCHANGE: line << " " << args[1].lVal << "/" << args[0].lVal; break;
      case DISPID_TITLECHANGE: line << " \"" << narrow(text_of(args[0])) << "\""; break;
    }
    READYSTATE ready = READYSTATE_UNINITIALIZED;
    browser_->get_ReadyState(&ready);
    line << " ready " << ready;
    lines_.push_back(line.str());
    return S_OK;
  }

  std::vector<std::string> lines() {
    std::lock_guard<std::mutex> hold(lock_);
    return lines_;
  }
  void clear() {
    std::lock_guard<std::mutex> hold(lock_);
    lines_.clear();
  }
  // The site's browser with a new reference (null once the site went).
  IWebBrowser2* browser() {
    std::lock_guard<std::mutex> hold(lock_);
    if (browser_ != nullptr) browser_->AddRef();
    return browser_;
  }

 private:
  // "top" for the site's own browser object, "frame" with a document for another.
  std::string which(const VARIANT& value) {
    if (value.vt != VT_DISPATCH || value.pdispVal == nullptr) return "none";
    IUnknown *given = nullptr, *own = nullptr;
    value.pdispVal->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&given));
    browser_->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&own));
    bool top = given == own;
    std::string name = top ? "top" : "frame";
    if (!top) {
      IWebBrowser2* frame = nullptr;
      IDispatch* document = nullptr;
      if (SUCCEEDED(value.pdispVal->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(&frame)))) {
        frame->get_Document(&document);
        frame->Release();
      }
      if (document == nullptr) name += "(no document)";
      else document->Release();
    }
    if (given != nullptr) given->Release();
    if (own != nullptr) own->Release();
    return name;
  }

  std::mutex lock_;
  std::vector<std::string> lines_;
  IWebBrowser2* browser_ = nullptr;
  IConnectionPoint* point_ = nullptr;
  DWORD cookie_ = 0;
};

inline Recorder& recorder() {
  static Recorder object;
  return object;
}

class RecorderFactory final : public IClassFactory {
 public:
  STDMETHODIMP QueryInterface(REFIID riid, void** object) override {
    *object = (riid == IID_IUnknown || riid == IID_IClassFactory) ? this : nullptr;
    return *object != nullptr ? S_OK : E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** object) override {
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    return recorder().QueryInterface(riid, object);
  }
  STDMETHODIMP LockServer(BOOL) override { return S_OK; }
};

inline HRESULT WINAPI recorder_class_object(REFCLSID, REFIID riid, LPVOID* object) {
  static RecorderFactory factory;
  return factory.QueryInterface(riid, object);
}

// Chooses the document model the browser offers at its next start ("MSHTML" or "compact").
inline bool use_flavour(const char16_t* flavour) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Microsoft\\Internet Explorer", 0, nullptr, 0, 0, nullptr,
                      &key, nullptr) != ERROR_SUCCESS)
    return false;
  LONG written = RegSetValueExW(key, u"DocumentModel", 0, REG_SZ, reinterpret_cast<const BYTE*>(flavour),
                                static_cast<DWORD>((std::char_traits<char16_t>::length(flavour) + 1) * sizeof(char16_t)));
  RegCloseKey(key);
  return written == ERROR_SUCCESS;
}

// The focus window of the browser's thread.
inline HWND browser_focus() {
  GUITHREADINFO info{};
  info.cbSize = sizeof(info);
  HWND frame = FindWindowW(u"BrowserFrame", nullptr);
  if (frame == nullptr || !GetGUIThreadInfo(GetWindowThreadProcessId(frame, nullptr), &info)) return nullptr;
  return info.hwndFocus;
}

}  // namespace browser_test
