// The phone's browser program: "browser.exe [URL]" shows the page at the address (nothing when
// none is given) in a frame window whose page view holds the focus, with the browser helper
// objects of the registry loaded and sited on its browser object. The back key shows the page
// before, and closes the browser on the first page. The menu loads the page again.
#include "browser/browser.h"
#include "browser/browser_object.h"
#include "common/app_frame.h"

#include <host/process_local.h>
#include <objbase.h>

#include <iterator>

namespace browser {
namespace {

constexpr UINT WM_BROWSER_START = WM_APP + 10;

enum MenuItemId : UINT { refresh_item = 1 };
constexpr apps::MenuItem menu_items[] = {{refresh_item, u"Refresh"}};

std::u16string& start_url() {
  static auto* url = new ProcessLocal<std::u16string>;
  return url->get();
}

std::u16string trimmed(const char16_t* text) {
  std::u16string out = text != nullptr ? text : u"";
  size_t start = out.find_first_not_of(u" \t");
  if (start == std::u16string::npos) return {};
  return out.substr(start, out.find_last_not_of(u" \t") - start + 1);
}

bool create_view(HWND frame) {
  state().frame = frame;
  RECT place = page_view_place(frame);
  state().view = CreateWindowExW(0, page_view_class, u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, place.left, place.top,
                                 place.right - place.left, place.bottom - place.top, frame,
                                 reinterpret_cast<HMENU>(page_view_id), GetModuleHandleW(nullptr), nullptr);
  if (state().view == nullptr) return false;
  state().top = BrowserObject::create(true);
  state().top->set_ready_state(READYSTATE_UNINITIALIZED);
  // The helpers and the first page come once the loop runs.
  PostMessageW(frame, WM_BROWSER_START, 0, 0);
  return true;
}

void shut_down() {
  BrowserState& s = state();
  stop_helper_objects();
  drop_page();
  if (s.top != nullptr) {
    s.top->disconnect_sinks();
    s.top->Release();
    s.top = nullptr;
  }
}

// The page shown is loaded again from its address; the history stays as it is.
void menu_command(HWND, UINT id) {
  if (id != refresh_item || state().url.empty()) return;
  NavigateRequest again{state().url, {}, true};
  navigate(again);
}

LRESULT CALLBACK frame_window_procedure(HWND frame, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_BROWSER_START:
      start_helper_objects();
      if (!start_url().empty()) navigate(NavigateRequest{start_url(), {}});
      return 0;
    case WM_BROWSER_NAVIGATE: {
      const NavigateRequest* request = reinterpret_cast<const NavigateRequest*>(lParam);
      HRESULT result = navigate(*request);
      delete request;
      return result;
    }
    case WM_BROWSER_LOAD:
      load(static_cast<unsigned>(wParam));
      return 0;
    case WM_BROWSER_FOLLOW_LINK: {
      std::u16string* href = reinterpret_cast<std::u16string*>(lParam);
      navigate(NavigateRequest{*href, {}});
      delete href;
      return 0;
    }
    case WM_BROWSER_SUBMIT: {
      host::HtmlFormSubmission* form = reinterpret_cast<host::HtmlFormSubmission*>(lParam);
      NavigateRequest request{form->address, form->target};
      request.post = form->post;
      request.body = form->body;
      navigate(request);
      delete form;
      return 0;
    }
    case WM_COMMAND:
      if (on_control_command(wParam, lParam)) return 0;
      break;
    case WM_DESTROY:
      shut_down();
      break;
  }
  return apps::frame_procedure(frame, message, wParam, lParam);
}

}  // namespace

// Each browser process's own: a second browser, started while the first runs, shares the
// program's image with it.
BrowserState& state() {
  static auto* browser_state = new ProcessLocal<BrowserState>;
  return browser_state->get();
}

}  // namespace browser

extern "C" int WinMain(HINSTANCE instance, HINSTANCE, LPWSTR command_line, int) {
  using namespace browser;
  start_url() = trimmed(command_line);
  state().flavour = configured_flavour();
  if (!register_page_view(instance)) return 1;
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  apps::Application application{frame_class, u"Browser", u"Back", u"Menu", create_view, page_view_id};
  application.procedure = frame_window_procedure;
  application.back = [](HWND) { return go_back(); };
  application.menu_items = menu_items;
  application.menu_item_count = static_cast<int>(std::size(menu_items));
  application.menu_command = menu_command;
  // Started for an address, the browser opens a window of its own for it.
  application.brings_back_running = [] { return start_url().empty(); };
  int exit_code = apps::run_application(instance, application);
  CoUninitialize();
  return exit_code;
}
