// Outline, inverted and floating-block foci: candidates from the display's inverting blits
// (lines joining into frames across small gaps), the rules' tests, the inverted family's caret
// check with its re-detection timer and its bars, floating blocks, and training.
#include "detection_thread.h"
#include "kernel/internal/clock.h"
#include "tests/focus_model_fixture.h"

namespace {

using namespace focus_model;

class ModelFoci : public FocusModel {
 protected:
  std::vector<std::string> outlines() const { return foci_text(handle->contour.list); }
  std::vector<std::string> inverted() const { return foci_text(handle->invert.list); }
  // One-pixel lines of a frame round (0,0)-(20,20) whose vertical sides stop `gap` pixels
  // short of the horizontal ones.
  void frame_with_corner_gaps(long gap) {
    blit({0, 0, 20, 1}, DST_INVERT);
    blit({0, 19, 20, 20}, DST_INVERT);
    blit({0, 1 + gap, 1, 19 - gap}, DST_INVERT);
    blit({19, 1 + gap, 20, 19 - gap}, DST_INVERT);
  }
};

TEST_F(ModelFoci, FourLinesWithCornerGapsOfUpToTwoPixelsJoinIntoOneOutlineWhoseLocationIsTheInside) {
  struct Case {
    long gap;
    std::vector<std::string> expected;
  } cases[] = {{0, {"0 1,1,19,19"}}, {1, {"0 1,1,19,19"}}, {2, {"0 1,1,19,19"}}, {3, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gap);
    frame_with_corner_gaps(c.gap);
    build_xor_candidates(situation, 1);
    EXPECT_EQ(outlines(), c.expected);
    EXPECT_FALSE(location_empty(&handle->inverted)) << "DST_INVERT rectangles collected";
    for (List3* e = handle->contour.list.first; e != nullptr; e = e->next) {
      auto* outline = static_cast<OSMContourFocus*>(e);
      EXPECT_EQ(outline->outline, nullptr) << "consumed by the filling";
      EXPECT_EQ(outline->thickness, 1u);
    }
    delete handle;
    handle = situation->shape_handle = new SHAPEHANDLE;
    while (container->overlay.GetFirst() != nullptr) delete container->overlay.GetFirst();
  }
}

TEST_F(ModelFoci, TwoLinesLyingOnEachOtherStayApartAndGiveNoOutline) {
  blit({0, 0, 20, 1}, DST_INVERT);
  blit({0, 1, 20, 2}, DST_INVERT);
  build_xor_candidates(situation, 0);
  EXPECT_EQ(outlines(), std::vector<std::string>{});
  EXPECT_EQ(inverted(), (std::vector<std::string>{"4 0,0,20,2", "5 0,0,20,2"}))
      << "the touching inverted rectangles are one, offered as region and focus";
  EXPECT_TRUE(location_empty(&handle->inverted)) << "flag bit 0 not given";
}

TEST_F(ModelFoci, InvertedRectanglesJoinOnlyWithTheSameOperationAndColourAndAreCollectedByKind) {
  blit({0, 0, 50, 10}, DST_INVERT);
  blit({0, 10, 50, 20}, PAT_INVERT, 0x00FF0000);
  blit({50, 0, 80, 10}, DST_INVERT);
  fill({100, 100, 120, 120}, 0x00FF00);  // not inverting: no candidate
  build_xor_candidates(situation, 3);
  EXPECT_EQ(inverted(), (std::vector<std::string>{"4 0,10,50,20", "4 0,0,80,10", "5 0,10,50,20",
                                                  "5 0,0,80,10"}));
  EXPECT_EQ(loc_text(handle->inverted), "0,0,80,10");
  EXPECT_EQ(loc_text(handle->pattern_inverted), "0,10,50,20");
}

TEST(OutlineRuleTest, RasterOperationColourAndSize) {
  struct Case {
    const char* name;
    BYTE rop_type, rule_rop;
    DWORD rule_colour;
    BYTE candidate_rop;
    DWORD candidate_colour;
    WORD max_width;
    bool passes;
  } cases[] = {
      {"0x80 accepts a DST_INVERT blit", 0x80, 0, 0x82000002, DST_INVERT, PLAIN, 0, true},
      {"0x80 accepts a PAT_INVERT blit", 0x80, 0, 0x82000002, PAT_INVERT, 0xFF, 0, true},
      {"0x80 refuses a copy", 0x80, 0, 0x82000002, 0xCC, PLAIN, 0, false},
      {"0: the exact operation and a pattern colour", 0, DST_INVERT, 0x82FFFFFF, DST_INVERT, PLAIN,
       0, true},
      {"0: another operation", 0, DST_INVERT, 0x82FFFFFF, PAT_INVERT, PLAIN, 0, false},
      {"0: the default colour is no pattern", 0, DST_INVERT, 0x82000002, DST_INVERT, PLAIN, 0,
       false},
      {"another value: the operation's class (destination, inverted)", 9, 0, 0, DST_INVERT, PLAIN,
       0, true},
      {"another value: the pattern inversion's class differs", 9, 0, 0, PAT_INVERT, PLAIN, 0,
       false},
      {"wider than the maximum", 0x80, 0, 0, DST_INVERT, PLAIN, 19, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OSMContourRule rule(nullptr);
    rule.record.rop_type = c.rop_type;
    rule.record.rop = c.rule_rop;
    rule.record.colour = c.rule_colour;
    rule.record.max_width = c.max_width;
    OSMContourFocus candidate(0ul, static_cast<LIST3*>(nullptr));
    RECT r = {0, 0, 20, 20};
    copy_loc(&candidate.loc, &r);
    candidate.rop = c.candidate_rop;
    candidate.colour = c.candidate_colour;
    EXPECT_EQ(candidate.match(&rule, nullptr) != 0, c.passes);
  }
}

TEST(InvertRuleTest, ExactColourWithoutPatternsAndSize) {
  struct Case {
    const char* name;
    BYTE rop_type;
    DWORD rule_colour, candidate_colour;
    RECT rect;
    bool passes;
  } cases[] = {
      {"0x80 and the default sizes", 0x80, 0, PLAIN, {0, 0, 2, 5}, true},
      {"lower than 5", 0x80, 0, PLAIN, {0, 0, 10, 4}, false},
      {"narrower than 2", 0x80, 0, PLAIN, {0, 0, 1, 10}, false},
      {"0 with the same colour", 0, PLAIN, PLAIN, {0, 0, 10, 10}, true},
      {"0 with a pattern instead of the colour", 0, 0x82FFFFFF, PLAIN, {0, 0, 10, 10}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OSMInvertRule rule(5ul, nullptr);
    rule.record.rop_type = c.rop_type;
    rule.record.rop = DST_INVERT;
    rule.record.colour = c.rule_colour;
    OSMInvertFocus candidate(5, nullptr);
    copy_loc(&candidate.loc, &c.rect);
    candidate.rop = DST_INVERT;
    candidate.colour = c.candidate_colour;
    EXPECT_EQ(candidate.match(&rule, nullptr) != 0, c.passes);
  }
}

TEST_F(ModelFoci, AnOutlineRuleMakesAFocusOfTheInsideInTheAreaThatHoldsIt) {
  frame_with_corner_gaps(2);
  build_xor_candidates(situation, 0);
  Area* list = area(LISTBOX, {0, 0, 100, 100});
  Area* item = area(ITEM, {0, 0, 100, 30}, list);
  new OSMContourRule(filter_of(list));
  focus_search(situation);
  ASSERT_EQ(foci(true), std::vector<std::string>{"0 1,1,19,19 c65 s2"});
  auto* focus = static_cast<Focus*>(situation->foci.first);
  EXPECT_EQ(focus->area, list);
  EXPECT_EQ(focus->object_area, item);
  EXPECT_EQ(static_cast<OSMContourFocus*>(focus)->outline, nullptr);
}

class InvertedCaret : public ModelFoci {
 protected:
  void SetUp() override {
    ModelFoci::SetUp();
    host::clock::use_virtual(true);
    window = CreateWindowExW(0, u"STATIC", u"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ReceiveWnd = window;
    cycle = CYCLE_STATE{};
  }
  void TearDown() override {
    if (cycle.caret_timer_on != 0) KillTimer(window, CARET_TIMER);
    cycle = CYCLE_STATE{};
    ReceiveWnd = nullptr;
    DestroyWindow(window);
    host::clock::use_virtual(false);
    ModelFoci::TearDown();
  }
  // A list with an inverted-region rule over an item holding a shown caret bar at its left.
  Area* caret_screen(RECT inverted_rect, DWORD rule_flags) {
    blit(inverted_rect, DST_INVERT);
    build_xor_candidates(situation, 0);
    Area* list = area(LISTBOX, {0, 0, 200, 100});
    auto* rule = new OSMInvertRule(4ul, filter_of(list));
    rule->status.flags = rule_flags;
    return list;
  }
  void run_rules_with_a_caret_bar(Area* list) {
    RECT bar_rect = {10, 10, 12, 24};
    auto* bar = new OSMBeamFocus(&bar_rect, &situation->foci);
    bar->area = list;
    reset_focus_candidates(situation);
    location where = {};
    copy_loc(&where, &list->loc);
    for (FocusRule* r = filter_of(list)->first_focus_rule(); r != nullptr; r = r->next_rule())
      r->get_foci(list, situation, &where);
  }
  HWND window = nullptr;
};

TEST_F(InvertedCaret, AnInversionOverTheCaretStartsTheTimerOnceForTheRestOfTheCaretPeriod) {
  Area* list = caret_screen({10, 10, 60, 24}, 0);
  cycle.caret_period = 500;
  cycle.last_detect_tick = GetTickCount() - 100;
  run_rules_with_a_caret_bar(list);
  EXPECT_EQ(regions(), std::vector<std::string>{});
  ASSERT_EQ(cycle.caret_timer_on, CARET_TIMER);
  UINT_PTR first_timer = cycle.caret_timer_on;
  run_rules_with_a_caret_bar(list);
  EXPECT_EQ(cycle.caret_timer_on, first_timer);
  DWORD start = GetTickCount();
  MSG message;
  ASSERT_TRUE(GetMessageW(&message, window, WM_TIMER, WM_TIMER));
  EXPECT_EQ(message.wParam, CARET_TIMER);
  EXPECT_EQ(GetTickCount() - start, 400u);
}

TEST_F(InvertedCaret, WithoutTimeLeftTheTimerWaitsTenMilliseconds) {
  Area* list = caret_screen({10, 10, 60, 24}, 0);
  cycle.caret_period = 500;
  cycle.last_detect_tick = GetTickCount() - 700;
  run_rules_with_a_caret_bar(list);
  DWORD start = GetTickCount();
  MSG message;
  ASSERT_TRUE(GetMessageW(&message, window, WM_TIMER, WM_TIMER));
  EXPECT_EQ(GetTickCount() - start, 10u);
}

TEST_F(InvertedCaret, NoTimerWhenTheInversionIsTheCaretItselfOrStartsElsewhere) {
  struct Case {
    const char* name;
    RECT rect;
    DWORD period;
  } cases[] = {
      {"the caret's own rectangle", {10, 10, 12, 24}, 500},
      {"another left edge", {8, 10, 60, 24}, 500},
      {"no caret period", {10, 10, 60, 24}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Area* list = caret_screen(c.rect, 0);
    cycle.caret_period = c.period;
    run_rules_with_a_caret_bar(list);
    EXPECT_EQ(regions(), std::vector<std::string>{}) << "the shown caret bar keeps out the region";
    EXPECT_EQ(cycle.caret_timer_on, 0u);
    delete_Area(&situation->root);
    while (situation->foci.first != nullptr) delete situation->foci.first;
    delete handle;
    handle = situation->shape_handle = new SHAPEHANDLE;
    while (container->overlay.GetFirst() != nullptr) delete container->overlay.GetFirst();
  }
}

TEST_F(ModelFoci, AnInvertedRegionRuleWithTheBarFlagMakesARegionAndABar) {
  blit({0, 20, 100, 36}, DST_INVERT);
  build_xor_candidates(situation, 0);
  Area* list = area(LISTBOX, {0, 0, 100, 100});
  Area* item = area(ITEM, {0, 20, 100, 40}, list);
  auto* rule = new OSMInvertRule(4ul, filter_of(list));
  rule->status.flags = RULE_BAR;
  focus_search(situation);
  EXPECT_EQ(regions(), std::vector<std::string>{"0,20,100,36"});
  ASSERT_EQ(foci(true), std::vector<std::string>{"1 0,20,100,36 c50 s18"});
  auto* bar = static_cast<OSMBeamFocus*>(situation->foci.first);
  EXPECT_EQ(bar->first_region, nullptr);
  EXPECT_EQ(bar->area, list);
  EXPECT_EQ(bar->object_area, item);
  EXPECT_EQ(container->carets, nullptr) << "the temporary caret region is gone";
}

TEST_F(ModelFoci, TrainingTheSameInvertedCandidateTwiceAddsOneRule) {
  blit({0, 20, 100, 36}, PAT_INVERT, 0x00123456);
  build_xor_candidates(situation, 0);
  DetectFilter filter(nullptr);
  new_osminvert(nullptr, 5, &filter, nullptr, situation);
  new_osminvert(nullptr, 5, &filter, nullptr, situation);
  ASSERT_EQ(list_count(filter.focus_rules), 1);
  auto* rule = static_cast<OSMInvertRule*>(filter.first_focus_rule());
  EXPECT_EQ(rule->method(), 5u);
  EXPECT_EQ(rule->record.rop_type, 0);
  EXPECT_EQ(rule->record.rop, PAT_INVERT);
  EXPECT_EQ(rule->record.colour, 0x00123456u);
  EXPECT_EQ(rule->status.confidence, 50u);
  new_osminvert(nullptr, 4, &filter, nullptr, situation);
  ASSERT_EQ(list_count(filter.focus_rules), 2);
  EXPECT_EQ(static_cast<OSMInvertRule*>(filter.focus_rules.last)->record.flags & 1, 1u);
}

// Floating blocks.

constexpr FLOATCOLOUR raised = {0xFFFFFF, 0x808080, 0xC0C0C0, 0};
constexpr FLOATCOLOUR mirrored = {0xFFFFFF, 0x808080, 0xC0C0C0, 1};

TEST(FloatRuleTest, ColoursOrientationAndSize) {
  struct Case {
    const char* name;
    DWORD topleft, face;
    BYTE rtl;
    FLOATCOLOUR block;
    RECT rect;
    bool passes;
  } cases[] = {
      {"exact colours", 0xFFFFFF, 0xC0C0C0, 0, raised, {0, 0, 30, 10}, true},
      {"another face", 0xFFFFFF, 0xD0D0D0, 0, raised, {0, 0, 30, 10}, false},
      {"any colour as the face", 0xFFFFFF, 0x82FFFFFF, 0, raised, {0, 0, 30, 10}, true},
      {"rtl 0 takes any orientation", 0xFFFFFF, 0xC0C0C0, 0, mirrored, {0, 0, 30, 10}, true},
      {"rtl 1 takes orientation 1", 0xFFFFFF, 0xC0C0C0, 1, mirrored, {0, 0, 30, 10}, true},
      {"rtl 1 refuses orientation 0", 0xFFFFFF, 0xC0C0C0, 1, raised, {0, 0, 30, 10}, false},
      {"lower than 3", 0xFFFFFF, 0xC0C0C0, 0, raised, {0, 0, 30, 2}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OSMFloatRule rule(nullptr);
    rule.record.colour_topleft = c.topleft;
    rule.record.colour_bottomright = 0x808080;
    rule.record.colour_face = c.face;
    rule.record.rtl = c.rtl;
    OSMFloatFocus candidate(9, &c.rect, &c.block, nullptr);
    EXPECT_EQ(candidate.match(&rule, nullptr) != 0, c.passes);
  }
}

TEST_F(ModelFoci, AFloatingBlockWithinTwoPixelsOfItsAreaGivesNothing) {
  struct Case {
    const char* name;
    RECT block;
    std::vector<std::string> expected;
  } cases[] = {
      {"two pixels inside on every edge", {22, 22, 78, 58}, {}},
      {"three pixels inside at the top", {22, 23, 78, 58}, {"9 22,23,78,58"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    new OSMFloatFocus(9, &c.block, &raised, handle);
    new OSMFloatFocus(8, &c.block, &raised, handle);
    Area* button = area(BUTTON, {20, 20, 80, 60});
    auto* rule = new OSMFloatRule(filter_of(button));
    rule->record.colour_topleft = 0xFFFFFF;
    rule->record.colour_bottomright = 0x808080;
    rule->record.colour_face = 0xC0C0C0;
    focus_search(situation);
    EXPECT_EQ(foci(), c.expected);
    location around = {};
    init_loc(&around, &button->loc.rectangle);
    location found = {};
    rule->get_foci_loc(&found, &around, situation);
    if (c.expected.empty())
      EXPECT_TRUE(location_empty(&found));
    else
      EXPECT_EQ(loc_text(found), "22,23,78,58");
    delete_loc_region(&found);
    delete_Area(&situation->root);
    delete handle;
    handle = situation->shape_handle = new SHAPEHANDLE;
  }
}

TEST_F(ModelFoci, TheDefaultFloatingRuleReadsItsColoursAsSystemColours) {
  sysc.count = SYSTEM_COLOUR_COUNT;
  for (DWORD& c : sysc.colours) c = 0xFE000000;
  sysc.colours[20] = 0xFFFFFF;
  sysc.colours[16] = 0x808080;
  sysc.colours[15] = 0xC0C0C0;
  RECT block = {30, 30, 60, 50};
  new OSMFloatFocus(9, &block, &raised, handle);
  Area* group = area(GROUP, {0, 0, 100, 100});
  new OSMFloatRule(filter_of(group));
  focus_search(situation);
  EXPECT_EQ(foci(true), std::vector<std::string>{"9 30,30,60,50 c40 s2"});
}

}  // namespace
