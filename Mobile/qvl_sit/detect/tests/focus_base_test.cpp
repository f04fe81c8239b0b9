// The focus base: outline filling, filling a focus once, the rule's status on a focus, the
// overlap check between foci of one type, copies that never touch the list, focus regions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "focus_rule.h"
#include "tests/test_focus.h"
#include "tests/test_focus_rule.h"

namespace {

using Rects = std::vector<RECT>;

location location_of(const Rects& rects) {
  location loc = {};
  for (const RECT& r : rects) loc_or_rect(&loc, &r);
  return loc;
}

// The rectangles of a location, as "l,t,r,b" words.
std::string rects_text(const location& loc) {
  MY_RGNDATA* data = get_region(&loc);
  std::string text;
  for (DWORD i = 0; data != nullptr && i < data->rdh.nCount; ++i) {
    const RECT& r = rgndata_rects(data)[i];
    if (!text.empty()) text += " ";
    text += std::to_string(r.left) + "," + std::to_string(r.top) + "," +
            std::to_string(r.right) + "," + std::to_string(r.bottom);
  }
  delete_rgndata(data);
  return text;
}

// A frame of thickness 2 round 10,10 to 30,30.
const Rects closed_frame = {
    {10, 10, 30, 12}, {10, 28, 30, 30}, {10, 12, 12, 28}, {28, 12, 30, 28}};
// Top, left and a divider reaching the bottom: two open holes, the left one touched by all
// three outline rectangles, the right one by two.
const Rects open_outline = {{0, 0, 40, 2}, {0, 2, 2, 20}, {20, 2, 22, 20}};

struct FillCase {
  const char* name;
  Rects outline;
  Rects gaps;
  int mode;
  bool expected;
  std::string expected_rects;
};

TEST(FillOutline, FillsOrExtractsTheInsideAndAlwaysFreesTheData) {
  const std::vector<FillCase> cases = {
      {"closed frame, fill", closed_frame, {}, 1, true, "10,10,30,30"},
      {"closed frame, extract", closed_frame, {}, 0, true, "12,12,28,28"},
      {"open outline, fill: the border hole touching most rectangles",
       open_outline, {}, 1, true, "0,0,40,2 0,2,22,20"},
      {"open outline, extract", open_outline, {}, 0, true, "2,2,20,20"},
      {"an interior hole wins over border holes, extract",
       {{0, 0, 40, 2}, {0, 2, 2, 20}, {20, 2, 22, 18}, {0, 18, 22, 20}}, {}, 0, true,
       "2,2,20,18"},
      {"fewer than three rectangles", {{0, 0, 40, 2}, {0, 2, 2, 20}}, {}, 1, false,
       "0,0,40,2 0,2,2,20"},
      {"a gap closes the frame", {{10, 10, 18, 12}, {20, 10, 30, 12}, {10, 28, 30, 30},
       {10, 12, 12, 28}, {28, 12, 30, 28}}, {{18, 10, 20, 12}}, 1, true, "10,10,30,30"},
      {"gaps that leave no complex region", closed_frame, {{10, 10, 30, 30}}, 1, false,
       "10,10,30,30"},
  };
  for (const FillCase& c : cases) {
    SCOPED_TRACE(c.name);
    location where = location_of(c.outline);
    location gaps = location_of(c.gaps);
    MY_RGNDATA* data = get_region(&where);
    EXPECT_EQ(fill_outline(&data, &where, c.mode, c.gaps.empty() ? nullptr : &gaps),
              c.expected);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(rects_text(where), c.expected_rects);
    EXPECT_TRUE(location_empty(&gaps));
    delete_loc_region(&where);
    delete_loc_region(&gaps);
  }
}

TEST(FillOutline, NoDataGivesFalse) {
  location where = location_of(closed_frame);
  MY_RGNDATA* data = nullptr;
  EXPECT_FALSE(fill_outline(&data, &where, 1, nullptr));
  delete_loc_region(&where);
}

TEST(FocusBase, FillRunsOnce) {
  TestFocus focus(0, nullptr);
  focus.loc = location_of(closed_frame);
  focus.fill();
  EXPECT_EQ(rects_text(focus.loc), "10,10,30,30");
  EXPECT_TRUE(focus.state & FOCUS_FILLED);
  location frame = location_of(closed_frame);
  copy_loc(&focus.loc, &frame);
  focus.fill();
  EXPECT_EQ(rects_text(focus.loc), rects_text(frame));
  delete_loc_region(&frame);
}

TEST(FocusBase, NewFocusStartsEmptyWithStateTwoAndConfidenceUnset) {
  TestFocus focus(7, nullptr);
  EXPECT_EQ(focus.state, 2u);
  EXPECT_EQ(focus.confidence, 0xFFFFFFFFu);
  EXPECT_EQ(focus.reserved1, -1);
  EXPECT_EQ(focus.reserved2, 0u);
  EXPECT_EQ(focus.focus_type(), 0u);
  EXPECT_EQ(focus.focus_pri(), 5u);
  EXPECT_EQ(focus.get_table_cells(nullptr, nullptr, 0, 0, nullptr), -1);
  EXPECT_EQ(focus.build_list_index(0), -1);
  EXPECT_EQ(focus.document_colour(), GetSysColor(COLOR_WINDOW | SYS_COLOR_INDEX_FLAG));
}

TEST(FocusBase, SetStatusTakesMergeRectangleFillAndConfidence) {
  struct Case {
    DWORD flags;
    DWORD state;
    std::string rects;
  } cases[] = {
      {0, FOCUS_SHOWN, "10,10,30,12 10,12,12,28 28,12,30,28 10,28,30,30"},
      {RULE_MERGE, FOCUS_SHOWN | FOCUS_MERGE, "10,10,30,12 10,12,12,28 28,12,30,28 10,28,30,30"},
      {RULE_RECTANGLE_ONLY, FOCUS_SHOWN | FOCUS_RECTANGLE_ONLY,
       "10,10,30,12 10,12,12,28 28,12,30,28 10,28,30,30"},
      {RULE_FILL | RULE_BAR, FOCUS_SHOWN | FOCUS_FILLED, "10,10,30,30"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    TestFocusRule rule(nullptr);
    rule.status = {c.flags, 77};
    TestFocus focus(3, nullptr);
    focus.loc = location_of(closed_frame);
    focus.set_status(&rule);
    EXPECT_EQ(focus.state, c.state);
    EXPECT_EQ(focus.confidence, 77u);
    EXPECT_EQ(rects_text(focus.loc), c.rects);
  }
}

TEST(FocusBase, DropWeakerFociDestroysWeakerOverlappingFociOfTheType) {
  LIST3 list = {nullptr, nullptr};
  struct Spec {
    DWORD method;
    RECT r;
    DWORD confidence;
  } specs[] = {
      {3, {0, 0, 20, 20}, 30},    // type 0, overlapping, weaker: destroyed
      {5, {5, 5, 15, 15}, 70},    // type 0, inside, stronger: kept
      {3, {50, 50, 60, 60}, 10},  // type 0, apart: kept
      {1, {0, 0, 20, 20}, 10},    // type 1: kept
  };
  for (const Spec& s : specs) {
    auto* focus = new TestFocus(s.method, &list);
    copy_loc(&focus->loc, &s.r);
    focus->confidence = s.confidence;
  }
  location where = {};
  RECT r = {10, 10, 30, 30};
  copy_loc(&where, &r);
  test_foci_destroyed = 0;
  EXPECT_TRUE(drop_weaker_foci(0, 50, &where, static_cast<Focus*>(list.first)));
  EXPECT_EQ(test_foci_destroyed, 1);
  EXPECT_EQ(list_count(list), 3);
  EXPECT_FALSE(drop_weaker_foci(0, 80, &where, static_cast<Focus*>(list.first)));
  EXPECT_EQ(list_count(list), 2);
  EXPECT_TRUE(drop_weaker_foci(1, 10, &where, static_cast<Focus*>(list.first)));
  EXPECT_EQ(list_count(list), 2);
  while (list.first != nullptr) delete list.first;
}

TEST(FocusBase, ACopyStartsOutsideAnyListAndNeverCorruptsIt) {
  LIST3 list = {nullptr, nullptr};
  auto* first = new TestFocus(3, &list);
  auto* middle = new TestFocus(5, &list);
  auto* last = new TestFocus(9, &list);
  RECT r = {1, 2, 3, 4};
  copy_loc(&middle->loc, &r);
  middle->confidence = 42;
  {
    TestFocus copy(*middle);
    EXPECT_EQ(copy.list, nullptr);
    EXPECT_EQ(copy.next, nullptr);
    EXPECT_EQ(copy.method, 5u);
    EXPECT_EQ(copy.confidence, 42u);
    EXPECT_TRUE(same_rect(rect_of(copy.loc), r));
  }
  {
    TestFocus assigned(0, nullptr);
    assigned = *middle;
    EXPECT_EQ(assigned.list, nullptr);
    *last = *first;
    EXPECT_EQ(last->list, &list);
    EXPECT_EQ(last->method, 3u);
  }
  EXPECT_EQ(list_count(list), 3);
  EXPECT_EQ(first->Next(), middle);
  EXPECT_EQ(middle->Next(), last);
  EXPECT_EQ(last->Prev(), middle);
  EXPECT_EQ(last->Head(), first);
  auto* copied = new TestFocus(*middle);
  copied->add_to_tail(&list);
  EXPECT_EQ(list_count(list), 4);
  while (list.first != nullptr) delete list.first;
}

TEST(FocusBase, ACopyIntoAListDuplicatesTheRegion) {
  LIST3 list = {nullptr, nullptr};
  TestFocus source(3, nullptr);
  source.loc = location_of(closed_frame);
  source.state = 0x206;
  {
    TestFocus copy(3, &list);
    static_cast<Focus&>(copy) = source;
    EXPECT_NE(copy.loc.region, source.loc.region);
    EXPECT_EQ(rects_text(copy.loc), rects_text(source.loc));
    EXPECT_EQ(copy.state, 0x206u);
    EXPECT_EQ(list.first, &copy);
  }
  EXPECT_EQ(list.first, nullptr);
  EXPECT_NE(rects_text(source.loc), "");
}

TEST(FocusBase, MethodTableHasFifteenRowsOfTypePriorityAndConfidence) {
  const DWORD expected[FOCUS_METHODS][3] = {
      {0, 0, 65}, {1, 1, 60}, {2, 9, 10}, {0, 2, 55}, {2, 9, 10}, {0, 3, 50}, {2, 9, 10},
      {0, 5, 45}, {2, 9, 10}, {0, 4, 40}, {1, 1, 60}, {1, 0, 90}, {0, 0, 90}, {1, 0, 90},
      {0, 0, 90}};
  for (int m = 0; m < FOCUS_METHODS; ++m) {
    SCOPED_TRACE(m);
    EXPECT_EQ(focus_method_info[m].type, expected[m][0]);
    EXPECT_EQ(focus_method_info[m].priority, expected[m][1]);
    EXPECT_EQ(focus_method_info[m].confidence, expected[m][2]);
  }
}

TEST(FocusRegions, AreMadeEmptyFromALocationOrAsACopyAndLeaveTheirList) {
  LIST3 list = {nullptr, nullptr};
  location frame = location_of(closed_frame);
  Area* claimer = reinterpret_cast<Area*>(0x1000);
  auto* empty = new FocusRegion(&list);
  auto* made = new FocusRegion(&frame, claimer, &list);
  auto* copy = new FocusRegion(made, &list);
  EXPECT_TRUE(location_empty(&empty->loc));
  EXPECT_EQ(made->area, claimer);
  EXPECT_EQ(copy->area, claimer);
  EXPECT_NE(copy->loc.region, made->loc.region);
  EXPECT_EQ(rects_text(copy->loc), rects_text(frame));
  EXPECT_EQ(list_count(list), 3);
  delete made;
  EXPECT_EQ(empty->next_region(), copy);
  delete empty;
  delete copy;
  EXPECT_EQ(list.first, nullptr);
  delete_loc_region(&frame);
}

}  // namespace
