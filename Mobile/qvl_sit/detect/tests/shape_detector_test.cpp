// The shape detector's driver: which shape window takes a shape and which shapes are refused,
// where records go, the detector settings of a map through its base chain, the candidate
// builders' bits, the handle's life, and the level-pass step.
#include <gtest/gtest.h>

#include "area.h"
#include "detect_filter.h"
#include "shape_detrule.h"
#include "tests/shape_fixture.h"

using namespace shape_test;

namespace {

// What the installed passes saw.
struct PASS_LOG {
  int xor_runs = 0;
  DWORD xor_bits = ~0u;
  int text_runs = 0;
  int table_runs = 0;
  int finish_runs = 0;
  int bar_runs = 0;
};
PASS_LOG pass_log;

void install_pass_recorders() {
  pass_log = PASS_LOG{};
  SHAPE_PASSES passes = {};
  passes.build_xor_candidates = [](Situation*, DWORD bits) { ++pass_log.xor_runs, pass_log.xor_bits = bits; };
  passes.find_text_shapes = [] { ++pass_log.text_runs; };
  passes.table_detector = [](WININFO*) { ++pass_log.table_runs; };
  passes.finish_window = [](WININFO*) { ++pass_log.finish_runs; };
  passes.build_bar_candidates = [](Situation*) { ++pass_log.bar_runs; };
  set_shape_passes(&passes);
}

class ShapeDetector : public ShapeScreen {
 protected:
  static void SetUpTestSuite() { init_area_type_filters(); }
  // A map whose own settings turn the detector on or off, in the sheet mode.
  Detect_Atlas* map(DWORD flags, WORD sheet = 0) {
    maps.emplace_back(new Detect_Atlas);
    Detect_Atlas* made = maps.back().get();
    made->settings.flags = flags;
    made->settings.sheet = sheet;
    made->settings.base_flags = 0;
    return made;
  }
  void TearDown() override {
    ShapeScreen::TearDown();
    maps.clear();
  }
  std::vector<std::unique_ptr<Detect_Atlas>> maps;
};

TEST_F(ShapeDetector, AddShapeTakesTheWindowHoldingTheRectangleAndChecksSizesByKind) {
  top_window({0, 0, 160, 120});
  top_window({160, 0, 320, 120});
  open();
  struct Case {
    const char* what;
    DWORD kind;
    RECT rect;
    bool accepted;
  } cases[] = {
      {"group of 40 x 20", SHAPE_GROUP, {10, 10, 50, 30}, true},
      {"group of 39 x 30", SHAPE_GROUP, {10, 10, 49, 40}, false},
      {"panel of 16 x 8", SHAPE_PANEL, {10, 10, 26, 18}, true},
      {"panel of 15 x 8", SHAPE_PANEL, {10, 10, 25, 18}, false},
      {"panel of 16 x 7", SHAPE_PANEL, {10, 10, 26, 17}, false},
      {"graphic of 3 x 3", SHAPE_GRAPHIC, {10, 10, 13, 13}, true},
      {"graphic of 2 x 3", SHAPE_GRAPHIC, {10, 10, 12, 13}, false},
      {"button equal to its window", SHAPE_BUTTON, {0, 0, 160, 120}, true},
      {"button with a border of 3", SHAPE_BUTTON, {3, 3, 157, 117}, false},
      {"button with a border of 4", SHAPE_BUTTON, {4, 4, 156, 116}, false},
      {"button with a border of 5", SHAPE_BUTTON, {5, 5, 155, 115}, true},
      {"text of 1 x 1", SHAPE_TEXT, {10, 10, 11, 11}, true},
      {"button in the second window", SHAPE_BUTTON, {170, 10, 200, 30}, true},
      {"button across both windows", SHAPE_BUTTON, {150, 10, 170, 30}, false},
      {"button below every window", SHAPE_BUTTON, {10, 130, 40, 150}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SHAPEINFO* shape = add_shape(&c.rect, c.kind, 3, 2, 1, nullptr);
    ASSERT_EQ(shape != nullptr, c.accepted);
    if (shape == nullptr) continue;
    EXPECT_EQ(shape->kind, c.kind);
    EXPECT_TRUE(EqualRect(&shape->loc.rectangle, &c.rect));
    EXPECT_EQ(shape->values.states[SHAPE_STATE_BUTTON], 3);
    EXPECT_EQ(shape->values.states[SHAPE_STATE_SELECTED], 2);
    EXPECT_EQ(shape->values.states[SHAPE_STATE_SYMBOL], 1);
    EXPECT_FALSE(shape->has_point());
  }
}

TEST_F(ShapeDetector, OpenBoxesAreRefusedInSheetModesOneAndFive) {
  for (WORD sheet : {0, 1, 2, 3, 4, 5}) {
    SCOPED_TRACE(sheet);
    WININFO* window = top_window({0, 0, 160, 120}, map(1, sheet));
    open();
    RECT box = {10, 10, 20, 20};
    bool refused = sheet == 1 || sheet == 5;
    EXPECT_EQ(add_shape(&box, SHAPE_OPEN_BOX, 0, 0, 0, nullptr) == nullptr, refused);
    ShapeDetClose(situation);
    delete window;
  }
}

TEST_F(ShapeDetector, ShapesGoFirstByKindPanelsBySpotAndGraphicsNewestFirst) {
  top_window({0, 0, 160, 120});
  open();
  struct { DWORD kind; RECT rect; } adds[] = {
      {SHAPE_BUTTON, {1, 1, 20, 20}},    {SHAPE_GROUP, {2, 2, 60, 40}},
      {SHAPE_TEXT, {3, 3, 9, 9}},        {SHAPE_TAB_PAGE, {4, 4, 90, 90}},
      {SHAPE_PANEL, {50, 40, 70, 50}},   {SHAPE_PANEL, {10, 40, 30, 50}},
      {SHAPE_PANEL, {30, 10, 50, 20}},   {SHAPE_GRAPHIC, {5, 5, 9, 9}},
      {SHAPE_GRAPHIC, {6, 6, 10, 10}},   {SHAPE_SYMBOL, {7, 7, 10, 10}},
  };
  for (const auto& a : adds) ASSERT_NE(add_shape(&a.rect, a.kind, 0, 0, 0, nullptr), nullptr);
  WININFO* window = shape_window(0);
  EXPECT_EQ(tree_shapes(window), (std::vector<SEEN>{{SHAPE_TAB_PAGE, {4, 4, 90, 90}},
                                                    {SHAPE_GROUP, {2, 2, 60, 40}},
                                                    {SHAPE_BUTTON, {1, 1, 20, 20}},
                                                    {SHAPE_TEXT, {3, 3, 9, 9}},
                                                    {SHAPE_SYMBOL, {7, 7, 10, 10}}}));
  EXPECT_EQ(side_shapes(window, SIDE_PANELS), (std::vector<SEEN>{{SHAPE_PANEL, {30, 10, 50, 20}},
                                                                  {SHAPE_PANEL, {10, 40, 30, 50}},
                                                                  {SHAPE_PANEL, {50, 40, 70, 50}}}));
  EXPECT_EQ(side_shapes(window, SIDE_GRAPHICS), (std::vector<SEEN>{{SHAPE_GRAPHIC, {6, 6, 10, 10}},
                                                                   {SHAPE_GRAPHIC, {5, 5, 9, 9}}}));
}

TEST_F(ShapeDetector, AShapeTakesTheWindowsMapAndApplicationAndItsPoint) {
  Detect_Atlas* own = map(1);
  top_window({0, 0, 160, 120}, own);
  open();
  RECT r = {10, 10, 12, 12};
  POINT at = {10, 11};
  SHAPEINFO* shape = add_shape(&r, SHAPE_RADIO, 0, 0, 0, &at);
  ASSERT_NE(shape, nullptr);
  EXPECT_EQ(shape->map, own);
  EXPECT_EQ(shape->point.x, 10);
  EXPECT_EQ(shape->point.y, 11);
  EXPECT_EQ(shape->parent, shape_window(0));
}

TEST_F(ShapeDetector, TheMapInForceIsFoundUpTheBaseChainWhileTheMapTakesItsBasesSettings) {
  struct Case {
    const char* what;
    DWORD own_flags, own_base_flags, base_flags_word;
    bool on;
  } cases[] = {
      {"own settings on", 1, 0, 0, true},
      {"own settings off", 0, 0, 1, false},
      {"base's settings off", 1, 2, 0, false},
      {"base's settings on", 0, 2, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Detect_Atlas* base = map(c.base_flags_word, 0);
    Detect_Atlas* own = map(c.own_flags, 0);
    own->settings.base_flags = c.own_base_flags;
    own->base_map = base;
    EXPECT_EQ(map_in_force(own), c.own_base_flags != 0 ? base : own);
    EXPECT_EQ(shape_detector_on(own), c.on);
  }
  EXPECT_TRUE(shape_detector_on(nullptr));  // the default settings
}

TEST_F(ShapeDetector, WindowsWithTheDetectorOffGoBehindAndRefuseShapes) {
  top_window({0, 0, 160, 120}, map(0));
  top_window({160, 0, 320, 120}, map(1));
  top_window({0, 120, 160, 240}, map(0));
  open();
  // Walked from the last: the third window goes behind first, then the first one.
  EXPECT_EQ(shape_window(0)->loc.rectangle.left, 160);
  EXPECT_EQ(shape_window(1)->loc.rectangle.top, 120);
  EXPECT_EQ(shape_window(2)->loc.rectangle.top, 0);
  EXPECT_EQ(shape_window(2)->loc.rectangle.left, 0);
  RECT in_off = {10, 10, 30, 30};
  RECT in_on = {170, 10, 190, 30};
  EXPECT_EQ(add_shape(&in_off, SHAPE_BUTTON, 0, 0, 0, nullptr), nullptr);
  EXPECT_NE(add_shape(&in_on, SHAPE_BUTTON, 0, 0, 0, nullptr), nullptr);
}

TEST_F(ShapeDetector, WithTheDetectorOffEverywhereNoRecogniserRunsButBothBuildersDo) {
  install_pass_recorders();
  top_window({0, 0, 160, 120}, map(0, 2));
  raised_button(10, 10, 50, 20);
  open();
  ASSERT_NE(handle(), nullptr);
  EXPECT_EQ(tree_shapes(shape_window(0)), std::vector<SEEN>{});
  EXPECT_EQ(pass_log.xor_runs, 1);
  EXPECT_EQ(pass_log.xor_bits, 0u);
  EXPECT_EQ(pass_log.bar_runs, 1);
  EXPECT_EQ(pass_log.text_runs, 0);
  EXPECT_EQ(pass_log.finish_runs, 0);
}

TEST_F(ShapeDetector, WithTheDetectorOnThePassesRunForTheWindowsThatHaveIt) {
  install_pass_recorders();
  top_window({0, 0, 160, 120}, map(1));
  top_window({160, 0, 320, 120}, map(0));
  top_window({0, 120, 160, 240}, map(1));
  raised_button(10, 10, 50, 20);
  open();
  EXPECT_EQ(tree_shapes(shape_window(0)), (std::vector<SEEN>{{SHAPE_BUTTON, {11, 12, 58, 29}}}));
  EXPECT_EQ(pass_log.text_runs, 1);
  EXPECT_EQ(pass_log.table_runs, 2);
  EXPECT_EQ(pass_log.finish_runs, 2);
  EXPECT_EQ(pass_log.bar_runs, 1);
}

TEST_F(ShapeDetector, SheetModesGiveTheFocusCandidateBits) {
  install_pass_recorders();
  const DWORD expected[] = {0, 1, 3, 3, 1, 1, 0};
  for (WORD sheet = 0; sheet <= 6; ++sheet) {
    SCOPED_TRACE(sheet);
    WININFO* window = top_window({0, 0, 160, 120}, map(1, sheet));
    open();
    EXPECT_EQ(pass_log.xor_bits, expected[sheet]);
    ShapeDetClose(situation);
    delete window;
  }
}

TEST_F(ShapeDetector, CloseDeletesTheHandleAndItsShapesAndASecondCloseDoesNothing) {
  WININFO* window = top_window({0, 0, 160, 120});
  open();
  ASSERT_NE(handle(), nullptr);
  EXPECT_EQ(window->shape_window, shape_window(0));
  EXPECT_EQ(root->shape_window, handle()->root);
  RECT panel = {10, 10, 40, 30};
  RECT graphic = {50, 10, 60, 20};
  ASSERT_NE(add_shape(&panel, SHAPE_PANEL, 0, 0, 0, nullptr), nullptr);
  ASSERT_NE(add_shape(&graphic, SHAPE_GRAPHIC, 0, 0, 0, nullptr), nullptr);
  EXPECT_EQ(shape_handles_head, static_cast<List2*>(handle()));
  ShapeDetClose(situation);
  EXPECT_EQ(situation->shape_handle, nullptr);
  EXPECT_EQ(shape_handles_head, nullptr);
  EXPECT_EQ(window->shape_window, nullptr);
  EXPECT_EQ(root->shape_window, nullptr);
  ShapeDetClose(situation);
  EXPECT_EQ(situation->shape_handle, nullptr);
}

TEST_F(ShapeDetector, ASituationWithoutWindowRecordsKeepsAHandleWithoutShapeWindows) {
  install_pass_recorders();
  situation->window_root = nullptr;
  delete root;
  root = nullptr;
  open();
  ASSERT_NE(handle(), nullptr);
  EXPECT_EQ(handle()->root, nullptr);
  EXPECT_EQ(pass_log.xor_runs, 0);
  EXPECT_EQ(pass_log.bar_runs, 0);
}

TEST_F(ShapeDetector, WithoutAColourSetTheSystemColoursAreReadAgainOnlyAfterAChange) {
  top_window({0, 0, 160, 120});
  load_system_colours();
  const DWORD read = sysc.colours[COLOR_BTNSHADOW & 0xFF];
  sysc.colours[COLOR_BTNSHADOW & 0xFF] = 0x123456;
  ShapeDetOpen(situation, nullptr);
  EXPECT_EQ(sysc.colours[COLOR_BTNSHADOW & 0xFF], 0x123456u);
  ShapeDetClose(situation);
  mark_shape_colours_changed();
  ShapeDetOpen(situation, nullptr);
  EXPECT_EQ(sysc.colours[COLOR_BTNSHADOW & 0xFF], read);
}

TEST_F(ShapeDetector, TheGraphicsLearningSwitchIsAskedAtEveryOpening) {
  top_window({0, 0, 160, 120});
  set_graphics_learning_question([] { return 1; });
  open();
  EXPECT_EQ(shape_graphics_learning, 1);
  ShapeDetClose(situation);
  set_graphics_learning_question(nullptr);
  open();
  EXPECT_EQ(shape_graphics_learning, 0);
}

TEST_F(ShapeDetector, TheLevelStepFindsTheShapeWindowOfTheAreasWindowRecordAndMatchesItsShapes) {
  WININFO* window = top_window({0, 0, 160, 120});
  window->match_state = MATCH_AREA_MADE;
  open();
  RECT r = {10, 10, 60, 40};
  SHAPEINFO* shape = add_shape(&r, SHAPE_GROUP, 0, 0, 0, nullptr);
  ASSERT_NE(shape, nullptr);
  situation->flags = SITUATION_DETECTION;
  Area* area = new Area(1ul);
  area->SetType(APPLICATION);
  area->window_record = window;
  Area* inner = new Area(1ul);
  inner->SetType(GROUP);
  inner->add_to_tail(area);
  shape_detect_in_area(inner, situation);
  EXPECT_EQ(area->shape_window, shape_window(0));
  EXPECT_EQ(inner->shape_window, shape_window(0));
  EXPECT_EQ(shape->match_state, 1);  // matched again: no rule of the map fits
  situation->flags = 0;
  delete_Area(&area);
}

TEST_F(ShapeDetector, TheLevelStepMakesTheAreaOfADrawnButtonThatTheMapsShapeRuleMatches) {
  Detect_Atlas* own = map(1);
  SHAPEINFO model(nullptr, 1);
  model.kind = SHAPE_BUTTON;
  new ShapeDetRule(&model, own, own->get_rule_head(RULE_TYPE_SHAPE, 0), 0);  // the map owns it
  WININFO* window = top_window({0, 0, 160, 120}, own);
  window->match_state = MATCH_AREA_MADE;
  raised_button(10, 10, 50, 20);
  open();
  Area* application = start_level_step(own, window, BUTTON, {0, 0, 160, 120});

  shape_detect_in_area(application, situation);

  Area* made = situation->pending_root->first_child_area();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->type, BUTTON);
  EXPECT_EQ(made->detector, static_cast<DWORD>(DETECTOR_SHAPE));
  RECT expected = {11, 12, 58, 29};
  EXPECT_TRUE(EqualRect(&made->loc.rectangle, &expected));
  EXPECT_EQ(made->shape_record, first_shape(shape_window(0)));
  EXPECT_EQ(made->next_area(), nullptr);
  end_level_step(&application);
}

TEST_F(ShapeDetector, TheLevelStepStopsAtAnUnclassifiedWindowRecord) {
  WININFO* window = top_window({0, 0, 160, 120});
  window->match_state = 0;
  open();
  Area* area = new Area(1ul);
  area->SetType(APPLICATION);
  area->window_record = window;
  shape_detect_in_area(area, situation);
  EXPECT_EQ(area->shape_window, nullptr);
  delete_Area(&area);
}

}  // namespace
