// The compact flavour's form controls are child windows of the browser: a control is clicked
// through its window, after the page was scrolled to show it when it lay below the browser.
#include "activation_handlers.h"
#include "page_lock.h"

namespace {

// How far past the control's bottom the page scrolls, so that it is not at the very edge.
constexpr LONG SCROLL_MARGIN = 50;

// Scrolls the compact document's window by `dy`; the reply value follows each call.
bool scroll_page_by(Activation& activation, LONG dy) {
  IWebBrowser2* browser = activation.state.browser.get();
  ComRef<IDispatch> document_object;
  if (browser == nullptr) return false;
  activation.value = browser->get_Document(document_object.out());
  ComRef<ICompactDocument> document = query<ICompactDocument>(document_object.get(), IID_ICompactDocument);
  if (activation.value < 0 || !document) return false;
  ComRef<ICompactWindow> window;
  activation.value = document->get_parentWindow(window.out());
  if (activation.value < 0 || !window) return false;
  activation.value = window->scrollBy(0, dy);
  return activation.value >= 0;
}

}  // namespace

// The press goes to the control's client centre: the control takes the focus and the click
// wherever inside it the press lands. The control belongs to the browser thread, which takes
// the page lock when a page completes: the press is sent with the lock given up, so that
// neither thread waits for the other. The record is not used after the press.
bool click_control_window(Activation& activation) {
  HWND control = activation.record.window;
  if (control == nullptr) return false;
  RECT shown{}, browser_rect{};
  GetWindowRect(control, &shown);
  LONG browser_handle = 0;
  IWebBrowser2* browser = activation.state.browser.get();
  activation.value = browser != nullptr ? browser->get_HWND(&browser_handle) : E_FAIL;
  GetWindowRect(reinterpret_cast<HWND>(static_cast<LONG_PTR>(browser_handle)), &browser_rect);
  if (activation.value >= 0 && browser_rect.bottom < shown.top) scroll_page_by(activation, shown.bottom - browser_rect.bottom + SCROLL_MARGIN);
  RECT client{};
  GetClientRect(control, &client);
  LPARAM centre = MAKELPARAM((client.right - client.left) / 2, (client.bottom - client.top) / 2);
  PageLockGap gap;
  SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, centre);
  SendMessageW(control, WM_LBUTTONUP, MK_LBUTTON, centre);
  return true;
}
