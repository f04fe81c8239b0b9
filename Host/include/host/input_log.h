// What became of each key event the simulated keypad injected: which window's queue it
// reached, or that a low-level hook swallowed it. For tests.
#pragma once

#include <windows.h>

#include <vector>

namespace host {

struct InputLogEntry {
  BYTE virtual_key;
  WORD scan_code;
  bool key_up;
  bool swallowed;  // a hook answered non-zero
  HWND window;     // the window whose queue got the message; null when swallowed or none
  UINT message;    // WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN or WM_SYSKEYUP
};

// The entries since the last call, oldest first; the log is emptied.
std::vector<InputLogEntry> take_input_log();

}  // namespace host
