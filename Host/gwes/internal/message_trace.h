// Argument texts of the window calls in the call trace (kernel/internal/call_trace.h): a window
// by its class, a message by its target's class and its number. Lock not held.
#pragma once

#include <windows.h>

#include <string>

namespace host::gwes {

std::string trace_window_class(HWND window);
// "class message wParam lParam" (the class empty for a thread message, "broadcast" for all
// top-level windows).
std::string trace_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// The messages worth a trace entry: the programs' own (WM_USER and up, registered ones), the
// quit and close requests and the news of changed system settings.
inline bool is_traced_message(UINT message) {
  return message >= WM_USER || message == WM_QUIT || message == WM_CLOSE ||
         message == WM_SETTINGCHANGE;
}

}  // namespace host::gwes
