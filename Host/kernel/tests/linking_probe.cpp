// A program for the loader tests that links linked_library.dll by import: it calls the import
// once and exits with the handle of the module it got, so a test can compare that module with
// the one it loads itself.
#include <windows.h>

extern "C" LONG linked_call();

extern "C" int WinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
  if (linked_call() <= 0) return 0;
  return static_cast<int>(reinterpret_cast<uintptr_t>(GetModuleHandleW(u"linked_library.dll")));
}
