// The library's entry: on process attach it only records its module handle; the library's
// start-up (its pools among it) is run by the reader later.
#include "qvl_sit.h"

namespace {
HANDLE qvl_sit_module = nullptr;
}

BOOL DllMain(HANDLE module, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) qvl_sit_module = module;
  return TRUE;
}
