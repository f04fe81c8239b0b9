// The window and settings of a reader-like probe program: the window hands the server's
// notifications to the speech link, as the reader window does.
#pragma once

#include <windows.h>

#include "reader_settings.h"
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

// Reader settings with default synthesiser records, as the speech link needs them.
inline void make_probe_settings() {
  reader_settings = new ReaderSettings;
  reader_settings->default_synth_user = new SynthUserSettings(nullptr, nullptr);
  reader_settings->default_synth_system = new SynthSystemSettings(nullptr, nullptr);
}

inline void free_probe_settings() {
  delete reader_settings;
  reader_settings = nullptr;
}
