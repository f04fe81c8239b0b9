// Script classes, categories and bidirectional classes: the lookups' documented cases, and
// every code point of the plane against the Unicode Character Database's own files (test data
// in tests/data: scripts and categories of 5.1, bidirectional classes of 4.0.0).
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <map>
#include <string>
#include <vector>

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

constexpr unsigned plane_end = 0x10000;
using PlaneValues = std::vector<std::string>;  // the value name of every code of the plane

// Reads the lines "first..last;value" of a data file; codes in no line keep "".
PlaneValues read_plane_values(const std::string& file_name) {
  PlaneValues values(plane_end);
  std::ifstream in(std::string(UNICODE_TEST_DATA_DIR) + "/" + file_name);
  EXPECT_TRUE(in.good()) << file_name;
  std::string line;
  int lines = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const size_t dots = line.find(".."), semicolon = line.find(';');
    if (dots == std::string::npos || semicolon == std::string::npos) {
      ADD_FAILURE() << file_name << ": " << line;
      continue;
    }
    const unsigned first = std::stoul(line.substr(0, dots), nullptr, 16);
    const unsigned last = std::stoul(line.substr(dots + 2, semicolon - dots - 2), nullptr, 16);
    for (unsigned code = first; code <= last && code < plane_end; ++code)
      values[code] = line.substr(semicolon + 1);
    ++lines;
  }
  EXPECT_GT(lines, 100) << file_name;
  return values;
}

// The numbering of the tables, from the database's names.
const std::map<std::string, unsigned> category_numbers = {
    {"Lu", 1}, {"Ll", 1}, {"Lt", 1}, {"Lm", 5}, {"Lo", 6}, {"Mn", 7}, {"Mc", 8}, {"Me", 9},
    {"Nd", 10}, {"Nl", 11}, {"No", 12}, {"Zs", 13}, {"Zl", 14}, {"Zp", 15}, {"Pc", 16},
    {"Pd", 17}, {"Ps", 18}, {"Pe", 19}, {"Pi", 20}, {"Pf", 21}, {"Po", 22}, {"Sm", 23},
    {"Sc", 24}, {"Sk", 25}, {"So", 26}, {"Cc", 27}, {"Cf", 28}, {"Cs", 29}, {"Co", 30}};

// Classes of the script Common, by category number.
const std::map<unsigned, unsigned> common_classes = {
    {1, 2}, {5, 3}, {6, 4}, {10, 5}, {12, 5}, {13, 6}, {14, 6}, {15, 6}, {16, 7}, {17, 8},
    {18, 9}, {19, 9}, {20, 9}, {21, 9}, {22, 10}, {23, 11}, {24, 12}, {25, 13}, {26, 14},
    {27, 15}, {28, 16}};

std::map<std::string, unsigned> script_classes() {
  const char* const scripts_17_to_52[] = {
      "Greek", "Cyrillic", "Armenian", "Hebrew", "Arabic", "Syriac", "Thaana", "Devanagari",
      "Bengali", "Gurmukhi", "Gujarati", "Oriya", "Tamil", "Telugu", "Kannada", "Malayalam",
      "Sinhala", "Thai", "Lao", "Tibetan", "Myanmar", "Georgian", "Hangul", "Ethiopic",
      "Cherokee", "Canadian_Aboriginal", "Ogham", "Runic", "Khmer", "Mongolian", "Hiragana",
      "Katakana", "Bopomofo", "Han", "Yi", "Inherited"};
  const char* const scripts_53_to_77[] = {
      "Tagalog", "Hanunoo", "Buhid", "Tagbanwa", "Limbu", "Tai_Le", "Braille", "Buginese",
      "Coptic", "New_Tai_Lue", "Glagolitic", "Tifinagh", "Syloti_Nagri", "Cuneiform", "Balinese",
      "Phags_Pa", "Nko", "Sundanese", "Lepcha", "Ol_Chiki", "Vai", "Saurashtra", "Kayah_Li",
      "Rejang", "Cham"};
  std::map<std::string, unsigned> classes = {{"Latin", 1}};
  unsigned number = 17;
  for (const char* name : scripts_17_to_52) classes[name] = number++;
  for (const char* name : scripts_53_to_77) classes[name] = number++;
  return classes;
}

const std::map<std::string, int> bidi_numbers = {
    {"L", 1}, {"LRE", 2}, {"LRO", 3}, {"R", 4}, {"AL", 5}, {"RLE", 6}, {"RLO", 7},
    {"PDF", 8}, {"EN", 9}, {"ES", 10}, {"ET", 11}, {"AN", 12}, {"CS", 13}, {"NSM", 14},
    {"BN", 15}, {"B", 16}, {"S", 17}, {"WS", 18}, {"ON", 19}};

struct Expected {
  unsigned script_class = 0;
  unsigned category = 0;
  int bidi_class = 0;
};

// What the tables must give for `code`: class and category of its script row (none beyond
// U+FFFD or for a code of no script), the bidirectional class of its line (0 for none).
Expected expected_of(unsigned code, const std::string& script, const std::string& category,
                     const std::string& bidi) {
  static const std::map<std::string, unsigned> classes = script_classes();
  Expected e;
  if (!bidi.empty()) e.bidi_class = bidi_numbers.at(bidi);
  if (script.empty() || code > 0xFFFD) return e;
  e.category = category.empty() ? 0 : category_numbers.at(category);
  if (script == "Common") {
    auto found = common_classes.find(e.category);
    if (found == common_classes.end()) ADD_FAILURE() << std::hex << code << ": Common " << category;
    else e.script_class = found->second;
  } else {
    auto found = classes.find(script);
    if (found == classes.end()) ADD_FAILURE() << std::hex << code << ": script " << script;
    else e.script_class = found->second;
  }
  return e;
}

TEST(UnicodeTables, EveryCodePointOfThePlaneHasTheDatabaseClassCategoryAndDirection) {
  const PlaneValues scripts = read_plane_values("scripts-5.1.0.txt");
  const PlaneValues categories = read_plane_values("general-categories-5.1.0.txt");
  const PlaneValues bidi = read_plane_values("bidi-classes-4.0.0.txt");
  ASSERT_EQ("Latin", scripts[0x41]);
  ASSERT_EQ("Lu", categories[0x41]);
  ASSERT_EQ("ET", bidi[0x2B]);
  int mismatches = 0;
  for (unsigned code = 0; code < plane_end && mismatches < 10; ++code) {
    const Expected e = expected_of(code, scripts[code], categories[code], bidi[code]);
    const UNICODE_RANGE* row = unicode_range_of(code);
    if (row->script_class == e.script_class && row->category == e.category &&
        get_char_dir(code) == e.bidi_class)
      continue;
    ++mismatches;
    ADD_FAILURE() << std::hex << "code 0x" << code << std::dec << ": class " << row->script_class
                  << " category " << row->category << " direction " << get_char_dir(code)
                  << ", expected " << e.script_class << ", " << e.category << ", "
                  << e.bidi_class;
  }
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
