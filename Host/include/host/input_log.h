// What became of each key event the simulated keypad injected (which window's queue it
// reached, or that a low-level hook swallowed it) and of each pointer event. For tests; each
// log keeps its most recent entries (host/recorders.h).
#pragma once

#include <windows.h>

#include <host/recorders.h>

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

struct PointerLogEntry {
  DWORD flags;       // MOUSEEVENTF_*
  POINT point;       // where the pointer was, in screen coordinates
  DWORD wheel_data;  // the wheel's delta (multiples of WHEEL_DELTA) with MOUSEEVENTF_WHEEL
  ULONG_PTR extra_information;
  DWORD time;        // the tick count of the event
  HWND window;       // the window whose queue got its messages; null when none
};

// The pointer events (mouse_event and SendInput) since the last call, oldest first.
std::vector<PointerLogEntry> take_pointer_log();

}  // namespace host
