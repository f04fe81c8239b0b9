// Script classes, categories and bidirectional classes: the lookups' documented cases, and
// every code point of the plane against the Unicode Character Database's values.
#include <gtest/gtest.h>

#include "unicode_reference_runs.h"
#include "unicode_tables.h"

namespace {

struct RangeCase {
  DWORD code;
  DWORD first;
  DWORD last;
  DWORD script_class;
  DWORD category;
};

TEST(UnicodeTables, RangeLookupFindsTheRowOfKnownCharacters) {
  const RangeCase cases[] = {
      {0x41, 0x41, 0x5A, 1, 1},        // Latin capitals: Latin, L&
      {0x20, 0x20, 0x20, 6, 13},       // space: Common Zs
      {0x300, 0x300, 0x36F, 52, 7},    // combining grave: Inherited, Mn
      {0x4E00, 0x4E00, 0x9FC3, 50, 6}, // the unified ideographs of version 5.1: Han, Lo
      {0x0378, 0, 0x10FFFF, 0, 0},     // unassigned: the default row
      {0xE000, 0, 0x10FFFF, 0, 0},     // private use is in no row
      {0xFFFE, 0, 0x10FFFF, 0, 0},
      {0x10000, 0, 0x10FFFF, 0, 0},    // beyond the plane
      {0x0000, 0x0000, 0x001F, 15, 27},
      {0xFFFD, 0xFFFC, 0xFFFD, 14, 26},
  };
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << "code 0x" << c.code);
    const UNICODE_RANGE* row = unicode_range_of(c.code);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->first, c.first);
    EXPECT_EQ(row->last, c.last);
    EXPECT_EQ(row->script_class, c.script_class);
    EXPECT_EQ(row->category, c.category);
  }
}

TEST(UnicodeTables, ScriptRowsAreSortedWithoutOverlapsAndEndInTheDefaultRow) {
  for (int i = 1; i < unicode_range_count; ++i) {
    SCOPED_TRACE(i);
    ASSERT_LE(unicode_ranges[i - 1].first, unicode_ranges[i - 1].last);
    ASSERT_LT(unicode_ranges[i - 1].last, unicode_ranges[i].first);
  }
  EXPECT_LE(unicode_ranges[unicode_range_count - 1].last, 0xFFFDu);
  const UNICODE_RANGE& fallback = unicode_ranges[unicode_range_count];
  EXPECT_EQ(fallback.first, 0u);
  EXPECT_EQ(fallback.last, 0x10FFFFu);
  EXPECT_EQ(fallback.script_class, 0u);
  EXPECT_EQ(fallback.category, 0u);
}

// Walks the reference runs and checks every code point of the plane.
TEST(UnicodeTables, EveryCodePointOfThePlaneHasTheDatabaseClassCategoryAndDirection) {
  int mismatches = 0;
  for (int run = 0; run < unicode_reference_run_count; ++run) {
    const UNICODE_REFERENCE_RUN& r = unicode_reference_runs[run];
    unsigned end = run + 1 < unicode_reference_run_count ? unicode_reference_runs[run + 1].first : 0x10000;
    for (DWORD code = r.first; code < end && mismatches < 10; ++code) {
      const UNICODE_RANGE* row = unicode_range_of(code);
      bool same = row->script_class == r.script_class && row->category == r.category &&
                  get_char_dir(code) == r.bidi_class;
      if (!same) {
        ++mismatches;
        ADD_FAILURE() << std::hex << "code 0x" << code << std::dec << ": class " << row->script_class
                      << " category " << row->category << " direction " << get_char_dir(code)
                      << ", expected " << int(r.script_class) << ", " << int(r.category) << ", "
                      << int(r.bidi_class);
      }
    }
  }
  EXPECT_EQ(unicode_reference_runs[0].first, 0u);
  EXPECT_EQ(mismatches, 0);
}

TEST(UnicodeTables, ClassListAcceptsEverythingWhenNullAndFindsUnknownAtTheTerminator) {
  const WCHAR latin_and_greek[] = {1, 17, 0};
  const WCHAR punctuation[] = {10, 0};
  const WCHAR empty[] = {0};
  EXPECT_EQ(class_in_list(u'a', nullptr), 1);
  EXPECT_EQ(class_in_list(0x0378, nullptr), 1);
  EXPECT_EQ(class_in_list(u'a', latin_and_greek), 1);
  EXPECT_EQ(class_in_list(0x03B1, latin_and_greek), 1);  // Greek alpha
  EXPECT_EQ(class_in_list(0x0430, latin_and_greek), 0);  // Cyrillic a
  EXPECT_EQ(class_in_list(u'!', punctuation), 1);
  EXPECT_EQ(class_in_list(u'a', punctuation), 0);
  EXPECT_EQ(class_in_list(u'a', empty), 0);
  // Class 0 matches the terminator of any list.
  EXPECT_EQ(class_in_list(0x0378, latin_and_greek), 1);
  EXPECT_EQ(class_in_list(0x0378, empty), 1);
}

struct DirectionCase {
  DWORD code;
  int bidi_class;
};

TEST(UnicodeTables, BidirectionalClassesAreThoseOfVersion4) {
  const DirectionCase cases[] = {
      {0x41, BIDI_L},     {0x5D0, BIDI_R},     {0x627, BIDI_AL},   {0x661, BIDI_AN},
      {0x20, BIDI_WS},    {0x09, BIDI_S},      {0x0A, BIDI_B},     {0x300, BIDI_NSM},
      {0x202E, BIDI_RLO}, {0x10000, BIDI_BEYOND_PLANE},            {0xFFFFFFFF, BIDI_BEYOND_PLANE},
      {0x2B, BIDI_ET},    {0x2D, BIDI_ET},     {0x23, BIDI_ET},    {0x24, BIDI_ET},
      {0x25, BIDI_ET},    {0x2F, BIDI_ES},     {0xA0, BIDI_CS},    {0x2028, BIDI_WS},
      {0x30, BIDI_EN},    {0x0378, BIDI_NONE}, {0x4E00, BIDI_L},   {0xFFFF, BIDI_NONE},
  };
  for (const DirectionCase& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << "code 0x" << c.code);
    EXPECT_EQ(get_char_dir(c.code), c.bidi_class);
  }
}

TEST(UnicodeTables, NkoBlockHasNoDirectionClass) {
  for (DWORD code = 0x07C0; code <= 0x07FF; ++code) {
    SCOPED_TRACE(code);
    EXPECT_EQ(get_char_dir(code), BIDI_NONE);
    EXPECT_EQ(get_simple_char_dir(code), DIRECTION_NEUTRAL);
  }
}

TEST(UnicodeTables, SimpleDirectionFoldsTheClasses) {
  const int expected[] = {
      DIRECTION_NEUTRAL,       DIRECTION_LEFT_TO_RIGHT, DIRECTION_NEUTRAL,  // none, L, LRE
      DIRECTION_NEUTRAL,       DIRECTION_RIGHT_TO_LEFT, DIRECTION_RIGHT_TO_LEFT,  // LRO, R, AL
  };
  const DWORD samples[] = {0x0378, 0x41, 0x202A, 0x202D, 0x5D0, 0x627};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(get_simple_char_dir(samples[i]), expected[i]) << i;
  EXPECT_EQ(get_simple_char_dir(u'0'), DIRECTION_LEFT_TO_RIGHT);      // EN
  EXPECT_EQ(get_simple_char_dir(u'#'), DIRECTION_LEFT_TO_RIGHT);      // ET
  EXPECT_EQ(get_simple_char_dir(0x661), DIRECTION_LEFT_TO_RIGHT);     // AN
  EXPECT_EQ(get_simple_char_dir(u'/'), DIRECTION_NEUTRAL);            // ES
  EXPECT_EQ(get_simple_char_dir(u'!'), DIRECTION_NEUTRAL);            // ON
  EXPECT_EQ(get_simple_char_dir(0x10000), DIRECTION_NEUTRAL);
}

TEST(UnicodeTables, UniformBlocksHoldNoPage) {
  EXPECT_EQ(bidi_blocks[0x4E].page, nullptr);  // ideographs: all L
  EXPECT_EQ(bidi_blocks[0x4E].default_class, DWORD(BIDI_L));
  EXPECT_NE(bidi_blocks[0x00].page, nullptr);  // controls, digits and letters differ
  EXPECT_EQ(bidi_blocks[0xE0].page, nullptr);  // private use: all L
}

}  // namespace
