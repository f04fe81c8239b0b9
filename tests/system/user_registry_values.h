// A value of the current user's registry as its bytes, for tests that compare what the reader
// changed with what was there before.
#pragma once

#include <windows.h>

#include <optional>
#include <vector>

namespace phone_test {

// The bytes of a value under HKEY_CURRENT_USER (at most 64), or none when the key or the value
// is missing.
inline std::optional<std::vector<BYTE>> user_value(const WCHAR* key_name, const WCHAR* name) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, key_name, 0, KEY_READ, &key) != ERROR_SUCCESS) return std::nullopt;
  BYTE bytes[64];
  DWORD size = sizeof(bytes), type = 0;
  LONG result = RegQueryValueExW(key, name, nullptr, &type, bytes, &size);
  RegCloseKey(key);
  if (result != ERROR_SUCCESS) return std::nullopt;
  return std::vector<BYTE>(bytes, bytes + size);
}

}  // namespace phone_test
