// The shell's full-screen windows (the desktop and the home screen): a class of its own and a
// visible window over the whole screen.
#pragma once

#include <windows.h>

namespace shell {

// Registers the class and makes the window; null when either fails.
HWND create_screen_window(HINSTANCE instance, LPCWSTR class_name, LPCWSTR title, WNDPROC procedure);

}  // namespace shell
