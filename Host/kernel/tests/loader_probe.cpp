// A small program for the loader tests: loads the counter library twice and reports, through
// its exit code, the attach count it saw and its own per-process value. With "w" it waits to
// be ended; with "l" it leaves a thread of the library running as it returns, with "s" one that
// runs on until the test lets it go. With "f" it
// reports the attach count of fresh_counter.dll instead ("fw": then sets the event
// "fresh_counter_loaded" and waits to be ended). With "r" it reports how many runs its own
// image has seen, 1 when it started from fresh data ("rw": then sets the event
// "loader_probe_running" and waits to be ended).
#include <windows.h>

namespace {

int runs = 0;  // runs of this image of the program

int report_runs(bool wait_to_be_ended) {
  ++runs;
  if (wait_to_be_ended) {
    HANDLE running = CreateEventW(nullptr, TRUE, FALSE, u"loader_probe_running");
    SetEvent(running);
    CloseHandle(running);
    Sleep(INFINITE);
  }
  return runs;
}

int report_fresh_counter(bool wait_to_be_ended) {
  HMODULE library = LoadLibraryW(u"fresh_counter.dll");
  if (library == nullptr) return 1000;
  auto count = reinterpret_cast<LONG (*)()>(GetProcAddress(library, u"fresh_attach_count"));
  if (count == nullptr) return 1001;
  if (wait_to_be_ended) {
    HANDLE loaded = CreateEventW(nullptr, TRUE, FALSE, u"fresh_counter_loaded");
    SetEvent(loaded);
    CloseHandle(loaded);
    Sleep(INFINITE);
  }
  return static_cast<int>(count());
}

}  // namespace

extern "C" int WinMain(HINSTANCE, HINSTANCE, LPWSTR command_line, int) {
  if (command_line != nullptr && command_line[0] == u'f') return report_fresh_counter(command_line[1] == u'w');
  if (command_line != nullptr && command_line[0] == u'r') return report_runs(command_line[1] == u'w');
  HMODULE first = LoadLibraryW(u"attach_counter.dll");
  HMODULE second = LoadLibraryW(u"\\Windows\\attach_counter.dll");
  if (first == nullptr || first != second) return 1000;
  auto count = reinterpret_cast<LONG (*)()>(GetProcAddress(first, u"attach_count"));
  auto bump = reinterpret_cast<int (*)()>(GetProcAddress(first, MAKEINTRESOURCEW(3)));
  if (count == nullptr || bump == nullptr) return 1001;
  int value = bump();
  if (command_line != nullptr && command_line[0] == u'w') Sleep(INFINITE);  // wait to be ended
  if (command_line != nullptr && command_line[0] == u's') {
    // a thread that runs on, with no wait, past the kernel's wait for it
    auto start_stuck = reinterpret_cast<BOOL (*)()>(GetProcAddress(first, u"start_stuck_thread"));
    if (start_stuck == nullptr || !start_stuck()) return 1003;
  }
  if (command_line != nullptr && command_line[0] == u'l') {
    // a thread still running when the program returns
    auto start_late = reinterpret_cast<BOOL (*)()>(GetProcAddress(first, u"start_late_thread"));
    if (start_late == nullptr || !start_late()) return 1002;
  }
  return static_cast<int>(count() * 10 + value);
}
