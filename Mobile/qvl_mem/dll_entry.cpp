// The library's entry: on process attach it records its module handle and reads the platform
// version.
#include <windows.h>

#include "platform_version.h"
#include "qvl_mem.h"

HANDLE qvl_mem_module = nullptr;
OSVERSIONINFOW qvl_mem_platform_version = {};

QVL_MEM_API BOOL DllMain(HANDLE module, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    qvl_mem_module = module;
    qvl_mem_platform_version = read_platform_version();
  }
  return TRUE;
}
