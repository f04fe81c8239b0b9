// The frame, control and symbol recognisers on small object lists: raised buttons (also with a
// frame-colour outline), tab controls, panels with their fill, black frames, arrows and symbol
// buttons, tiled pictures, float candidates, and the thin lines moved to the list's head.
#include <gtest/gtest.h>

#include "focus_classes.h"
#include "tests/shape_fixture.h"

using namespace shape_test;

namespace {

class ShapeRecognisers : public ShapeScreen {
 protected:
  void SetUp() override {
    ShapeScreen::SetUp();
    window = top_window({0, 0, 320, 240});
  }
  std::vector<SEEN> shapes() { return tree_shapes(shape_window(0)); }
  // Rows of one pixel height from (x, y) downwards, each as wide as given, laid out by `left`
  // (the row's left from its index and width).
  template <class Left>
  void rows(long y, std::initializer_list<int> widths, DWORD colour, Left left) {
    int i = 0;
    for (int w : widths) {
      long l = left(i, w);
      solid({l, y + i, l + w, y + i + 1}, colour);
      ++i;
    }
  }
  // A tab control with its tabs above: the selected first tab from x 10 to 40 rising to y 20,
  // the page from y 40 to 140, its right inner shadow at x right - 2.
  void tab_control(long right) {
    solid({11, 20, 39, 21}, HIGHLIGHT);         // the selected tab's top
    solid({10, 21, 11, 140}, HIGHLIGHT);        // the tab's and the page's left side
    solid({39, 21, 40, 41}, SHADOW);            // the tab's right side
    solid({11, 21, 39, 41}, FACE);              // the tab's face
    solid({40, 40, right - 2, 41}, HIGHLIGHT);  // the page's top beside the tab
    solid({11, 41, right - 2, 140}, FACE);      // the page
    solid({right - 2, 41, right - 1, 140}, SHADOW);
    solid({11, 140, right - 1, 141}, SHADOW);
  }
  // A sunken panel: shadow top and left, dark inner lines, a light inner bottom and right,
  // highlight outside, filled in EDIT_WHITE.
  void sunken_panel() {
    solid({30, 59, 120, 60}, SHADOW);
    solid({30, 60, 31, 100}, SHADOW);
    solid({31, 60, 119, 61}, DARK_SHADOW);
    solid({31, 61, 32, 99}, DARK_SHADOW);
    solid({32, 61, 119, 99}, EDIT_WHITE);
    solid({31, 99, 119, 100}, LIGHT);
    solid({119, 60, 120, 100}, LIGHT);
    solid({120, 59, 121, 100}, HIGHLIGHT);
    solid({30, 100, 121, 101}, HIGHLIGHT);
  }
  // A black frame: the left side at x 20 from y 50 to 100, the top and bottom lines to
  // line_right, the right side at x side.
  void black_frame(long side, long line_right) {
    solid({20, 49, line_right, 50}, BLACK);
    solid({20, 50, 21, 100}, BLACK);
    solid({20, 100, line_right, 101}, BLACK);
    solid({side, 50, side + 1, 100}, BLACK);
  }
  // Closes the detector and starts again on an empty display.
  void clear_objects() {
    ShapeDetClose(situation);
    new_display();
  }
  WININFO* window = nullptr;
};

TEST_F(ShapeRecognisers, ARaisedButtonIsFoundFromItsRightShadow) {
  raised_button(10, 10, 50, 20);
  open();
  EXPECT_EQ(shapes(), (std::vector<SEEN>{{SHAPE_BUTTON, {11, 12, 58, 29}}}));
}

TEST_F(ShapeRecognisers, AButtonWithAFrameColouredOutlineIsFoundInTheSecondMode) {
  solid({8, 8, 61, 9}, FRAME);
  solid({8, 9, 9, 30}, FRAME);
  solid({60, 9, 61, 30}, FRAME);
  solid({8, 30, 61, 31}, FRAME);
  solid({9, 9, 59, 10}, HIGHLIGHT);
  solid({9, 10, 10, 30}, HIGHLIGHT);
  solid({10, 10, 59, 29}, FACE);
  solid({10, 29, 59, 30}, SHADOW);
  solid({59, 10, 60, 30}, SHADOW);
  open();
  EXPECT_EQ(shapes(), (std::vector<SEEN>{{SHAPE_BUTTON, {8, 11, 59, 30}}}));
}

TEST_F(ShapeRecognisers, AnEtchedFrameIsAGroupAndItsCornerMakesNoPanel) {
  solid({10, 10, 108, 11}, SHADOW);     // shadow top
  solid({10, 11, 11, 68}, SHADOW);      // shadow left
  solid({11, 11, 107, 12}, HIGHLIGHT);  // highlight top inside it
  solid({11, 12, 12, 68}, HIGHLIGHT);   // highlight left
  solid({12, 12, 107, 68}, FACE);
  solid({107, 11, 108, 68}, SHADOW);    // shadow right
  solid({108, 10, 109, 69}, HIGHLIGHT); // highlight right outside it
  solid({10, 68, 108, 69}, SHADOW);     // shadow bottom
  solid({11, 69, 109, 70}, HIGHLIGHT);  // highlight bottom
  open();
  EXPECT_EQ(shapes(), (std::vector<SEEN>{{SHAPE_GROUP, {11, 12, 108, 68}}}));
  EXPECT_EQ(side_shapes(shape_window(0), SIDE_PANELS), std::vector<SEEN>{});
}

TEST_F(ShapeRecognisers, ATabControlWithTabsAboveGivesItsRowTabPageAndWhole) {
  tab_control(92);  // a bottom line 80 wide
  open();
  EXPECT_EQ(shapes(), (std::vector<SEEN>{{SHAPE_TAB_SHEET, {11, 20, 90, 140}},
                                          {SHAPE_TAB_PAGE, {11, 41, 90, 140}},
                                          {SHAPE_TAB_ROW, {11, 20, 90, 41}},
                                          {SHAPE_SELECTED_TAB, {11, 22, 39, 41}}}));
  SHAPEINFO* tab = static_cast<SHAPEINFO*>(shape_window(0)->last_child);
  EXPECT_EQ(tab->values.states[SHAPE_STATE_SELECTED], 2);
}

TEST_F(ShapeRecognisers, ATabControlWhoseBottomLineIs79WideIsNotRecognised) {
  tab_control(91);
  open();
  EXPECT_EQ(shapes(), std::vector<SEEN>{});
}

TEST_F(ShapeRecognisers, ATabControlWithTabsBelowIsFoundFromThePagesLeftHighlight) {
  solid({10, 20, 90, 21}, HIGHLIGHT);   // the page's top
  solid({10, 21, 11, 120}, HIGHLIGHT);  // its left side
  solid({11, 21, 88, 120}, FACE);       // the page
  solid({88, 21, 89, 141}, SHADOW);     // the page's and the selected tab's right side
  solid({11, 120, 59, 121}, SHADOW);    // the page's bottom beside the tab
  solid({59, 120, 60, 141}, HIGHLIGHT); // the tab's left side
  solid({60, 120, 88, 141}, FACE);      // the tab's face
  solid({60, 141, 88, 142}, SHADOW);    // the tab's bottom
  open();
  EXPECT_EQ(shapes(), (std::vector<SEEN>{{SHAPE_TAB_SHEET, {11, 21, 88, 142}},
                                          {SHAPE_TAB_PAGE, {11, 21, 88, 120}},
                                          {SHAPE_TAB_ROW, {11, 120, 88, 142}},
                                          {SHAPE_SELECTED_TAB, {60, 120, 87, 140}}}));
}

TEST_F(ShapeRecognisers, ASunkenPanelIsAPanelWithItsFillColour) {
  sunken_panel();
  open();
  std::vector<SEEN> panels = side_shapes(shape_window(0), SIDE_PANELS);
  ASSERT_EQ(panels, (std::vector<SEEN>{{SHAPE_PANEL, {31, 60, 119, 100}}}));
  EXPECT_EQ(side_list(shape_window(0), SIDE_PANELS)->values.value_struct[0], EDIT_WHITE);
  EXPECT_EQ(shapes(), std::vector<SEEN>{});
}

TEST_F(ShapeRecognisers, APanelUnderABlackTopLineTakesItsInnerFill) {
  solid({20, 30, 21, 60}, SHADOW);  // the left side
  solid({21, 30, 80, 31}, BLACK);   // the top line from the side's right
  solid({23, 32, 79, 59}, FACE);
  open();
  ASSERT_EQ(side_shapes(shape_window(0), SIDE_PANELS), (std::vector<SEEN>{{SHAPE_PANEL, {22, 31, 79, 60}}}));
  EXPECT_EQ(side_list(shape_window(0), SIDE_PANELS)->values.value_struct[0], FACE);
}

TEST_F(ShapeRecognisers, AFramedBlockGivesTwoFloatCandidatesWithItsColours) {
  sunken_panel();
  open();
  std::vector<unsigned long> methods;
  for (List3* f = handle()->floating.list.first; f != nullptr; f = f->next) {
    auto* focus = static_cast<OSMFloatFocus*>(f);
    methods.push_back(focus->method);
    RECT expected = {31, 60, 120, 100};
    EXPECT_TRUE(EqualRect(&focus->loc.rectangle, &expected));
    EXPECT_EQ(focus->colours.topleft, SHADOW);
    EXPECT_EQ(focus->colours.bottomright, HIGHLIGHT);
    EXPECT_EQ(focus->colours.face, DARK_SHADOW);
    EXPECT_EQ(focus->colours.orientation, 0);
  }
  EXPECT_EQ(methods, (std::vector<unsigned long>{9, 8}));
}

TEST_F(ShapeRecognisers, BlackFramesAreGroupsOrOpenBoxesByWhereTheirRightSideStands) {
  struct Case {
    const char* what;
    long side, line_right;
    WORD sheet;
    std::vector<SEEN> expected;
  } cases[] = {
      {"closed frame", 99, 100, 0, {{SHAPE_GROUP, {21, 50, 99, 100}}}},
      {"right side short of the top line's end", 80, 100, 0, {{SHAPE_OPEN_BOX, {21, 50, 80, 100}}}},
      {"open box in sheet mode 1", 80, 100, 1, {}},
      {"open box in sheet mode 5", 80, 100, 5, {}},
      {"group of 39 wide", 60, 61, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Detect_Atlas map;
    map.settings.sheet = c.sheet;
    map.settings.base_flags = 0;
    window->map = &map;
    black_frame(c.side, c.line_right);
    open();
    EXPECT_EQ(shapes(), c.expected);
    clear_objects();
    window->map = nullptr;
  }
}

// Arrow rows: up arrows grow by one pixel on each side, right arrows share their left edge.
TEST_F(ShapeRecognisers, ArrowsAreAcceptedOnlyWithTheirRowWidths) {
  struct Case {
    const char* what;
    bool up;
    std::initializer_list<int> widths;
    std::vector<SEEN> expected;
  } cases[] = {
      {"up 1 3 5", true, {1, 3, 5}, {{SHAPE_SYMBOL, {48, 50, 53, 53}}}},
      {"up 1 3 5 7", true, {1, 3, 5, 7}, {{SHAPE_SYMBOL, {47, 50, 54, 54}}}},
      {"up 1 3", true, {1, 3}, {}},
      {"up 1 3 5 7 9", true, {1, 3, 5, 7, 9}, {}},
      {"right 1 2 3 2 1", false, {1, 2, 3, 2, 1}, {{SHAPE_SYMBOL, {50, 50, 53, 55}}}},
      {"right 1 2 3 4 3 2 1", false, {1, 2, 3, 4, 3, 2, 1}, {{SHAPE_SYMBOL, {50, 50, 54, 57}}}},
      {"right 1 2 4", false, {1, 2, 4}, {}},
      {"right 1 2 1", false, {1, 2, 1}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.up) rows(50, c.widths, BLACK, [](int i, int) { return 50L - i; });
    else rows(50, c.widths, BLACK, [](int, int) { return 50L; });
    open();
    EXPECT_EQ(shapes(), c.expected);
    if (!c.expected.empty()) {
      SHAPEINFO* symbol = first_shape(shape_window(0));
      EXPECT_EQ(symbol->values.states[SHAPE_STATE_SYMBOL], c.up ? 11 : 1);
      EXPECT_EQ(symbol->values.states[SHAPE_STATE_BUTTON], 0);
      EXPECT_EQ(symbol->values.states[SHAPE_STATE_GREYED], 1);
    }
    clear_objects();
  }
}

TEST_F(ShapeRecognisers, LeftAndDownArrowsInGreyTextAreGreyedSymbols) {
  rows(50, {1, 2, 3, 2, 1}, GREY_TEXT, [](int, int w) { return 60L - w; });  // left, tip at x 59
  rows(100, {5, 3, 1}, BLACK, [](int i, int) { return 100L + i; });       // down, tip at (102, 102)
  open();
  std::vector<SEEN> seen = shapes();
  ASSERT_EQ(seen, (std::vector<SEEN>{{SHAPE_SYMBOL, {100, 100, 105, 103}},
                                     {SHAPE_SYMBOL, {57, 50, 60, 55}}}));
  SHAPEINFO* down = first_shape(shape_window(0));
  SHAPEINFO* left = down->next_shape();
  EXPECT_EQ(down->values.states[SHAPE_STATE_SYMBOL], 4);
  EXPECT_EQ(down->values.states[SHAPE_STATE_GREYED], 1);
  EXPECT_EQ(left->values.states[SHAPE_STATE_SYMBOL], 5);
  EXPECT_EQ(left->values.states[SHAPE_STATE_GREYED], 2);
}

TEST_F(ShapeRecognisers, AnArrowInASmallButtonMakesItASymbolButtonWithTheArrowsStates) {
  raised_button(100, 10, 13, 13);                                       // button (101, 12, 111, 22)
  rows(14, {1, 2, 3, 2, 1}, GREY_TEXT, [](int, int) { return 104L; });  // right arrow (104, 14, 107, 19)
  open();
  ASSERT_EQ(shapes(), (std::vector<SEEN>{{SHAPE_SYMBOL_BUTTON, {101, 12, 111, 22}}}));
  SHAPEINFO* button = first_shape(shape_window(0));
  EXPECT_EQ(button->values.states[SHAPE_STATE_BUTTON], 3);
  EXPECT_EQ(button->values.states[SHAPE_STATE_GREYED], 2);
  EXPECT_EQ(button->values.states[SHAPE_STATE_SYMBOL], 0);
}

TEST_F(ShapeRecognisers, AnArrowInALargeButtonStaysASymbolBesideIt) {
  raised_button(10, 10, 50, 20);
  rows(14, {1, 2, 3, 2, 1}, BLACK, [](int, int) { return 30L; });
  open();
  EXPECT_EQ(shapes(), (std::vector<SEEN>{{SHAPE_SYMBOL, {30, 14, 33, 19}},
                                          {SHAPE_BUTTON, {11, 12, 58, 29}}}));
}

TEST_F(ShapeRecognisers, APictureTiledTwoByTwoGivesOneGraphicFromItsFirstTile) {
  Base_bitmap* picture = image(0x1111, 0x2222);
  tile({100, 100, 120, 110}, picture, 100, 100);
  tile({120, 100, 140, 110}, picture, 100, 100);
  tile({100, 110, 120, 120}, picture, 100, 100);
  tile({120, 110, 140, 120}, picture, 100, 100);
  Base_bitmap* unchecked = image(0x3333, 0);
  tile({200, 100, 220, 110}, unchecked, 200, 100);
  open();
  ASSERT_EQ(side_shapes(shape_window(0), SIDE_GRAPHICS),
            (std::vector<SEEN>{{SHAPE_GRAPHIC, {100, 100, 120, 110}}}));
  SHAPEINFO* graphic = side_list(shape_window(0), SIDE_GRAPHICS);
  EXPECT_EQ(graphic->checksum, 0x1111u);
  EXPECT_EQ(graphic->checksum2, 0x2222u);
  EXPECT_EQ(graphic->x1, 100);
  EXPECT_EQ(graphic->y1, 100);
}

TEST_F(ShapeRecognisers, ThinLinesAfterAFillMoveToTheHeadOfTheObjectList) {
  Solid* vertical = solid({10, 10, 12, 60}, SHADOW);  // oldest
  Solid* horizontal = solid({20, 10, 90, 12}, SHADOW);
  Solid* after_fill = solid({100, 10, 101, 60}, SHADOW);
  Solid* fill = solid({20, 20, 90, 60}, FACE);
  Solid* before_fill = solid({200, 10, 201, 60}, SHADOW);  // newest: walked before the fill
  open();
  std::vector<Object*> order;
  for (Object* o = container->objects.GetFirst(); o != nullptr; o = o->next) order.push_back(o);
  EXPECT_EQ(order, (std::vector<Object*>{vertical, horizontal, after_fill, before_fill, fill}));
}

}  // namespace
