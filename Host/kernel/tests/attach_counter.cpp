// A small library for the loader tests: counts its attaches and keeps per-process state.
#include <windows.h>

#include <host/process_local.h>

namespace {
LONG attaches = 0;
LONG detaches = 0;
LONG thread_attaches = 0;
LONG thread_detaches = 0;
HMODULE own_module = nullptr;
ProcessLocal<int> per_process_value;
}  // namespace

extern "C" {

BOOL DllMain(HANDLE module, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) InterlockedIncrement(&attaches);
  if (reason == DLL_PROCESS_DETACH) InterlockedIncrement(&detaches);
  if (reason == DLL_THREAD_ATTACH) InterlockedIncrement(&thread_attaches);
  if (reason == DLL_THREAD_DETACH) InterlockedIncrement(&thread_detaches);
  if (reason == DLL_PROCESS_ATTACH) own_module = static_cast<HMODULE>(module);
  return TRUE;
}

LONG attach_count() { return attaches; }
LONG detach_count() { return detaches; }
int bump_process_value() { return ++*per_process_value; }
LONG thread_attach_count() { return thread_attaches; }
LONG thread_detach_count() { return thread_detaches; }
LONG stop_thread_calls() { return DisableThreadLibraryCalls(own_module); }

// Compiled in but left out of the export list: GetProcAddress must not find it.
int not_exported() { return 1; }

}  // extern "C"
