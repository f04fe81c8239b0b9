// The driver's registry values under a test key, for the tests to set and read back.
#pragma once

#include <windows.h>

namespace driver_test {

// Sets a 32-bit value under HKLM\<key_path>, making the key when needed; false on failure.
bool set_registry_value(const char16_t* key_path, const char16_t* name, DWORD value);
// The 32-bit value, or -2 when it is missing.
LONG registry_value(const char16_t* key_path, const char16_t* name);

}  // namespace driver_test
