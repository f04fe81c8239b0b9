#include <gtest/gtest.h>

#include <string>

#include "composed_text.h"

namespace {

std::u16string composed(const std::u16string& text) {
  std::u16string out(3 * text.size(), u'\0');
  int written = compose_text(reinterpret_cast<const WCHAR*>(text.data()), static_cast<int>(text.size()),
                             reinterpret_cast<WCHAR*>(out.data()), static_cast<int>(out.size()));
  if (written < 0) return u"(does not fit)";
  out.resize(static_cast<size_t>(written));
  return out;
}

TEST(ComposedText, LettersWithCombiningMarksBecomeTheLettersThatCarryThem) {
  struct Case {
    const char* what;
    std::u16string text;
    std::u16string expected;
  };
  const Case cases[] = {
      {"German umlaut as pages store it", u"Kopfho\u0308rer", u"Kopfh\u00f6rer"},
      {"already composed", u"Kopfh\u00f6rer und B\u00fccher", u"Kopfh\u00f6rer und B\u00fccher"},
      {"plain ASCII", u"Down moves on.", u"Down moves on."},
      {"French acute and capital ring", u"Te\u0301le\u0301rama A\u030Angstr\u00f6m", u"T\u00e9l\u00e9rama \u00c5ngstr\u00f6m"},
      {"Czech caron", u"Z\u030Cena zme\u030Cnila", u"\u017dena zm\u011bnila"},
      {"two marks given in either order", u"e\u0302\u0323 e\u0323\u0302", u"\u1ec7 \u1ec7"},
      {"marks of one class keep their order", u"u\u0308\u0304 u\u0304\u0308", u"\u01d6 \u1e7b"},
      {"a mark that composes with nothing stays, ordered", u"q\u0307\u0323", u"q\u0323\u0307"},
      {"a composed letter with a mark below reordered", u"\u1e0b\u0323", u"\u1e0d\u0307"},
      {"a mark after one that composes with nothing", u"a\u0328\u0301", u"\u0105\u0301"},
      {"the angstrom sign is the letter", u"\u212b", u"\u00c5"},
      {"Greek tonos and Cyrillic short i", u"\u03b1\u0301 \u0438\u0306", u"\u03ac \u0439"},
      {"Japanese voiced mark", u"\u304b\u3099\u30cf\u309a", u"\u304c\u30d1"},
      {"Hangul jamo into a syllable", u"\u1100\u1161\u11a8 \u1100\u1161", u"\uac01 \uac00"},
      {"a mark at the start has no letter", u"\u0308a", u"\u0308a"},
      {"a letter excluded from composition stays decomposed", u"\u0958", u"\u0915\u093c"},
      {"surrogate pairs pass", u"\U0001F600e\u0301", u"\U0001F600\u00e9"},
  };
  for (const Case& c : cases) EXPECT_EQ(composed(c.text), c.expected) << c.what;
}

TEST(ComposedText, TooLittleRoomFailsAndTheInPlaceFormKeepsWhatWouldGrow) {
  std::u16string text = u"e\u0301";
  WCHAR out[2];
  EXPECT_EQ(compose_text(reinterpret_cast<const WCHAR*>(text.data()), 2, out, 1), -1);
  EXPECT_EQ(compose_text(reinterpret_cast<const WCHAR*>(text.data()), 2, out, 2), 1);
  EXPECT_EQ(out[0], 0xE9);
  std::u16string grows = u"\u0958\u0958";
  WCHAR room[3];
  EXPECT_EQ(compose_text(reinterpret_cast<const WCHAR*>(grows.data()), 2, room, 3), -1);

  WCHAR in_place[] = u"Kopfho\u0308rer";
  EXPECT_TRUE(compose_text_in_place(in_place));
  EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(in_place)), u"Kopfh\u00f6rer");
  WCHAR kept[] = u"\u0958";
  EXPECT_FALSE(compose_text_in_place(kept));
  EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(kept)), u"\u0958");
  EXPECT_TRUE(compose_text_in_place(nullptr));
}

TEST(ComposedText, ClassesAndPairs) {
  EXPECT_EQ(combining_class(u'a'), 0);
  EXPECT_EQ(combining_class(0x0308), 230);
  EXPECT_EQ(combining_class(0x0323), 220);
  EXPECT_EQ(combining_class(0x3099), 8);
  EXPECT_EQ(composed_pair(u'o', 0x0308), 0xF6);
  EXPECT_EQ(composed_pair(u'q', 0x0308), 0);
  EXPECT_EQ(composed_pair(0x0915, 0x093C), 0);  // excluded from composition
}

}  // namespace
