#include <gtest/gtest.h>

#include <windows.h>

namespace {

TEST(WideCharacterCase, PairsMapBothWaysAcrossTheCoveredScripts) {
  struct Pair {
    char16_t upper;
    char16_t lower;
  } pairs[] = {
      {u'A', u'a'},      {u'Z', u'z'},      {0x00C0, 0x00E0}, {0x00DE, 0x00FE},
      {0x0178, 0x00FF},  {0x0100, 0x0101},  {0x012E, 0x012F}, {0x0141, 0x0142},
      {0x017D, 0x017E},  {0x0391, 0x03B1},  {0x03A3, 0x03C3}, {0x0386, 0x03AC},
      {0x038F, 0x03CE},  {0x0401, 0x0451},  {0x0416, 0x0436}, {0x042F, 0x044F},
      {0x0462, 0x0463},  {0x04C1, 0x04C2},  {0x04C0, 0x04CF}, {0x04E8, 0x04E9},
  };
  for (const Pair& pair : pairs) {
    SCOPED_TRACE(testing::Message() << std::hex << "U+" << int(pair.upper));
    EXPECT_EQ(towlower(pair.upper), pair.lower);
    EXPECT_EQ(towupper(pair.lower), pair.upper);
    EXPECT_EQ(towupper(pair.upper), pair.upper);
    EXPECT_EQ(towlower(pair.lower), pair.lower);
    EXPECT_TRUE(iswupper(pair.upper));
    EXPECT_TRUE(iswlower(pair.lower));
  }
}

TEST(WideCharacterCase, UncasedCharactersAndOneWayMappingsStayAsTheyAre) {
  EXPECT_EQ(towupper(char16_t(0x00F7)), 0x00F7);  // division sign
  EXPECT_EQ(towupper(char16_t(0x00DF)), 0x00DF);  // sharp s has no single capital
  EXPECT_EQ(towupper(char16_t(u'1')), u'1');
  EXPECT_EQ(towupper(char16_t(0x4E00)), 0x4E00);
  EXPECT_EQ(towupper(char16_t(0x03C2)), 0x03A3);  // final sigma raises to sigma...
  EXPECT_EQ(towlower(char16_t(0x03A3)), 0x03C3);  // ...which lowers to the medial form
  EXPECT_EQ(towlower(char16_t(0x0130)), u'i');
  EXPECT_EQ(towlower(char16_t(u'I')), u'i');
  EXPECT_EQ(towupper(char16_t(0x0131)), u'I');
  EXPECT_EQ(towupper(char16_t(u'i')), u'I');
}

TEST(WideCharacterCase, EveryLowerCaseMapsBackToItsUpperCase) {
  for (int c = 0; c <= 0xFFFF; ++c) {
    char16_t unit = char16_t(c);
    char16_t lower = towlower(unit);
    if (lower == unit || unit == 0x0130) continue;
    ASSERT_EQ(towupper(lower), unit) << std::hex << "U+" << c;
  }
}

TEST(WideCharacterCase, IntegerArgumentsMapLikeCharacters) {
  int a = u'a';
  EXPECT_EQ(towupper(a), int(u'A'));
  EXPECT_EQ(towlower(0x0416), 0x0436);
  EXPECT_EQ(towupper(0x10000), 0x10000);
  EXPECT_EQ(towupper(-1), -1);
}

TEST(WideCharacterClasses, ClassifyTheCoveredRanges) {
  struct Row {
    char16_t c;
    bool alpha, upper, lower, digit, xdigit, space, punct, control;
  } rows[] = {
      {u'Q', 1, 1, 0, 0, 0, 0, 0, 0},    {u'f', 1, 0, 1, 0, 1, 0, 0, 0},
      {u'7', 0, 0, 0, 1, 1, 0, 0, 0},    {u' ', 0, 0, 0, 0, 0, 1, 0, 0},
      {u'\t', 0, 0, 0, 0, 0, 1, 0, 1},   {u'!', 0, 0, 0, 0, 0, 0, 1, 0},
      {0x00A0, 0, 0, 0, 0, 0, 1, 0, 0},  {0x3000, 0, 0, 0, 0, 0, 1, 0, 0},
      {0x00BF, 0, 0, 0, 0, 0, 0, 1, 0},  {0x00C9, 1, 1, 0, 0, 0, 0, 0, 0},
      {0x00DF, 1, 0, 1, 0, 0, 0, 0, 0},  {0x0416, 1, 1, 0, 0, 0, 0, 0, 0},
      {0x03B1, 1, 0, 1, 0, 0, 0, 0, 0},  {0x0660, 0, 0, 0, 0, 0, 0, 0, 0},
      {0x2014, 0, 0, 0, 0, 0, 0, 1, 0},  {0x0085, 0, 0, 0, 0, 0, 0, 0, 1},
      {u'g', 1, 0, 1, 0, 0, 0, 0, 0},    {0x4E00, 0, 0, 0, 0, 0, 0, 0, 0},
      // Both sides of the end of Latin-1 (its classes come from a table made once).
      {0x00FF, 1, 0, 1, 0, 0, 0, 0, 0},  {0x0100, 1, 1, 0, 0, 0, 0, 0, 0},
      {0x20AC, 0, 0, 0, 0, 0, 0, 1, 0},  {0x300C, 0, 0, 0, 0, 0, 0, 1, 0},
      {0x3011, 0, 0, 0, 0, 0, 0, 1, 0},  {0x301C, 0, 0, 0, 0, 0, 0, 1, 0},
      {0xFF01, 0, 0, 0, 0, 0, 0, 1, 0},  {0xFF08, 0, 0, 0, 0, 0, 0, 1, 0},
      {0xFF1F, 0, 0, 0, 0, 0, 0, 1, 0},  {0xFF62, 0, 0, 0, 0, 0, 0, 1, 0},
      {0x3005, 0, 0, 0, 0, 0, 0, 0, 0},  {0xFF21, 0, 0, 0, 0, 0, 0, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << std::hex << "U+" << int(row.c));
    EXPECT_EQ(bool(iswalpha(row.c)), row.alpha);
    EXPECT_EQ(bool(iswupper(row.c)), row.upper);
    EXPECT_EQ(bool(iswlower(row.c)), row.lower);
    EXPECT_EQ(bool(iswdigit(row.c)), row.digit);
    EXPECT_EQ(bool(iswxdigit(row.c)), row.xdigit);
    EXPECT_EQ(bool(iswspace(row.c)), row.space);
    EXPECT_EQ(bool(iswpunct(row.c)), row.punct);
    EXPECT_EQ(bool(iswcntrl(row.c)), row.control);
    EXPECT_EQ(bool(iswalnum(row.c)), row.alpha || row.digit);
    EXPECT_EQ(bool(iswprint(row.c)), !row.control);
  }
}

TEST(WideCharacterClasses, IswctypeTestsAnyOfTheGivenClasses) {
  WCHAR space = u' ';
  EXPECT_TRUE(iswctype(space, _SPACE));
  EXPECT_TRUE(iswctype(space, _SPACE | _DIGIT));
  EXPECT_FALSE(iswctype(space, _ALPHA | _DIGIT | _PUNCT));
  EXPECT_TRUE(iswctype(WCHAR(u'\t'), _BLANK));
  EXPECT_FALSE(iswctype(WCHAR(u'\n'), _BLANK));
  EXPECT_TRUE(iswctype(WCHAR(0x0436), _ALPHA));
  EXPECT_FALSE(iswctype(0x1F600, _ALPHA | _PUNCT | _SPACE));
}

}  // namespace
