// The keys that the installed hot-key file binds, by the names a scenario gives them: the
// file's binding of one command row, its scan code turned back into the keypad's key. The
// scenarios press the reader key by this key, so a change of the binding shows in their tests.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "keypad.h"

namespace phone_test {

// The command row that runs the reader key's operation (the key-timeout mode).
constexpr WORD READER_KEY_ROW = 934;
constexpr char16_t INSTALLED_HOTKEY_FILE[] = u"\\Windows\\Defaults\\syv00044.hkA1";

inline std::vector<uint8_t> device_file_bytes(const char16_t* path) {
  std::vector<uint8_t> bytes;
  HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return bytes;
  uint8_t block[4096];
  DWORD read = 0;
  while (ReadFile(file, block, sizeof block, &read, nullptr) && read > 0) bytes.insert(bytes.end(), block, block + read);
  CloseHandle(file);
  return bytes;
}

// The key press (modifier bits 0..6, scan code bits 7..14) of the row's first binding in a
// tagged hot-key file: after the magic, sections and fields (a word id, a type byte, the value;
// types 192, 193, 196 and 197 count their bytes in a word, 194, 195 and 198 hold none). 0 when
// the file binds no key to the row.
inline DWORD bound_key_press(const std::vector<uint8_t>& file, WORD command_row) {
  constexpr WORD FIELD_HOTKEY = 1751;
  constexpr WORD FIRST_FIELD = 1100;
  auto word_at = [&](size_t at) { return static_cast<WORD>(file[at] | file[at + 1] << 8); };
  if (file.size() < 4 || std::string(file.begin(), file.begin() + 4) != "UCP!") return 0;
  for (size_t at = 4; at + 2 <= file.size();) {
    WORD id = word_at(at);
    at += 2;
    if (id < FIRST_FIELD) continue;  // a section opens or ends
    if (at >= file.size()) return 0;
    uint8_t type = file[at++];
    size_t length = type;
    if (type >= 192) {
      bool counted = type == 192 || type == 193 || type == 196 || type == 197;
      if (counted && at + 2 > file.size()) return 0;
      length = counted ? word_at(at) : 0;
      at += counted ? 2 : 0;
    }
    if (at + length > file.size()) return 0;
    if (id == FIELD_HOTKEY && length == 8 && word_at(at) == command_row)
      return word_at(at + 4) | static_cast<DWORD>(word_at(at + 6)) << 16;
    at += length;
  }
  return 0;
}

// The keypad name of the key bound to the row in the installed hot-key file; empty when it has
// none, or when it needs a modifier held (a scenario presses such a key with hold and release).
inline std::string installed_key_name(WORD command_row) {
  DWORD press = bound_key_press(device_file_bytes(INSTALLED_HOTKEY_FILE), command_row);
  DWORD scan = (press >> 7) & 0xFF;
  if (press == 0 || (press & 0x7F) != 0) return {};
  // The reader marks an extended key with 0x80; the platform with the 0xE0 prefix.
  UINT platform_scan = scan & 0x80 ? 0xE000 | (scan & 0x7F) : scan;
  return phone::key_name_of(static_cast<uint8_t>(MapVirtualKeyW(platform_scan, 1)));
}

inline std::string reader_key_name() { return installed_key_name(READER_KEY_ROW); }

}  // namespace phone_test
