// Tables of the 8-bit and double-byte code pages, built once per code page from the
// system's iconv and patched where the platform's own tables differ.
#pragma once

#include <cstdint>
#include <vector>

#include "files/internal/platform.h"

namespace host::nls {

class CodePage {
 public:
  // A code is a byte, or lead << 8 | trail for a double-byte character.
  static constexpr uint16_t no_code = 0xFFFF;
  static constexpr char16_t no_char = 0xFFFF;

  UINT id = 0;
  bool double_byte = false;
  char16_t unicode_default = u'?';  // stands for a byte sequence with no character
  uint16_t default_code = '?';      // stands for a character with no byte form

  bool is_lead_byte(uint8_t byte) const { return double_byte && lead_bytes[byte]; }
  char16_t to_wide(uint16_t code) const {
    return code < wide_of_code.size() ? wide_of_code[code] : no_char;
  }
  uint16_t from_wide(char16_t c) const { return code_of_wide[c]; }

  std::vector<bool> lead_bytes = std::vector<bool>(256, false);
  std::vector<char16_t> wide_of_code;  // 256 or 65536 entries, no_char where undefined
  std::vector<uint16_t> code_of_wide = std::vector<uint16_t>(65536, no_code);
};

// CP_ACP, CP_OEMCP and CP_THREAD_ACP become the current code pages.
UINT actual_code_page(UINT code_page);
// The table of an 8-bit or double-byte code page; null when the host has none.
const CodePage* code_page_table(UINT code_page);

}  // namespace host::nls
