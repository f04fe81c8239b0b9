#include "key_scan.h"

#include "compatibility.h"

namespace {

// The library file named in the registry; false when the value cannot be read as text.
bool read_library_name(WCHAR (&name)[MAX_PATH]) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, KEY_SCAN_REGISTRY_KEY, 0, KEY_READ, &key) != ERROR_SUCCESS)
    return false;
  DWORD type = 0;
  DWORD size = sizeof(name) - sizeof(WCHAR);
  LONG result = RegQueryValueExW(key, KEY_SCAN_REGISTRY_VALUE, nullptr, &type,
                                 reinterpret_cast<LPBYTE>(name), &size);
  RegCloseKey(key);
  if (result != ERROR_SUCCESS || type != REG_SZ) return false;
  name[size / sizeof(WCHAR)] = 0;  // the stored text need not end in a zero
  return true;
}

}  // namespace

KeyScanLibrary::KeyScanLibrary() {
  WCHAR name[MAX_PATH] = {};
  if (!read_library_name(name)) return;
  HMODULE library = LoadLibraryW(name);
  if (library == nullptr) return;
  function_ = reinterpret_cast<QVL_VK_KEY_SCAN>(
      reinterpret_cast<void (*)()>(GetProcAddress(library, KEY_SCAN_FUNCTION_NAME)));
  // The library stays loaded for the life of the process only when it serves.
  if (function_ == nullptr) FreeLibrary(library);
}

SHORT KeyScanLibrary::scan(WCHAR character) const {
  return function_ != nullptr ? function_(character) : 0;
}

SHORT ce_VkKeyScan(WCHAR character) {
  static const KeyScanLibrary library;
  return library.scan(character);
}
