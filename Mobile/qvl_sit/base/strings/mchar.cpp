#include "mchar.h"

#include <string.h>

namespace {

constexpr MCHAR character_with_code(DWORD code) {
  MCHAR c{};
  c.code = code;
  c.displayed_code = code;
  c.pointsize = static_cast<int>(VALUE_NOT_SET);
  c.colour = VALUE_NOT_SET;
  c.bcolour = VALUE_NOT_SET;
  c.link = 2;
  c.hilight = 1;
  c.from = ORIGIN_SCREEN;
  return c;
}

}  // namespace

const MCHAR default_mchar = character_with_code(0);
const MCHAR mc_space = character_with_code(0x20);
const MCHAR mc_tab = character_with_code(9);
const MCHAR mc_gap = character_with_code(CODE_GAP);

int compare_mchar_attrs(const MCHAR* a, const MCHAR* b) {
  constexpr size_t begin = offsetof(MCHAR, font);
  return memcmp(reinterpret_cast<const BYTE*>(a) + begin, reinterpret_cast<const BYTE*>(b) + begin,
                MCHAR_ATTRIBUTES_END - begin) == 0;
}

int mchar_equal(const MCHAR* a, const MCHAR* b) {
  return memcmp(a, b, MCHAR_ATTRIBUTES_END) == 0;
}

void fill_mchars(MCHAR* out, int count, const MCHAR& model) {
  if (count <= 0) return;
  out[0] = model;
  // Each copy doubles the characters set.
  for (int done = 1; done < count;) {
    int step = done < count - done ? done : count - done;
    memcpy(out + done, out, sizeof(MCHAR) * static_cast<size_t>(step));
    done += step;
  }
}

DWORD display_char(DWORD code) {
  switch (code) {
    case CODE_ONE_CHARACTER:
      return u'?';
    case CODE_ANY_RUN:
      return u'*';
    case CODE_SET_START:
      return u'[';
    case CODE_SET_END:
      return u']';
    case CODE_RANGE:
      return u'-';
    default:
      return code > 0xFFFF ? u' ' : code;
  }
}

STYLE_BYTES style_bytes_of(int style_bits) {
  STYLE_BYTES out;
  out.underline = (style_bits & 2) ? STYLE_ON : (style_bits & 32) ? STYLE_SECOND_FORM : STYLE_OFF;
  out.weight = (style_bits & 16) ? STYLE_ON : (style_bits & 8) ? STYLE_SECOND_FORM : STYLE_OFF;
  out.italics = (style_bits & 1) ? STYLE_ON : STYLE_OFF;
  out.strikethrough = (style_bits & 4) ? STYLE_ON : STYLE_OFF;
  return out;
}
