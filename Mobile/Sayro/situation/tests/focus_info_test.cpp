// The focus info record: what clearing keeps, and a copy that owns its own location and no
// text runs.
#include <gtest/gtest.h>

#include "focus_info.h"
#include "focus_stage_links.h"

namespace {

int runs_deleted = 0;
void count_runs(TextRuns*) { ++runs_deleted; }

class FocusInfoRecord : public testing::Test {
 protected:
  void SetUp() override {
    runs_deleted = 0;
    FOCUS_STAGE_LINKS links = {};
    links.delete_text_runs = count_runs;
    set_focus_stage_links(&links);
  }
  void TearDown() override { set_focus_stage_links(nullptr); }

  // A filled record: every area field points at a distinct marker, with runs and a region.
  void fill(FocusInfo* info) {
    info->window_area = area(1);
    info->focus = reinterpret_cast<Focus*>(&markers[2]);
    info->inner_window_area = area(3);
    info->top_window_area = area(4);
    info->focus_area = area(5);
    info->control_area = area(6);
    info->line_start = area(7);
    info->text_segment = area(8);
    info->text_runs = reinterpret_cast<TextRuns*>(&markers[9]);
    info->focus_kind = FOCUS_KIND_CONTROL;
    info->caret_index = 4;
    info->segment_index = -1;
    info->selection_state = SELECTION_SELECTED;
    info->character_rect = {1, 2, 3, 4};
    HRGN two_parts = CreateRectRgn(0, 0, 10, 10);
    HRGN second = CreateRectRgn(20, 0, 30, 10);
    CombineRgn(two_parts, two_parts, second, RGN_OR);
    DeleteObject(second);
    copy_loc(&info->loc, two_parts);
    DeleteObject(two_parts);
  }
  Area* area(int n) { return reinterpret_cast<Area*>(&markers[n]); }

  int markers[10] = {};
};

TEST_F(FocusInfoRecord, ClearKeepsTheAreasAndTheFocusAndFreesTheRuns) {
  FocusInfo info;
  fill(&info);
  ASSERT_NE(info.loc.region, nullptr);
  info.clear();
  EXPECT_EQ(runs_deleted, 1);
  EXPECT_EQ(info.text_runs, nullptr);
  EXPECT_EQ(info.window_area, area(1));
  EXPECT_EQ(info.inner_window_area, area(3));
  EXPECT_EQ(info.top_window_area, area(4));
  EXPECT_EQ(info.focus_area, area(5));
  EXPECT_NE(info.focus, nullptr);
  EXPECT_EQ(info.control_area, nullptr);
  EXPECT_EQ(info.line_start, nullptr);
  EXPECT_EQ(info.text_segment, nullptr);
  EXPECT_EQ(info.focus_kind, 0u);
  EXPECT_EQ(info.caret_index, 0);
  EXPECT_EQ(info.segment_index, 0);
  EXPECT_EQ(info.selection_state, 0u);
  EXPECT_TRUE(location_empty(&info.loc));
  EXPECT_EQ(info.loc.region, nullptr);
  EXPECT_TRUE(IsRectEmpty(&info.character_rect));
  info.init();
  EXPECT_EQ(info.focus_area, nullptr);
  EXPECT_EQ(info.window_area, nullptr);
}

TEST_F(FocusInfoRecord, ACopyHasItsOwnLocationAndNoTextRuns) {
  FocusInfo from;
  fill(&from);
  {
    FocusInfo to;
    copy_focus_info(&to, &from);
    EXPECT_EQ(to.text_runs, nullptr);
    EXPECT_EQ(to.focus_area, area(5));
    EXPECT_EQ(to.control_area, area(6));
    EXPECT_EQ(to.caret_index, 4);
    EXPECT_EQ(to.segment_index, -1);
    EXPECT_EQ(to.selection_state, static_cast<DWORD>(SELECTION_SELECTED));
    EXPECT_TRUE(EqualRect(&to.character_rect, &from.character_rect));
    ASSERT_NE(to.loc.region, nullptr);
    EXPECT_NE(to.loc.region, from.loc.region);
    EXPECT_TRUE(EqualRgn(to.loc.region, from.loc.region));
  }
  EXPECT_EQ(runs_deleted, 0) << "the copy's end leaves the original's runs alone";
  EXPECT_NE(from.loc.region, nullptr);
  from.text_runs = nullptr;
}

}  // namespace
