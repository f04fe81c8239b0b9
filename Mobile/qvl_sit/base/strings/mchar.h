// MCHAR: one character read from the screen with its look (rectangle, font, size, colours,
// style, link) and the marks the detection and the readers put on it. The layout is fixed:
// the readers copy characters whole and read fields by place.
#pragma once

#include <windows.h>

#include <stddef.h>

class Base_font;

// Colour values and point sizes that are not set (in a pattern: any value is accepted).
constexpr DWORD VALUE_NOT_SET = 0xFE000000;

// Codes above the plane that the system uses as marks.
enum EXTENDED_CODE : DWORD {
  CODE_GAP = 0x10013,
  CODE_ONE_CHARACTER = 0x10400,
  CODE_ANY_RUN = 0x10401,
  CODE_SET_START = 0x10402,
  CODE_SET_END = 0x10403,
  CODE_RANGE = 0x10404,
};

// Values of the four style bytes.
enum STYLE_VALUE : BYTE { STYLE_UNKNOWN, STYLE_OFF, STYLE_ON, STYLE_SECOND_FORM };

// Values of the origin byte (`from`).
enum CHARACTER_ORIGIN : BYTE { ORIGIN_SYSTEM = 1, ORIGIN_WINDOW_TEXT = 2, ORIGIN_SCREEN = 3 };

// Mark bit that makes a space count as content.
constexpr BYTE MARK_CONTENT = 2;
// Value of the verbose mark.
constexpr BYTE VERBOSE_MARK = 9;

struct MCHAR {
  int ref_x;  // the drawing point in the model: x and baseline y
  int ref_y;
  RECT rect;  // the character cell on the screen
  DWORD code;
  DWORD displayed_code;  // the code as drawn
  Base_font* font;       // null when not known
  int pointsize;
  const WCHAR* font_name;  // the readers' font name when there is no font record
  DWORD colour;
  DWORD bcolour;
  unsigned long long meaning_flags;
  DWORD spare_word;
  WORD link;  // 2 by default; link number n holds n * 4 + 1
  // The 22 attribute and mark bytes, `meaning` .. `spare4`.
  BYTE meaning;
  BYTE underline;
  BYTE weight;
  BYTE italics;
  BYTE strikethrough;
  BYTE spell;
  BYTE grammar;
  BYTE script;
  BYTE heading;
  BYTE effect;
  BYTE animation;
  BYTE hilight;      // 1 not highlighted, 2 highlighted
  BYTE col_enhance;  // 1 a normal colour, 2 a colour outside the normal colours
  BYTE protect;      // the text's text attribute
  BYTE flags;        // mark bits (MARK_CONTENT)
  BYTE bf_status;    // 1 when the font came from the model
  BYTE caps_status;
  BYTE cursor;       // the readers' cursor byte
  BYTE written;      // 2 when the character's line was found scrolled in
  BYTE from;         // CHARACTER_ORIGIN
  union {
    BYTE spare3;
    BYTE level_row;  // VERBOSE_MARK when the text marked the character for verbose reading
  };
  union {
    BYTE spare4;
    BYTE language_choice;
  };
};

static_assert(sizeof(MCHAR) == 88, "layout of an attributed character");
static_assert(offsetof(MCHAR, code) == 24 && offsetof(MCHAR, font) == 32);
static_assert(offsetof(MCHAR, pointsize) == 36 && offsetof(MCHAR, font_name) == 40);
static_assert(offsetof(MCHAR, colour) == 44 && offsetof(MCHAR, bcolour) == 48);
static_assert(offsetof(MCHAR, meaning_flags) == 52 && offsetof(MCHAR, link) == 64);
static_assert(offsetof(MCHAR, meaning) == 66 && offsetof(MCHAR, underline) == 67);
static_assert(offsetof(MCHAR, strikethrough) == 70 && offsetof(MCHAR, effect) == 75);
static_assert(offsetof(MCHAR, animation) == 76 && offsetof(MCHAR, hilight) == 77);
static_assert(offsetof(MCHAR, protect) == 79 && offsetof(MCHAR, bf_status) == 81);
static_assert(offsetof(MCHAR, written) == 84 && offsetof(MCHAR, from) == 85);
static_assert(offsetof(MCHAR, spare3) == 86 && offsetof(MCHAR, spare4) == 87);

// The compared parts: the attribute part runs from the code up to and including `effect`.
constexpr size_t MCHAR_ATTRIBUTES_BEGIN = offsetof(MCHAR, code);
constexpr size_t MCHAR_ATTRIBUTES_END = offsetof(MCHAR, animation);

// Default attributes with code 0; a space, a tab and the gap mark built from it.
extern const MCHAR default_mchar;
extern const MCHAR mc_space;
extern const MCHAR mc_tab;
extern const MCHAR mc_gap;

// 1 when the attributes from the font through `effect` are equal (the codes not compared).
int compare_mchar_attrs(const MCHAR* a, const MCHAR* b);
// 1 when reference points, rectangles and attribute parts (codes included) are equal.
int mchar_equal(const MCHAR* a, const MCHAR* b);
// Sets `count` characters from `out` on to copies of `model`, in a few block copies (the
// character is too large to copy one by one cheaply along a long text).
void fill_mchars(MCHAR* out, int count, const MCHAR& model);
// The character that shows a code: pattern codes as "?", "*", "[", "]", "-"; other codes
// above the plane as a space.
DWORD display_char(DWORD code);

// The four style bytes from a model text style's style bits.
struct STYLE_BYTES {
  BYTE underline;
  BYTE weight;
  BYTE italics;
  BYTE strikethrough;
};
STYLE_BYTES style_bytes_of(int style_bits);
