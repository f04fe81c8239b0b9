// PerformCallBack4 and the pointer mapping that goes with it.
#include "gdi/process/process_migration.h"

#include <pkfuncs.h>

using host::Process;

extern "C" {

DWORD WINAPI PerformCallBack4(CALLBACKINFO* pcbi, LPVOID arg1, LPVOID arg2, LPVOID arg3) {
  if (pcbi == nullptr || pcbi->pfn == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  auto process = host::handle_lookup_as<Process>(pcbi->hProc);
  if (!process || process->exited) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  using Callback = DWORD (*)(PVOID, PVOID, PVOID, PVOID);
  auto callback = reinterpret_cast<Callback>(reinterpret_cast<void*>(pcbi->pfn));
  host::gdi::ProcessMigration inside(process);
  return callback(pcbi->pvArg0, arg1, arg2, arg3);
}

LPVOID WINAPI MapPtrToProcess(LPVOID lpv, HANDLE) { return lpv; }

LPVOID WINAPI UnMapPtr(LPVOID lpv) { return lpv; }

}  // extern "C"
