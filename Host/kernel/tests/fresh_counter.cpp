// A library for the loader's unload tests: counts the processes that attached it since it came
// into memory, and notes in a file, as it leaves memory, how many there were.
#include <windows.h>

#include <stdio.h>

namespace {
LONG attaches = 0;

// Its destructor runs as the library leaves memory, on the thread of a later load.
struct NoteOnLeaving {
  ~NoteOnLeaving() {
    HANDLE file = CreateFileW(u"\\fresh_counter_unloads.txt", GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    char line[64];
    int length = snprintf(line, sizeof line, "left memory after %ld attaches\n", attaches);
    DWORD written = 0;
    SetFilePointer(file, 0, nullptr, FILE_END);
    WriteFile(file, line, static_cast<DWORD>(length), &written, nullptr);
    CloseHandle(file);
  }
} note_on_leaving;
}  // namespace

extern "C" {

BOOL DllMain(HANDLE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) InterlockedIncrement(&attaches);
  return TRUE;
}

LONG fresh_attach_count() { return attaches; }

}  // extern "C"
