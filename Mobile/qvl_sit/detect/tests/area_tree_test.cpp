// Growing the area tree: insertion of a new area among existing ones, the comparison of the
// new areas of one pass, merging, the level pass and the set-up of an area from a rule target.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "detection_stages.h"
#include "heap_strings.h"
#include "situation.h"
#include "tests/detection_fixture.h"
#include "tests/test_rule.h"

namespace {

constexpr DWORD NO_REASON = 0;

class AreaTree : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { init_area_type_filters(); }
  void SetUp() override {
    all = admitting_filter(&map, ROOT, {SCREEN, APPLICATION, GROUP, BUTTON, TEXT, CONTEXT1, WINDOW});
    root = placed_area(ROOT, RECT{0, 0, 1000, 1000}, 0, all);
  }
  void TearDown() override {
    delete_Area(&root);
    for (TestRecord* r : records) delete r;
  }
  TestRecord* record() {
    records.push_back(new TestRecord(nullptr, TEXT, RECT{}));
    return records.back();
  }

  Detect_Atlas map;
  DetectFilter* all = nullptr;
  Area* root = nullptr;
  std::vector<TestRecord*> records;
};

// One insertion: existing children of the root (one level, each with its own filter), then a
// new area; the tree and the new area's reason.
struct Placed {
  AREA_TYPE type;
  RECT r;
  DWORD confidence;
  bool admits_new;  // the area's filter admits the new area's type
  AREA_TYPE child;  // a child inside it (INVALID: none)
};

struct InsertCase {
  const char* name;
  std::vector<Placed> existing;
  AREA_TYPE type;
  RECT r;
  DWORD confidence;
  bool new_admits;  // the new area admits the existing areas' types
  const char* tree;
  DWORD reason;
  int winner;  // index of the existing area whose record won; -1 none
};

TEST_F(AreaTree, InsertionPlacesDropsOrTakesOverAsTheLocationsAndFiltersSay) {
  const RECT box = {100, 100, 200, 200};
  const std::vector<InsertCase> cases = {
      {"an exact duplicate descends", {{GROUP, box, 10, true, INVALID}}, BUTTON, box, 10, false,
       "ROOT(GROUP(BUTTON))", NO_REASON, -1},
      {"a near duplicate is dropped", {{GROUP, box, 10, true, INVALID}}, BUTTON,
       RECT{101, 101, 201, 201}, 10, false, "ROOT(GROUP)", REASON_DUPLICATE, 0},
      {"more than half of both is dropped", {{GROUP, box, 10, true, INVALID}}, BUTTON,
       RECT{100, 120, 200, 220}, 10, false, "ROOT(GROUP)", REASON_DUPLICATE, 0},
      {"a partial overlap is cut and placed beside", {{GROUP, box, 10, true, INVALID}}, BUTTON,
       RECT{150, 100, 250, 200}, 10, false, "ROOT(GROUP BUTTON)", NO_REASON, -1},
      {"an admitted child moves under the new area", {{BUTTON, RECT{120, 120, 140, 140}, 10, false, INVALID}},
       GROUP, box, 10, true, "ROOT(GROUP(BUTTON))", NO_REASON, -1},
      {"a child not admitted and as confident drops the new area",
       {{BUTTON, RECT{120, 120, 140, 140}, 10, false, INVALID}}, GROUP, box, 10, false,
       "ROOT(BUTTON)", REASON_CHILD_NOT_ADMITTED, 0},
      {"a parent that does not admit and has children drops it",
       {{GROUP, box, 10, false, TEXT}}, BUTTON, RECT{120, 120, 130, 130}, 50, false,
       "ROOT(GROUP(TEXT))", REASON_PARENT_HAS_CHILDREN, 0},
      {"a childless parent at least as confident drops it", {{GROUP, box, 50, false, INVALID}},
       BUTTON, RECT{120, 120, 140, 140}, 50, false, "ROOT(GROUP)", REASON_PARENT_MORE_CONFIDENT, 0},
      {"a childless less confident parent gives way", {{GROUP, box, 10, false, INVALID}}, BUTTON,
       RECT{120, 120, 140, 140}, 50, false, "ROOT(BUTTON)", NO_REASON, -1},
  };
  for (const InsertCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Area*> existing;
    for (const Placed& p : c.existing) {
      DetectFilter* f = p.admits_new ? admitting_filter(&map, p.type, {c.type, TEXT})
                                     : admitting_filter(&map, p.type, {TEXT});
      existing.push_back(placed_area(p.type, p.r, p.confidence, f, record(), root));
      if (p.child != INVALID)
        placed_area(p.child, RECT{100, 100, 110, 110}, 10, nullptr, record(), existing.back());
    }
    DetectFilter* own = c.new_admits ? admitting_filter(&map, c.type, {BUTTON, TEXT})
                                     : admitting_filter(&map, c.type, {TEXT});
    TestRecord* new_record = record();
    Area* added = placed_area(c.type, c.r, c.confidence, own, new_record);
    insert_area(root, &added);
    EXPECT_EQ(tree_text(root), c.tree);
    EXPECT_EQ(new_record->reason, c.reason);
    if (c.winner >= 0) {
      EXPECT_EQ(new_record->winner, records[c.winner]);
    }
    if (c.reason != NO_REASON) {
      EXPECT_EQ(added, nullptr);
    }
    TearDown();
    records.clear();
    SetUp();
  }
}

// A line scrolled half out of a view: its characters' boxes reach above the view, their places
// (on the baseline, where the graphics system clipped the drawing) lie inside it. The text goes
// into the view, cut to it; a text whose places lie outside the view, or that only overlaps an
// area that is no window, is cut and placed beside as before.
TEST_F(AreaTree, ATextDrawnByAWindowGoesIntoItThoughItsGlyphsReachPastItsEdge) {
  struct Case {
    const char* name;
    bool is_window;
    LONG place_y;  // the characters' places
    const char* tree;
    RECT text_after;
  };
  const RECT view = {0, 24, 240, 294};
  const RECT line = {0, 20, 31, 34};
  const Case cases[] = {
      {"placed inside the view", true, 30, "ROOT(WINDOW(TEXT))", RECT{0, 24, 31, 34}},
      {"placed above the view", true, 22, "ROOT(WINDOW TEXT)", RECT{0, 20, 31, 24}},
      {"an area that is no window", false, 30, "ROOT(GROUP TEXT)", RECT{0, 20, 31, 24}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Area* holder = placed_area(c.is_window ? WINDOW : GROUP, view, 10,
                               admitting_filter(&map, c.is_window ? WINDOW : GROUP, {TEXT}), record(), root);
    if (c.is_window) holder->window = reinterpret_cast<HWND>(0x10074);
    Area* text = placed_area(TEXT, line, 10, admitting_filter(&map, TEXT, {}), record());
    set_text(text, u"six.");
    for (int i = 0; i < text->text->length; ++i) {
      text->text->GetPhysChar(i)->ref_x = 3 + 7 * i;
      text->text->GetPhysChar(i)->ref_y = c.place_y;
    }
    Area* placed = text;
    insert_area(root, &placed);
    EXPECT_EQ(tree_text(root), c.tree);
    ASSERT_NE(placed, nullptr);
    EXPECT_TRUE(EqualRect(&placed->loc.rectangle, &c.text_after))
        << placed->loc.rectangle.left << "," << placed->loc.rectangle.top << "," << placed->loc.rectangle.right << ","
        << placed->loc.rectangle.bottom;
    TearDown();
    records.clear();
    SetUp();
  }
}

TEST_F(AreaTree, AParentThatGivesWayNotesTheNewAreaAsWinner) {
  TestRecord* parent_record = record();
  placed_area(GROUP, RECT{100, 100, 200, 200}, 10, admitting_filter(&map, GROUP, {TEXT}),
              parent_record, root);
  TestRecord* new_record = record();
  Area* added = placed_area(BUTTON, RECT{120, 120, 140, 140}, 50,
                            admitting_filter(&map, BUTTON, {TEXT}), new_record);
  insert_area(root, &added);
  EXPECT_EQ(parent_record->reason, REASON_PARENT_GAVE_WAY);
  EXPECT_EQ(parent_record->winner, new_record);
}

TEST_F(AreaTree, TheInsertionRootIsNeverDropped) {
  Area* group = placed_area(GROUP, RECT{0, 0, 500, 500}, 1, admitting_filter(&map, GROUP, {TEXT}),
                            record());
  TestRecord* new_record = record();
  Area* added = placed_area(BUTTON, RECT{10, 10, 20, 20}, 90,
                            admitting_filter(&map, BUTTON, {TEXT}), new_record);
  insert_area(group, &added);
  EXPECT_EQ(added, nullptr);
  EXPECT_EQ(new_record->reason, REASON_PARENT_MORE_CONFIDENT);
  EXPECT_EQ(tree_text(group), "GROUP");
  delete_Area(&group);
}

TEST_F(AreaTree, AChildNotAdmittedButLessConfidentGoesAndItsChildrenStay) {
  TestRecord* button_record = record();
  Area* button = placed_area(BUTTON, RECT{110, 110, 190, 190}, 10,
                             admitting_filter(&map, BUTTON, {TEXT}), button_record, root);
  placed_area(TEXT, RECT{120, 120, 130, 130}, 10, nullptr, record(), button);
  TestRecord* group_record = record();
  Area* group = placed_area(GROUP, RECT{100, 100, 200, 200}, 50,
                            admitting_filter(&map, GROUP, {TEXT}), group_record);
  insert_area(root, &group);
  EXPECT_EQ(tree_text(root), "ROOT(GROUP(TEXT))");
  EXPECT_EQ(button_record->reason, REASON_NOT_ADMITTING_CHILD);
  EXPECT_EQ(button_record->winner, group_record);
}

TEST_F(AreaTree, AContext1AreaIsAdmittedWhereItsParentsTypeIs) {
  Area* group = placed_area(GROUP, RECT{0, 0, 500, 500}, 10,
                            admitting_filter(&map, GROUP, {GROUP}), record(), root);
  Area* context = placed_area(CONTEXT1, RECT{10, 10, 100, 100}, 10,
                              admitting_filter(&map, CONTEXT1, {TEXT}), record());
  insert_area(root, &context);
  ASSERT_NE(context, nullptr);
  EXPECT_EQ(context->parent, group);
  EXPECT_EQ(context->type, CONTEXT1);
  EXPECT_EQ(context->type_info, &area_data[GROUP]);

  Area* refused = placed_area(BUTTON, RECT{0, 0, 600, 600}, 1, all, record(), root);
  Area* second = placed_area(CONTEXT1, RECT{10, 10, 50, 50}, 1,
                             admitting_filter(&map, CONTEXT1, {TEXT}), record());
  refused->filter->record.filt[DETECTOR_WIN] = zero_filt;
  EXPECT_EQ(insert_area(refused, &second), 0);
  EXPECT_EQ(second, nullptr);
}

// Two new areas of one pass compared: the later (x) against the earlier (y).
struct CompareCase {
  const char* name;
  RECT y_rect;
  AREA_TYPE y_type;
  DWORD y_confidence;
  RECT x_rect;
  AREA_TYPE x_type;
  DWORD x_confidence;
  int survivors;      // 0 both, 1 only the earlier, 2 only the later
  DWORD y_reason, x_reason;
};

TEST_F(AreaTree, ComparisonOfNewAreasDropsTheLoserWithItsReason) {
  const RECT box = {100, 100, 200, 200};
  const std::vector<CompareCase> cases = {
      {"a full tie: the later wins", box, BUTTON, 10, box, BUTTON, 10, 2, REASON_EQUAL_EARLIER,
       NO_REASON},
      {"equal location: the more confident earlier wins", box, BUTTON, 20, box, BUTTON, 10, 1,
       NO_REASON, REASON_EQUAL_LATER},
      {"overlapping: the less confident earlier goes", box, BUTTON, 10,
       RECT{100, 120, 200, 220}, BUTTON, 20, 2, REASON_LESS_CONFIDENT_EARLIER, NO_REASON},
      {"overlapping: the less confident later goes", box, BUTTON, 20,
       RECT{100, 120, 200, 220}, BUTTON, 10, 1, NO_REASON, REASON_LESS_CONFIDENT_LATER},
      {"equally confident: the higher type goes", box, TEXT, 10, RECT{100, 120, 200, 220},
       BUTTON, 10, 2, REASON_HIGHER_TYPE_EARLIER, NO_REASON},
      {"same type: the lower later goes", box, BUTTON, 10, RECT{100, 120, 200, 220}, BUTTON, 10,
       1, NO_REASON, REASON_LOWER_LATER},
      {"same type: the lower earlier goes", RECT{100, 120, 200, 220}, BUTTON, 10, box, BUTTON,
       10, 2, REASON_LOWER_EARLIER, NO_REASON},
      {"apart: both stay", box, BUTTON, 10, RECT{300, 300, 400, 400}, BUTTON, 10, 0, NO_REASON,
       NO_REASON},
      {"one inside the other: both stay", box, BUTTON, 10, RECT{120, 120, 140, 140}, BUTTON, 10,
       0, NO_REASON, NO_REASON},
  };
  for (const CompareCase& c : cases) {
    SCOPED_TRACE(c.name);
    Area pending(1ul);
    TestRecord* y_record = record();
    TestRecord* x_record = record();
    Area* y = placed_area(c.y_type, c.y_rect, c.y_confidence, nullptr, y_record, &pending);
    Area* x = placed_area(c.x_type, c.x_rect, c.x_confidence, nullptr, x_record, &pending);
    compare_pending(&pending);
    int count = 0;
    for (Area* a = pending.first_child_area(); a != nullptr; a = a->next_area()) ++count;
    EXPECT_EQ(count, c.survivors == 0 ? 2 : 1);
    if (c.survivors == 1) {
      EXPECT_EQ(pending.first_child, y);
    }
    if (c.survivors == 2) {
      EXPECT_EQ(pending.first_child, x);
    }
    EXPECT_EQ(y_record->reason, c.y_reason);
    EXPECT_EQ(x_record->reason, c.x_reason);
    if (c.y_reason != NO_REASON) {
      EXPECT_EQ(y_record->winner, x_record);
    }
    if (c.x_reason != NO_REASON) {
      EXPECT_EQ(x_record->winner, y_record);
    }
  }
}

TEST_F(AreaTree, AFullTieFillsTheWinnersEmptyStatesFromTheLoser) {
  Area pending(1ul);
  Area* y = placed_area(BUTTON, RECT{0, 0, 10, 10}, 10, nullptr, record(), &pending);
  Area* x = placed_area(BUTTON, RECT{0, 0, 10, 10}, 10, nullptr, record(), &pending);
  y->states[0] = 1;
  y->states[1] = 2;
  x->states[1] = 1;
  set_text(y, u"kept by the loser");
  compare_pending(&pending);
  ASSERT_EQ(pending.first_child, x);
  EXPECT_EQ(x->states[0], 1);
  EXPECT_EQ(x->states[1], 1) << "a state already set stays";
  EXPECT_EQ(x->text, nullptr) << "without merging only the states are filled";
}

TEST_F(AreaTree, AMergeableLoserGivesItsTextsToTheWinner) {
  Area pending(1ul);
  TestRecord* y_record = record();
  Area* y = placed_area(BUTTON, RECT{0, 0, 10, 10}, 10, nullptr, y_record, &pending);
  Area* x = placed_area(BUTTON, RECT{0, 0, 10, 10}, 10, nullptr, record(), &pending);
  y->flags2 |= 0x80000;
  y->window = reinterpret_cast<HWND>(0x44);
  set_text(y, u"Save");
  compare_pending(&pending);
  ASSERT_EQ(pending.first_child, x);
  EXPECT_EQ(y_record->reason, REASON_MERGED_EARLIER);
  ASSERT_NE(x->text, nullptr);
  WCHAR* plain = nullptr;
  x->text->Get(&plain);
  EXPECT_EQ(std::u16string(plain), u"Save");
  DeleteString(&plain);
  EXPECT_EQ(x->window, reinterpret_cast<HWND>(0x44));
}

TEST_F(AreaTree, APartialOverlapCutsTheLessConfidentArea) {
  Area pending(1ul);
  Area* y = placed_area(BUTTON, RECT{0, 0, 100, 100}, 10, nullptr, record(), &pending);
  placed_area(BUTTON, RECT{50, 0, 150, 100}, 20, nullptr, record(), &pending);
  compare_pending(&pending);
  EXPECT_EQ(y->loc.rectangle.right, 50) << "the earlier area lost the shared part";
}

// A level pass with a detector that makes two equal areas inside the root.
struct PassState {
  Detect_Atlas* map;
  DetectFilter* filter;
  std::vector<TestRecord*>* records;
};
PassState pass_state;

void make_two_equal(Area* area, Situation* situation) {
  if (area->type != ROOT) return;
  for (int i = 0; i < 2; ++i) {
    pass_state.records->push_back(new TestRecord(nullptr, BUTTON, RECT{}));
    placed_area(BUTTON, RECT{10, 10, 20, 20}, 10, pass_state.filter,
                pass_state.records->back(), situation->pending_root);
  }
}

TEST_F(AreaTree, NewAreasOfLevelsOneAndTwoAreNotComparedAmongThemselves) {
  pass_state = {&map, admitting_filter(&map, BUTTON, {BUTTON}), &records};
  DETECTION_STAGES stages = {};
  stages.window_detect = make_two_equal;
  set_detection_stages(&stages);
  for (DWORD level : {2u, 3u}) {
    SCOPED_TRACE(level);
    Situation situation(0);
    situation.pending_root = new Area(1ul);
    situation.level_index = level;
    situation.level_bit = 1u << level;
    Area* pass_root = placed_area(ROOT, RECT{0, 0, 100, 100}, 0, all);
    size_t first = records.size();
    level_pass(pass_root, &situation, 0);
    ASSERT_EQ(records.size(), first + 2);
    if (level == 2) {
      EXPECT_EQ(tree_text(pass_root), "ROOT(BUTTON(BUTTON))") << "the second nests in the first";
      EXPECT_EQ(records[first]->reason, NO_REASON);
      EXPECT_EQ(records[first + 1]->reason, NO_REASON);
    } else {
      EXPECT_EQ(tree_text(pass_root), "ROOT(BUTTON)");
      EXPECT_EQ(records[first]->reason, REASON_EQUAL_EARLIER);
    }
    delete_Area(&pass_root);
    delete_Area(&situation.pending_root);
  }
  set_detection_stages(nullptr);
}

TEST_F(AreaTree, NestingPendingAreasPutsTheInnerUnderTheOuter) {
  Area pending(1ul);
  placed_area(BUTTON, RECT{10, 10, 20, 20}, 10, nullptr, nullptr, &pending);
  placed_area(GROUP, RECT{0, 0, 100, 100}, 10, nullptr, nullptr, &pending);
  placed_area(TEXT, RECT{200, 0, 300, 100}, 10, nullptr, nullptr, &pending);
  nest_pending(&pending);
  EXPECT_EQ(tree_text(&pending), "INVALID(GROUP(BUTTON) TEXT)");
}

TEST_F(AreaTree, AnAreaFromARuleTargetTakesItsValuesStatesAndTexts) {
  PlainRule rule(nullptr);
  DetRuleTarget* target = new DetRuleTarget(&rule.targets);
  target->filter = admitting_filter(&map, BUTTON, {TEXT})->Open();
  DETRULETARGET& t = target->record;
  memset(t.states, TARGET_KEEP_STATE, sizeof t.states);
  t.states[0] = 3;
  t.confidence = 77;
  t.copy_detinfo = 0;
  t.value_struct[2] = 9;
  NewString(&t.text_label, u"OK");
  t.flags = TEXT_SOURCE_LABEL | TARGET_TEXT_IS_LABEL | TARGET_MERGEABLE | TARGET_FLAGS2_800;
  TestRecord source(nullptr, TEXT, RECT{5, 5, 50, 20});
  source.values.states[1] = 2;
  source.target_in_force = target;
  Area area(1ul);
  area_from_detection(&area, &rule, &source);
  EXPECT_EQ(area.type, BUTTON);
  EXPECT_EQ(area.confidence, 77u);
  EXPECT_EQ(area.states[0], 3) << "the target's state";
  EXPECT_EQ(area.states[1], 2) << "255 keeps the detected state";
  EXPECT_EQ(area.value_struct[2], 9u);
  EXPECT_EQ(area.flags & 0x10000, 0x10000u);
  EXPECT_EQ(area.flags2 & 0x80800, 0x80800u);
  ASSERT_NE(area.text, nullptr);
  WCHAR* plain = nullptr;
  area.text->Get(&plain);
  EXPECT_EQ(std::u16string(plain), u"OK");
  DeleteString(&plain);
  EXPECT_EQ(area.loc.rectangle.right, 50);
  close_filter(&target->filter);
  delete target;
}

int reader_prompt(DWORD prompt, WCHAR* text, int room) {
  std::u16string made = u"prompt " + std::u16string(1, static_cast<char16_t>(u'0' + prompt % 10));
  if (prompt != 1743 + 5) return 0;
  for (int i = 0; i < room && i <= static_cast<int>(made.size()); ++i) text[i] = made.c_str()[i];
  return 1;
}

TEST_F(AreaTree, RulePromptsComeFromTheReaderElseTheBuiltInTable) {
  WCHAR text[64];
  EXPECT_EQ(std::u16string(rule_prompt_text(1, text, 64)), u"speed");
  EXPECT_EQ(std::u16string(rule_prompt_text(2, text, 64)), u"language");
  EXPECT_EQ(std::u16string(rule_prompt_text(300, text, 64)), u"");
  DETECTION_STAGES stages = {};
  stages.prompt_text = reader_prompt;
  set_detection_stages(&stages);
  EXPECT_EQ(std::u16string(rule_prompt_text(5, text, 64)), u"prompt 8");
  EXPECT_EQ(std::u16string(rule_prompt_text(0, text, 64)), u"") << "the reader has none";
  set_detection_stages(nullptr);
}

TEST_F(AreaTree, ClearingTheDetectionLinksAlsoForgetsTheWindowCache) {
  TestRecord r(nullptr, TEXT, RECT{});
  Area* child = placed_area(TEXT, RECT{0, 0, 5, 5}, 1, nullptr, &r, root);
  child->window_info = reinterpret_cast<WININFO*>(&r);
  child->placing_record = &r;
  clear_detection_links(root);
  EXPECT_EQ(child->detection_info, nullptr);
  EXPECT_EQ(child->placing_record, nullptr);
  EXPECT_EQ(child->window_info, nullptr);
}

}  // namespace
