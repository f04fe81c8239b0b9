#include "desktop_window.h"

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
  WNDCLASSW window_type{};
  window_type.lpfnWndProc = desktop_procedure;
  window_type.hInstance = instance;
  window_type.lpszClassName = desktop_window_class;
  if (RegisterClassW(&window_type) == 0) return nullptr;
  HWND window = CreateWindowExW(0, desktop_window_class, u"Desktop", WS_VISIBLE, 0, 0,
                                GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                                nullptr, nullptr, instance, nullptr);
  if (window == nullptr) return nullptr;
  SetWindowPos(window, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  return window;
}

}  // namespace shell
