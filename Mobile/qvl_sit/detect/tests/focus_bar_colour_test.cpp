// Highlight bars from caret regions and the system caret, bar rules and the shaping of their
// foci; colour foci from fills, their limit, colour regions against bars; the colour test's
// patterns and the filters' colour lists.
#include "tests/focus_model_fixture.h"

namespace {

using namespace focus_model;

class Bars : public FocusModel {
 protected:
  std::vector<std::string> bars() const { return foci_text(handle->beam.list); }
  // An edit area holding a bar rule of the method.
  OSMBeamRule* edit_with_bar_rule(unsigned long method, RECT r = {0, 0, 200, 100}) {
    Area* edit = area(EDIT, r);
    return new OSMBeamRule(method, filter_of(edit));
  }
};

constexpr DWORD SHOWN_SAME_PARITY = CARET_SHOWN | CARET_SAME_PARITY;

TEST_F(Bars, ThreeStackedCaretRegionsOfOneWidthMakeOneBarAndALoneDotNone) {
  // A slanted caret: each piece one pixel further right.
  caret({10, 10, 12, 14}, SHOWN_SAME_PARITY);
  caret({11, 14, 13, 18}, SHOWN_SAME_PARITY);
  caret({12, 18, 14, 22}, SHOWN_SAME_PARITY);
  caret({50, 50, 51, 51}, SHOWN_SAME_PARITY);
  container->caret_changes = 7;
  build_bar_candidates(situation);
  EXPECT_EQ(bars(), std::vector<std::string>{"1 10,10,14,22"});
  auto* bar = static_cast<OSMBeamFocus*>(handle->beam.list.first);
  EXPECT_EQ(bar->kind, 1u);
  EXPECT_EQ(bar->first_region, container->carets);
  EXPECT_EQ(bar->last_region->rect.top, 18);
  EXPECT_EQ(bar->state & FOCUS_SHOWN, FOCUS_SHOWN);
  EXPECT_EQ(bar->rop, DST_INVERT);
  EXPECT_EQ(caret_rects(), (std::vector<std::string>{"10,10,12,14", "11,14,13,18", "12,18,14,22"}))
      << "the dot's region is deleted";
  EXPECT_EQ(container->caret_changes, 1) << "counted from 0: the dot's deletion";
}

TEST_F(Bars, RegionsDirectlyOnEachOtherJoinIntoOneRegionAndOneBar) {
  caret({10, 10, 12, 14}, SHOWN_SAME_PARITY);
  caret({10, 14, 12, 18}, SHOWN_SAME_PARITY);
  caret({10, 18, 12, 22}, SHOWN_SAME_PARITY);
  build_bar_candidates(situation);
  EXPECT_EQ(caret_rects(), std::vector<std::string>{"10,10,12,22"});
  EXPECT_EQ(bars(), std::vector<std::string>{"1 10,10,12,22"});
  EXPECT_EQ(static_cast<OSMBeamFocus*>(handle->beam.list.first)->kind, 2u);
}

TEST_F(Bars, StacksBreakAtAChangeOfWidthDirectionOrFirstSight) {
  struct Case {
    const char* name;
    RECT second;
    DWORD second_seen;
    std::vector<std::string> expected;
  } cases[] = {
      {"another width", {10, 14, 13, 18}, 100, {"1 10,10,12,14", "1 10,14,13,18"}},
      {"another first sight", {10, 14, 12, 18}, 200, {"1 10,10,12,14", "1 10,14,12,18"}},
      {"stacked above", {10, 6, 12, 10}, 100, {"1 10,6,12,14"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    caret({10, 10, 12, 14}, SHOWN_SAME_PARITY);
    caret(c.second, SHOWN_SAME_PARITY, c.second_seen);
    build_bar_candidates(situation);
    EXPECT_EQ(bars(), c.expected);
    delete handle;
    handle = situation->shape_handle = new SHAPEHANDLE;
    clear_carets();
  }
}

TEST_F(Bars, OfTheRegionsNotShownOnlyTheFirstSurvivesAndSideBySideRegionsJoin) {
  caret({10, 10, 12, 20}, 0);
  caret({40, 10, 42, 20}, 0);
  caret({80, 10, 90, 20}, SHOWN_SAME_PARITY);
  caret({90, 10, 95, 20}, CARET_SHOWN);
  build_bar_candidates(situation);
  EXPECT_EQ(caret_rects(), (std::vector<std::string>{"10,10,12,20", "80,10,95,20"}));
  EXPECT_EQ(bars(), (std::vector<std::string>{"1 10,10,12,20", "1 80,10,95,20"}));
  auto* hidden = static_cast<OSMBeamFocus*>(handle->beam.list.first);
  EXPECT_EQ(hidden->state & FOCUS_SHOWN, 0u);
  EXPECT_EQ(hidden->kind, 2u);
}

TEST_F(Bars, TheSystemCaretMakesACaretBarBesideTheRegions) {
  situation->caret_window = reinterpret_cast<HWND>(0x1234);
  RECT caret_rect = {30, 40, 32, 54};
  copy_loc(&situation->caret_loc, &caret_rect);
  build_bar_candidates(situation);
  EXPECT_EQ(bars(), std::vector<std::string>{"10 30,40,32,54"});
  auto* bar = static_cast<OSMBeamFocus*>(handle->beam.list.first);
  EXPECT_EQ(bar->state, static_cast<DWORD>(FOCUS_SHOWN | FOCUS_CARET_BAR));
  EXPECT_EQ(bar->first_region, nullptr);
}

TEST_F(Bars, ACaretBarRuleTakesOnlyTheSystemCaretAndAPlainBarRuleOnlyCaretRegions) {
  caret({10, 10, 12, 24}, SHOWN_SAME_PARITY);
  situation->caret_window = reinterpret_cast<HWND>(0x1234);
  RECT caret_rect = {100, 40, 102, 54};
  copy_loc(&situation->caret_loc, &caret_rect);
  build_bar_candidates(situation);
  struct Case {
    const char* name;
    unsigned long method;
    std::vector<std::string> expected;
  } cases[] = {{"caret bars", 10, {"10 100,40,102,54 c60 s34"}},
               {"bars from caret regions", 1, {"1 10,10,12,24 c60 s2"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    edit_with_bar_rule(c.method);
    focus_search(situation);
    EXPECT_EQ(foci(true), c.expected);
    delete_Area(&situation->root);
  }
}

TEST_F(Bars, AClaimedBarMarksItsCaretRegionsAndTheMergeReleasesThemWhenItGoes) {
  crsr_rgn* region = caret({10, 10, 12, 24}, SHOWN_SAME_PARITY);
  build_bar_candidates(situation);
  edit_with_bar_rule(1);
  focus_search(situation);
  ASSERT_EQ(foci().size(), 1u);
  EXPECT_EQ(region->flags & CARET_CLAIMED, CARET_CLAIMED);
  auto* bar = static_cast<OSMBeamFocus*>(situation->foci.first);
  release_caret_regions(bar, 0, 0);
  EXPECT_EQ(region->flags & CARET_CLAIMED, 0u);
  release_caret_regions(bar, 0, 1);
  EXPECT_EQ(container->carets, nullptr);
  EXPECT_EQ(bar->first_region, nullptr);
  EXPECT_EQ(bar->last_region, nullptr);
}

TEST_F(Bars, ABarTheMergeRemovesTakesItsRegionsAwayFromTheCandidateItCameFrom) {
  caret({10, 10, 12, 24}, SHOWN_SAME_PARITY);
  build_bar_candidates(situation);
  edit_with_bar_rule(1);
  focus_search(situation);
  ASSERT_EQ(foci().size(), 1u);
  auto* bar = static_cast<OSMBeamFocus*>(situation->foci.first);
  auto* candidate = static_cast<OSMBeamFocus*>(handle->beam.list.first);
  ASSERT_EQ(candidate->first_region, bar->first_region);
  release_removed_bar(bar, situation);
  EXPECT_EQ(container->carets, nullptr);
  EXPECT_EQ(candidate->first_region, nullptr);
  EXPECT_EQ(candidate->last_region, nullptr);
  EXPECT_EQ(candidate->bar_width(), 2) << "measured from its own location, not freed regions";
}

TEST_F(Bars, TheSecondRecordGrowsMovesAndClipsTheBar) {
  struct Case {
    const char* name;
    DWORD focus_flags;
    DWORD min_height;
    long xoffset, yoffset;
    std::string expected;
  } cases[] = {
      {"12 downwards, clipped at the area's bottom", 2, 12, 0, 0, "1 10,92,12,100"},
      {"12 upwards", 0, 12, 0, 0, "1 10,83,12,95"},
      {"high enough already", 2, 3, 0, 0, "1 10,92,12,95"},
      {"moved right and up", 0, 1, 5, -2, "1 15,90,17,93"},
      {"moved left past the area's edge", 0, 1, -11, 0, "1 0,92,1,95"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    caret({10, 92, 12, 95}, SHOWN_SAME_PARITY);
    build_bar_candidates(situation);
    OSMBeamRule* rule = edit_with_bar_rule(1, {0, 0, 200, 100});
    rule->record.focus_flags = c.focus_flags;
    rule->record.focus_min_height = c.min_height;
    rule->record.xoffset = c.xoffset;
    rule->record.yoffset = c.yoffset;
    focus_search(situation);
    EXPECT_EQ(foci(), std::vector<std::string>{c.expected});
    delete_Area(&situation->root);
    while (situation->foci.first != nullptr) delete situation->foci.first;
    delete handle;
    handle = situation->shape_handle = new SHAPEHANDLE;
    clear_carets();
  }
}

TEST(BarRuleTest, KindOperationColourConfidenceAndSize) {
  struct Case {
    const char* name;
    DWORD flags;
    BYTE rop_type, rule_rop;
    DWORD rule_colour;
    BYTE bar_rop;
    DWORD bar_kind, bar_confidence;
    WORD min_width;
    bool passes;
  } cases[] = {
      {"defaults", 0, 0x80, 0, 0xFFFFFF, DST_INVERT, 2, 0xFFFFFFFF, 1, true},
      {"kind 1 required", 1, 0x80, 0, 0xFFFFFF, DST_INVERT, 2, 0xFFFFFFFF, 1, false},
      {"kind 2 required", 2, 0x80, 0, 0xFFFFFF, DST_INVERT, 2, 0xFFFFFFFF, 1, true},
      {"0: exact operation, no pattern so no colour", 0, 0, DST_INVERT, 0x654321, DST_INVERT, 2,
       0xFFFFFFFF, 1, true},
      {"0: another operation", 0, 0, DST_INVERT, 0x123456, PAT_INVERT, 2, 0xFFFFFFFF, 1, false},
      {"0: pattern operation with another colour", 0, 0, PAT_INVERT, 0x654321, PAT_INVERT, 2,
       0xFFFFFFFF, 1, false},
      {"0: pattern operation with its colour", 0, 0, PAT_INVERT, 0x123456, PAT_INVERT, 2,
       0xFFFFFFFF, 1, true},
      {"a confidence lowered below the rule's", 0, 0x80, 0, 0, DST_INVERT, 2, 59, 1, false},
      {"narrower than the minimum width", 0, 0x80, 0, 0, DST_INVERT, 2, 0xFFFFFFFF, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OSMBeamRule rule(1ul, nullptr);
    rule.record.flags = c.flags;
    rule.record.rop_type = c.rop_type;
    rule.record.rop = c.rule_rop;
    rule.record.colour = c.rule_colour;
    rule.record.min_width = c.min_width;
    RECT r = {0, 0, 2, 14};
    OSMBeamFocus bar(&r, nullptr);
    bar.method = 1;
    bar.state = FOCUS_SHOWN;
    bar.kind = c.bar_kind;
    bar.rop = c.bar_rop;
    bar.colour = 0x123456;
    bar.confidence = c.bar_confidence;
    EXPECT_EQ(bar.match(&rule, nullptr) != 0, c.passes);
  }
}

TEST_F(Bars, TrainingABarRuleTakesItsKindOperationAndColour) {
  caret({10, 10, 12, 14}, SHOWN_SAME_PARITY, 100, PAT_INVERT);
  caret({11, 14, 13, 18}, SHOWN_SAME_PARITY, 100, PAT_INVERT);
  build_bar_candidates(situation);
  DetectFilter filter(nullptr);
  new_osmbeam(nullptr, 1, &filter, nullptr, situation);
  new_osmbeam(nullptr, 1, &filter, nullptr, situation);
  ASSERT_EQ(list_count(filter.focus_rules), 1);
  auto* rule = static_cast<OSMBeamRule*>(filter.first_focus_rule());
  EXPECT_EQ(rule->record.flags, 1u);
  EXPECT_EQ(rule->record.rop, PAT_INVERT);
  EXPECT_EQ(rule->record.rop_type, 0);
  EXPECT_EQ(rule->record.colour, PLAIN);
}

// Colour foci.

class ColourFoci : public FocusModel {
 protected:
  std::vector<std::string> colour_candidates() const { return foci_text(handle->colour.list); }
};

constexpr DWORD SELECTION_BLUE = 0x00C06000;

TEST_F(ColourFoci, FillsOfTheRulesColourJoinIntoOneFocusInsideTheArea) {
  fill({0, 20, 60, 36}, SELECTION_BLUE);
  fill({60, 20, 100, 36}, SELECTION_BLUE);
  fill({0, 40, 100, 56}, 0x00FFFFFF);
  fill({120, 20, 160, 36}, SELECTION_BLUE);  // outside the list
  Area* list = area(LISTBOX, {0, 0, 100, 100});
  auto* rule = new OSMColourRule(3ul, filter_of(list));
  rule->record.colour = SELECTION_BLUE;
  focus_search(situation);
  EXPECT_EQ(foci(true), std::vector<std::string>{"3 0,20,100,36 c55 s2"});
  EXPECT_EQ(static_cast<OSMColourFocus*>(situation->foci.first)->colour, SELECTION_BLUE);
  EXPECT_EQ(static_cast<OSMColourFocus*>(situation->foci.first)->rectangles, nullptr);
  EXPECT_EQ(colour_candidates(), std::vector<std::string>{}) << "consumed by the rule";
}

TEST_F(ColourFoci, MoreThanThirtyTwoRectanglesGiveNoCandidateForThatRuleInThatPass) {
  // A staircase of touching fills whose union needs one rectangle per step.
  for (long i = 0; i < 40; ++i) fill({i, 2 * i, i + 10, 2 * i + 2}, SELECTION_BLUE);
  fill({150, 150, 160, 160}, 0x00FF0000);
  Area* screen = area(GROUP, {0, 0, 200, 200});
  auto* blue = new OSMColourRule(3ul, filter_of(screen));
  blue->record.colour = SELECTION_BLUE;
  auto* red = new OSMColourRule(3ul, filter_of(screen));
  red->record.colour = 0x00FF0000;
  focus_search(situation);
  EXPECT_EQ(foci(), std::vector<std::string>{"3 150,150,160,160"});
  EXPECT_EQ(blue->exhausted, 1u);
  EXPECT_EQ(red->exhausted, 0u);
}

TEST_F(ColourFoci, ARegionRuleWeakensOrRemovesTheHiddenBarsInside) {
  fill({0, 20, 100, 40}, SELECTION_BLUE);
  caret({10, 22, 12, 36}, CARET_SAME_PARITY);  // a hidden caret bar inside the selection
  build_bar_candidates(situation);
  Area* list = area(LISTBOX, {0, 0, 200, 100});
  RECT earlier_bar_rect = {30, 22, 32, 36};
  auto* earlier_bar = new OSMBeamFocus(&earlier_bar_rect, &situation->foci);
  earlier_bar->method = 1;
  earlier_bar->state = 0;
  earlier_bar->confidence = 60;
  earlier_bar->area = list;
  auto* region_rule = new OSMColourRule(2ul, filter_of(list));
  region_rule->record.colour = SELECTION_BLUE;
  region_rule->status.confidence = 70;
  location where = {};
  copy_loc(&where, &list->loc);
  reset_focus_candidates(situation);
  region_rule->get_foci(list, situation, &where);
  EXPECT_EQ(regions(), std::vector<std::string>{"0,20,100,40"});
  EXPECT_EQ(foci(), std::vector<std::string>{}) << "the weaker hidden bar is destroyed";
  auto* candidate = static_cast<OSMBeamFocus*>(handle->beam.list.first);
  EXPECT_EQ(candidate->confidence, 70u);
  auto* strong_bar_rule = new OSMBeamRule(1ul, filter_of(list));
  strong_bar_rule->status.confidence = 80;
  strong_bar_rule->get_foci(list, situation, &where);
  EXPECT_EQ(foci(), std::vector<std::string>{}) << "the lowered candidate is refused";
  auto* weak_bar_rule = new OSMBeamRule(1ul, filter_of(list));
  weak_bar_rule->status.confidence = 65;
  weak_bar_rule->get_foci(list, situation, &where);
  EXPECT_EQ(foci(true), std::vector<std::string>{"1 10,22,12,36 c65 s0"});
  delete_loc_region(&where);
}

TEST_F(ColourFoci, ARegionRuleWithTheFillAndBarFlagsFillsTheOutlineAndMakesABar) {
  fill({0, 20, 100, 22}, SELECTION_BLUE);
  fill({0, 38, 100, 40}, SELECTION_BLUE);
  fill({0, 22, 2, 38}, SELECTION_BLUE);
  fill({98, 22, 100, 38}, SELECTION_BLUE);
  Area* list = area(LISTBOX, {0, 0, 200, 100});
  auto* rule = new OSMColourRule(2ul, filter_of(list));
  rule->record.colour = SELECTION_BLUE;
  rule->status.flags = RULE_FILL | RULE_BAR;
  focus_search(situation);
  EXPECT_EQ(regions(), std::vector<std::string>{"0,20,100,40"});
  EXPECT_EQ(foci(true), std::vector<std::string>{"1 0,20,100,40 c50 s18"});
}

TEST_F(ColourFoci, TheLocationsOfMatchingFillsAndTrainingFromThem) {
  fill({0, 20, 100, 36}, SELECTION_BLUE);
  fill({0, 50, 100, 66}, 0x00FF0000);
  RECT list_rect = {0, 0, 100, 100};
  location in = {};
  init_loc(&in, &list_rect);
  OSMColourRule any(3ul, nullptr);
  any.record.colour = COLOUR_ANY_PLAIN;
  location out = {};
  any.get_foci_loc(&out, &in, situation);
  EXPECT_EQ(loc_text(out), "0,20,100,36 0,50,100,66");
  EXPECT_EQ(colour_candidates(), std::vector<std::string>{});
  delete_loc_region(&out);

  DetectFilter filter(nullptr);
  new AREAStatusRule(7ul, &filter);  // every focus rule of the filter is replaced
  new_osmcolour(nullptr, 3, &filter, &in, situation);
  ASSERT_EQ(list_count(filter.focus_rules), 2);
  std::vector<DWORD> colours;
  for (FocusRule* r = filter.first_focus_rule(); r != nullptr; r = r->next_rule()) {
    EXPECT_EQ(r->method(), 3u);
    colours.push_back(static_cast<OSMColourRule*>(r)->record.colour);
  }
  EXPECT_EQ(colours, (std::vector<DWORD>{0x00FF0000, SELECTION_BLUE})) << "the newest fill first";
  new_osmcolour(nullptr, 3, &filter, &in, situation);
  EXPECT_EQ(list_count(filter.focus_rules), 0) << "fills whose colour has a rule are passed over";
}

TEST(ColourCompare, Patterns) {
  SYS_COLOURS saved = sysc;
  sysc.count = SYSTEM_COLOUR_COUNT;
  for (DWORD& c : sysc.colours) c = 0xFE000000;
  sysc.colours[13] = SELECTION_BLUE;
  struct Case {
    const char* name;
    DWORD pattern, colour;
    bool matches;
  } cases[] = {
      {"any colour", 0x82FFFFFF, 0xFE000000, true},
      {"any plain colour", 0x83000000, 0x00123456, true},
      {"any plain colour refuses a coloured word", 0x83000000, 0x82000002, false},
      {"class 0x82", 0x82FF0000, 0x82000002, true},
      {"class 0x82 refuses a plain colour", 0x82FF0000, 0x00000002, false},
      {"system colour 13", 0x8700000D, SELECTION_BLUE, true},
      {"system colour 13 refuses another", 0x8700000D, 0x00FFFFFF, false},
      {"an undefined system colour", 0x87000010, 0xFE000000, false},
      {"a system colour beyond the count", 0x87000000 + SYSTEM_COLOUR_COUNT, 0xFE000000, false},
      {"the default rule colour 0xC7000000 + 13", 0xC700000D, SELECTION_BLUE, true},
      {"any other value: equal", 0x00123456, 0x00123456, true},
      {"any other value: not equal", 0x00123456, 0x00123457, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(colour_compare(c.pattern, c.colour) != 0, c.matches);
  }
  sysc = saved;
}

TEST(ColourLists, AppendedColoursAreTriedAsPatterns) {
  COLOUR_RULE list = {};
  EXPECT_FALSE(in_colourrule(&list, 0x00123456)) << "an empty list";
  add_colourrule(&list, 0x00123456);
  add_colourrule(&list, 0x83000000);
  EXPECT_EQ(list.count, 2u);
  EXPECT_TRUE(in_colourrule(&list, 0x00ABCDEF));
  EXPECT_FALSE(in_colourrule(&list, 0x82000002));
  DWORD* words;
  memcpy(&words, &list.colours, sizeof words);
  EXPECT_EQ(words[0], 0x00123456u);
  EXPECT_EQ(words[1], 0x83000000u);
  delete[] words;
}

TEST(ColourLists, TheAttributedTextMarksCharactersOutsideTheFiltersColours) {
  install_focus_candidates();
  MSTRING* text = nullptr;
  RECT r = {0, 0, 30, 10};
  location loc = {};
  init_loc(&loc, &r);
  create_mstring(&text, u"ab", &loc, 0, 0, 0);
  ASSERT_NE(text, nullptr);
  text->text[0].colour = 0x00000000;
  text->text[1].colour = 0x000000FF;
  COLOUR_RULE list = {};
  add_colourrule(&list, 0x00000000);
  EXPECT_EQ(text->mark_colour_mismatch(&list), 1);
  EXPECT_EQ(text->text[0].col_enhance, 0);
  EXPECT_EQ(text->text[1].col_enhance, 2);
  DWORD* words;
  memcpy(&words, &list.colours, sizeof words);
  delete[] words;
  delete text;
  set_focus_candidates(nullptr);
  set_in_colourrule(nullptr);
}

}  // namespace
