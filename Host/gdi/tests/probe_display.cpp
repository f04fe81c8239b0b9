// A probe-style display driver file: when the engine enables it, it writes the engine's
// callback entries to the registry (HKEY_LOCAL_MACHINE\Software\GdiProbe, "Callbacks", 13
// entries) and refuses, so that the device context asked for fails.
#include <windows.h>
#include <winddi.h>

extern "C" BOOL DrvEnableDriver(ULONG, ULONG, DRVENABLEDATA*, PENGCALLBACKS callbacks) {
  if (callbacks == nullptr) return FALSE;
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\GdiProbe", 0, nullptr, 0, 0, nullptr, &key,
                      nullptr) != ERROR_SUCCESS)
    return FALSE;
  RegSetValueExW(key, u"Callbacks", 0, REG_BINARY, reinterpret_cast<const BYTE*>(callbacks),
                 sizeof(ENGCALLBACKS));
  DWORD process = GetCurrentProcessId();
  RegSetValueExW(key, u"Process", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&process),
                 sizeof(process));
  RegCloseKey(key);
  return FALSE;
}

extern "C" BOOL DisplayInit(LPCWSTR, DWORD) {
  return TRUE;
}
