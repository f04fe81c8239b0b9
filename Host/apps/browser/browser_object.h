// The browser object: IWebBrowser2 and IOleWindow for the window (or one of its page's frames),
// and for the window's object the connection point of DWebBrowserEvents2. Its members may be
// called from any thread; navigation is handed to the browser's thread.
#pragma once

#include <exdisp.h>
#include <ocidl.h>
#include <oleidl.h>

#include <map>
#include <mutex>

#include "com/internal/com_object.h"

namespace browser {

class EventPoint;

class BrowserObject : public host::com::ReferenceCounted<IWebBrowser2, IOleWindow, IConnectionPointContainer> {
 public:
  // The window's object (`is_top`) or a frame's; one reference.
  static BrowserObject* create(bool is_top);

  // The document this object hands out (a reference is taken; null clears it), its ready state.
  void set_document(IUnknown* document);
  void set_ready_state(READYSTATE ready_state);
  // Calls every advised sink's Invoke with the arguments (in the order of the event's
  // parameters; they are passed reversed, as dispatch calls take them). Browser thread only.
  void fire(DISPID event, VARIANTARG* arguments, UINT count);
  // Lets go of every sink (at exit, where a sink may hold this object).
  void disconnect_sinks();

  // IUnknown (counted by the host's COM base)
  STDMETHODIMP QueryInterface(REFIID riid, void** object) override;
  // IDispatch: the members are reached through the interface only.
  STDMETHODIMP GetTypeInfoCount(UINT* count) override;
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
  STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override;
  // IWebBrowser2
  STDMETHODIMP Navigate(BSTR url, VARIANT* flags, VARIANT* target, VARIANT* post_data, VARIANT* headers) override;
  STDMETHODIMP get_Document(IDispatch** document) override;
  STDMETHODIMP get_LocationURL(BSTR* url) override;
  STDMETHODIMP get_Busy(VARIANT_BOOL* busy) override;
  STDMETHODIMP get_HWND(LONG* window) override;
  STDMETHODIMP get_ReadyState(READYSTATE* ready_state) override;
  // IOleWindow: the page view.
  STDMETHODIMP GetWindow(HWND* window) override;
  STDMETHODIMP ContextSensitiveHelp(BOOL) override;
  // IConnectionPointContainer (the window's object only)
  STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints** points) override;
  STDMETHODIMP FindConnectionPoint(REFIID riid, IConnectionPoint** point) override;

 private:
  explicit BrowserObject(bool is_top);
  ~BrowserObject() override;

  bool is_top_;
  // The windows of the browser that made it, taken when it is made (on the browser's thread),
  // so that a caller on any thread is answered with that browser's own.
  HWND frame_;
  HWND view_;
  EventPoint* events_ = nullptr;  // the window's object only
  std::mutex lock_;
  IUnknown* document_ = nullptr;
  READYSTATE ready_state_ = READYSTATE_UNINITIALIZED;
};

}  // namespace browser
