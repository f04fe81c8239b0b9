// The type table and the sets built from it at start-up: stored indexes, the level sets,
// children and descendants, and the set operations on packed records.
#include <gtest/gtest.h>
#include <string.h>

#include <set>

#include "area_types.h"
#include "tagged_file_dump.h"

namespace {

class AreaTypes : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { init_area_type_filters(); }
};

TYPE_FILTER set_of(std::initializer_list<AREA_TYPE> types) {
  TYPE_FILTER set = zero_filt;
  for (AREA_TYPE type : types) or_type_filter(&set, &area_data[type].own_set);
  return set;
}

TEST_F(AreaTypes, StoredIndexesAreUniqueAndMapBackToTheirTypes) {
  std::set<DWORD> seen;
  for (int type = 0; type < AREA_TYPE_ROWS; ++type) {
    SCOPED_TRACE(type);
    EXPECT_TRUE(seen.insert(area_data[type].stored_index).second);
    if (type < NUM_TYPES) {
      EXPECT_EQ(area_type_of_index(area_data[type].stored_index), type);
    }
  }
  EXPECT_EQ(area_data[ROOT].stored_index, 48u);
  EXPECT_EQ(area_type_of_index(2), TEXT);
}

TEST_F(AreaTypes, IndexesOfNoRealTypeGiveInvalid) {
  const DWORD indexes[] = {0, 19 /* NUM_TYPES */, 61, 62, 63, 64, 0xFFFFFFFF};
  for (DWORD index : indexes) {
    SCOPED_TRACE(index);
    EXPECT_EQ(area_type_of_index(index), INVALID);
  }
}

TEST_F(AreaTypes, LevelSetsHoldTheTypesOfEachDetectionPass) {
  struct Case {
    int level;
    TYPE_FILTER expected;
  };
  const Case cases[] = {
      {0, zero_filt},
      {1, set_of({SCREEN})},
      {2, set_of({APPLICATION, ALTTAB, POPUP_DIALOG, MENU, POPUP_COMBO, DOCUMENT, TIP, BALLOON,
                  EMBEDDED})},
      {3, set_of({CONTEXT1})},
      {4, set_of({IGNORE, TOOLBAR, STATUSBAR, RULER, TITLEBAR, GRIP, MENUBAR})},
      {5, set_of({HEADINGTABLE, TABSHEET})},
      {6, set_of({SHEET, GROUP, DIALOG, TABCTR, WORKSPACE, HYPERTEXT, WINDOW, MENU_EMBEDDED})},
      {7, set_of({TAB, PANE})},
      {8, set_of({TABLE, CELL})},
      {9, set_of({LISTBOX, TREE, CONTROL, LISTVIEW, BUTTONBAR})},
      {10, set_of({HEADING, ITEM, EDIT, CONSOLE, SCROLL, SPIN})},
      {11, set_of({LINK, BUTTON, CHECKCONTROL, RADIOCONTROL})},
      {12, set_of({GRAPHIC, SYMBOL, CHECKBOX, RADIO, TRACKBAR, ANIMATION, DRAWING, PROGRESS})},
      {13, set_of({TEXTLINK, TEXT})},
      {14, set_of({CONTAINER})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    EXPECT_TRUE(equal_type_filter(&level_type_filters[c.level], &c.expected));
  }
  TYPE_FILTER on_any_level = zero_filt;
  for (const TYPE_FILTER& level : level_type_filters) or_type_filter(&on_any_level, &level);
  TYPE_FILTER off_levels = set_of({ROOT});
  EXPECT_FALSE(test_type_filter(&on_any_level, &off_levels));
}

TEST_F(AreaTypes, StartUpBuildsChildrenDescendantsAndNesting) {
  const TYPE_FILTER everything = {{0xFFFFFFFF, 0xFFFFFFFF}};
  EXPECT_TRUE(equal_type_filter(&area_data[CONTAINER].allowed_children, &everything));
  EXPECT_TRUE(equal_type_filter(&area_data[CONTAINER].allowed_descendants, &everything));
  EXPECT_EQ(area_data[GROUP].nested, 1u);  // lists itself
  EXPECT_EQ(area_data[BUTTON].nested, 0u);
  EXPECT_TRUE(equal_type_filter(&area_data[TEXT].allowed_children, &zero_filt));
  // ROOT holds only SCREEN directly, but every type that can be reached below it.
  TYPE_FILTER screen = set_of({SCREEN});
  EXPECT_TRUE(equal_type_filter(&area_data[ROOT].allowed_children, &screen));
  TYPE_FILTER deep = set_of({TEXT, CHECKBOX, CELL, DOCUMENT});
  EXPECT_TRUE(subset_type_filter(&deep, &area_data[ROOT].allowed_descendants));
  // A graphic holds context, ignore, text and containers, and through a container any type.
  EXPECT_TRUE(subset_type_filter(&everything, &area_data[GRAPHIC].allowed_descendants));
  // Types without children and not reaching a container have no descendants.
  EXPECT_TRUE(equal_type_filter(&area_data[SYMBOL].allowed_descendants, &zero_filt));
  for (int type = 0; type < AREA_TYPE_ROWS; ++type) {
    SCOPED_TRACE(type);
    EXPECT_EQ(area_data[type].reader_flags & 4, 0u);
  }
}

TEST_F(AreaTypes, InvalidIsInNoSet) {
  TYPE_FILTER invalid;
  set_type_filter(&invalid, 0);
  EXPECT_TRUE(equal_type_filter(&invalid, &zero_filt));
  EXPECT_TRUE(equal_type_filter(&area_data[INVALID].own_set, &zero_filt));
  const TYPE_FILTER everything = {{0xFFFFFFFF, 0xFFFFFFFF}};
  EXPECT_EQ(test_type_filter(&area_data[INVALID].own_set, &everything), 0);
  EXPECT_TRUE(test_type_filter(&area_data[CONTAINER].own_set, &everything));
}

// Two sets at odd offsets of a packed buffer, as they sit inside stored records.
TEST_F(AreaTypes, SetOperationsWorkOnSetsAtAnyByte) {
  alignas(4) unsigned char buffer[32];
  memset(buffer, 0xCC, sizeof buffer);
  auto* a = reinterpret_cast<TYPE_FILTER*>(buffer + 1);
  auto* b = reinterpret_cast<TYPE_FILTER*>(buffer + 11);
  auto* out = reinterpret_cast<TYPE_FILTER*>(buffer + 21);
  TYPE_FILTER x = {{0x0000000F, 0x80000000}}, y = {{0x0000003C, 0x80000001}};
  TYPE_FILTER mask = {{0x00000003, 0x00000001}};
  struct Case {
    const char* what;
    int (*operation)(TYPE_FILTER*, const TYPE_FILTER*, const TYPE_FILTER*);
    TYPE_FILTER expected;
    int result;
  };
  const Case cases[] = {
      {"or", or_type_filter_to, {{0x3F, 0x80000001}}, 1},
      {"and", and_type_filter_to, {{0x0C, 0x80000000}}, 1},
      {"xor", xor_type_filter_to, {{0x33, 0x00000001}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    memcpy(a, &x, 8);
    memcpy(b, &y, 8);
    EXPECT_EQ(c.operation(out, a, b), c.result);
    EXPECT_TRUE(equal_type_filter(out, &c.expected));
    EXPECT_EQ(buffer[29], 0xCC) << "nothing written past the set";
  }
  memcpy(a, &x, 8);
  EXPECT_EQ(and_type_filter(a, &zero_filt), 0) << "an empty result says so";
  memcpy(a, &x, 8);
  EXPECT_EQ(xor_type_filter(a, &x), 0);
  memcpy(a, &x, 8);
  type_filter_transfer_bits(a, &y, &mask);
  TYPE_FILTER transferred = {{0x0000000C, 0x80000001}};
  EXPECT_TRUE(equal_type_filter(a, &transferred));
  memcpy(a, &x, 8);
  memcpy(b, &y, 8);
  EXPECT_FALSE(subset_type_filter(a, b));
  EXPECT_TRUE(test_type_filter(a, b));
  TYPE_FILTER inside = {{0x0C, 0}};
  EXPECT_TRUE(subset_type_filter(&inside, a));
  set_type_filter(out, 40);
  TYPE_FILTER bit_40 = {{0, 1u << 8}};
  EXPECT_TRUE(equal_type_filter(out, &bit_40));
}

TEST_F(AreaTypes, StatesKnowTheirCodesAndBits) {
  const STATE_INFO& checked = state_info[static_cast<int>(AREA_STATE::checked)];
  EXPECT_EQ(checked.prompts[0], 1427u);
  EXPECT_EQ(checked.codes[1], 3);
  const STATE_INFO& layout = state_info[static_cast<int>(AREA_STATE::key_layout)];
  EXPECT_EQ(layout.bit, 1u << 30);
  EXPECT_EQ(layout.prompts[3], 560u);
  const STATE_INFO& symbol = state_info[static_cast<int>(AREA_STATE::symbol)];
  int codes = 0;
  while (symbol.codes[codes] != 255) ++codes;
  EXPECT_EQ(codes, 12);
}

TEST_F(AreaTypes, TheDumpNamesTypesByStoredIndex) {
  ASSERT_NE(dump_area_type_name, nullptr);
  EXPECT_STREQ(dump_area_type_name(48), "ROOT");
  EXPECT_STREQ(dump_area_type_name(2), "TEXT");
  EXPECT_STREQ(dump_area_type_name(0), "INVALID");
  EXPECT_EQ(dump_area_type_name(19), nullptr) << "NUM_TYPES has no name";
}

}  // namespace
