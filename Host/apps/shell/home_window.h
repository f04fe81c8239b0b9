// The shell's home window: fills the screen below every application, hosts the plug-ins of
// the home screen's scheme below its title, and lists the running applications (the task
// list) whenever it is painted.
#pragma once

#include <windows.h>

namespace shell {

constexpr WCHAR home_window_class[] = u"DesktopExplorerWindow";

// Registers the class and shows the window; null when it cannot.
HWND create_home_window(HINSTANCE instance);
// Lets the home window's plug-ins go, each keeping its state for the next start: when the home
// window is destroyed, and as the shell ends (while the plug-ins' libraries are still loaded).
void release_home_plugins();

}  // namespace shell
