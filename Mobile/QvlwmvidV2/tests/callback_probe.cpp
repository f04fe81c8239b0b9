// A stand-in for the installer's probe driver in the interceptor's tests: opened through
// CreateDC on its file, it writes the engine callbacks the interceptor reads and refuses to be
// a driver.
#include <windows.h>
#include <winddi.h>

namespace {

void write_entry(HKEY key, LPCWSTR name, const void* entry) {
  DWORD value = reinterpret_cast<DWORD>(entry);
  RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
}

}  // namespace

extern "C" BOOL DrvEnableDriver(ULONG, ULONG, DRVENABLEDATA*, PENGCALLBACKS callbacks) {
  HKEY key = nullptr;
  if (callbacks == nullptr ||
      RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Quorvel\\GDI\\Drivers", 0, nullptr, 0, 0,
                      nullptr, &key, nullptr) != ERROR_SUCCESS)
    return FALSE;
  write_entry(key, u"CS", reinterpret_cast<const void*>(callbacks->CLIPOBJ_cEnumStart));
  write_entry(key, u"CE", reinterpret_cast<const void*>(callbacks->CLIPOBJ_bEnum));
  write_entry(key, u"PS", reinterpret_cast<const void*>(callbacks->PATHOBJ_vEnumStart));
  write_entry(key, u"PE", reinterpret_cast<const void*>(callbacks->PATHOBJ_bEnum));
  write_entry(key, u"GB", reinterpret_cast<const void*>(callbacks->PATHOBJ_vGetBounds));
  write_entry(key, u"DS", reinterpret_cast<const void*>(callbacks->EngCreateDeviceSurface));
  write_entry(key, u"DD", reinterpret_cast<const void*>(callbacks->EngDeleteSurface));
  write_entry(key, u"CB", reinterpret_cast<const void*>(callbacks->EngCreateDeviceBitmap));
  write_entry(key, u"CP", reinterpret_cast<const void*>(callbacks->EngCreatePalette));
  RegCloseKey(key);
  return FALSE;
}

extern "C" BOOL DisplayInit(LPCWSTR, DWORD) { return TRUE; }
