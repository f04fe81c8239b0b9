// The library's entry: on process attach it only records its module handle.
#include <windows.h>

#include "qvl_mem.h"

namespace {
HANDLE qvl_mem_module = nullptr;
}

QVL_MEM_API BOOL DllMain(HANDLE module, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    qvl_mem_module = module;
    // FIXME: read the platform version here once the host offers GetVersionExW; nothing in the
    // library uses it yet.
  }
  return TRUE;
}
