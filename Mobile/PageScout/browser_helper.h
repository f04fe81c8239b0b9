// The browser helper object: sited on the browser, it sinks the browser's navigation events,
// reads each completed document into the process's document state under the page lock, keeps
// the busy flag and the re-read timer, and serves the page channel with its page server.
#pragma once

#include <compact_dom.h>
#include <exdisp.h>
#include <mshtml.h>
#include <ocidl.h>

#include <atomic>

#include "com_object.h"
#include "com_ref.h"
#include "page_scout_ids.h"
#include "page_server.h"
#include "process_wide.h"

// The re-read timer's period.
constexpr UINT PAGE_REREAD_MS = 30000;
// How long the destruction waits for the server thread: longer than the longest request with
// the waits for the client's copies of its chunks.
constexpr DWORD PAGE_SERVER_STOP_WAIT_MS = (PAGE_REPLY_LIMIT / PAGE_CHUNK_SIZE + 2) * PAGE_COPIED_WAIT_MS;

class BrowserEventSink;

class BrowserHelper final : public ComObject<IObjectWithSite, IIEHlprObj> {
 public:
  // One reference; the first helper of the process makes the process-wide state.
  BrowserHelper();

  // IUnknown (counted by ComObject)
  STDMETHODIMP QueryInterface(REFIID riid, void** object) override;
  // IObjectWithSite
  STDMETHODIMP SetSite(IUnknown* site) override;
  STDMETHODIMP GetSite(REFIID riid, void** site) override;
  // IDispatch (no members of its own)
  STDMETHODIMP GetTypeInfoCount(UINT* count) override;
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
  STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override;

  // The browser events, on the browser thread.
  void on_browser_event(DISPID event, DISPPARAMS* parameters);
  // The re-read timer's callback.
  void reread();

  // True once this object serves the channel (the first of the process to be sited).
  bool is_serving() const { return serving_; }

 private:
  ~BrowserHelper() override;
  void document_complete(IDispatch* browser);
  void before_navigate();
  void arm_timer();
  // Steps shared by the document read and the timer: the documents the browser offers.
  struct Documents {
    ComRef<ICompactDocument> compact;
    ComRef<IHTMLDocument2> html;
    bool any() const { return compact || html; }
  };
  Documents look_up_documents();
  HWND browser_window();
  void attach(const Documents& documents);
  bool browser_complete();
  void notify(LPARAM event);

  ComRef<IWebBrowser2> browser_;       // replaced by every DocumentComplete
  ComRef<IWebBrowser2> site_browser_;  // the one given by SetSite; the status asks it
  ComRef<IConnectionPoint> events_;
  DWORD cookie_ = 0;
  BrowserEventSink* sink_ = nullptr;
  PageServer* server_ = nullptr;
  bool serving_ = false;
};

// The re-read timer's callback; a timer id that is not the armed one is ignored.
void CALLBACK page_reread_timer(HWND, UINT, UINT_PTR id, DWORD);

// Live helper objects and server locks of the module in this process (DllCanUnloadNow).
extern ProcessWide<std::atomic<LONG>, LONG{0}> pageScoutObjects;
extern ProcessWide<LONG, LONG{0}> pageScoutLocks;
