// The shell's desktop window: the bottom of the window order, behind every application and the
// home screen, of the class programs look for when they want the shell.
#pragma once

#include <windows.h>

namespace shell {

constexpr WCHAR desktop_window_class[] = u"Progman";

// Registers the class and shows the window at the bottom; null when it cannot.
HWND create_desktop_window(HINSTANCE instance);

}  // namespace shell
