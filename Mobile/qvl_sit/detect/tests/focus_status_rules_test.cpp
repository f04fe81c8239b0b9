// Area-status foci: which areas offer candidates, how the focus search's areas claim them
// (innermost first, every rule of the claiming area's filter seeing them), the rule's test,
// the candidate at a point, and training.
#include "tests/focus_model_fixture.h"

namespace {

using namespace focus_model;

BYTE& state(Area* a, AREA_STATE s) { return a->states[static_cast<int>(s)]; }

class StatusFoci : public FocusModel {};

TEST_F(StatusFoci, OnlyTheInnermostFocusedAreaOfABranchOffersAFocusCandidate) {
  Area* list = area(LISTBOX, {0, 0, 100, 100});
  Area* item = area(ITEM, {0, 20, 100, 40}, list);
  Area* hidden = area(ITEM, {0, 60, 100, 80}, list);
  state(list, AREA_STATE::focus) = 2;
  state(item, AREA_STATE::focus) = 2;
  state(hidden, AREA_STATE::focus) = 2;
  hidden->visibility = AREA_NOT_VISIBLE;
  build_status_candidates(situation);
  EXPECT_EQ(foci_text(situation->status_candidates), std::vector<std::string>{"7 0,20,100,40"});
  auto* candidate = static_cast<AREAStatusFocus*>(situation->status_candidates.first);
  EXPECT_EQ(candidate->detector_bit, 1u << DETECTOR_WIN);
  EXPECT_EQ(candidate->area, nullptr);
}

TEST_F(StatusFoci, TouchingSelectedAreasMakeOneRegionCandidateAndPartlyVisibleOnesTheirVisiblePart) {
  Area* list = area(LISTBOX, {0, 0, 100, 200});
  Area* first = area(ITEM, {0, 20, 100, 40}, list);
  Area* second = area(ITEM, {0, 40, 100, 60}, list);
  Area* apart = area(ITEM, {0, 150, 100, 190}, list);
  for (Area* a : {first, second, apart}) state(a, AREA_STATE::selected) = 2;
  state(list, AREA_STATE::selected) = 2;
  apart->visibility = AREA_PARTLY_VISIBLE;
  RECT seen = {0, 150, 100, 170};
  copy_loc(&apart->visible_loc, &seen);
  build_status_candidates(situation);
  EXPECT_EQ(foci_text(situation->status_candidates),
            (std::vector<std::string>{"6 0,20,100,60", "6 0,150,100,170"}));
}

TEST_F(StatusFoci, TheInnermostAreaWithRulesClaimsAndEveryRuleOfItsFilterSeesTheCandidate) {
  // The item's rules, by their minimum heights (100 refuses the 20-pixel row) and
  // confidences; the list always has an accepting rule of confidence 45.
  struct ItemRule {
    WORD min_height;
    DWORD confidence;
  };
  struct Case {
    const char* name;
    std::vector<ItemRule> item_rules;
    std::vector<std::string> expected;
  } cases[] = {
      {"an item without rules leaves the candidate to the list", {}, {"7 0,20,100,40 c45 s2"}},
      {"the item claims it: the list's rule never sees it", {{100, 60}}, {}},
      {"the item's second rule sees what its first claimed", {{100, 60}, {5, 77}},
       {"7 0,20,100,40 c77 s2"}},
      {"both rules of the item make a focus", {{5, 60}, {5, 77}},
       {"7 0,20,100,40 c60 s2", "7 0,20,100,40 c77 s2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Area* list = area(LISTBOX, {0, 0, 100, 100});
    Area* item = area(ITEM, {0, 20, 100, 40}, list);
    state(item, AREA_STATE::focus) = 2;
    new AREAStatusRule(7ul, filter_of(list));
    for (const ItemRule& r : c.item_rules) {
      auto* rule = new AREAStatusRule(7ul, filter_of(item));
      rule->record.min_height = r.min_height;
      rule->status.confidence = r.confidence;
    }
    focus_search(situation);
    EXPECT_EQ(foci(true), c.expected);
    for (auto* f = static_cast<Focus*>(situation->foci.first); f != nullptr; f = f->Next())
      EXPECT_EQ(f->area, c.item_rules.empty() ? list : item);
    delete_Area(&situation->root);
  }
}

TEST_F(StatusFoci, ASearchRepeatedOnTheSameSituationFindsTheSameFoci) {
  Area* list = area(LISTBOX, {0, 0, 100, 100});
  Area* item = area(ITEM, {0, 20, 100, 40}, list);
  state(item, AREA_STATE::selected) = 2;
  state(item, AREA_STATE::focus) = 2;
  new AREAStatusRule(6ul, filter_of(list));
  new AREAStatusRule(7ul, filter_of(list));
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    focus_search(situation);
    EXPECT_EQ(foci(), std::vector<std::string>{"7 0,20,100,40"});
    EXPECT_EQ(regions(), std::vector<std::string>{"0,20,100,40"});
  }
}

TEST(StatusRuleTest, DetectorMaskAndSizeLimits) {
  struct Case {
    const char* name;
    DWORD detector_mask;
    WORD min_height, max_height, min_width, max_width;
    DWORD area_detector;
    RECT rect;
    bool passes;
  } cases[] = {
      {"defaults accept a window area", 1, 5, 0, 1, 0, DETECTOR_WIN, {0, 0, 50, 20}, true},
      {"defaults refuse a shape area", 1, 5, 0, 1, 0, 2, {0, 0, 50, 20}, false},
      {"the shape bit accepts it", 4, 5, 0, 1, 0, 2, {0, 0, 50, 20}, true},
      {"lower than the minimum height", 1, 21, 0, 1, 0, DETECTOR_WIN, {0, 0, 50, 20}, false},
      {"a maximum of 0 means none", 1, 5, 0, 1, 0, DETECTOR_WIN, {0, 0, 5000, 3000}, true},
      {"higher than the maximum height", 1, 5, 19, 1, 0, DETECTOR_WIN, {0, 0, 50, 20}, false},
      {"wider than the maximum width", 1, 5, 0, 1, 49, DETECTOR_WIN, {0, 0, 50, 20}, false},
      {"narrower than the minimum width", 1, 5, 0, 51, 0, DETECTOR_WIN, {0, 0, 50, 20}, false},
      {"exactly at both maxima", 1, 5, 20, 1, 50, DETECTOR_WIN, {0, 0, 50, 20}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AREAStatusRule rule(7ul, nullptr);
    rule.record.detector = c.detector_mask;
    rule.record.min_height = c.min_height;
    rule.record.max_height = c.max_height;
    rule.record.min_width = c.min_width;
    rule.record.max_width = c.max_width;
    AREAStatusFocus candidate(7, nullptr);
    candidate.detector_bit = 1u << c.area_detector;
    copy_loc(&candidate.loc, &c.rect);
    EXPECT_EQ(candidate.match(&rule, nullptr) != 0, c.passes);
    AREAStatusFocus region(6, nullptr);
    region.detector_bit = candidate.detector_bit;
    copy_loc(&region.loc, &c.rect);
    EXPECT_FALSE(region.match(&rule, nullptr)) << "a candidate of the other method";
  }
}

TEST_F(StatusFoci, TheCandidateAtAPointStepsPastThePreviousOne) {
  Area* list = area(LISTBOX, {0, 0, 100, 100});
  Area* outer = area(ITEM, {0, 0, 100, 50}, list);
  Area* inner = area(ITEM, {0, 60, 100, 80}, list);
  state(outer, AREA_STATE::selected) = 2;
  state(inner, AREA_STATE::focus) = 2;
  state(list, AREA_STATE::focus) = 2;  // not offered: an item below is focused
  build_status_candidates(situation);
  AREAStatusRule rule(7ul, nullptr);
  POINT in_both = {10, 70}, in_none = {10, 55}, in_outer = {10, 10};
  Focus* first = rule.find_focus(situation, &in_both, nullptr);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(loc_text(first->loc), "0,60,100,80");
  EXPECT_EQ(rule.find_focus(situation, &in_both, first), nullptr);
  EXPECT_EQ(rule.find_focus(situation, &in_none, nullptr), nullptr);
  Focus* selected = rule.find_focus(situation, &in_outer, nullptr);
  ASSERT_NE(selected, nullptr);
  EXPECT_EQ(selected->method, 6u);
  location everywhere = {};
  RECT screen = {0, 0, 100, 100};
  init_loc(&everywhere, &screen);
  location found = {};
  rule.get_foci_loc(&found, &everywhere, situation);
  EXPECT_EQ(loc_text(found), "0,60,100,80") << "only candidates of the rule's method";
  delete_loc_region(&found);
}

TEST_F(StatusFoci, TrainingTakesTheDetectorAndAddsAnEqualRuleOnce) {
  Area* list = area(LISTBOX, {0, 0, 100, 100});
  Area* item = area(ITEM, {0, 20, 100, 40}, list);
  item->detector = 2;
  state(item, AREA_STATE::focus) = 2;
  build_status_candidates(situation);
  DetectFilter filter(nullptr);
  new_areastatus(nullptr, 7, &filter, nullptr, situation);
  new_areastatus(nullptr, 7, &filter, nullptr, situation);
  ASSERT_EQ(list_count(filter.focus_rules), 1);
  auto* rule = static_cast<AREAStatusRule*>(filter.first_focus_rule());
  EXPECT_EQ(rule->record.detector, 4u);
  EXPECT_EQ(rule->method(), 7u);
  EXPECT_EQ(rule->status.confidence, 45u);
  RECT elsewhere_rect = {0, 50, 100, 100};
  location elsewhere = {};
  init_loc(&elsewhere, &elsewhere_rect);
  new_areastatus(nullptr, 6, &filter, &elsewhere, situation);
  EXPECT_EQ(list_count(filter.focus_rules), 1) << "no candidate of the method inside";
  new_areastatus(nullptr, 6, &filter, nullptr, nullptr);
  ASSERT_EQ(list_count(filter.focus_rules), 2) << "without a situation: the defaults";
  auto* region_rule = static_cast<AREAStatusRule*>(filter.focus_rules.last);
  EXPECT_EQ(region_rule->method(), 6u);
  EXPECT_EQ(region_rule->record.detector, 1u);
}

}  // namespace
