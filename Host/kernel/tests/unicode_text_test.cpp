// The host's UTF-8 helper: characters of every size both ways (surrogate pairs for those beyond
// 16 bits), lone surrogates and malformed UTF-8 replaced by U+FFFD, nothing read past the end.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "kernel/internal/unicode_text.h"

namespace {

using host::text::next_utf16;
using host::text::next_utf8;
using host::text::utf16_from_utf8;
using host::text::utf8_from_utf16;

// The bytes as hex, so a failure shows where two texts part.
std::string hex(std::string_view bytes) {
  std::string out;
  static const char digits[] = "0123456789ABCDEF";
  for (unsigned char b : bytes) {
    if (!out.empty()) out += ' ';
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

std::string hex(std::u16string_view units) {
  std::string out;
  static const char digits[] = "0123456789ABCDEF";
  for (char16_t u : units) {
    if (!out.empty()) out += ' ';
    for (int shift = 12; shift >= 0; shift -= 4) out += digits[(u >> shift) & 15];
  }
  return out;
}

struct RoundTrip {
  const char* what;
  std::u16string utf16;
  std::string utf8;
};

TEST(UnicodeText, EveryKindOfCharacterConvertsBothWaysAndBack) {
  const RoundTrip rows[] = {
      {"empty", u"", ""},
      {"ASCII", u"Home", "Home"},
      {"Latin-1: e acute, y diaeresis", u"caf\u00E9 \u00FF", "caf\xC3\xA9 \xC3\xBF"},
      {"Latin Extended: o double acute, S comma", u"\u0151\u0218", "\xC5\x91\xC8\x98"},
      {"the last two-byte and first three-byte characters", u"\u07FF\u0800", "\xDF\xBF\xE0\xA0\x80"},
      {"CJK", u"\u4E2D\u6587", "\xE4\xB8\xAD\xE6\x96\x87"},
      {"the last character of the basic plane", u"\uFFFD\uFFFF", "\xEF\xBF\xBD\xEF\xBF\xBF"},
      {"U+1F600, a surrogate pair", u"a\U0001F600b", "a\xF0\x9F\x98\x80" "b"},
      {"U+10348, a surrogate pair", u"\U00010348", "\xF0\x90\x8D\x88"},
      {"the first and last characters beyond 16 bits", u"\U00010000\U0010FFFF",
       "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"},
      {"mixed", u"\u00E9\u4E2D\U0001F600z", "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80z"},
  };
  for (const RoundTrip& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(hex(utf8_from_utf16(row.utf16)), hex(row.utf8));
    std::u16string wide = u"left over";
    EXPECT_TRUE(utf16_from_utf8(row.utf8, wide));
    EXPECT_EQ(hex(wide), hex(row.utf16));
    EXPECT_EQ(hex(utf16_from_utf8(row.utf8)), hex(row.utf16));
  }
}

TEST(UnicodeText, ALoneSurrogateBecomesOneReplacementCharacter) {
  const RoundTrip rows[] = {
      {"a high surrogate at the end", u"a\xD83D", "a\xEF\xBF\xBD"},
      {"a high surrogate before a letter", u"\xD83Dz", "\xEF\xBF\xBDz"},
      {"a low surrogate alone", u"a\xDE00" u"b", "a\xEF\xBF\xBD" "b"},
      {"a pair in the wrong order", u"\xDE00\xD83D", "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"two high surrogates, then a low one", u"\xD83D\xD83D\xDE00",
       "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
  };
  for (const RoundTrip& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(hex(utf8_from_utf16(row.utf16)), hex(row.utf8));
  }
}

TEST(UnicodeText, MalformedUtf8BecomesReplacementCharactersAndIsReported) {
  struct Malformed {
    const char* what;
    std::string utf8;
    std::u16string utf16;
  } rows[] = {
      {"a byte that starts nothing", "a\xFF" "b", u"a\uFFFD" u"b"},
      {"a continuation byte alone", "\x80z", u"\uFFFDz"},
      {"a two-byte sequence cut at the end", "a\xC3", u"a\uFFFD"},
      {"a four-byte sequence cut at the end", "\xF0\x9F\x98", u"\uFFFD"},
      {"a sequence broken by a letter", "\xE4\xB8z", u"\uFFFDz"},
      {"an overlong two-byte NUL: each byte", "\xC0\x80", u"\uFFFD\uFFFD"},
      {"an overlong three-byte sequence", "\xE0\x80\xAF", u"\uFFFD"},
      {"an encoded surrogate", "\xED\xA0\x80", u"\uFFFD"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD"},
      {"a lead byte of five bytes", "\xF8\x88\x80\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"good text on both sides", "\xC3\xA9\xFF\xF0\x9F\x98\x80", u"\u00E9\uFFFD\U0001F600"},
  };
  for (const Malformed& row : rows) {
    SCOPED_TRACE(row.what);
    std::u16string wide;
    EXPECT_FALSE(utf16_from_utf8(row.utf8, wide));
    EXPECT_EQ(hex(wide), hex(row.utf16));
    std::u16string strict;
    EXPECT_FALSE(host::text::decode_utf8(row.utf8, strict));
  }
}

TEST(UnicodeText, NothingIsReadPastTheTextsEnd) {
  // The character's last byte lies just beyond the text given: it must not be taken.
  const std::string bytes = "\xF0\x9F\x98\x80";
  std::string_view cut(bytes.data(), 3);
  EXPECT_EQ(hex(utf16_from_utf8(cut)), hex(std::u16string(u"\uFFFD")));
  size_t pos = 0;
  char32_t c = 0;
  EXPECT_FALSE(next_utf8(cut, pos, c));
  EXPECT_EQ(pos, 0u);
  EXPECT_FALSE(next_utf8(bytes, pos = bytes.size(), c)) << "at the end there is no character";

  // A high surrogate whose partner lies beyond the text stays alone.
  const std::u16string units = u"\U0001F600";
  std::u16string_view high(units.data(), 1);
  pos = 0;
  EXPECT_EQ(next_utf16(high, pos), host::text::replacement_character);
  EXPECT_EQ(pos, 1u);
  EXPECT_EQ(hex(utf8_from_utf16(high)), hex(std::string("\xEF\xBF\xBD")));
}

TEST(UnicodeText, ReadsOneCharacterAtATimeEitherWay) {
  const std::string utf8 = "a\xC3\xA9\xE4\xB8\xAD\xF0\x90\x8D\x88";
  std::u16string decoded;
  size_t pos = 0;
  char32_t c = 0;
  std::u32string seen;
  while (next_utf8(utf8, pos, c)) seen += c;
  EXPECT_EQ(pos, utf8.size());
  EXPECT_EQ(seen, std::u32string(U"a\u00E9\u4E2D\U00010348"));

  const std::u16string utf16 = u"a\u00E9\u4E2D\U00010348";
  seen.clear();
  for (pos = 0; pos < utf16.size();) seen += next_utf16(utf16, pos);
  EXPECT_EQ(seen, std::u32string(U"a\u00E9\u4E2D\U00010348"));
}

}  // namespace
