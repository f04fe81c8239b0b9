// The library's entry: on process attach it records its module handle and reads the platform
// version. The model, its pools and the link are started later by the detection side.
#include <windows.h>

#include "model_link.h"
#include "platform_version.h"

namespace {
constexpr LONG component_build = 2007;
}

HANDLE qvl_osm_module = nullptr;
OSVERSIONINFOW qvl_osm_platform_version = {};

BOOL DllMain(HANDLE module, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    qvl_osm_module = module;
    qvl_osm_platform_version = read_platform_version();
  }
  if (reason == DLL_PROCESS_DETACH) close_records_event();
  return TRUE;
}

extern "C" LONG VersionCheck(short flag) { return flag == 0 ? component_build : 0; }
