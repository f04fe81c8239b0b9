// The phone's shell: the desktop at the bottom, and the home window under every application,
// with the task list.
#include "desktop_window.h"
#include "home_window.h"

#include <windows.h>

extern "C" int WinMain(HINSTANCE instance, HINSTANCE, LPWSTR command_line, int) {
  if (shell::create_desktop_window(instance) == nullptr) return 1;
  if (shell::create_home_window(instance) == nullptr) return 1;
  // Started from the start-up list, the command line is the launch number to signal.
  if (command_line != nullptr && *command_line != 0) SignalStarted(static_cast<DWORD>(_wtol(command_line)));
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  // The loop may end with the home window still up (a quit posted to the thread): its plug-ins
  // go now, while their libraries are loaded.
  shell::release_home_plugins();
  return static_cast<int>(message.wParam);
}
