// Wildcard patterns, exact patterns made from texts, comparisons that accept null and
// file-name cleaning.
#include <gtest/gtest.h>

#include <string>

#include "heap_strings.h"
#include "patterns.h"

namespace {

struct MatchCase {
  const char16_t* text;
  const char16_t* pattern;
  int matches;
  int wildcard;
};

TEST(Patterns, MatchPatternFollowsWildcardsEscapesAndCase) {
  const MatchCase cases[] = {
      {u"abc", u"a*", 1, 1},
      {u"abc", u"a?c", 1, 1},
      {u"ab", u"a?c", 0, 1},
      {u"", u"", 1, 0},
      {u"a", u"", 0, 0},
      {u"", u"*", 1, 1},
      {u"", u"?", 0, 1},
      {u"abc", u"ABC", 0, 0},
      {u"abc", u"abc", 1, 0},
      {u"abc", u"ab", 0, 0},
      {u"ab", u"abc", 0, 0},
      {u"a*c", u"a\\*c", 1, 0},
      {u"abc", u"a\\*c", 0, 0},
      {u"a?c", u"a\\?c", 1, 0},
      {u"a\\c", u"a\\\\c", 1, 0},
      {u"abc", u"abc\\", 0, 0},
      {u"abc\\", u"abc\\", 0, 0},
      {u"abc", u"*c", 1, 1},
      {u"abcbc", u"*bc", 1, 1},
      {u"abcbd", u"a*b?", 1, 1},
      {u"abcbd", u"a*bc", 0, 1},
      {u"xay", u"*a*", 1, 1},
      {u"mississippi", u"m*iss*ppi", 1, 1},
      {u"mississippi", u"m*iss*pp", 0, 1},
      {u"b", u"a*", 0, 0},
      {u"ab", u"?*?", 1, 1},
      {u"a", u"?*?", 0, 1},
      // A closing "*" takes any rest, and a text that stops before it.
      {u"abc", u"*", 1, 1},
      {u"abc", u"a**", 1, 1},
      {u"abc", u"*b*", 1, 1},
      {u"abc", u"*d*", 0, 1},
      {u"ab", u"ab*", 1, 1},
      {u"abc", u"*c\\*", 0, 1},
  };
  for (const MatchCase& c : cases) {
    std::u16string trace = std::u16string(c.text) + u" ~ " + c.pattern;
    SCOPED_TRACE(std::string(trace.begin(), trace.end()));
    int wildcard = 0;
    EXPECT_EQ(MatchPattern(c.text, c.pattern, &wildcard), c.matches);
    EXPECT_EQ(wildcard, c.wildcard);
    EXPECT_EQ(MatchPattern(c.text, c.pattern, nullptr), c.matches);
    std::string narrow_text(c.text, c.text + std::char_traits<char16_t>::length(c.text));
    std::string narrow_pattern(c.pattern, c.pattern + std::char_traits<char16_t>::length(c.pattern));
    EXPECT_EQ(MatchPattern(narrow_text.c_str(), narrow_pattern.c_str(), nullptr), c.matches);
  }
}

TEST(Patterns, MatchPatternNeverWritesZeroToTheWildcardReport) {
  int wildcard = 1;
  EXPECT_EQ(MatchPattern(u"abc", u"abc", &wildcard), 1);
  EXPECT_EQ(wildcard, 1);
}

TEST(Patterns, ManyStarsAgainstALongTextStayQuick) {
  std::u16string text(4000, u'a');
  std::u16string pattern;
  for (int i = 0; i < 200; ++i) pattern += u"*a";
  pattern += u"b";
  EXPECT_EQ(MatchPattern(text.c_str(), pattern.c_str(), nullptr), 0);
  text += u'b';
  EXPECT_EQ(MatchPattern(text.c_str(), pattern.c_str(), nullptr), 1);
}

TEST(Patterns, ExactPatternMatchesItsTextOnly) {
  WCHAR* pattern = ExactMatchPattern(u"a*b?c");
  EXPECT_EQ(std::u16string(pattern), u"a\\*b\\?c");
  EXPECT_EQ(MatchPattern(u"a*b?c", pattern, nullptr), 1);
  EXPECT_EQ(MatchPattern(u"axbyc", pattern, nullptr), 0);
  DeleteString(&pattern);
  char* any = ExactMatchPattern(static_cast<const char*>(nullptr));
  EXPECT_EQ(std::string(any), "*");
  DeleteString(&any);
}

TEST(Patterns, ExactPatternOfGeneratedTextsMatchesThem) {
  const char16_t alphabet[] = u"ab*?\\";
  unsigned seed = 12345;
  for (int round = 0; round < 300; ++round) {
    std::u16string text;
    seed = seed * 1103515245 + 12345;
    int length = static_cast<int>(seed >> 16) % 12;
    for (int i = 0; i < length; ++i) {
      seed = seed * 1103515245 + 12345;
      text += alphabet[(seed >> 16) % 5];
    }
    std::string trace(text.begin(), text.end());
    SCOPED_TRACE(trace);
    WCHAR* pattern = ExactMatchPattern(text.c_str());
    int wildcard = 0;
    EXPECT_EQ(MatchPattern(text.c_str(), pattern, &wildcard), 1);
    EXPECT_EQ(wildcard, 0);
    std::u16string longer = text + u"a";
    EXPECT_EQ(MatchPattern(longer.c_str(), pattern, nullptr), 0);
    DeleteString(&pattern);
  }
}

TEST(Patterns, ComparisonsTreatNullAsItsOwnValue) {
  EXPECT_EQ(compare_string(static_cast<const WCHAR*>(nullptr), nullptr), 1);
  EXPECT_EQ(compare_string(u"", nullptr), 0);
  EXPECT_EQ(compare_string(nullptr, ""), 0);
  EXPECT_EQ(compare_string("abc", "abc"), 1);
  EXPECT_EQ(compare_string(u"abc", u"abC"), 0);
  EXPECT_EQ(compare_i_string(u"Abc", u"aBC"), 1);
  EXPECT_EQ(compare_i_string("Abc", "aBC"), 1);
  EXPECT_EQ(compare_i_string("Abc", "aBD"), 0);
  EXPECT_EQ(compare_i_string(static_cast<const char*>(nullptr), nullptr), 1);
  EXPECT_EQ(compare_i_string(u"a", nullptr), 0);
}

TEST(Patterns, MakeValidFilenameReplacesWhatAFileNameMayNotHold) {
  WCHAR wide[] = u"a b/c.txt\\<>:\"|\u00e9\x01";
  MakeValidFilename(wide);
  EXPECT_EQ(std::u16string(wide), u"a_b_c_txt______\u00e9_");
  char narrow[] = "a b/c.txt|\xe9z";
  MakeValidFilename(narrow);
  EXPECT_EQ(std::string(narrow), "a_b_c_txt__z");
}

}  // namespace
