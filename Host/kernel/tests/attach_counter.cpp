// A small library for the loader tests: counts its attaches and keeps per-process state.
#include <windows.h>

#include <host/process_local.h>

namespace {
LONG attaches = 0;
LONG detaches = 0;
ProcessLocal<int> per_process_value;
}  // namespace

extern "C" {

BOOL DllMain(HANDLE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) InterlockedIncrement(&attaches);
  if (reason == DLL_PROCESS_DETACH) InterlockedIncrement(&detaches);
  return TRUE;
}

LONG attach_count() { return attaches; }
LONG detach_count() { return detaches; }
int bump_process_value() { return ++*per_process_value; }

// Compiled in but left out of the export list: GetProcAddress must not find it.
int not_exported() { return 1; }

}  // extern "C"
