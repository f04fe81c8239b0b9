// The library's entry: on process attach it only records its module handle; the library's
// start-up (its pools among it) is run by the reader later. At unload it frees the strings
// that the reader left in the label store.
#include "labels.h"
#include "library_startup.h"
#include "qvl_sit.h"

namespace {
HANDLE qvl_sit_module = nullptr;
}

BOOL DllMain(HANDLE module, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) qvl_sit_module = module;
  // The label store is the reader's: another process that loads the library for a moment (the
  // display interceptor asks it for the reader window) leaves it as it is when it lets go.
  // Before any start-up the store belongs to whoever filled it.
  DWORD owner = starting_process();
  if (reason == DLL_PROCESS_DETACH && (owner == 0 || owner == GetCurrentProcessId())) label_store_cleanup();
  return TRUE;
}
