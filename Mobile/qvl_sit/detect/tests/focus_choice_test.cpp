// Choosing one focus among a situation's candidates: flags, the location bonus, the area the
// foci must belong to, twins, priorities and the list order.
#include <gtest/gtest.h>

#include <vector>

#include "area.h"
#include "situation.h"
#include "tests/detection_fixture.h"
#include "tests/test_focus.h"

namespace {

enum AreaChoice { WINDOW, INNER, CHILD_OF_INNER, IME, NO_AREA };

struct FocusSpec {
  DWORD method;
  RECT rectangle;
  DWORD confidence;
  AreaChoice area = INNER;
  DWORD choice = 0;
  bool twin = false;
  DWORD compare_type = 0;
};

struct ChoiceCase {
  const char* name;
  std::vector<FocusSpec> foci;
  int flags;
  const RECT* where;
  AreaChoice within;  // NO_AREA: none
  int expected;       // index into foci, -1 for none
};

constexpr RECT inside_inner = {20, 20, 30, 30};
constexpr RECT across_inner = {40, 40, 70, 70};
constexpr RECT far_away = {80, 80, 90, 90};
constexpr RECT where_box = {15, 15, 35, 35};
constexpr DWORD unset = 0xFFFFFFFF;

class FocusChoice : public testing::Test {
 protected:
  static void SetUpTestSuite() { init_area_type_filters(); }
  void SetUp() override {
    situation = new Situation(SITUATION_DETECTION);
    window = placed_area(GROUP, {0, 0, 100, 100}, 0, nullptr);
    inner = placed_area(GROUP, {10, 10, 50, 50}, 0, nullptr, nullptr, window);
    child = placed_area(BUTTON, {12, 12, 14, 14}, 0, nullptr, nullptr, inner);
    ime = placed_area(GROUP, {0, 0, 100, 100}, 0, nullptr);
    ime->states[static_cast<int>(AREA_STATE::ime_on_top)] = 1;
  }
  void TearDown() override {
    delete situation;
    delete_Area(&window);
    delete_Area(&ime);
  }

  Area* area_of(AreaChoice choice) {
    switch (choice) {
      case WINDOW: return window;
      case INNER: return inner;
      case CHILD_OF_INNER: return child;
      case IME: return ime;
      default: return nullptr;
    }
  }

  std::vector<Focus*> make(const std::vector<FocusSpec>& specs) {
    std::vector<Focus*> made;
    for (const FocusSpec& spec : specs) {
      auto* focus = new TestFocus(spec.method, &situation->foci, spec.compare_type);
      copy_loc(&focus->loc, &spec.rectangle);
      focus->confidence = spec.confidence;
      focus->area = area_of(spec.area);
      focus->choice = spec.choice;
      focus->twin = spec.twin ? focus : nullptr;
      made.push_back(focus);
    }
    return made;
  }

  Situation* situation = nullptr;
  Area* window = nullptr;
  Area* inner = nullptr;
  Area* child = nullptr;
  Area* ime = nullptr;
};

TEST_F(FocusChoice, FlagsLocationAreaTwinsAndPrioritiesDecide) {
  const std::vector<ChoiceCase> cases = {
      {"equal confidence: colour (priority 2) beats invert (priority 3)",
       {{5, inside_inner, 50}, {3, inside_inner, 50}}, 0, nullptr, NO_AREA, 1},
      {"equal priority: the earlier in the list",
       {{3, inside_inner, 50}, {3, inside_inner, 50}}, 0, nullptr, NO_AREA, 0},
      {"a region method is never chosen",
       {{2, inside_inner, 100}, {4, inside_inner, 100}, {6, inside_inner, 100},
        {8, inside_inner, 100}, {3, inside_inner, 10}}, 0, nullptr, NO_AREA, 4},
      {"only region methods: none", {{2, inside_inner, 100}}, 0, nullptr, NO_AREA, -1},
      {"a focus without an area takes no part",
       {{3, inside_inner, 90, NO_AREA}, {3, inside_inner, 10}}, 0, nullptr, NO_AREA, 1},
      {"flag 1 without a new focus gives none",
       {{3, inside_inner, 90}, {3, inside_inner, 10}}, 1, nullptr, NO_AREA, -1},
      {"flag 1 on an empty list gives none", {}, 1, nullptr, NO_AREA, -1},
      {"flag 1 takes only new foci",
       {{3, inside_inner, 90}, {3, inside_inner, 10, INNER, FOCUS_NEW}}, 1, nullptr, NO_AREA, 1},
      {"flag 2 takes only covered foci",
       {{3, inside_inner, 90}, {3, inside_inner, 10, INNER, FOCUS_COVERED}}, 2, nullptr, NO_AREA,
       1},
      {"flag 4 takes only uncovered foci",
       {{3, inside_inner, 10}, {3, inside_inner, 90, INNER, FOCUS_COVERED}}, 4, nullptr, NO_AREA,
       0},
      {"flag 8 takes only foci of input-method areas",
       {{3, inside_inner, 10, IME}, {3, inside_inner, 90}}, 8, nullptr, NO_AREA, 0},
      {"without flag 8 input-method foci are left out",
       {{3, inside_inner, 90, IME}, {3, inside_inner, 10}}, 0, nullptr, NO_AREA, 1},
      {"inside where gains 50", {{3, far_away, 60}, {3, inside_inner, 20}}, 0, &where_box, NO_AREA,
       1},
      {"around where gains 50", {{3, far_away, 60}, {3, {10, 10, 40, 40}, 20}}, 0, &where_box,
       NO_AREA, 1},
      {"equal to where gains 50", {{3, far_away, 60}, {3, where_box, 20}}, 0, &where_box, NO_AREA,
       1},
      {"overlapping where gains 25", {{3, far_away, 60}, {3, {30, 30, 45, 45}, 40}}, 0,
       &where_box, NO_AREA, 1},
      {"overlapping where gains only 25", {{3, far_away, 60}, {3, {30, 30, 45, 45}, 30}}, 0,
       &where_box, NO_AREA, 0},
      {"an unset confidence keeps the highest score with a bonus",
       {{3, inside_inner, unset}, {3, inside_inner, 90}}, 0, &where_box, NO_AREA, 0},
      {"an unset confidence keeps the highest score with 25",
       {{3, {30, 30, 45, 45}, unset}, {3, inside_inner, 90}}, 0, &where_box, NO_AREA, 0},
      {"a focus without a twin beats one with a twin whatever the scores",
       {{3, inside_inner, 90, INNER, 0, true}, {3, inside_inner, 10}}, 0, nullptr, NO_AREA, 1},
      {"a focus with a twin beats one without by a higher score",
       {{3, inside_inner, 10}, {3, inside_inner, 90, INNER, 0, true}}, 0, nullptr, NO_AREA, 1},
      {"within keeps an outline focus inside the area",
       {{0, inside_inner, 10}, {0, far_away, 90}}, 0, nullptr, INNER, 0},
      {"within drops an outline focus that only overlaps the area",
       {{0, across_inner, 90}, {0, inside_inner, 10}}, 0, nullptr, INNER, 1},
      {"within keeps a reader focus whose area is a descendant",
       {{12, far_away, 90, CHILD_OF_INNER, 0, false, 100}, {0, inside_inner, 10}}, 0, nullptr,
       INNER, 0},
      {"within drops a reader focus of an area outside it",
       {{12, inside_inner, 90, WINDOW, 0, false, 100}, {0, inside_inner, 10}}, 0, nullptr, INNER,
       1},
  };
  for (const ChoiceCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Focus*> foci = make(c.foci);
    location where = {};
    if (c.where != nullptr) copy_loc(&where, c.where);
    Focus* chosen = situation->find_a_focus(c.flags, c.where != nullptr ? &where : nullptr,
                                            area_of(c.within));
    EXPECT_EQ(chosen, c.expected < 0 ? nullptr : foci[c.expected]);
    delete_loc_region(&where);
    for (Focus* focus : foci) delete focus;
  }
}

TEST_F(FocusChoice, TheCandidateMarksStayAsTheMarkingPassLeftThem) {
  std::vector<Focus*> foci = make({{3, inside_inner, 10}, {2, inside_inner, 10},
                                   {3, inside_inner, 10, IME}});
  situation->find_a_focus(0, nullptr, nullptr);
  EXPECT_EQ(foci[0]->choice, FOCUS_CANDIDATE);
  EXPECT_EQ(foci[1]->choice, 0u);
  EXPECT_EQ(foci[2]->choice, 0u);
  for (Focus* focus : foci) delete focus;
}

}  // namespace
