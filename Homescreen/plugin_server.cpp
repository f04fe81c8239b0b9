// The library's exports: its class object (com_object.h), its unload check, its registration and
// its entry.
#include "build_identity.h"
#include "com_object.h"
#include "plugin_state.h"
#include "start_mru_plugin.h"

#include <string>

namespace homescreen {
namespace {

constexpr const WCHAR* backup_value = u"(Default)_bak";

std::u16string server_key_name() { return std::u16string(plugin_class_key) + u"\\InprocServer32"; }

// Keeps another library's registration of the class in "(Default)_bak".
void back_up_other_server() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, server_key_name().c_str(), 0, 0, &key) != ERROR_SUCCESS) return;
  BYTE data[1024] = {};
  DWORD size = sizeof(data) - sizeof(WCHAR), type = 0;
  if (RegQueryValueExW(key, nullptr, nullptr, &type, data, &size) == ERROR_SUCCESS &&
      _wcsicmp(reinterpret_cast<const WCHAR*>(data), plugin_library_name) != 0)
    RegSetValueExW(key, backup_value, 0, type, data, size);
  RegCloseKey(key);
}

}  // namespace
}  // namespace homescreen

using namespace homescreen;

extern "C" HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** object) {
  return com_class_object<StartMruPlugin>(clsid, plugin_class_id, riid, object, &object_count());
}

extern "C" HRESULT DllCanUnloadNow() { return object_count() != 0 ? S_FALSE : S_OK; }

extern "C" HRESULT DllRegisterServer() {
  back_up_other_server();
  HKEY class_key = nullptr, server_key = nullptr;
  if (RegCreateKeyExW(HKEY_CLASSES_ROOT, plugin_class_key, 0, nullptr, 0, 0, nullptr, &class_key, nullptr) !=
      ERROR_SUCCESS)
    return E_FAIL;
  LONG made = RegCreateKeyExW(class_key, u"InprocServer32", 0, nullptr, 0, 0, nullptr, &server_key, nullptr);
  RegCloseKey(class_key);
  if (made != ERROR_SUCCESS) return E_FAIL;
  DWORD size = static_cast<DWORD>((wcslen(plugin_library_name) + 1) * sizeof(WCHAR));
  LONG written = RegSetValueExW(server_key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(plugin_library_name), size);
  RegCloseKey(server_key);
  return written == ERROR_SUCCESS ? S_OK : E_FAIL;
}

extern "C" HRESULT DllUnregisterServer() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, server_key_name().c_str(), 0, 0, &key) != ERROR_SUCCESS) return S_OK;
  BYTE data[1024] = {};
  DWORD size = sizeof(data), type = 0;
  if (RegQueryValueExW(key, backup_value, nullptr, &type, data, &size) == ERROR_SUCCESS) {
    RegSetValueExW(key, nullptr, 0, type, data, size);
    RegDeleteValueW(key, backup_value);
  }
  RegCloseKey(key);
  return S_OK;
}

// A process that loads the library again after it freed it finds the library's data as loaded.
extern "C" BOOL DllMain(HANDLE module, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    DisableThreadLibraryCalls(static_cast<HMODULE>(module));
    reset_plugin_state();
    object_count() = 0;
  }
  return TRUE;
}
