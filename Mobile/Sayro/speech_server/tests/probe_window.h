// What the reader-like probe programs share: the reader window that takes the server's
// notifications, the message pump, the bounded wait for an index mark, speaking a text and the
// reader settings the speech link needs.
#pragma once

#include <windows.h>

#include "reader_settings.h"
#include "speech_server_link.h"
#include "spoken_history.h"

namespace probe {

constexpr int BOUNDED_ROUNDS = 2000;
constexpr DWORD ROUND_MS = 20;

inline LRESULT CALLBACK reader_procedure(HWND window, UINT message, WPARAM wparam,
                                         LPARAM lparam) {
  if (message == WM_READER_SERVER_NOTIFY) {
    handle_server_notification(wparam, lparam);
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

inline void pump() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}

inline bool wait_for_mark(DWORD mark) {
  DWORD last = 0;
  DWORD speaking = 1;
  for (int round = 0; round < BOUNDED_ROUNDS; ++round) {
    pump();
    Sleep(ROUND_MS);
    ZymIndex(speech_link.handle, &last, &speaking);
    if (last == mark) return true;
  }
  return false;
}

// Records, appends and speaks a text with the voice values given (null: the unit's own), and
// waits until its mark is reached.
inline bool say(const WCHAR* text, DWORD mark, const LONG* voice) {
  DWORD length = 0;
  while (text[length] != 0) ++length;
  if (record_and_append(speech_link.handle, text, length, mark, voice, 0) != 0) return false;
  if (record_and_speak(speech_link.handle, 0, 0) != 0) return false;
  return wait_for_mark(mark);
}

inline HWND make_reader_window(const WCHAR* class_name) {
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = reader_procedure;
  window_class.lpszClassName = class_name;
  RegisterClassW(&window_class);
  return CreateWindowExW(0, class_name, u"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
}

// Reader settings with default synthesiser records, as the speech link needs them.
inline void make_settings() {
  reader_settings = new ReaderSettings;
  reader_settings->default_synth_user = new SynthUserSettings(nullptr, nullptr);
  reader_settings->default_synth_system = new SynthSystemSettings(nullptr, nullptr);
}

inline void free_settings() {
  delete reader_settings;
  reader_settings = nullptr;
}

}  // namespace probe
