#include "browser_helper.h"

#include <exdispid.h>
#include <oleidl.h>

#include <mutex>
#include <vector>

#include "page_lock.h"
#include "page_process.h"
#include "spoken_text.h"

ProcessWide<std::atomic<LONG>, LONG{0}> pageScoutObjects;
ProcessWide<LONG, LONG{0}> pageScoutLocks;

namespace {

// What the status answer reads; process-wide, so that a server thread left running after its
// helper was destroyed never reads a freed helper.
class ProcessStatus final : public PageStatusSource {
 public:
  bool is_busy() override { return pageBusy->load() != 0; }
  bool is_compatible_page() override { return documentState != nullptr && is_compatible(*documentState); }
  DWORD ready_state() override {
    ComRef<IWebBrowser2> browser;
    {
      std::lock_guard<std::mutex> hold(lock_);
      browser = browser_;
    }
    READYSTATE state = READYSTATE_UNINITIALIZED;
    if (!browser || FAILED(browser->get_ReadyState(&state))) return READYSTATE_UNINITIALIZED;
    return static_cast<DWORD>(state);
  }
  void set_browser(const ComRef<IWebBrowser2>& browser) {
    std::lock_guard<std::mutex> hold(lock_);
    browser_ = browser;
  }

 private:
  std::mutex lock_;
  ComRef<IWebBrowser2> browser_;
};

// The page model and document state of the process, with the number of helpers that use them.
struct PageProcess {
  PageModel model;
  DocumentState state{model};
};

// The helpers' side of the process: each browser process has its own.
struct HelperProcess {
  PageProcess* pageProcess = nullptr;
  LONG liveHelpers = 0;  // helpers are made and destroyed on the browser thread
  // The helper that serves the channel; the timer callback reaches it here.
  BrowserHelper* servingHelper = nullptr;
  ProcessStatus processStatus;
  // Servers whose thread did not end when their helper went: kept, never freed.
  std::vector<PageServer*> abandonedServers;
};
ProcessLocal<HelperProcess> helperProcess;

}  // namespace

void CALLBACK page_reread_timer(HWND, UINT, UINT_PTR id, DWORD) {
  if (id == 0 || id != rereadTimerId->load() || helperProcess->servingHelper == nullptr) return;
  helperProcess->servingHelper->reread();
}

namespace {

void kill_reread_timer() {
  UINT_PTR id = rereadTimerId->exchange(0);
  if (id != 0) KillTimer(nullptr, id);
}

// The event's browser object: a dispatch pointer, directly or by reference.
IUnknown* object_argument(const VARIANT& value) {
  const VARIANT* v = &value;
  if (v->vt == (VT_VARIANT | VT_BYREF) && v->pvarVal != nullptr) v = v->pvarVal;
  if (v->vt == VT_DISPATCH) return v->pdispVal;
  if (v->vt == VT_UNKNOWN) return v->punkVal;
  return nullptr;
}

}  // namespace

// The sink of DWebBrowserEvents2: a separate object, so that the browser's reference does not
// keep the helper alive; the helper detaches it when it goes.
class BrowserEventSink final : public ComObject<IDispatch> {
 public:
  explicit BrowserEventSink(BrowserHelper* owner) : owner_(owner) {}
  void detach() { owner_ = nullptr; }
  STDMETHODIMP QueryInterface(REFIID riid, void** object) override {
    return com_query(riid, object, {{IID_IDispatch, this}, {DIID_DWebBrowserEvents2, this}});
  }
  STDMETHODIMP GetTypeInfoCount(UINT* count) override { return com_no_type_info_count(count); }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** info) override { return com_no_type_info(info); }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(DISPID event, REFIID, LCID, WORD, DISPPARAMS* parameters, VARIANT*, EXCEPINFO*,
                      UINT*) override {
    if (owner_ != nullptr) owner_->on_browser_event(event, parameters);
    return S_OK;
  }

 private:
  BrowserHelper* owner_;
};

BrowserHelper::BrowserHelper() {
  ++pageScoutObjects.get();
  if (helperProcess->liveHelpers++ == 0 && helperProcess->pageProcess == nullptr) {
    helperProcess->pageProcess = new PageProcess;
    documentState = &helperProcess->pageProcess->state;
  }
}

// The server thread ends between requests; one that does not end in time is left running with
// everything it uses (a leak is better than a freed lock under a running thread).
BrowserHelper::~BrowserHelper() {
  if (events_) events_->Unadvise(cookie_);
  if (sink_ != nullptr) {
    sink_->detach();
    sink_->Release();
  }
  bool server_ended = true;
  if (serving_) {
    kill_reread_timer();
    helperProcess->servingHelper = nullptr;
    helperProcess->processStatus.set_browser({});
    server_ended = server_->stop(PAGE_SERVER_STOP_WAIT_MS);
    if (!server_ended) {
      OutputDebugStringW(u"PageScout: the page server thread did not end; it is left running\n");
      helperProcess->abandonedServers.push_back(server_);
    }
  }
  if (server_ended) delete server_;
  if (--helperProcess->liveHelpers == 0 && server_ended && helperProcess->pageProcess != nullptr) {
    documentState = nullptr;
    delete helperProcess->pageProcess;
    helperProcess->pageProcess = nullptr;
  }
  --pageScoutObjects.get();
}

STDMETHODIMP BrowserHelper::QueryInterface(REFIID riid, void** object) {
  auto* site = static_cast<IObjectWithSite*>(this);
  auto* helper = static_cast<IIEHlprObj*>(this);
  return com_query(riid, object, {{IID_IObjectWithSite, site}, {IID_IDispatch, helper}, {IID_IIEHlprObj, helper}});
}

// Only the first helper of the process serves; a later one (a second browser window) stays
// inert, as two servers would answer one channel.
STDMETHODIMP BrowserHelper::SetSite(IUnknown* site) {
  if (site == nullptr) return S_OK;
  ComRef<IWebBrowser2> browser = query<IWebBrowser2>(site, IID_IWebBrowser2);
  if (!browser) return S_OK;
  if (serving_ || helperProcess->servingHelper != nullptr) {
    OutputDebugStringW(u"PageScout: this process's browser is served already; this helper stays inert\n");
    return S_OK;
  }
  browser_ = browser;
  site_browser_ = browser;
  auto container = query<IConnectionPointContainer>(browser.get(), IID_IConnectionPointContainer);
  ComRef<IConnectionPoint> point;
  if (sink_ == nullptr) sink_ = new BrowserEventSink(this);
  if (!container || FAILED(container->FindConnectionPoint(DIID_DWebBrowserEvents2, point.out())) || !point ||
      FAILED(point->Advise(sink_, &cookie_))) {
    MessageBoxW(nullptr, u"Failure sinking events from IWebBrowser2", u"PageScout", MB_OK);
    return S_OK;
  }
  events_ = point;
  serving_ = true;
  helperProcess->servingHelper = this;
  helperProcess->processStatus.set_browser(browser);
  server_ = new PageServer;
  server_->start(&helperProcess->processStatus);
  return S_OK;
}

STDMETHODIMP BrowserHelper::GetSite(REFIID riid, void** site) {
  if (site == nullptr) return E_POINTER;
  *site = nullptr;
  if (!site_browser_) return E_FAIL;
  return site_browser_->QueryInterface(riid, site);
}

STDMETHODIMP BrowserHelper::GetTypeInfoCount(UINT* count) { return com_no_type_info_count(count); }

STDMETHODIMP BrowserHelper::GetTypeInfo(UINT, LCID, ITypeInfo** info) { return com_no_type_info(info); }

STDMETHODIMP BrowserHelper::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return DISP_E_UNKNOWNNAME; }

STDMETHODIMP BrowserHelper::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) {
  return DISP_E_MEMBERNOTFOUND;
}

void BrowserHelper::notify(LPARAM event) {
  if (server_ != nullptr) server_->notify_clients(event);
}

void BrowserHelper::on_browser_event(DISPID event, DISPPARAMS* parameters) {
  switch (event) {
    case DISPID_DOCUMENTCOMPLETE: {
      IUnknown* browser = nullptr;
      if (parameters != nullptr && parameters->cArgs >= 2 && parameters->rgvarg != nullptr)
        browser = object_argument(parameters->rgvarg[parameters->cArgs - 1]);
      document_complete(static_cast<IDispatch*>(browser));
      break;
    }
    case DISPID_TITLECHANGE:
      notify(PAGE_EVENT_TITLE_CHANGED);
      break;
    case DISPID_BEFORENAVIGATE2:
      before_navigate();
      break;
    case DISPID_NAVIGATECOMPLETE2:
      notify(PAGE_EVENT_NAVIGATION_COMPLETE);
      break;
    default:  // progress and the rest: nothing
      break;
  }
}

void BrowserHelper::before_navigate() {
  if (rereadTimerId->load() == 0) arm_timer();
  pageBusy->store(1);
  notify(PAGE_EVENT_NAVIGATION_STARTING);
}

void BrowserHelper::arm_timer() { rereadTimerId->store(SetTimer(nullptr, 0, PAGE_REREAD_MS, page_reread_timer)); }

BrowserHelper::Documents BrowserHelper::look_up_documents() {
  Documents documents;
  ComRef<IDispatch> document;
  if (!browser_ || FAILED(browser_->get_Document(document.out())) || !document) return documents;
  if (query<IUnknown>(document.get(), IID_ICompactDocumentObject))
    documents.compact = query<ICompactDocument>(document.get(), IID_ICompactDocument);
  documents.html = query<IHTMLDocument2>(document.get(), IID_IHTMLDocument2);
  note_document_interfaces(static_cast<bool>(documents.compact), static_cast<bool>(documents.html));
  return documents;
}

HWND BrowserHelper::browser_window() {
  HWND window = nullptr;
  if (mshtmlFlavour) {
    auto ole_window = query<IOleWindow>(browser_.get(), IID_IOleWindow);
    if (!ole_window || FAILED(ole_window->GetWindow(&window))) window = nullptr;
    return window;
  }
  LONG handle = 0;
  if (!browser_ || FAILED(browser_->get_HWND(&handle))) return nullptr;
  return reinterpret_cast<HWND>(static_cast<LONG_PTR>(handle));
}

void BrowserHelper::attach(const Documents& documents) {
  HWND window = browser_window();
  documentState->reset();
  documentState->browser = browser_;
  if (mshtmlFlavour) documentState->attach_mshtml(documents.html.get(), window);
  else documentState->attach_compact(documents.compact.get(), window);
}

bool BrowserHelper::browser_complete() {
  READYSTATE state = READYSTATE_UNINITIALIZED;
  return browser_ && SUCCEEDED(browser_->get_ReadyState(&state)) && state == READYSTATE_COMPLETE;
}

// A titled document is read and clears the busy state; an untitled one is read when the
// browser reports it complete, and clears the busy state when its build found a root element.
void BrowserHelper::document_complete(IDispatch* browser) {
  if (auto event_browser = query<IWebBrowser2>(browser, IID_IWebBrowser2)) browser_ = event_browser;
  {
    PageLockHold hold;
    Documents documents = look_up_documents();
    if (documents.any() && documentState != nullptr) {
      kill_reread_timer();
      std::u16string title = documents.compact
                                 ? read_text(documents.compact.get(), &ICompactDocument::get_title)
                                 : read_text(documents.html.get(), &IHTMLDocument2::get_title);
      if (!title.empty() || browser_complete()) {
        attach(documents);
        if (!title.empty() || documentState->has_document()) pageBusy->store(0);
      }
    }
  }
  notify(PAGE_EVENT_DOCUMENT_READ);
}

// The timer's re-read: whatever the title; the page stays busy unless it is compatible with its
// channel on, or complete with a root element.
void BrowserHelper::reread() {
  kill_reread_timer();
  {
    PageLockHold hold;
    Documents documents = look_up_documents();
    if (!documents.any() || documentState == nullptr) return;
    attach(documents);
    bool channel_on = is_compatible(*documentState) && spoken_text_enabled(*documentState);
    if (channel_on || (browser_complete() && documentState->has_document())) pageBusy->store(0);
  }
  if (pageBusy->load() != 0) arm_timer();
}
