// Matching a text against a pattern: one character, any run, sets with ranges, and the
// attribute tests that the pattern's flag word switches on.
#include "mstring.h"
#include "test_mstring.h"

namespace {

struct Matcher {
  const TEST_MCHAR* pattern;
  int pattern_count;
  const MCHAR* text;
  int text_count;
  DWORD flags;

  bool passes(const MCHAR& c, const TEST_MCHAR& e) const {
    if ((flags & 0xFF) == 0) return true;
    if ((flags & TEST_UNDERLINE) && e.underline != 0 && e.underline != c.underline) return false;
    if ((flags & TEST_WEIGHT) && e.weight != 0 && e.weight != c.weight) return false;
    if ((flags & TEST_ITALICS) && e.italics != 0 && e.italics != c.italics) return false;
    if ((flags & TEST_STRIKETHROUGH) && e.strikethrough != 0 && e.strikethrough != c.strikethrough) {
      return false;
    }
    if ((flags & TEST_COLOUR) && e.colour != VALUE_NOT_SET && e.colour != c.colour) return false;
    if ((flags & TEST_BCOLOUR) && e.bcolour != VALUE_NOT_SET && e.bcolour != c.bcolour) return false;
    if ((flags & TEST_POINTSIZE) && e.pointsize != static_cast<int>(VALUE_NOT_SET) &&
        e.pointsize != c.pointsize) {
      return false;
    }
    if ((flags & TEST_HILIGHT) && e.hilight != 0 && e.hilight != c.hilight) return false;
    return true;
  }

  // Matches the set opening at pattern index p against c; sets *after to the index after
  // the set's end.
  bool set_matches(int p, const MCHAR& c, int* after) const {
    DWORD previous = 0;
    int m = p + 1;
    for (;;) {
      if (m >= pattern_count || pattern[m].uc == CODE_SET_END) return false;
      const TEST_MCHAR& member = pattern[m];
      if (member.uc == CODE_RANGE) {
        if (m + 1 >= pattern_count || pattern[m + 1].uc == CODE_SET_END) return false;
        if (c.code >= previous && c.code <= pattern[m + 1].uc && passes(c, member)) break;
        previous = 0;
        m += 2;
        continue;
      }
      if (member.uc == c.code && passes(c, member)) break;
      previous = member.uc;
      ++m;
    }
    while (m < pattern_count && pattern[m].uc != CODE_SET_END) ++m;
    *after = m < pattern_count ? m + 1 : pattern_count;
    return true;
  }

  bool matches(int p, int t) const {
    while (p < pattern_count) {
      const TEST_MCHAR& e = pattern[p];
      if (e.uc == CODE_ANY_RUN) {
        for (; t < text_count; ++t) {
          if (matches(p + 1, t)) return true;
          if (!passes(text[t], e)) return false;
        }
        ++p;
        continue;
      }
      if (t >= text_count) return false;
      const MCHAR& c = text[t++];
      if (e.uc == CODE_SET_START) {
        if (!set_matches(p, c, &p)) return false;
        continue;
      }
      if (e.uc != CODE_ONE_CHARACTER && e.uc != c.code) return false;
      if (!passes(c, e)) return false;
      ++p;
    }
    return t >= text_count;
  }
};

}  // namespace

int TEST_MSTRING::match(const TEST_MSTRING* pattern, const MCHAR* characters, int count) {
  if (characters == nullptr || count < 0) count = 0;
  if (pattern == nullptr) return count == 0;
  Matcher matcher{pattern->chars, pattern->count, characters, count, pattern->flags};
  return matcher.matches(0, 0);
}

int TEST_MSTRING::match(const TEST_MSTRING* pattern, const MSTRING* text) {
  if (text == nullptr) return match(pattern, nullptr, 0);
  return match(pattern, text->text, text->length);
}
