// Heap strings: copies, empty buffers, replacement that may name the old string, joining
// with the spacing rule and its string_gap switch, and the 8-bit and 16-bit conversions.
#include <gtest/gtest.h>
#include <string.h>

#include <string>

#include "heap_strings.h"

namespace {

std::u16string text_of(const WCHAR* text) { return text == nullptr ? u"<null>" : std::u16string(text); }
std::string text_of(const char* text) { return text == nullptr ? "<null>" : std::string(text); }

struct GapCase {
  const char* what;
  const char16_t* old_text;  // null: no string yet
  const char16_t* added;
  int gap_before;
  const char16_t* expected;
  int gap_after;
};

TEST(HeapStrings, AddStringPutsOneSpaceOnlyWhereNeitherSideRefusesIt) {
  const GapCase cases[] = {
      {"plain words", u"a", u"b", 1, u"a b", 1},
      {"after =", u"a=", u"b", 1, u"a=b", 1},
      {"after (", u"(", u"a", 1, u"(a", 1},
      {"after [", u"x[", u"1", 1, u"x[1", 1},
      {"after a space", u"a ", u"b", 1, u"a b", 1},
      {"after a control", u"a\t", u"b", 1, u"a\tb", 1},
      {"before a comma", u"a", u", c", 1, u"a, c", 1},
      {"before )", u"(a", u")", 1, u"(a)", 1},
      {"before ]", u"[a", u"]", 1, u"[a]", 1},
      {"before a space", u"a", u" b", 1, u"a b", 1},
      {"empty old text", u"", u"b", 1, u"b", 1},
      {"high characters compare unsigned", u"\u00e9", u"\u00e8", 1, u"\u00e9 \u00e8", 1},
      {"gap switched off", u"a", u"b", 0, u"ab", 1},
      {"empty text only resets the gap", u"a", u"", 0, u"a", 1},
      {"null text only resets the gap", u"a", nullptr, 0, u"a", 1},
      {"null target takes a copy, gap kept", nullptr, u"b", 0, u"b", 0},
      {"null target and null text give empty", nullptr, nullptr, 1, u"", 1},
  };
  for (const GapCase& c : cases) {
    SCOPED_TRACE(c.what);
    WCHAR* target = nullptr;
    if (c.old_text != nullptr) NewString(&target, c.old_text);
    string_gap = c.gap_before;
    AddString(&target, c.added);
    EXPECT_EQ(text_of(target), c.expected);
    EXPECT_EQ(string_gap, c.gap_after);
    DeleteString(&target);
  }
  string_gap = 1;
}

TEST(HeapStrings, AddStringOfThreePartsJoinsThemTightlyThenAppendsWithTheGapRule) {
  WCHAR* target = nullptr;
  NewString(&target, u"x");
  string_gap = 1;
  AddString(&target, u"a", u"b", u"c");
  EXPECT_EQ(text_of(target), u"x abc");
  string_gap = 0;
  AddString(&target, u"d", u"e", u"f");
  EXPECT_EQ(text_of(target), u"x abcdef");
  EXPECT_EQ(string_gap, 1);
  DeleteString(&target);
}

TEST(HeapStrings, AddStringConvertsBetweenWidths) {
  char* narrow = nullptr;
  NewString(&narrow, "a");
  AddString(&narrow, u"b");
  AddString(&narrow, u"1", u"2", u"3");
  EXPECT_EQ(text_of(narrow), "a b 123");
  WCHAR* wide = nullptr;
  NewString(&wide, "(");
  AddString(&wide, "x");
  AddString(&wide, "y", ")", "");
  EXPECT_EQ(text_of(wide), u"(x y)");
  DeleteString(&narrow);
  DeleteString(&wide);
}

TEST(HeapStrings, SetStringMayReplaceAStringByItself) {
  WCHAR* wide = nullptr;
  NewString(&wide, u"same");
  SetString(&wide, wide);
  EXPECT_EQ(text_of(wide), u"same");
  char* narrow = nullptr;
  NewString(&narrow, "same");
  SetString(&narrow, narrow);
  EXPECT_EQ(text_of(narrow), "same");
  SetString(&wide, static_cast<const WCHAR*>(nullptr));
  SetString(&narrow, static_cast<const char*>(nullptr));
  EXPECT_EQ(wide, nullptr);
  EXPECT_EQ(narrow, nullptr);
}

TEST(HeapStrings, NullTextGivesEmptyStringOrNullByFunction) {
  WCHAR* copied = nullptr;
  WCHAR unrelated[] = u"not owned";
  WCHAR* kept_null = unrelated;  // overwritten, not freed
  NewString(&copied, static_cast<const WCHAR*>(nullptr));
  NewString_CopyNULL(&kept_null, static_cast<const WCHAR*>(nullptr));
  EXPECT_EQ(text_of(copied), u"");
  EXPECT_EQ(kept_null, nullptr);
  char* narrow = nullptr;
  NewString_CopyNULL(&narrow, u"w\u00e9");
  EXPECT_EQ(text_of(narrow), "w\xe9");
  DeleteString(&copied);
  DeleteString(&narrow);
  DeleteString(&narrow);
  EXPECT_EQ(narrow, nullptr);
}

TEST(HeapStrings, CountedBuffersStartEmptyAndHoldTheirCount) {
  char* narrow = nullptr;
  SetString(&narrow, 10);
  ASSERT_NE(narrow, nullptr);
  EXPECT_EQ(narrow[0], 0);
  memset(narrow, 'x', 12);  // count + 2 characters are usable
  narrow[12] = 0;
  EXPECT_EQ(strlen(narrow), 12u);
  WCHAR* wide = nullptr;
  NewString(&wide, 4);
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(wide[0], 0);
  SetString(&narrow, -1);
  EXPECT_EQ(narrow, nullptr) << "a negative count is refused";
  DeleteString(&wide);
}

TEST(HeapStrings, ConversionsUseTheAnsiCodePageAndAlwaysGiveAFreshCopy) {
  char* narrowed = shrink_string(u"caf\u00e9");
  EXPECT_EQ(text_of(narrowed), "caf\xe9");
  char* again = shrink_string(narrowed);
  EXPECT_NE(again, narrowed) << "the 8-bit form copies so that the caller may free it";
  EXPECT_EQ(text_of(again), "caf\xe9");
  WCHAR* widened = expand_string("caf\xe9", CP_ACP);
  EXPECT_EQ(text_of(widened), u"caf\u00e9");
  EXPECT_EQ(shrink_string(static_cast<const WCHAR*>(nullptr)), nullptr);
  EXPECT_EQ(expand_string(nullptr, CP_ACP), nullptr);
  DeleteString(&narrowed);
  DeleteString(&again);
  DeleteString(&widened);
}

}  // namespace
