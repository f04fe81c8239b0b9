// The table detector on small object lists of 3-D heading cells: heading rows and columns
// alone, full tables with their corner, headings, body, buttons and cells, two halves joined
// through a synthetic corner, the cell size limits and the grid thresholds, the selected and
// focused cells from the inverted location, the excluded windows, and sheet mode 0.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "caret_regions.h"
#include "class_pools.h"
#include "focus_rule_searches.h"
#include "heap_strings.h"
#include "shape_tree.h"
#include "table_detector.h"
#include "tests/shape_fixture.h"

using namespace shape_test;

namespace {

constexpr long CELL_WIDTH = 30;
constexpr long CELL_HEIGHT = 12;

// Shapes that the test's text pass adds, as a recogniser would.
std::vector<std::pair<RECT, DWORD>>& hand_shapes() {
  static std::vector<std::pair<RECT, DWORD>> shapes;
  return shapes;
}

void add_hand_shapes() {
  for (auto& [rect, kind] : hand_shapes()) add_shape(&rect, kind, 0, 0, 0, nullptr);
}

bool is_table_kind(DWORD kind) {
  return kind == SHAPE_HEADING_TABLE || kind == SHAPE_HEADING || kind == SHAPE_TABLE || kind == SHAPE_CELL ||
         kind == SHAPE_SYMBOL_BUTTON;
}

// One line per shape, indented by depth: kind, rectangle and the states that are set.
void describe(const DETINFO* record, int depth, std::ostringstream& out) {
  for (const DETINFO* r = record->first_child_record(); r != nullptr; r = r->next_record()) {
    auto* shape = static_cast<const SHAPEINFO*>(r);
    if (depth == 0 && !is_table_kind(shape->kind)) continue;
    const RECT& b = r->loc.rectangle;
    out << std::string(depth * 2, ' ') << shape->kind << " " << b.left << "," << b.top << "," << b.right << ","
        << b.bottom;
    static const std::pair<int, const char*> states[] = {{SHAPE_STATE_HEADING, "heading"},
                                                         {SHAPE_STATE_BUTTON, "button"},
                                                         {SHAPE_STATE_CHECKED, "checked"},
                                                         {SHAPE_STATE_SELECTED, "selected"},
                                                         {SHAPE_STATE_FOCUS, "focus"}};
    for (auto [index, name] : states)
      if (r->values.states[index] != 0) out << " " << name << " " << int(r->values.states[index]);
    out << "\n";
    describe(r, depth + 1, out);
  }
}

// The shapes of heading_grid(3, 2): the corner's button loses `checked`, the others keep the
// raised frame style (3).
const char FULL_TABLE[] =
    "13 10,10,133,48\n"
    "  15 41,23,133,48\n"
    "    17 41,23,71,35\n"
    "    17 72,23,102,35\n"
    "    17 103,23,133,35\n"
    "    17 41,36,71,48\n"
    "    17 72,36,102,48\n"
    "    17 103,36,133,48\n"
    "  14 10,23,41,48 heading 2\n"
    "    7 10,23,40,35 button 1 checked 3\n"
    "    7 10,36,40,48 button 1 checked 3\n"
    "  14 41,10,133,23 heading 1\n"
    "    7 41,10,71,22 button 1 checked 3\n"
    "    7 72,10,102,22 button 1 checked 3\n"
    "    7 103,10,133,22 button 1 checked 3\n"
    "  14 10,10,41,23 heading 3\n"
    "    7 10,10,40,22 button 1\n";

class TableDetector : public ShapeScreen {
 protected:
  // The cells come from their class pool, so that the test can count what is left of them.
  static void SetUpTestSuite() { setup_class_pools(); }
  void SetUp() override {
    ShapeScreen::SetUp();
    hand_shapes().clear();
    SHAPE_PASSES passes = {};
    passes.build_xor_candidates = build_xor_candidates;
    passes.find_text_shapes = add_hand_shapes;
    passes.table_detector = table_detector;
    set_shape_passes(&passes);
  }
  void TearDown() override {
    ShapeScreen::TearDown();
    hand_shapes().clear();
    maps.clear();
  }
  Detect_Atlas* sheet_map(WORD sheet) {
    maps.emplace_back(new Detect_Atlas);
    Detect_Atlas* made = maps.back().get();
    made->settings.sheet = sheet;
    made->settings.base_flags = 0;
    return made;
  }
  WININFO* sheet_window(WORD sheet = 1) { return top_window({0, 0, 320, 240}, sheet_map(sheet)); }

  // A raised heading cell: highlight top and left, shadow bottom and right, face inside.
  void raised_cell(long x, long y, long w = CELL_WIDTH, long h = CELL_HEIGHT) {
    solid({x, y, x + w, y + 1}, HIGHLIGHT);
    solid({x, y + 1, x + 1, y + h - 1}, HIGHLIGHT);
    solid({x + 1, y + 1, x + w - 1, y + h - 1}, FACE);
    solid({x + w - 1, y + 1, x + w, y + h - 1}, SHADOW);
    solid({x, y + h - 1, x + w, y + h}, SHADOW);
  }
  // A row of raised cells from x, one pixel apart; a column of them from y.
  void cell_row(long x, long y, int count) {
    for (int i = 0; i < count; ++i) raised_cell(x + i * (CELL_WIDTH + 1), y);
  }
  void cell_column(long x, long y, int count) {
    for (int i = 0; i < count; ++i) raised_cell(x, y + i * (CELL_HEIGHT + 1));
  }
  // The origin cell at (10, 10) with `columns` cells right of it and `rows` below it.
  void heading_grid(int columns, int rows) {
    raised_cell(10, 10);
    cell_row(10 + CELL_WIDTH + 1, 10, columns);
    cell_column(10, 10 + CELL_HEIGHT + 1, rows);
  }
  void invert(RECT r) { new Bitmap(&r, &container->overlay, nullptr, 0, 0, 0x83000000, 0x55); }

  std::string table_shapes(int window = 0) {
    std::ostringstream out;
    describe(shape_window(window), 0, out);
    return out.str();
  }
  // Closes the detector and starts again on an empty display.
  void clear_objects() {
    ShapeDetClose(situation);
    new_display();
  }

  std::vector<std::unique_ptr<Detect_Atlas>> maps;
};

TEST_F(TableDetector, AFullTableGivesItsHeadingTableCornerHeadingsBodyButtonsAndCells) {
  sheet_window();
  heading_grid(3, 2);
  open();
  EXPECT_EQ(table_shapes(), FULL_TABLE);
  ASSERT_TRUE(class_pools().is_running());
  EXPECT_EQ(class_pools().pool(POOL_GRIDCELL).in_use, 0u) << "every cell is deleted after the detection";
}

// The ways a heading cell's frame is read, each drawn as a heading row of three cells 33
// pixels apart. Rectangles are offsets from the cell's drawing corner; the raised frames share
// a highlight top edge 30 wide and a left edge 10 high.
TEST_F(TableDetector, EachFrameOfAHeadingCellGivesItsRectangle) {
  struct PART {
    RECT at;
    DWORD colour;
  };
  const PART top = {{0, 0, 30, 1}, HIGHLIGHT};
  const PART left = {{0, 1, 1, 11}, HIGHLIGHT};
  struct Case {
    const char* what;
    std::vector<PART> parts;
    RECT cell;
  } cases[] = {
      {"a face corner and a shadow bottom from the left edge's right: one row taller",
       {top, left, {{0, 11, 1, 12}, FACE}, {{1, 11, 30, 12}, SHADOW}},
       {0, 0, 30, 12}},
      {"a shadow bottom reaching beyond the top edge", {top, left, {{0, 11, 32, 12}, SHADOW}}, {0, 0, 30, 11}},
      {"a face pixel after the top edge over a shadow side: one pixel wider",
       {top, left, {{30, 0, 31, 1}, FACE}, {{30, 1, 31, 10}, SHADOW}},
       {0, 0, 31, 11}},
      {"a face pixel after the top edge over a face side",
       {top, left, {{30, 0, 31, 1}, FACE}, {{30, 1, 31, 10}, FACE}},
       {0, 0, 30, 11}},
      {"a shadow side from the top edge's row: one pixel wider", {top, left, {{30, 0, 31, 10}, SHADOW}}, {0, 0, 31, 11}},
      {"a sunken cell from its top edge: a dark side left of it, the face below",
       {{{-1, 0, 0, 12}, DARK_SHADOW}, top, {{0, 1, 1, 12}, SHADOW}, {{1, 1, 30, 12}, FACE}},
       {1, 1, 30, 12}},
  };
  auto moved = [](RECT r, long x, long y) {
    OffsetRect(&r, x, y);
    return r;
  };
  auto text = [](const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
  };
  sheet_window();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clear_objects();
    for (long x : {10L, 43L, 76L})
      for (const PART& part : c.parts) solid(moved(part.at, x, 10), part.colour);
    open();
    RECT first = moved(c.cell, 10, 10), second = moved(c.cell, 43, 10), third = moved(c.cell, 76, 10);
    EXPECT_EQ(table_shapes(), "14 " + text({first.left, first.top, third.right, first.bottom}) + " heading 1\n" +
                                  "  7 " + text(second) + " button 1\n" + "  7 " + text(third) + " button 1\n");
  }
}

TEST_F(TableDetector, TwoCandidatesWithOneTopLeftCornerKeepTheFirst) {
  sheet_window();
  heading_grid(2, 0);
  solid({41, 11, 42, 21}, HIGHLIGHT);  // the second cell's left side drawn twice
  open();
  EXPECT_EQ(table_shapes(),
            "14 10,10,102,22 heading 1\n"
            "  7 41,10,71,22 button 1\n"
            "  7 72,10,102,22 button 1\n");
}

TEST_F(TableDetector, HeadingRowsAndColumnsAloneGiveOneHeadingWithButtonsAfterTheOrigin) {
  struct Case {
    const char* what;
    int columns, rows;
    const char* shapes;
  } cases[] = {
      {"a row of three", 2, 0,
       "14 10,10,102,22 heading 1\n"
       "  7 41,10,71,22 button 1\n"
       "  7 72,10,102,22 button 1\n"},
      {"a row of two", 1, 0, ""},
      {"a column of five", 0, 4,
       "14 10,10,40,74 heading 2\n"
       "  7 10,23,40,35 button 1\n"
       "  7 10,36,40,48 button 1\n"
       "  7 10,49,40,61 button 1\n"
       "  7 10,62,40,74 button 1\n"},
      {"one cell right and one below", 1, 1, ""},
      {"one cell right and two below: a table", 1, 2, "13 10,10,71,48\n"},
      {"two cells right and one below: a table", 2, 1, "13 10,10,102,35\n"},
  };
  sheet_window();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clear_objects();
    heading_grid(c.columns, c.rows);
    open();
    std::string seen = table_shapes();
    if (std::string(c.shapes).rfind("13 ", 0) == 0) seen = seen.substr(0, seen.find('\n') + 1);
    EXPECT_EQ(seen, c.shapes);
  }
}

TEST_F(TableDetector, TheLowerCellsOfAHeadingColumnStartNoGridsOfTheirOwn) {
  sheet_window();
  cell_column(10, 10, 5);
  raised_cell(41, 23 + 13);  // a row from the third cell would make a second grid
  raised_cell(72, 23 + 13);
  open();
  std::string seen = table_shapes();
  EXPECT_EQ(seen.rfind("14 10,10,40,74 heading 2\n", 0), 0u) << seen;
  EXPECT_EQ(seen.find("\n14 "), std::string::npos) << seen;
}

TEST_F(TableDetector, ARowAndAColumnAroundAMissingCornerJoinThroughASyntheticCorner) {
  sheet_window();
  for (long gap = 1; gap <= 5; ++gap) {
    SCOPED_TRACE(gap);
    clear_objects();
    cell_row(40 + gap, 10, 5);
    cell_column(10, 22 + gap, 5);
    open();
    std::string seen = table_shapes();
    if (gap <= 4) {
      long right = 40 + gap + 5 * 31 - 1;
      long bottom = 22 + gap + 5 * 13 - 1;
      std::string corner = "  14 10,10," + std::to_string(40 + gap) + "," + std::to_string(22 + gap) +
                           " heading 3\n    7 10,10,40,22 button 1\n";
      EXPECT_EQ(seen.rfind("13 10,10," + std::to_string(right) + "," + std::to_string(bottom) + "\n", 0), 0u)
          << seen;
      EXPECT_NE(seen.find(corner), std::string::npos) << seen;
    } else {
      EXPECT_EQ(seen.find("13 "), std::string::npos) << seen;
      EXPECT_NE(seen.find("14 45,10,199,22 heading 1\n"), std::string::npos) << seen;
      EXPECT_NE(seen.find("14 10,27,40,91 heading 2\n"), std::string::npos) << seen;
    }
  }
}

// Sunken cells under one dark line: a highlight left side and the face beside it.
TEST_F(TableDetector, CellsNarrowerThanTheMinimumWidthAreRefused) {
  sheet_window();
  for (long width : {4L, 5L}) {
    SCOPED_TRACE(width);
    clear_objects();
    solid({10, 9, 10 + 3 * width + 20, 10}, DARK_SHADOW);
    for (int i = 0; i < 3; ++i) {
      long x = 10 + i * width;
      solid({x, 10, x + 1, 30}, HIGHLIGHT);
      solid({x + 1, 10, x + width, 30}, FACE);
    }
    open();
    if (width == 4) {
      EXPECT_EQ(table_shapes(), "");
    } else {
      EXPECT_EQ(table_shapes(),
                "14 10,10,25,30 heading 1\n"
                "  7 15,10,20,30 button 1\n"
                "  7 20,10,25,30 button 1\n");
    }
  }
}

TEST_F(TableDetector, ANextCellJoinsAtMostFivePixelsOnAndWithinTwoPixelsOfTheEdge) {
  struct Case {
    const char* what;
    long gap;
    long height_change;
    bool joins;
  } cases[] = {
      {"5 pixels on", 5, 0, true},
      {"6 pixels on", 6, 0, false},
      {"2 pixels taller", 0, 2, true},
      {"3 pixels taller", 0, 3, false},
  };
  sheet_window();
  for (bool across : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (across ? " in a row" : " in a column"));
      clear_objects();
      if (across) {
        cell_row(10, 10, 2);
        raised_cell(71 + c.gap, 10, CELL_WIDTH, CELL_HEIGHT + c.height_change);
      } else {
        cell_column(10, 10, 2);
        raised_cell(10, 35 + c.gap, CELL_WIDTH + c.height_change, CELL_HEIGHT);
      }
      open();
      std::string seen = table_shapes();
      EXPECT_EQ(seen.find("14 ") == 0, c.joins) << seen;
    }
  }
}

TEST_F(TableDetector, AnInvertedSelectionMarksItsCellsAndTheFocusedCellWithItsHeadings) {
  sheet_window();
  heading_grid(3, 2);
  // Row 1, cells 1 to 3 inverted but for the inside of cell 2.
  invert({41, 23, 133, 25});
  invert({41, 33, 133, 35});
  invert({41, 25, 74, 33});
  invert({100, 25, 133, 33});
  open();
  EXPECT_EQ(table_shapes(),
            "13 10,10,133,48\n"
            "  15 41,23,133,48\n"
            "    17 41,23,71,35 selected 2\n"
            "    17 72,23,102,35 selected 2 focus 2\n"
            "    17 103,23,133,35 selected 2\n"
            "    17 41,36,71,48\n"
            "    17 72,36,102,48\n"
            "    17 103,36,133,48\n"
            "  14 10,23,41,48 heading 2\n"
            "    7 10,23,40,35 button 1 checked 3 focus 2\n"
            "    7 10,36,40,48 button 1 checked 3\n"
            "  14 41,10,133,23 heading 1\n"
            "    7 41,10,71,22 button 1 checked 3\n"
            "    7 72,10,102,22 button 1 checked 3 focus 2\n"
            "    7 103,10,133,22 button 1 checked 3\n"
            "  14 10,10,41,23 heading 3\n"
            "    7 10,10,40,22 button 1\n");
  EXPECT_TRUE(location_empty(&handle()->inverted) == FALSE);
  EXPECT_EQ(handle()->inverted.rectangle.left, 41) << "the inverted location is restored";
}

TEST_F(TableDetector, ACellLeftPlainInsideAnInvertedSelectionHasTheFocus) {
  sheet_window();
  heading_grid(3, 2);
  invert({41, 23, 72, 35});  // cells 1 and 3 of the first row; cell 2 stays plain
  invert({102, 23, 133, 35});
  open();
  std::string seen = table_shapes();
  EXPECT_NE(seen.find("    17 41,23,71,35 selected 2\n"
                      "    17 72,23,102,35 selected 2 focus 2\n"
                      "    17 103,23,133,35 selected 2\n"
                      "    17 41,36,71,48\n"),
            std::string::npos)
      << seen;
  EXPECT_NE(seen.find("    7 72,10,102,22 button 1 checked 3 focus 2\n"), std::string::npos) << seen;
}

TEST_F(TableDetector, CellsUnderABandOfAnotherColourAreSelected) {
  constexpr DWORD SELECTION = 0x800000;
  sheet_window();
  heading_grid(3, 2);
  solid({41, 23, 133, 25}, EDIT_WHITE);  // the first row's background above the band
  solid({41, 25, 43, 34}, EDIT_WHITE);
  solid({43, 25, 70, 34}, SELECTION);    // cell 1
  solid({70, 25, 105, 34}, EDIT_WHITE);  // cell 2 stays white
  solid({105, 25, 131, 34}, SELECTION);  // cell 3
  open();
  std::string seen = table_shapes();
  EXPECT_NE(seen.find("    17 41,23,71,35 selected 2\n"
                      "    17 72,23,102,35\n"
                      "    17 103,23,133,35 selected 2\n"
                      "    17 41,36,71,48\n"),
            std::string::npos)
      << seen;
}

TEST_F(TableDetector, CaretRegionsOverTheHeadingsAreRemovedAndThoseInTheBodyKept) {
  sheet_window();
  heading_grid(3, 2);
  RECT in_heading = {50, 12, 52, 20};
  RECT in_body = {50, 26, 52, 32};
  crsr_rgn* body_caret = new_crsr_rgn(&in_body, 0x55, 0x83000000, 1, container, 10);
  new_crsr_rgn(&in_heading, 0x55, 0x83000000, 1, container, 10);
  open();
  ASSERT_NE(container->carets, nullptr);
  EXPECT_EQ(container->carets, body_caret);
  EXPECT_EQ(body_caret->next, nullptr);
}

TEST_F(TableDetector, AnInvertedHeadingRowButtonIsSelectedAndLosesCheckedWithoutABody) {
  sheet_window();
  heading_grid(2, 0);
  invert({72, 10, 102, 22});
  open();
  EXPECT_EQ(table_shapes(),
            "14 10,10,102,22 heading 1\n"
            "  7 41,10,71,22 button 1\n"
            "  7 72,10,102,22 button 1 selected 2\n");
}

TEST_F(TableDetector, ASymbolButtonOverTheBodyIsTakenOutOfTheInvertedCells) {
  sheet_window();
  heading_grid(3, 2);
  invert({80, 40, 90, 45});
  invert({41, 40, 51, 45});
  hand_shapes().push_back({{80, 40, 90, 45}, SHAPE_SYMBOL_BUTTON});
  open();
  std::string seen = table_shapes();
  EXPECT_NE(seen.find("    17 41,36,71,48 selected 2\n"), std::string::npos) << seen;
  EXPECT_NE(seen.find("    17 72,36,102,48\n"), std::string::npos) << seen;
  EXPECT_NE(seen.find("\n7 80,40,90,45\n"), std::string::npos) << seen;
}

TEST_F(TableDetector, BodyCellsUnderAnExcludedWindowAreDeletedAndTheWindowKeepsItsLocation) {
  RECT excluded = {10, 36, 102, 48};  // over the second row heading and two body cells
  auto* grid_window = new WININFO(root, 1);
  NewString(&grid_window->class_name, TEXT("EXCEL6"));
  copy_loc(&grid_window->loc, &excluded);
  WININFO* record = sheet_window();
  loc_diff_rect(&record->visible_part, &excluded);
  heading_grid(3, 2);
  open();
  std::string seen = table_shapes();
  EXPECT_EQ(seen.find("17 41,36,71,48"), std::string::npos) << seen;
  EXPECT_EQ(seen.find("17 72,36,102,48"), std::string::npos) << seen;
  EXPECT_NE(seen.find("    17 103,36,133,48\n"), std::string::npos) << seen;
  EXPECT_NE(seen.find("    17 41,23,71,35\n"), std::string::npos) << seen;
  EXPECT_NE(seen.find("    7 10,36,40,48 button 1 checked 3\n"), std::string::npos)
      << "the heading cell under the excluded window is found and kept\n" << seen;
  ASSERT_NE(shape_window(0)->loc.region, nullptr);
  EXPECT_TRUE(loc_equal_loc(&shape_window(0)->loc, &record->visible_part));
}

TEST_F(TableDetector, WithTheDetectorsOwnPassesTheTableSurvivesTheWindowsFinishing) {
  SHAPE_PASSES passes = {};
  fill_text_and_nesting_passes(&passes);
  fill_table_detector_pass(&passes);
  set_shape_passes(&passes);
  sheet_window();
  heading_grid(3, 2);
  open();
  EXPECT_EQ(table_shapes(), FULL_TABLE);
}

TEST_F(TableDetector, AfterTheDetectionShapesChooseTheirWindowFromTheRootAgain) {
  top_window({0, 0, 160, 240}, sheet_map(1));
  top_window({160, 0, 320, 240}, sheet_map(1));
  open();
  RECT in_first = {10, 10, 60, 40};
  EXPECT_NE(add_shape(&in_first, SHAPE_BUTTON, 0, 0, 0, nullptr), nullptr);
}

TEST_F(TableDetector, SheetModeZeroFindsNoTableOverADrawnGrid) {
  WININFO* record = sheet_window(0);
  heading_grid(3, 2);
  invert({41, 23, 133, 35});
  open();
  EXPECT_EQ(table_shapes(), "");
  EXPECT_TRUE(loc_equal_loc(&shape_window(0)->loc, &record->visible_part));
}

}  // namespace
