// Key presses for tests that run their windows on the test's own thread: the queue is pumped
// until it is empty after each key.
#pragma once

#include <windows.h>

inline void pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

inline void press(BYTE key) {
  keybd_event(key, static_cast<BYTE>(MapVirtualKeyW(key, 0)), 0, 0);
  keybd_event(key, static_cast<BYTE>(MapVirtualKeyW(key, 0)), KEYEVENTF_KEYUP, 0);
  pump();
}
