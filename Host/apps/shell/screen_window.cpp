#include "screen_window.h"

namespace shell {

HWND create_screen_window(HINSTANCE instance, LPCWSTR class_name, LPCWSTR title, WNDPROC procedure) {
  WNDCLASSW window_type{};
  window_type.lpfnWndProc = procedure;
  window_type.hInstance = instance;
  window_type.lpszClassName = class_name;
  if (RegisterClassW(&window_type) == 0) return nullptr;
  return CreateWindowExW(0, class_name, title, WS_VISIBLE, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                         GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr, instance, nullptr);
}

}  // namespace shell
