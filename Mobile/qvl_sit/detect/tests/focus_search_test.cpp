// The pipeline's focus search on small trees with a test rule family: the innermost area
// searches first and claims, the foci merge within their area group, and the areas that hold
// foci and focus regions are marked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "focus_rule.h"
#include "focus_search.h"
#include "situation.h"
#include "tests/detection_fixture.h"
#include "tests/test_focus.h"

namespace {

std::string rect_text(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
         "," + std::to_string(r.bottom);
}

std::string loc_text(const location& loc) {
  MY_RGNDATA* data = get_region(&loc);
  std::string text;
  for (DWORD i = 0; data != nullptr && i < data->rdh.nCount; ++i)
    text += (text.empty() ? "" : " ") + rect_text(rgndata_rects(data)[i]);
  delete_rgndata(data);
  return text;
}

inline std::vector<std::string> search_log;

// Notes each search with the area's name and the search location; makes the foci it is given
// in the area, each at its rectangle.
struct FocusPlan {
  DWORD method;
  RECT rectangle;
  DWORD state;
};

class SearchRule : public FocusRule {
 public:
  SearchRule(DetectFilter* filter, std::string name, std::vector<FocusPlan> plans = {})
      : FocusRule(filter), name(std::move(name)), plans(std::move(plans)) {}
  DWORD method() override { return 3; }
  void Save(void*) override {}
  FocusRule* copy(DetectFilter*) override { return nullptr; }
  int compare(FocusRule*) override { return 0; }
  void get_foci_loc(location*, location*, Situation*) override {}
  void get_foci(Area* area, Situation* situation, location* where) override {
    search_log.push_back(name + ": " + loc_text(*where));
    for (const FocusPlan& plan : plans) {
      auto* focus = new TestFocus(plan.method, &situation->foci);
      copy_loc(&focus->loc, &plan.rectangle);
      focus->area = area;
      focus->state = plan.state;
    }
  }
  Focus* find_focus(Situation*, POINT*, Focus*) override { return nullptr; }
  using FocusRule::compare;

  std::string name;
  std::vector<FocusPlan> plans;
};

// A type whose areas may hold the states asked for and that forms its own focus group.
AREA_TYPE type_with_states(bool selected, bool focus) {
  for (int t = 1; t < AREA_TYPE_ROWS; ++t) {
    const AREA_INFO& info = area_data[t];
    bool has_selected = (info.state_mask >> static_cast<int>(AREA_STATE::selected)) & 1;
    bool has_focus = (info.state_mask >> static_cast<int>(AREA_STATE::focus)) & 1;
    if (has_selected == selected && has_focus == focus && info.level_bits != 0 &&
        info.level_bits < 4096)
      return static_cast<AREA_TYPE>(t);
  }
  return INVALID;
}

BYTE state(const Area* area, AREA_STATE s) { return area->states[static_cast<int>(s)]; }

class FocusSearch : public testing::Test {
 protected:
  static void SetUpTestSuite() { init_area_type_filters(); }
  void SetUp() override {
    search_log.clear();
    marked_type = type_with_states(true, true);
    plain_type = type_with_states(false, false);
    ASSERT_NE(marked_type, INVALID);
    ASSERT_NE(plain_type, INVALID);
    situation = new Situation(SITUATION_DETECTION);
  }
  void TearDown() override {
    delete situation;
    // The filters have no map: each is freed when its area closes it.
    set_focus_candidates(nullptr);
  }

  // An area with its own filter (claiming when asked) holding one search rule.
  Area* area_with_rule(AREA_TYPE type, RECT r, Area* parent, const std::string& name,
                       std::vector<FocusPlan> plans = {}, bool claims = false) {
    DetectFilter* filter = new DetectFilter(nullptr);
    filter->record.flags = claims ? 1 : 0;
    new SearchRule(filter, name, std::move(plans));
    filters.push_back(filter);
    Area* area = placed_area(type, r, 0, filter, nullptr, parent);
    if (parent == nullptr) situation->root = area;
    return area;
  }

  std::vector<std::string> foci_text() {
    std::vector<std::string> text;
    for (auto* f = static_cast<Focus*>(situation->foci.first); f != nullptr; f = f->Next())
      text.push_back(std::to_string(f->method) + " " + loc_text(f->loc));
    return text;
  }

  AREA_TYPE marked_type = INVALID;
  AREA_TYPE plain_type = INVALID;
  Situation* situation = nullptr;
  std::vector<DetectFilter*> filters;
};

TEST_F(FocusSearch, InnerAreasSearchFirstAndClaimingChildrenAreLeftOutOfTheParentsLocation) {
  Area* parent = area_with_rule(plain_type, {0, 0, 100, 100}, nullptr, "parent");
  area_with_rule(plain_type, {0, 0, 50, 100}, parent, "claiming child", {}, true);
  Area* other = area_with_rule(plain_type, {60, 60, 80, 80}, parent, "other child");
  area_with_rule(plain_type, {62, 62, 70, 70}, other, "grandchild", {}, true);
  focus_search(situation);
  std::vector<std::string> expected = {
      "claiming child: 0,0,50,100",
      "grandchild: 62,62,70,70",
      "other child: 60,60,80,62 60,62,62,70 70,62,80,70 60,70,80,80",
      "parent: 50,0,100,100",
  };
  EXPECT_EQ(search_log, expected);
}

TEST_F(FocusSearch, ThePreviousListsAreDestroyedAndTheLastPipelineElementsNoted) {
  Area* root = area_with_rule(plain_type, {0, 0, 100, 100}, nullptr, "root",
                              {{3, {1, 1, 5, 5}, FOCUS_SHOWN}, {5, {10, 10, 20, 20}, 2}});
  new TestFocus(3, &situation->foci);
  new FocusRegion(&situation->focus_regions);
  test_foci_destroyed = 0;
  focus_search(situation);
  EXPECT_EQ(test_foci_destroyed, 1);
  EXPECT_EQ(situation->focus_regions.first, nullptr);
  EXPECT_EQ(foci_text(), (std::vector<std::string>{"3 1,1,5,5", "5 10,10,20,20"}));
  EXPECT_EQ(situation->last_pipeline_focus, situation->foci.last);
  EXPECT_EQ(situation->last_pipeline_region, nullptr);
  EXPECT_EQ(static_cast<Focus*>(situation->foci.first)->area, root);
}

TEST_F(FocusSearch, FociMergeByTheirMethodsType) {
  struct Case {
    const char* name;
    std::vector<FocusPlan> plans;
    std::vector<std::string> expected;
  } cases[] = {
      {"item foci with the merge bit and the same state unite into the later",
       {{3, {0, 0, 10, 10}, 0x6}, {5, {10, 0, 20, 10}, 0x6}},
       {"5 0,0,20,10"}},
      {"item foci with different states stay apart",
       {{3, {0, 0, 10, 10}, 0x2}, {5, {10, 0, 20, 10}, 0x6}},
       {"3 0,0,10,10", "5 10,0,20,10"}},
      {"a shown cursor focus drops the foci of its group that are not shown",
       {{3, {0, 0, 10, 10}, 0x0}, {1, {0, 20, 50, 30}, 0x2}, {5, {30, 0, 40, 10}, 0x2}},
       {"1 0,20,50,30", "5 30,0,40,10"}},
      {"a cursor focus made from a region drops nothing",
       {{3, {0, 0, 10, 10}, 0x0}, {1, {0, 20, 50, 30}, 0x12}},
       {"3 0,0,10,10", "1 0,20,50,30"}},
      {"a rectangle-only item focus keeps only its rectangle",
       {{3, {0, 0, 10, 10}, 0x206}, {3, {20, 20, 30, 30}, 0x206}},
       {"3 0,0,30,30"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    area_with_rule(plain_type, {0, 0, 100, 100}, nullptr, "root", c.plans);
    focus_search(situation);
    EXPECT_EQ(foci_text(), c.expected);
    delete_Area(&situation->root);
  }
}

TEST_F(FocusSearch, AnUnshownBarReleasesItsCaretRegionsBeforeItIsDestroyed) {
  static std::vector<DWORD> released;
  released.clear();
  FOCUS_CANDIDATES candidates = {};
  candidates.release_caret_regions = [](Focus* bar, Situation*) {
    released.push_back(bar->method);
  };
  set_focus_candidates(&candidates);
  area_with_rule(plain_type, {0, 0, 100, 100}, nullptr, "root",
                 {{1, {0, 0, 10, 10}, 0x0}, {3, {20, 0, 30, 10}, 0x0}, {10, {0, 20, 50, 30}, 0x22}});
  focus_search(situation);
  EXPECT_EQ(released, std::vector<DWORD>{1});
  EXPECT_EQ(foci_text(), std::vector<std::string>{"10 0,20,50,30"});
}

TEST_F(FocusSearch, TheCandidatesAreResetAndRebuiltBeforeTheRulesRun) {
  static std::vector<std::string> calls;
  calls.clear();
  FOCUS_CANDIDATES candidates = {};
  candidates.reset_focus_candidates = [](Situation*) { calls.push_back("reset"); };
  candidates.build_status_candidates = [](Situation*) { calls.push_back("build"); };
  set_focus_candidates(&candidates);
  area_with_rule(plain_type, {0, 0, 100, 100}, nullptr, "root");
  focus_search(situation);
  calls.insert(calls.end(), search_log.begin(), search_log.end());
  EXPECT_EQ(calls, (std::vector<std::string>{"reset", "build", "root: 0,0,100,100"}));
}

TEST_F(FocusSearch, AreasAroundOrInsideAFocusAreMarkedFocused) {
  Area* root = area_with_rule(plain_type, {0, 0, 100, 100}, nullptr, "root");
  Area* list = placed_area(marked_type, {0, 0, 100, 50}, 0, nullptr, nullptr, root);
  Area* item = placed_area(marked_type, {10, 10, 40, 20}, 0, nullptr, nullptr, list);
  Area* other = placed_area(marked_type, {50, 10, 90, 20}, 0, nullptr, nullptr, list);
  static_cast<SearchRule*>(filters[0]->first_focus_rule())->plans = {
      {1, {5, 5, 45, 25}, FOCUS_SHOWN}};
  focus_search(situation);
  EXPECT_EQ(state(item, AREA_STATE::focus), 2);
  EXPECT_EQ(state(other, AREA_STATE::focus), 0);
  EXPECT_EQ(state(list, AREA_STATE::focus), 0) << "a descendant took the state";
  EXPECT_EQ(list->flags2 & 0xC0, 0xC0u) << "around a cursor focus";
  EXPECT_EQ(root->flags2 & 0xC0, 0xC0u);
  EXPECT_EQ(item->flags2 & 0xC0, 0u);
}

TEST_F(FocusSearch, AnAreaAroundAFocusWithNoFocusedDescendantIsMarkedFocused) {
  Area* root = area_with_rule(plain_type, {0, 0, 100, 100}, nullptr, "root");
  Area* field = placed_area(marked_type, {0, 0, 100, 50}, 0, nullptr, nullptr, root);
  static_cast<SearchRule*>(filters[0]->first_focus_rule())->plans = {
      {3, {5, 5, 45, 25}, FOCUS_SHOWN}};
  focus_search(situation);
  EXPECT_EQ(state(field, AREA_STATE::focus), 2);
  EXPECT_EQ(field->flags2 & 0xC0, 0x80u) << "around an item focus";
}

TEST_F(FocusSearch, FocusRegionsMarkTheAreasSelectedByTheirRelation) {
  static Area* claimer = nullptr;
  Area* root = area_with_rule(plain_type, {0, 0, 100, 100}, nullptr, "root");
  claimer = root;
  Area* inside = placed_area(marked_type, {10, 10, 30, 20}, 0, nullptr, nullptr, root);
  Area* apart = placed_area(marked_type, {60, 60, 90, 70}, 0, nullptr, nullptr, root);
  Area* around = placed_area(marked_type, {0, 30, 100, 40}, 0, nullptr, nullptr, root);
  set_text(inside, u"abc");
  FOCUS_CANDIDATES candidates = {};
  candidates.build_status_candidates = [](Situation* s) {
    RECT r = {5, 5, 50, 35};
    location where = {};
    copy_loc(&where, &r);
    new FocusRegion(&where, claimer, &s->focus_regions);
    delete_loc_region(&where);
  };
  set_focus_candidates(&candidates);
  focus_search(situation);
  EXPECT_EQ(state(inside, AREA_STATE::selected), 2);
  EXPECT_EQ(state(apart, AREA_STATE::selected), 1);
  EXPECT_EQ(state(around, AREA_STATE::selected), 1) << "no text inside the region";
  for (int i = 0; i < inside->text->length; ++i) EXPECT_EQ(inside->text->text[i].hilight, 2) << i;
  EXPECT_EQ(situation->last_pipeline_region, situation->focus_regions.first);
}

TEST_F(FocusSearch, TextsAreMarkedWhereTheFilterInForceRefusesTheirColour) {
  set_in_colourrule([](const COLOUR_RULE*, unsigned long colour) { return colour == 0x00FF00; });
  Area* root = area_with_rule(plain_type, {0, 0, 100, 100}, nullptr, "root");
  DWORD colours[1] = {0x00FF00};
  filters[0]->record.colour_rule.count = 1;
  filters[0]->record.colour_rule.colours = colours;
  filters[0]->record.normal_colours_use_parent = 0;
  Area* inheriting = area_with_rule(plain_type, {0, 0, 50, 50}, root, "inheriting");
  filters[1]->record.normal_colours_use_parent = 1;
  Area* without = placed_area(plain_type, {50, 50, 90, 90}, 0, nullptr, nullptr, root);
  set_text(inheriting, u"ab");
  set_text(without, u"cd");
  focus_search(situation);
  EXPECT_EQ(inheriting->text->text[0].col_enhance, 2);
  EXPECT_EQ(without->text->text[1].col_enhance, 2);
  filters[0]->record.colour_rule.count = 0;
  filters[0]->record.colour_rule.colours = nullptr;
  set_in_colourrule(nullptr);
}

// The same-screen test's comparison of two foci: method, confidence and location decide (the
// location not for a focus made from a region); the reader's attribute mask in the second
// reserved word of the focus it read does not.
TEST(SameFocus, MethodConfidenceAndLocationDecideButNotTheReadersAttributeMask) {
  struct Case {
    const char* what;
    DWORD method, confidence, reserved2, state;
    RECT rectangle;
    int same;
  };
  constexpr RECT here{0, 24, 240, 46};
  constexpr RECT there{0, 46, 240, 68};
  const Case cases[] = {
      {"identical", 3, 55, 0, 2, here, 1},
      {"the reader's attribute mask", 3, 55, 0x88000, 2, here, 1},
      {"another method", 4, 55, 0, 2, here, 0},
      {"another confidence", 3, 60, 0, 2, here, 0},
      {"another place", 3, 55, 0, 2, there, 0},
      {"another place, made from a region", 3, 55, 0, 2 | FOCUS_FROM_REGION, there, 1},
  };
  LIST3 list{};
  TestFocus before(3, &list);
  before.confidence = 55;
  before.state = 2;
  copy_loc(&before.loc, &here);
  for (const Case& row : cases) {
    SCOPED_TRACE(row.what);
    TestFocus now(row.method, &list);
    now.confidence = row.confidence;
    now.reserved2 = row.reserved2;
    now.state = row.state;
    copy_loc(&now.loc, &row.rectangle);
    before.state = row.state;
    EXPECT_EQ(same_focus(&now, &before), row.same);
    EXPECT_EQ(same_focus(&before, &now), row.same);
  }
}

}  // namespace
