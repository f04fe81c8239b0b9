// A small program for the loader tests: loads the counter library twice and reports, through
// its exit code, the attach count it saw and its own per-process value.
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
  return static_cast<int>(count() * 10 + value);
}
