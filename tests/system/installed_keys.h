// The keys that the installed hot-key file binds, by the names a scenario gives them: the
// file's binding of one command row, its scan code turned back into the keypad's key. The
// scenarios press the reader key by this key, so a change of the binding shows in their tests.
#pragma once

#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "keypad.h"
#include "settings_file_fields.h"

namespace phone_test {

// The command row that runs the reader key's operation (the key-timeout mode).
constexpr uint16_t READER_KEY_ROW = 934;
// The hot-key file of the installed layout and set, under the device root.
constexpr char INSTALLED_HOTKEY_FILE[] = "Windows/Defaults/syv00044.hkA1";
// A binding: the row (16 bits), the modes it is kept from (16 bits), the key press (32 bits:
// modifier bits 0..6, the scan code in bits 7..14, 0x80 added for an extended key).
constexpr uint16_t FIELD_HOTKEY = 1751;

inline uint32_t little_endian(const std::string& bytes, size_t at, size_t count) {
  uint32_t value = 0;
  for (size_t i = 0; i < count; ++i) value |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + i])) << (8 * i);
  return value;
}

// The keypad name of the key that the hot-key file binds to the row first; empty when it binds
// none, or one that needs a modifier held (a scenario presses such a key with hold and release).
inline std::string installed_key_name(const std::filesystem::path& hotkey_file, uint16_t command_row) {
  auto bindings = stored_fields(hotkey_file, FIELD_HOTKEY);
  if (!bindings) return {};
  for (const StoredField& binding : *bindings) {
    if (binding.value.size() != 8 || little_endian(binding.value, 0, 2) != command_row) continue;
    uint32_t press = little_endian(binding.value, 4, 4);
    if ((press & 0x7F) != 0) return {};
    uint32_t scan = (press >> 7) & 0xFF;
    UINT platform_scan = scan & 0x80 ? 0xE000 | (scan & 0x7F) : scan;  // the platform's 0xE0 prefix
    return phone::key_name_of(static_cast<uint8_t>(MapVirtualKeyW(platform_scan, 1)));
  }
  return {};
}

inline std::string reader_key_name(const std::filesystem::path& device_root) {
  return installed_key_name(device_root / INSTALLED_HOTKEY_FILE, READER_KEY_ROW);
}

}  // namespace phone_test
