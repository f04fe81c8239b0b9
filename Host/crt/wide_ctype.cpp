// Case mapping and character classes of UTF-16 code units, for the scripts the phone's
// languages use: ASCII, Latin-1, Latin Extended-A (case pairs; Extended-B letters without
// case), Greek and Cyrillic. Everything else is uncased and no letter. Punctuation also covers
// the general punctuation and currency signs, and the Chinese and Japanese brackets, marks and
// full-width signs.
#include <windows.h>

#include <array>

namespace {

// Upper-case letters first..last map to lower case by adding `delta`. In an alternating
// range only every second code (first, first + 2, ...) is upper case, its lower case next.
struct CaseRange {
  char16_t first;
  char16_t last;
  int delta;
  bool alternating;
};

constexpr CaseRange case_ranges[] = {
    {u'A', u'Z', 0x20, false},      {0x00C0, 0x00D6, 0x20, false}, {0x00D8, 0x00DE, 0x20, false},
    {0x0100, 0x012E, 1, true},      {0x0132, 0x0136, 1, true},     {0x0139, 0x0147, 1, true},
    {0x014A, 0x0176, 1, true},      {0x0178, 0x0178, -0x79, false}, {0x0179, 0x017D, 1, true},
    {0x0386, 0x0386, 0x26, false},  {0x0388, 0x038A, 0x25, false}, {0x038C, 0x038C, 0x40, false},
    {0x038E, 0x038F, 0x3F, false},  {0x0391, 0x03A1, 0x20, false}, {0x03A3, 0x03AB, 0x20, false},
    {0x0400, 0x040F, 0x50, false},  {0x0410, 0x042F, 0x20, false}, {0x0460, 0x0480, 1, true},
    {0x048A, 0x04BE, 1, true},      {0x04C0, 0x04C0, 0x0F, false}, {0x04C1, 0x04CD, 1, true},
    {0x04D0, 0x052E, 1, true},
};

// Mappings that do not go back: dotted capital I lowers to i, dotless i and final sigma
// raise to I and capital sigma.
struct OneWay {
  char16_t from;
  char16_t to;
};
constexpr OneWay lower_only[] = {{0x0130, u'i'}};
constexpr OneWay upper_only[] = {{0x0131, u'I'}, {0x03C2, 0x03A3}};

// Lower-case letters that have no upper case of their own.
constexpr char16_t caseless_lower[] = {0x00DF, 0x00B5, 0x0138, 0x0149, 0x017F, 0x0390, 0x03B0};

bool in_range(const CaseRange& range, int c, int shift) {
  int first = range.first + shift;
  int last = range.last + shift;
  return c >= first && c <= last && (!range.alternating || (c - first) % 2 == 0);
}

char16_t lower_of(char16_t c) {
  if (c < 0x80) return (c >= u'A' && c <= u'Z') ? char16_t(c + 0x20) : c;
  for (const CaseRange& range : case_ranges)
    if (in_range(range, c, 0)) return char16_t(c + range.delta);
  for (const OneWay& map : lower_only)
    if (map.from == c) return map.to;
  return c;
}

char16_t upper_of(char16_t c) {
  if (c < 0x80) return (c >= u'a' && c <= u'z') ? char16_t(c - 0x20) : c;
  for (const CaseRange& range : case_ranges)
    if (in_range(range, c, range.delta)) return char16_t(c - range.delta);
  for (const OneWay& map : upper_only)
    if (map.from == c) return map.to;
  return c;
}

bool between(int c, int first, int last) { return c >= first && c <= last; }

bool is_letter(int c) {
  if (c < 0x80) return between(c, u'A', u'Z') || between(c, u'a', u'z');
  return c == 0xAA || c == 0xB5 || c == 0xBA || between(c, 0xC0, 0xD6) ||
         between(c, 0xD8, 0xF6) || between(c, 0xF8, 0x24F) || c == 0x386 ||
         between(c, 0x388, 0x38A) || c == 0x38C || between(c, 0x38E, 0x3A1) ||
         between(c, 0x3A3, 0x3CE) || between(c, 0x400, 0x481) || between(c, 0x48A, 0x52F);
}

bool is_blank(int c) {
  return c == 0x09 || c == 0x20 || c == 0xA0 || c == 0x1680 || between(c, 0x2000, 0x200A) ||
         c == 0x202F || c == 0x205F || c == 0x3000;
}

bool is_space(int c) { return between(c, 0x09, 0x0D) || is_blank(c) || c == 0x2028 || c == 0x2029; }

bool is_control(int c) { return between(c, 0x00, 0x1F) || between(c, 0x7F, 0x9F); }

bool is_digit(int c) { return between(c, u'0', u'9'); }

bool is_punctuation(int c) {
  if (c < 0x80) return between(c, 0x21, 0x7E) && !is_letter(c) && !is_digit(c);
  if (between(c, 0xA1, 0xBF)) return !is_letter(c);
  return c == 0xD7 || c == 0xF7 || c == 0x37E || c == 0x387 || between(c, 0x2010, 0x2027) ||
         between(c, 0x2030, 0x205E) || between(c, 0x20A0, 0x20CF) || between(c, 0x3001, 0x3003) ||
         between(c, 0x3008, 0x3011) || between(c, 0x3014, 0x301F) || c == 0x3030 || c == 0x303D ||
         c == 0x30FB || between(c, 0xFF01, 0xFF0F) || between(c, 0xFF1A, 0xFF20) ||
         between(c, 0xFF3B, 0xFF40) || between(c, 0xFF5B, 0xFF65) || between(c, 0xFFE0, 0xFFE6);
}

bool is_caseless_lower(int c) {
  for (char16_t lower : caseless_lower)
    if (lower == c) return true;
  return false;
}

// The classes of a code unit as the platform's bit mask (_UPPER, _LOWER, ...; letters also
// carry 0x100). Values outside 16 bits are in no class.
unsigned worked_out_classes(int c) {
  if (c < 0 || c > 0xFFFF) return 0;
  unsigned classes = 0;
  if (is_letter(c)) {
    classes |= 0x100;
    char16_t unit = char16_t(c);
    if (lower_of(unit) != unit) classes |= _UPPER;
    if (upper_of(unit) != unit || is_caseless_lower(c)) classes |= _LOWER;
  }
  if (is_digit(c)) classes |= _DIGIT;
  if (is_space(c)) classes |= _SPACE;
  if (is_punctuation(c)) classes |= _PUNCT;
  if (is_control(c)) classes |= _CONTROL;
  if (is_blank(c)) classes |= _BLANK;
  if (is_digit(c) || between(c, u'a', u'f') || between(c, u'A', u'F')) classes |= _HEX;
  return classes;
}

// Latin-1, the most asked, from a table made once.
unsigned classes_of(int c) {
  static const auto latin1 = [] {
    std::array<unsigned short, 0x100> table{};
    for (int unit = 0; unit < 0x100; ++unit) table[unit] = static_cast<unsigned short>(worked_out_classes(unit));
    return table;
  }();
  return c >= 0 && c < 0x100 ? latin1[c] : worked_out_classes(c);
}

}  // namespace

char16_t towupper(char16_t c) { return upper_of(c); }
char16_t towlower(char16_t c) { return lower_of(c); }
int towupper(int c) { return (c < 0 || c > 0xFFFF) ? c : upper_of(char16_t(c)); }
int towlower(int c) { return (c < 0 || c > 0xFFFF) ? c : lower_of(char16_t(c)); }

int iswctype(int c, unsigned short classes) { return (classes_of(c) & classes) != 0; }
int iswalpha(int c) { return iswctype(c, _ALPHA); }
int iswupper(int c) { return iswctype(c, _UPPER); }
int iswlower(int c) { return iswctype(c, _LOWER); }
int iswdigit(int c) { return iswctype(c, _DIGIT); }
int iswxdigit(int c) { return iswctype(c, _HEX); }
int iswalnum(int c) { return iswctype(c, _ALPHA | _DIGIT); }
int iswspace(int c) { return iswctype(c, _SPACE); }
int iswpunct(int c) { return iswctype(c, _PUNCT); }
int iswcntrl(int c) { return iswctype(c, _CONTROL); }
int iswprint(int c) { return c >= 0 && c <= 0xFFFF && !is_control(c); }
int iswgraph(int c) { return iswprint(c) && !is_space(c); }
