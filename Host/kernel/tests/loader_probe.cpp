// A small program for the loader tests: loads the counter library twice and reports, through
// its exit code, the attach count it saw and its own per-process value. With "w" it waits to
// be ended; with "l" it leaves a thread of the library running as it returns.
#include <windows.h>

extern "C" int WinMain(HINSTANCE, HINSTANCE, LPWSTR command_line, int) {
  HMODULE first = LoadLibraryW(u"attach_counter.dll");
  HMODULE second = LoadLibraryW(u"\\Windows\\attach_counter.dll");
  if (first == nullptr || first != second) return 1000;
  auto count = reinterpret_cast<LONG (*)()>(GetProcAddress(first, u"attach_count"));
  auto bump = reinterpret_cast<int (*)()>(GetProcAddress(first, MAKEINTRESOURCEW(3)));
  if (count == nullptr || bump == nullptr) return 1001;
  int value = bump();
  if (command_line != nullptr && command_line[0] == u'w') Sleep(INFINITE);  // wait to be ended
  if (command_line != nullptr && command_line[0] == u'l') {
    // a thread still running when the program returns
    auto start_late = reinterpret_cast<BOOL (*)()>(GetProcAddress(first, u"start_late_thread"));
    if (start_late == nullptr || !start_late()) return 1002;
  }
  return static_cast<int>(count() * 10 + value);
}
