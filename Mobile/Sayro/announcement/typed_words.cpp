// The word-ending character lists.
#include "typed_words.h"

namespace {

bool in_list(const DWORD* list, DWORD code) {
  for (; *list != 0; ++list)
    if (*list == code) return true;
  return false;
}

}  // namespace

const DWORD word_blank_codes[] = {
    0x09,    0x20,    0xA0,    0xB6,    0x1680,  0x2000,  0x2001,  0x2002,  0x2003,  0x2004,
    0x2005,  0x2006,  0x2007,  0x2008,  0x2009,  0x200A,  0x200B,  0x2028,  0x2029,  0x202F,
    0x3000,  0xFEFF,  0x10003, 0x10004, 0x10007, 0x10009, 0x1000A, 0x1000B, 0x1000C, 0x1000D,
    0x10010, 0x10011, 0x10012, 0x10013, 0x10015, 0x10016, 0x10017, 0x1088B, 0};
const DWORD word_punctuation_codes[] = {',', '.', ';', ':', '!', '?', 0};

bool is_word_blank_code(DWORD code) { return code != 0 && in_list(word_blank_codes, code); }
bool is_word_punctuation_code(DWORD code) {
  return code != 0 && in_list(word_punctuation_codes, code);
}
