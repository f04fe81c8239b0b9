// The fallback ranges of codes that tables describe through one representative entry, and
// the classes of codes that no table lists.
#include "char_tables.h"

namespace {

struct FallbackRange {
  DWORD first;
  DWORD last;
  DWORD representative;
};

constexpr FallbackRange fallback_ranges[] = {
    {0x3400, 0x9FA5, CJK_IDEOGRAPH},  {0xAC00, 0xD7A3, HANGUL_SYLLABLE},
    {0xD800, 0xDFFF, SURROGATE},      {0xE000, 0xF8FF, PRIVATE_USE},
    {0xF900, 0xFA2D, CJK_IDEOGRAPH},
};

constexpr DWORD FIRST_SPECIAL_CODE = 0x10000;

// Classes of the special codes 0x10000 to 0x10024, by code.
constexpr BYTE special_code_classes[] = {
    1,  1,  1,  10, 10, 3,  3,  10, 5,  10,  // 0x10000 NO_UNICODE .. 0x10009 LONG_PAUSE
    10, 10, 10, 10, 12, 13, 10, 10, 10, 10,  // 0x1000A END_OF_PHRASE .. 0x10013 PRIVATE_GAP
    1,  10, 10, 10, 1,  1,  1,  2,  2,  11,  // 0x10014 PRIVATE_OBJECT .. 0x1001D SURROGATE
    2,  1,  17, 17, 17, 17, 17,              // 0x1001E PRIVATE_USE .. 0x10024
};

struct ClassRange {
  DWORD first;
  DWORD last;
  DWORD char_class;
};

constexpr ClassRange class_ranges[] = {
    {0x10100, 0x1011F, 14},  // prompt modes
    {0x10120, 0x103FF, 15},  // prompt fields
    {0x10400, 0x1041F, 17},  // pattern codes
    {0x10600, 0x107FF, 16},  // Braille cells
};

constexpr DWORD SPECIAL_CODE_COUNT = sizeof special_code_classes;
constexpr DWORD ORDINARY_CLASS = 1;

}  // namespace

DWORD fallback_code(DWORD code) {
  for (const FallbackRange& range : fallback_ranges) {
    if (code >= range.first && code <= range.last) return range.representative;
  }
  return 0;
}

// Codes 0x10025 to 0x100FF, past the special codes' table, count as ordinary characters.
DWORD builtin_char_class(DWORD code) {
  if (code < FIRST_SPECIAL_CODE) return ORDINARY_CLASS;
  if (code - FIRST_SPECIAL_CODE < SPECIAL_CODE_COUNT)
    return special_code_classes[code - FIRST_SPECIAL_CODE];
  for (const ClassRange& range : class_ranges) {
    if (code >= range.first && code <= range.last) return range.char_class;
  }
  return ORDINARY_CLASS;
}
