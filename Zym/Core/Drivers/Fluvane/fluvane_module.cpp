// The module entry of Fluvane.dll and its one device, made when the library is loaded and
// destroyed when it is unloaded.
#include "fluvane_device.h"

namespace {
FluvaneDevice device;
}

extern "C" BOOL DllMain(HANDLE module, DWORD, LPVOID) {
  driver_module = static_cast<HMODULE>(module);
  driver_device = &device;
  return TRUE;
}
