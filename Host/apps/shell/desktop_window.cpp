#include "desktop_window.h"

#include "screen_window.h"

namespace shell {
namespace {

LRESULT CALLBACK desktop_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client;
    GetClientRect(window, &client);
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EndPaint(window, &paint);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

HWND create_desktop_window(HINSTANCE instance) {
  HWND window = create_screen_window(instance, desktop_window_class, u"Desktop", desktop_procedure);
  if (window == nullptr) return nullptr;
  SetWindowPos(window, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  return window;
}

}  // namespace shell
