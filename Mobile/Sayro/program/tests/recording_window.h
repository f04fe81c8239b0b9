// A window standing in for a running reader's window: the messages posted to it from
// WM_USER up, in order.
#pragma once

#include <windows.h>

#include <vector>

namespace startup_test {

inline std::vector<MSG>& posted_messages() {
  static std::vector<MSG> posted;
  return posted;
}

inline LRESULT CALLBACK recording_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message >= WM_USER) posted_messages().push_back({window, message, wparam, lparam, 0, {}});
  return DefWindowProcW(window, message, wparam, lparam);
}

inline HWND make_recording_window(const WCHAR* class_name) {
  WNDCLASSW window_class = {};
  window_class.lpfnWndProc = recording_proc;
  window_class.lpszClassName = class_name;
  RegisterClassW(&window_class);
  return CreateWindowExW(0, class_name, u"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}

inline void pump_messages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}

}  // namespace startup_test
