// The nesting of a shape window's shapes: the equal-rectangle table as derived from the
// relation table, the nesting rules on small hand-made trees, panels put into the tree, and
// the tiles of one picture merged when the window is finished.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shape_detector.h"
#include "shape_info.h"
#include "shape_relations.h"
#include "shape_tree.h"
#include "wininfo.h"

namespace {

std::string text_of(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

struct MADE {
  DWORD kind;
  RECT rect;
};

class ShapeNesting : public ::testing::Test {
 protected:
  void SetUp() override {
    build_shape_equal_relation();
    window = new WININFO(nullptr, 1);
    RECT screen = {0, 0, 320, 240};
    copy_loc(&window->loc, &screen);
  }
  void TearDown() override {
    for (void*& head : window->side_lists) {
      for (auto* s = static_cast<SHAPEINFO*>(head); s != nullptr;) {
        SHAPEINFO* next = s->side_next;
        if (s->parent == nullptr) delete s;
        s = next;
      }
      head = nullptr;
    }
    delete window;
  }
  SHAPEINFO* shape(DETINFO* under, DWORD kind, RECT r) {
    auto* made = new SHAPEINFO(under, 1);
    made->kind = kind;
    copy_loc(&made->loc, &r);
    return made;
  }
  void shapes(const std::vector<MADE>& made) {
    for (const MADE& m : made) shape(window, m.kind, m.rect);
  }
  // The tree as text: each shape's kind, "*" when marked removed, its children in brackets.
  static std::string tree(const DETINFO* node) {
    std::string text;
    for (DETINFO* c = node->first_child_record(); c != nullptr; c = c->next_record()) {
      auto* s = static_cast<SHAPEINFO*>(c);
      if (!text.empty()) text += " ";
      text += std::to_string(s->kind) + (s->removed ? "*" : "");
      if (c->first_child != nullptr) text += "(" + tree(c) + ")";
    }
    return text;
  }
  SHAPEINFO* child(int index) const {
    DETINFO* c = window->first_child_record();
    for (; c != nullptr && index > 0; --index) c = c->next_record();
    return static_cast<SHAPEINFO*>(c);
  }
  WININFO* window = nullptr;
};

TEST(ShapeEqualRelation, CellsFollowFromTheRelationTableByItsFourRules) {
  build_shape_equal_relation();
  struct Cell {
    const char* rule;
    DWORD a, b;
    BYTE expected;
  } cells[] = {
      {"same kind", SHAPE_BUTTON, SHAPE_BUTTON, 2},
      {"same kind", SHAPE_TEXT, SHAPE_TEXT, 2},
      {"inner 0, outer removes outer: tab row on a group's rectangle", SHAPE_TAB_ROW, SHAPE_GROUP, 2},
      {"... not the other way", SHAPE_GROUP, SHAPE_TAB_ROW, 0},
      {"0 one way, 5 masked to 1 the other: button on a symbol button", SHAPE_BUTTON, SHAPE_SYMBOL_BUTTON, 2},
      {"... not the other way", SHAPE_SYMBOL_BUTTON, SHAPE_BUTTON, 0},
      {"1 against 2: tab row on a tab page", SHAPE_TAB_ROW, SHAPE_TAB_PAGE, 1},
      {"9 masked to 1 against 2: button on a tab page", SHAPE_BUTTON, SHAPE_TAB_PAGE, 1},
      {"... the page gets no entry", SHAPE_TAB_PAGE, SHAPE_BUTTON, 0},
      {"2 against 1: button on a tab row", SHAPE_BUTTON, SHAPE_TAB_ROW, 1},
      {"no rule: group and text", SHAPE_GROUP, SHAPE_TEXT, 0},
  };
  for (const Cell& c : cells)
    EXPECT_EQ(c.expected, shape_equal_relation[c.a][c.b]) << c.rule;
}

TEST_F(ShapeNesting, NestsByTheRelationsBetweenKinds) {
  struct Case {
    const char* name;
    std::vector<MADE> made;
    std::string expected;
  } cases[] = {
      {"equal rectangles of one kind: the later is removed and becomes a child",
       {{SHAPE_BUTTON, {10, 10, 60, 30}}, {SHAPE_BUTTON, {10, 10, 60, 30}}},
       "4(4*)"},
      {"a button well inside a tab page stays",
       {{SHAPE_TAB_PAGE, {0, 0, 200, 100}}, {SHAPE_BUTTON, {20, 20, 80, 40}}},
       "3(4)"},
      {"a button with three of the page's sides within 4 pixels goes",
       {{SHAPE_TAB_PAGE, {0, 0, 200, 100}}, {SHAPE_BUTTON, {2, 3, 197, 40}}},
       "3(4*)"},
      {"a button and a larger group frame overlapping: the frame is deleted",
       {{SHAPE_GROUP, {0, 0, 100, 60}}, {SHAPE_BUTTON, {80, 40, 140, 70}}},
       "4"},
      {"equal areas: the one scanned as B goes",
       {{SHAPE_GROUP, {0, 0, 60, 40}}, {SHAPE_BUTTON, {50, 30, 110, 70}}},
       "1"},
      {"a heading table survives an overlap with a larger shape",
       {{SHAPE_GROUP, {0, 0, 300, 200}}, {SHAPE_HEADING_TABLE, {250, 150, 310, 230}}},
       "13"},
      {"a button nearly inside a group (4 pixels) becomes its child, the button removed",
       {{SHAPE_GROUP, {10, 10, 110, 90}}, {SHAPE_BUTTON, {8, 30, 60, 50}}},
       "1(4*)"},
      {"a symbol inside a check box is removed",
       {{SHAPE_CHECKBOX, {10, 10, 23, 23}}, {SHAPE_SYMBOL, {12, 12, 20, 20}}},
       "11(18*)"},
      {"deeper levels: a symbol in a button in a group",
       {{SHAPE_SYMBOL, {30, 30, 40, 40}}, {SHAPE_GROUP, {0, 0, 200, 100}}, {SHAPE_BUTTON, {20, 20, 60, 50}}},
       "1(4(18))"},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    shapes(c.made);
    nest_shapes(window, 1);
    EXPECT_EQ(c.expected, tree(window)) << c.name;
  }
}

TEST_F(ShapeNesting, ACheckBoxAcrossAGroupFramesTopLiftsTheFrame) {
  shapes({{SHAPE_GROUP, {0, 20, 100, 100}}, {SHAPE_CHECKBOX, {10, 14, 23, 27}}});
  nest_shapes(window, 1);
  EXPECT_EQ("1(11)", tree(window));
  EXPECT_EQ(14, child(0)->loc.rectangle.top);
}

TEST_F(ShapeNesting, EqualRectanglesWithoutAnEntryAreDecidedByTheAncestors) {
  // A tab row and a cell on one rectangle have no entry against each other; at the window's
  // level nothing decides, inside a group the group's entries do: a tab row goes there.
  shapes({{SHAPE_TAB_ROW, {20, 20, 80, 40}}, {SHAPE_CELL, {20, 20, 80, 40}}});
  nest_shapes(window, 1);
  EXPECT_EQ("2 17", tree(window));
  TearDown();
  SetUp();
  SHAPEINFO* group = shape(window, SHAPE_GROUP, {0, 0, 200, 100});
  shape(group, SHAPE_TAB_ROW, {20, 20, 80, 40});
  shape(group, SHAPE_CELL, {20, 20, 80, 40});
  nest_shapes(window, 1);
  EXPECT_EQ("1(2* 17)", tree(window));
}

TEST_F(ShapeNesting, FinishingDeletesTheRemovedAndKeepsTheirChildren) {
  SHAPEINFO* page = shape(window, SHAPE_TAB_PAGE, {0, 0, 200, 100});
  SHAPEINFO* button = shape(window, SHAPE_BUTTON, {2, 3, 197, 40});
  shape(button, SHAPE_SYMBOL, {10, 10, 20, 20});
  finish_shape_window(window);
  EXPECT_EQ("3(18)", tree(window));
  EXPECT_EQ(page, child(0));
}

TEST_F(ShapeNesting, PanelsGoWhereTheyFitAndAnOverlappingPanelRemovesItself) {
  shapes({{SHAPE_GROUP, {0, 0, 200, 120}}, {SHAPE_BUTTON, {220, 10, 280, 30}}});
  SHAPEINFO* button_in_panel = shape(child(0), SHAPE_BUTTON, {20, 20, 60, 40});
  SHAPEINFO* inside_group = shape(nullptr, SHAPE_PANEL, {10, 10, 100, 100});
  SHAPEINFO* across = shape(nullptr, SHAPE_PANEL, {250, 20, 300, 60});
  insert_panel_shape(window, inside_group);
  insert_panel_shape(window, across);
  EXPECT_EQ("1(5(4)) 4 5*", tree(window));
  EXPECT_EQ(inside_group, button_in_panel->parent);
  delete_removed_shapes(window);
  EXPECT_EQ("1(5(4)) 4", tree(window));
}

TEST_F(ShapeNesting, TilesOfOnePictureBecomeOneGraphic) {
  auto graphic = [this](RECT r, DWORD checksum, long x1, long y1) {
    SHAPEINFO* g = shape(nullptr, SHAPE_GRAPHIC, r);
    g->checksum2 = checksum;
    g->x1 = x1;
    g->y1 = y1;
    g->thumbnail = new BYTE[SHAPE_THUMBNAIL_BYTES]();
    g->side_next = side_list(window, SIDE_GRAPHICS);
    window->side_lists[SIDE_GRAPHICS] = g;
  };
  // Listed last first: two tiles of one picture, then a tile of another, then a lone picture.
  graphic({200, 10, 230, 40}, 9, 200, 10);
  graphic({10, 70, 40, 90}, 8, 10, 10);
  graphic({40, 10, 80, 40}, 7, 10, 10);
  graphic({10, 10, 40, 40}, 7, 10, 10);
  finish_shape_window(window);
  EXPECT_EQ("16 16 16", tree(window));
  EXPECT_EQ("10,10,80,40", text_of(child(0)->loc.rectangle));
  EXPECT_EQ("10,70,40,90", text_of(child(1)->loc.rectangle));
  EXPECT_EQ(nullptr, child(0)->loc.region);
  EXPECT_EQ(nullptr, child(0)->thumbnail);  // not a situation made by detection
  EXPECT_EQ(nullptr, side_list(window, SIDE_GRAPHICS));
}

TEST_F(ShapeNesting, AGraphicWhoseTilesEncloseAHoleTakesItIn) {
  auto graphic = [this](RECT r) {
    SHAPEINFO* g = shape(nullptr, SHAPE_GRAPHIC, r);
    g->checksum2 = 5;
    g->side_next = side_list(window, SIDE_GRAPHICS);
    window->side_lists[SIDE_GRAPHICS] = g;
  };
  // A ring of four tiles around (20, 20, 40, 40).
  graphic({10, 40, 50, 50});
  graphic({40, 20, 50, 40});
  graphic({10, 20, 20, 40});
  graphic({10, 10, 50, 20});
  finish_shape_window(window);
  ASSERT_EQ("16", tree(window));
  POINT hole = {30, 30};
  EXPECT_TRUE(pointin_loc(&hole, &child(0)->loc));
}

}  // namespace
