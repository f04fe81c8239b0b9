// A program for the mapping tests: opens the named mapping given as its command line and
// answers through it with the number it found plus one and its own process id. Given "+name",
// it makes the mapping itself, writes 7 into it and ends with only its view left open.
#include <windows.h>

namespace {
int leave_a_view_open(LPCWSTR name) {
  HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, name);
  if (mapping == nullptr) return -1;
  auto* shared = static_cast<volatile LONG*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  if (shared == nullptr) return -2;
  shared[0] = 7;
  CloseHandle(mapping);
  return 0;
}
}  // namespace

extern "C" __attribute__((visibility("default"))) int WinMain(HINSTANCE, HINSTANCE,
                                                              LPWSTR command_line, int) {
  if (command_line != nullptr && command_line[0] == u'+') return leave_a_view_open(command_line + 1);
  HANDLE mapping = OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, command_line);
  if (mapping == nullptr) return -1;
  auto* shared = static_cast<volatile LONG*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  if (shared == nullptr) return -2;
  LONG seen = shared[0];
  shared[1] = seen + 1;
  shared[2] = static_cast<LONG>(GetCurrentProcessId());
  UnmapViewOfFile(const_cast<LONG*>(shared));
  CloseHandle(mapping);
  return static_cast<int>(seen);
}
