// The registry calls on keys: open, create, close, delete, enumerate, describe and flush.
#include "kernel/internal/call_trace.h"
#include "registry/internal/key_handles.h"
#include "registry/internal/out_buffers.h"
#include "registry/internal/store_file.h"

#include <algorithm>
#include <span>

using namespace host::registry;

namespace {

std::u16string_view path_or_empty(LPCWSTR path) {
  return path ? std::u16string_view(path) : std::u16string_view();
}

// Lock held. Follows `names` down from `key`; null with ERROR_FILE_NOT_FOUND when one is
// missing.
KeyRef walk_names(KeyRef key, std::span<const std::u16string_view> names, LONG& error) {
  for (auto name : names) {
    key = find_subkey(*key, name);
    if (!key) {
      error = ERROR_FILE_NOT_FOUND;
      return nullptr;
    }
  }
  return key;
}

}  // namespace

extern "C" {

LONG WINAPI RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD, REGSAM, PHKEY phkResult) {
  host::trace_call("RegOpenKeyExW", [&] { return host::trace_text(lpSubKey); });
  if (!phkResult) return ERROR_INVALID_PARAMETER;
  *phkResult = nullptr;
  RegistryGuard guard(registry_lock());
  LONG error = ERROR_SUCCESS;
  KeyRef key = key_from_handle(hKey, error);
  if (key) key = walk_names(std::move(key), split_key_path(path_or_empty(lpSubKey)), error);
  if (!key) return error;
  *phkResult = open_key_handle(std::move(key));
  return ERROR_SUCCESS;
}

LONG WINAPI RegCreateKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD, LPWSTR, DWORD, REGSAM,
                            LPSECURITY_ATTRIBUTES, PHKEY phkResult, LPDWORD lpdwDisposition) {
  if (!lpSubKey || !phkResult) return ERROR_INVALID_PARAMETER;
  *phkResult = nullptr;
  RegistryGuard guard(registry_lock());
  LONG error = ERROR_SUCCESS;
  KeyRef key = key_from_handle(hKey, error);
  if (!key) return error;
  // A path that would nest too deep creates none of its keys.
  auto names = split_key_path(lpSubKey);
  if (key->depth + names.size() > max_key_depth) return ERROR_INVALID_PARAMETER;
  bool created = false;
  for (auto name : names) key = subkey_or_create(*key, name, &created);
  *phkResult = open_key_handle(std::move(key));
  if (lpdwDisposition) *lpdwDisposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  return ERROR_SUCCESS;
}

LONG WINAPI RegCloseKey(HKEY hKey) {
  RegistryGuard guard(registry_lock());
  return close_key_handle(hKey);
}

// Deletes the key with all its subkeys and values. Handles still open on any of them stay
// valid to close and report ERROR_KEY_DELETED to every other call.
LONG WINAPI RegDeleteKeyW(HKEY hKey, LPCWSTR lpSubKey) {
  host::trace_call("RegDeleteKeyW", [&] { return host::trace_text(lpSubKey); });
  auto names = split_key_path(path_or_empty(lpSubKey));
  if (names.empty()) return ERROR_INVALID_PARAMETER;
  RegistryGuard guard(registry_lock());
  LONG error = ERROR_SUCCESS;
  KeyRef parent = key_from_handle(hKey, error);
  if (parent) parent = walk_names(std::move(parent), std::span(names).first(names.size() - 1), error);
  if (!parent) return error;
  return delete_subkey(*parent, names.back()) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
}

LONG WINAPI RegEnumKeyExW(HKEY hKey, DWORD dwIndex, LPWSTR lpName, LPDWORD lpcchName, LPDWORD,
                          LPWSTR lpClass, LPDWORD lpcchClass, PFILETIME lpftLastWriteTime) {
  if (!lpName || !lpcchName) return ERROR_INVALID_PARAMETER;
  RegistryGuard guard(registry_lock());
  LONG error = ERROR_SUCCESS;
  KeyRef key = key_from_handle(hKey, error);
  if (!key) return error;
  if (dwIndex >= key->subkeys.size()) return ERROR_NO_MORE_ITEMS;
  error = copy_name_out(key->subkeys[dwIndex]->name, lpName, lpcchName);
  if (error != ERROR_SUCCESS) return error;
  // Keys have no class and no write time here.
  if (lpClass && lpcchClass && *lpcchClass) lpClass[0] = u'\0';
  if (lpcchClass) *lpcchClass = 0;
  if (lpftLastWriteTime) *lpftLastWriteTime = FILETIME{};
  return ERROR_SUCCESS;
}

LONG WINAPI RegQueryInfoKeyW(HKEY hKey, LPWSTR lpClass, LPDWORD lpcchClass, LPDWORD,
                             LPDWORD lpcSubKeys, LPDWORD lpcchMaxSubKeyLen,
                             LPDWORD lpcchMaxClassLen, LPDWORD lpcValues,
                             LPDWORD lpcchMaxValueNameLen, LPDWORD lpcbMaxValueLen,
                             LPDWORD lpcbSecurityDescriptor, PFILETIME lpftLastWriteTime) {
  if (lpClass && !lpcchClass) return ERROR_INVALID_PARAMETER;
  RegistryGuard guard(registry_lock());
  LONG error = ERROR_SUCCESS;
  KeyRef key = key_from_handle(hKey, error);
  if (!key) return error;
  size_t longest_subkey = 0, longest_name = 0, largest_data = 0;
  for (const auto& subkey : key->subkeys) longest_subkey = std::max(longest_subkey, subkey->name.size());
  for (const auto& value : key->values) {
    longest_name = std::max(longest_name, value.name.size());
    largest_data = std::max(largest_data, value.data.size());
  }
  if (lpClass && *lpcchClass) lpClass[0] = u'\0';
  if (lpcchClass) *lpcchClass = 0;
  if (lpcSubKeys) *lpcSubKeys = static_cast<DWORD>(key->subkeys.size());
  if (lpcchMaxSubKeyLen) *lpcchMaxSubKeyLen = static_cast<DWORD>(longest_subkey);
  if (lpcchMaxClassLen) *lpcchMaxClassLen = 0;
  if (lpcValues) *lpcValues = static_cast<DWORD>(key->values.size());
  if (lpcchMaxValueNameLen) *lpcchMaxValueNameLen = static_cast<DWORD>(longest_name);
  if (lpcbMaxValueLen) *lpcbMaxValueLen = static_cast<DWORD>(largest_data);
  if (lpcbSecurityDescriptor) *lpcbSecurityDescriptor = 0;
  if (lpftLastWriteTime) *lpftLastWriteTime = FILETIME{};
  return ERROR_SUCCESS;
}

// Writes the whole registry to its file, whichever key is named.
LONG WINAPI RegFlushKey(HKEY hKey) {
  {
    RegistryGuard guard(registry_lock());
    LONG error = ERROR_SUCCESS;
    if (!key_from_handle(hKey, error)) return error;
  }
  return flush_to_store_file();
}

}  // extern "C"
