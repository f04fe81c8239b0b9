// A program for the start-up list's tests: records its start with its command line, then
// signals its launch number after the delay that HKEY_LOCAL_MACHINE\Software\Startup probe
// names for that number (milliseconds; 0xFFFFFFFF: it never signals). With the command line
// "stay" it holds the named mutex "ProbeInstance" (never closed, as an instance check) and
// shows a window until it is closed, and records its own close-down. With
// "restart" it asks the shell for a restart and, a moment later, sends the reboot control, as
// a program that restarts the phone does.
#include "test_record.h"

#include <pkfuncs.h>

#include <string>

namespace {

DWORD signal_delay(const std::u16string& number) {
  HKEY key = nullptr;
  DWORD delay = 0;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Startup probe", 0, 0, &key) != ERROR_SUCCESS) return 0;
  DWORD size = sizeof delay;
  RegQueryValueExW(key, number.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(&delay), &size);
  RegCloseKey(key);
  return delay;
}

// Its close-down begins when its window goes.
LRESULT CALLBACK probe_window(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_DESTROY) {
    phone_test::record_line("stay closing down");
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

int stay(HINSTANCE instance) {
  CreateMutexW(nullptr, FALSE, u"ProbeInstance");
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = probe_window;
  window_class.hInstance = instance;
  window_class.lpszClassName = u"ProbeWindow";
  RegisterClassW(&window_class);
  if (CreateWindowExW(0, u"ProbeWindow", u"probe", WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr, instance, nullptr) ==
      nullptr)
    return 1;
  phone_test::record_line("stay started");
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  phone_test::record_line("stay closed down");
  return 0;
}

using ShellRestart = BOOL(WINAPI*)(UINT, DWORD);
constexpr WORD shell_restart_ordinal = 2011;

int restart() {
  HMODULE shell = LoadLibraryW(u"\\Windows\\aygshell.dll");
  auto ask = shell != nullptr ? reinterpret_cast<ShellRestart>(reinterpret_cast<void*>(
                                    GetProcAddress(shell, MAKEINTRESOURCEW(shell_restart_ordinal))))
                              : nullptr;
  if (ask == nullptr || !ask(EWX_REBOOT, 0)) return 1;
  phone_test::record_line("restart asked the shell");
  FreeLibrary(shell);
  Sleep(10);
  KernelIoControl(IOCTL_HAL_REBOOT, nullptr, 0, nullptr, 0, nullptr);
  phone_test::record_line("restart sent the reboot control");
  return 0;
}

}  // namespace

extern "C" int WinMain(HINSTANCE instance, HINSTANCE, LPWSTR command_line, int) {
  std::string number = phone_test::narrow(command_line);
  if (number == "stay") return stay(instance);
  if (number == "restart") return restart();
  phone_test::record_line(number + " started with \"" + number + "\"");
  DWORD delay = signal_delay(std::u16string(number.begin(), number.end()));
  if (delay == 0xFFFFFFFF) return 0;
  Sleep(delay);
  phone_test::record_line(number + " signalled");
  SignalStarted(static_cast<DWORD>(_wtol(command_line)));
  return 0;
}
