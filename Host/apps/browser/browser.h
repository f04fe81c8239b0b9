// The phone's browser: one frame window with its page view, the browser object that browser
// helper objects read, and the page loaded from the device root in the document object model
// the registry names. One browser a process; everything here runs on the browser's thread
// unless it says otherwise.
#pragma once

#include <exdisp.h>
#include <host/html_documents.h>
#include <oleauto.h>
#include <windows.h>

#include <string>
#include <vector>

namespace browser {

class BrowserObject;

// Messages of the browser's own windows.
constexpr UINT WM_BROWSER_NAVIGATE = WM_APP + 1;  // posted: lParam a new NavigateRequest*
constexpr UINT WM_BROWSER_LOAD = WM_APP + 2;      // posted: wParam the navigation's number
constexpr UINT WM_BROWSER_VIEW_CHANGED = WM_APP + 3;  // posted by the document's view observer
constexpr UINT WM_BROWSER_FOLLOW_LINK = WM_APP + 4;   // posted: lParam a new std::u16string* (the href)
constexpr UINT WM_BROWSER_SUBMIT = WM_APP + 5;        // posted: lParam a new host::HtmlFormSubmission*

constexpr int page_view_id = 1;
constexpr char16_t page_view_class[] = u"internet explorer_server";
constexpr char16_t frame_class[] = u"BrowserFrame";

struct NavigateRequest {
  std::u16string url;
  std::u16string target;
  bool back = false;  // a return to the page before: the history does not grow
  bool post = false;  // a form's POST, with its encoded fields as the body
  std::string body;
};

struct BrowserState {
  HWND frame = nullptr;
  HWND view = nullptr;
  host::HtmlFlavour flavour = host::HtmlFlavour::mshtml;
  BrowserObject* top = nullptr;                 // the browser object of the window
  std::vector<BrowserObject*> frame_browsers;   // one per frame of the page shown
  IUnknown* document = nullptr;                 // the page's document, or null
  std::u16string url;                           // the address asked for
  std::vector<std::u16string> history;          // the addresses shown before it, oldest first
  unsigned navigation = 0;                      // counts navigations; a load of an older one is dropped
  std::vector<IUnknown*> helpers;               // the browser helper objects, sited
};

BrowserState& state();

// The device path of an address: "http://host/path" (or https) is "\Web\host\path" (a folder's
// "index.html"), "file://\path" or "file:///path" the path itself; empty for any other address
// or one that would leave the device root.
std::u16string device_path_of(const std::u16string& url);

// Navigation on the browser's thread: fires BeforeNavigate2, then posts the load; the result of
// the navigation as Navigate answers it.
HRESULT navigate(const NavigateRequest& request);
// Back: navigates to the address shown before the present one and takes it from the history;
// false when the history is empty (the back key then closes the browser).
bool go_back();
// The load of navigation `number`: the document, then the events up to DocumentComplete.
void load(unsigned number);
// Drops the page (its document and frames' browser objects).
void drop_page();

// The flavour named by the browser's registry key (MSHTML when it names none).
host::HtmlFlavour configured_flavour();

// Browser helper objects: made from the registry's list and given the top browser as site;
// released again at exit.
void start_helper_objects();
void stop_helper_objects();

// The page view window's class; false when it cannot be registered.
bool register_page_view(HINSTANCE instance);
// The view's place in the frame's client area.
RECT page_view_place(HWND frame);
// Scrolls the page to (x, y) in document coordinates (kept within the page).
void scroll_page_to(LONG x, LONG y);

// The compact flavour's control windows: made for the page's form controls (children of the
// frame window, in document order), moved with scrolling and kept in step with the document.
void make_control_windows();
void destroy_control_windows();
void sync_control_windows();
// Gives the focus to the window of the document's focused control; false when it has none.
bool focus_control_window();
// A notification from a control window; true when it was one of them.
bool on_control_command(WPARAM wParam, LPARAM lParam);

}  // namespace browser
