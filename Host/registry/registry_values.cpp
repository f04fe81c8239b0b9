// The registry calls on values: query, set, delete and enumerate.
#include "registry/internal/key_handles.h"
#include "registry/internal/out_buffers.h"

using namespace host::registry;

namespace {

// A null value name means the key's default value, whose name is empty.
std::u16string_view value_name(LPCWSTR name) {
  return name ? std::u16string_view(name) : std::u16string_view();
}

}  // namespace

extern "C" {

LONG WINAPI RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, LPDWORD, LPDWORD lpType,
                             LPBYTE lpData, LPDWORD lpcbData) {
  if (lpData && !lpcbData) return ERROR_INVALID_PARAMETER;
  RegistryGuard guard(registry_lock());
  LONG error = ERROR_SUCCESS;
  KeyRef key = key_from_handle(hKey, error);
  if (!key) return error;
  const Value* value = find_value(*key, value_name(lpValueName));
  if (!value) return ERROR_FILE_NOT_FOUND;
  return copy_data_out(*value, lpType, lpData, lpcbData);
}

// Stores the bytes as given: a string's size counts its terminator when the caller does.
LONG WINAPI RegSetValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD, DWORD dwType,
                           const BYTE* lpData, DWORD cbData) {
  if (!lpData && cbData) return ERROR_INVALID_PARAMETER;
  RegistryGuard guard(registry_lock());
  LONG error = ERROR_SUCCESS;
  KeyRef key = key_from_handle(hKey, error);
  if (!key) return error;
  std::vector<BYTE> data(lpData, lpData + cbData);
  set_value(*key, value_name(lpValueName), dwType, std::move(data));
  return ERROR_SUCCESS;
}

LONG WINAPI RegDeleteValueW(HKEY hKey, LPCWSTR lpValueName) {
  RegistryGuard guard(registry_lock());
  LONG error = ERROR_SUCCESS;
  KeyRef key = key_from_handle(hKey, error);
  if (!key) return error;
  return delete_value(*key, value_name(lpValueName)) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
}

// The name is copied first; data that does not fit still gives the name, the type and the
// size needed, with ERROR_MORE_DATA.
LONG WINAPI RegEnumValueW(HKEY hKey, DWORD dwIndex, LPWSTR lpValueName, LPDWORD lpcchValueName,
                          LPDWORD, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData) {
  if (!lpValueName || !lpcchValueName || (lpData && !lpcbData)) return ERROR_INVALID_PARAMETER;
  RegistryGuard guard(registry_lock());
  LONG error = ERROR_SUCCESS;
  KeyRef key = key_from_handle(hKey, error);
  if (!key) return error;
  if (dwIndex >= key->values.size()) return ERROR_NO_MORE_ITEMS;
  const Value& value = key->values[dwIndex];
  error = copy_name_out(value.name, lpValueName, lpcchValueName);
  if (error != ERROR_SUCCESS) return error;
  return copy_data_out(value, lpType, lpData, lpcbData);
}

}  // extern "C"
