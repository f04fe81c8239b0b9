// The window of a reader-like probe program: it hands the server's notifications to the speech
// link, as the reader window does.
#pragma once

#include <windows.h>

#include "speech_server_link.h"

inline LRESULT CALLBACK probe_reader_procedure(HWND window, UINT message, WPARAM wparam,
                                               LPARAM lparam) {
  if (message == WM_READER_SERVER_NOTIFY) {
    handle_server_notification(wparam, lparam);
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

inline void pump_probe_messages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}

inline HWND make_probe_reader_window(const WCHAR* class_name) {
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = probe_reader_procedure;
  window_class.lpszClassName = class_name;
  RegisterClassW(&window_class);
  return CreateWindowExW(0, class_name, u"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
}
