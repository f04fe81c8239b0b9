// Areas made from detection records by their rules during a level pass, with the reason each
// record keeps, and the virtual objects of situation rules.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "detection_records.h"
#include "detection_stages.h"
#include "situation.h"
#include "situation_stages.h"
#include "tests/detection_fixture.h"

namespace {

constexpr DWORD BUTTON_LEVEL = 11;

class RecordAreas : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { init_area_type_filters(); }
  void SetUp() override {
    situation.pending_root = new Area(1ul);
    situation.level_index = BUTTON_LEVEL;
    situation.level_bit = 1u << BUTTON_LEVEL;
    parent_record = new TestRecord(nullptr, APPLICATION, RECT{0, 0, 100, 100});
    area = placed_area(APPLICATION, RECT{0, 0, 100, 100}, 10,
                       admitting_filter(&map, APPLICATION, {BUTTON}), parent_record);
  }
  void TearDown() override {
    delete_Area(&situation.pending_root);
    delete_Area(&area);
    delete parent_record;
    for (DetRuleTarget* t : targets) {
      close_filter(&t->filter);
      delete t;
    }
  }
  // A rule of the map with one target of the type.
  DetRule* rule_of(AREA_TYPE type, DWORD context_mask = 0, DWORD context_value = 0) {
    rules.push_back(std::make_unique<DetRule>(nullptr));
    DetRule* rule = rules.back().get();
    rule->map = &map;
    DetRuleTarget* t = new DetRuleTarget(&rule->targets);
    t->filter = admitting_filter(&map, type, {TEXT})->Open();
    memset(t->record.states, TARGET_KEEP_STATE, sizeof t->record.states);
    t->record.context_mask = context_mask;
    t->record.context_value = context_value;
    targets.push_back(t);
    return rule;
  }
  TestRecord* record_with(DetRule* rule, RECT r = RECT{10, 10, 30, 30}) {
    TestRecord* record = new TestRecord(parent_record, BUTTON, r);
    record->rule = rule;
    return record;
  }

  Detect_Atlas map;
  Situation situation{0};
  TestRecord* parent_record = nullptr;
  Area* area = nullptr;
  std::vector<std::unique_ptr<DetRule>> rules;
  std::vector<DetRuleTarget*> targets;
};

TEST_F(RecordAreas, EachRecordKeepsWhyItMadeAnAreaOrNot) {
  TestRecord* made = record_with(rule_of(BUTTON));
  TestRecord* refused = record_with(rule_of(LINK));
  TestRecord* other_context = record_with(rule_of(BUTTON, 1, 1));
  TestRecord* other_level = record_with(rule_of(GROUP));
  record_areas(parent_record, DETECTOR_WIN, area, &situation);

  EXPECT_EQ(made->reason, REASON_AREA_MADE);
  EXPECT_EQ(made->winner, made);
  EXPECT_EQ(made->match_state & (MATCH_AREA_MADE | MATCH_HANDED_OVER),
            MATCH_AREA_MADE | MATCH_HANDED_OVER);
  ASSERT_NE(situation.pending_root->first_child, nullptr);
  EXPECT_EQ(situation.pending_root->first_child_area()->type, BUTTON);
  EXPECT_EQ(situation.pending_root->first_child_area()->next, nullptr) << "only one area made";

  EXPECT_EQ(refused->reason, REASON_TYPE_NOT_ALLOWED);
  EXPECT_EQ(refused->winner, parent_record);
  EXPECT_EQ(other_context->reason, REASON_NO_TARGET_AT_LEVEL);
  EXPECT_EQ(other_context->match_state & MATCH_TARGET_REMEMBERED, MATCH_TARGET_REMEMBERED);
  EXPECT_EQ(other_level->reason, 0) << "a target of another level does not count";
}

TEST_F(RecordAreas, APerMapRuleThatTakesNothingLetsTheAncestorDecide) {
  area->filter->record.flags |= 2;
  TestRecord* record = record_with(nullptr);
  record->per_map_rule = rule_of(GROUP);
  record_areas(parent_record, DETECTOR_WIN, area, &situation);
  EXPECT_EQ(record->reason, REASON_PER_MAP_RULE);
  EXPECT_EQ(record->winner, parent_record);
  EXPECT_EQ(record->match_state & MATCH_PER_MAP_RULE, MATCH_PER_MAP_RULE);
}

TEST_F(RecordAreas, ARecordOutsideTheAreaIsNotHandedOver) {
  TestRecord* outside = record_with(rule_of(BUTTON), RECT{90, 90, 120, 120});
  record_areas(parent_record, DETECTOR_WIN, area, &situation);
  EXPECT_EQ(situation.pending_root->first_child, nullptr);
  EXPECT_NE(outside->pending_area, nullptr) << "the record keeps its area";
}

// Virtual objects: a situation rule whose target places a 10 x 10 object at the left top of
// the area, repeated as asked.
DetRule* object_rule = nullptr;
DetRule* find_rule(Detect_Atlas*, Area* area) { return area->type == GROUP ? object_rule : nullptr; }
void object_rectangle(const VirtualObject*, Area* parent, DIALOG_DATA*, RECT* out) {
  *out = RECT{parent->loc.rectangle.left, parent->loc.rectangle.top,
              parent->loc.rectangle.left + 10, parent->loc.rectangle.top + 10};
}

TEST_F(RecordAreas, VirtualObjectsArePlacedAndRepeatedInsideTheirArea) {
  DETECTION_STAGES stages = {};
  stages.find_SitDetRule = find_rule;
  stages.object_rectangle = object_rectangle;
  set_detection_stages(&stages);
  struct Case {
    const char* name;
    AREA_TYPE type;
    DWORD repeat;
    int objects;
  };
  const Case cases[] = {{"once", BUTTON, 0, 1},
                        {"sideways", BUTTON, 1, 4},
                        {"up and down", BUTTON, 2, 2},
                        {"both", BUTTON, 3, 8},
                        {"a text without text, not repeated", TEXT, 3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    object_rule = rule_of(c.type);
    VirtualObject object = {{}, c.repeat};
    targets.back()->record.virtual_object = &object;
    targets.back()->record.confidence = 5;
    Situation s(0);
    s.root = placed_area(ROOT, RECT{0, 0, 240, 320}, 0, nullptr);
    DetectFilter* group_filter = admitting_filter(&map, GROUP, {});
    group_filter->record.detector = 1u << DETECTOR_AREA;
    group_filter->record.filt[DETECTOR_AREA] = area_data[c.type].own_set;
    Area* group = placed_area(GROUP, RECT{0, 0, 40, 20}, 0, group_filter, parent_record, s.root);
    parent_record->map = &map;
    virtual_object_stage(&s);
    int count = 0;
    for (Area* a = group->first_child_area(); a != nullptr; a = a->next_area()) {
      EXPECT_EQ(a->type, c.type);
      EXPECT_EQ(a->detector, 4u);
      EXPECT_EQ(a->placing_record, parent_record);
      ++count;
    }
    EXPECT_EQ(count, c.objects);
  }
  set_detection_stages(nullptr);
}

}  // namespace
