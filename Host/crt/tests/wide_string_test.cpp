#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>
#include <vector>

#include <windows.h>

namespace {

int sign(int value) { return (value > 0) - (value < 0); }

TEST(WideStrings, ComparisonOrdersUnsignedCodeUnits) {
  struct Row {
    const char16_t* left;
    const char16_t* right;
    int expected;
  } rows[] = {
      {u"abc", u"abc", 0},     {u"ab", u"abc", -1},     {u"abd", u"abc", 1},
      {u"\u00e9", u"z", 1},   {u"\uffff", u"a", 1},   {u"", u"", 0},
      {u"apple", u"Banana", 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "row " << (&row - rows));
    EXPECT_EQ(sign(wcscmp(row.left, row.right)), row.expected);
  }
  EXPECT_EQ(wcsncmp(u"abcX", u"abcY", 3), 0);
  EXPECT_LT(wcsncmp(u"abcX", u"abcY", 4), 0);
  EXPECT_EQ(wcsncmp(u"a", u"b", 0), 0);
}

TEST(WideStrings, CaseInsensitiveComparisonFoldsEveryCoveredScript) {
  struct Row {
    const char16_t* left;
    const char16_t* right;
    int expected;
  } rows[] = {
      {u"Hello", u"hELLO", 0},
      {u"apple", u"Banana", -1},  // folded, a comes before b
      {u"\u00c4BC", u"\u00e4bc", 0},
      {u"\u0391\u0392\u0393", u"\u03b1\u03b2\u03b3", 0},
      {u"\u041f\u0420\u0418\u0412\u0415\u0422", u"\u043f\u0440\u0438\u0432\u0435\u0442", 0},
      {u"abc", u"ABCD", -1},
      {u"Z", u"a", 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "row " << (&row - rows));
    EXPECT_EQ(sign(_wcsicmp(row.left, row.right)), row.expected);
    EXPECT_EQ(sign(wcsicmp(row.left, row.right)), row.expected);
  }
  EXPECT_EQ(_wcsnicmp(u"abcX", u"ABCy", 3), 0);
  EXPECT_LT(_wcsnicmp(u"abcX", u"ABCy", 4), 0);
  EXPECT_EQ(wcsnicmp(u"Ab", u"aB", 5), 0);
}

TEST(WideStrings, CopyAndConcatenateRespectTheirCounts) {
  char16_t buffer[8];
  std::fill(std::begin(buffer), std::end(buffer), u'#');
  wcsncpy(buffer, u"ab", 5);
  EXPECT_EQ(std::u16string(buffer, 6), std::u16string(u"ab\0\0\0#", 6));

  std::fill(std::begin(buffer), std::end(buffer), u'#');
  wcsncpy(buffer, u"abcdef", 3);
  EXPECT_EQ(std::u16string(buffer, 4), u"abc#");  // no terminator when the source is longer

  wcscpy(buffer, u"ab");
  wcsncat(buffer, u"cdef", 2);
  EXPECT_EQ(std::u16string(buffer), u"abcd");
  wcscat(buffer, u"xy");
  EXPECT_EQ(std::u16string(buffer), u"abcdxy");
  EXPECT_EQ(wcslen(buffer), 6u);
  EXPECT_EQ(wcsnlen(buffer, 3), 3u);
  EXPECT_EQ(wcsnlen(buffer, 10), 6u);
}

TEST(WideStrings, SearchesFindTheRightPosition) {
  const char16_t* text = u"one,two;three";
  EXPECT_EQ(wcschr(text, u'o'), text);
  EXPECT_EQ(wcsrchr(text, u'o'), text + 6);
  EXPECT_EQ(wcschr(text, u'\0'), text + 13);
  EXPECT_EQ(wcschr(text, u'z'), nullptr);
  EXPECT_EQ(wcsstr(text, u"two"), text + 4);
  EXPECT_EQ(wcsstr(text, u"twx"), nullptr);
  EXPECT_EQ(wcsstr(text, u""), text);
  EXPECT_EQ(wcspbrk(text, u";,"), text + 3);
  EXPECT_EQ(wcspbrk(text, u"xyz"), nullptr);
  EXPECT_EQ(wcsspn(u"aabbc", u"ab"), 4u);
  EXPECT_EQ(wcscspn(u"abc;d", u";,"), 3u);

  char16_t writable[] = u"abc";
  char16_t* found = wcschr(writable, u'b');
  *found = u'X';
  EXPECT_EQ(std::u16string(writable), u"aXc");
}

TEST(WideStrings, WcstokSplitsAtAnyDelimiterAndSkipsEmptyFields) {
  char16_t text[] = u"  a,b;;c ";
  std::vector<std::u16string> tokens;
  for (char16_t* token = wcstok(text, u" ,;"); token; token = wcstok(nullptr, u" ,;"))
    tokens.push_back(token);
  EXPECT_EQ(tokens, (std::vector<std::u16string>{u"a", u"b", u"c"}));
  EXPECT_EQ(wcstok(nullptr, u" ,;"), nullptr);
}

TEST(WideStrings, DuplicateAndCaseConversionWorkOnWholeStrings) {
  char16_t* copy = _wcsdup(u"Mixed \u00c9t\u00e9 \u0416");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(std::u16string(_wcsupr(copy)), u"MIXED \u00c9T\u00c9 \u0416");
  EXPECT_EQ(std::u16string(_wcslwr(copy)), u"mixed \u00e9t\u00e9 \u0436");
  free(copy);
  EXPECT_EQ(_wcsdup(nullptr), nullptr);
}

}  // namespace
