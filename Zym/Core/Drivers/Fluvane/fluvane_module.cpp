// The module entry of Fluvane.dll. The one device is made when the library is attached to the
// process and destroyed when it is detached, so that an unload frees the engine even where
// the library's image stays mapped.
#include "fluvane_device.h"

#include <new>

extern "C" BOOL DllMain(HANDLE module, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    driver_module = static_cast<HMODULE>(module);
    // Only the server's process loads the driver, so one device serves.
    if (driver_device == nullptr) driver_device = new (std::nothrow) FluvaneDevice();
  } else if (reason == DLL_PROCESS_DETACH) {
    delete driver_device;
    driver_device = nullptr;
  }
  return TRUE;
}
