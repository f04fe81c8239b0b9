// The library's entry: on process attach it records its module handle. The model, its pools and
// the link are started later by the detection side.
#include <windows.h>


HANDLE qvl_osm_module = nullptr;

// FIXME: the platform version is to be read here once the host offers GetVersionEx.
BOOL DllMain(HANDLE module, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) qvl_osm_module = module;
  return TRUE;
}
