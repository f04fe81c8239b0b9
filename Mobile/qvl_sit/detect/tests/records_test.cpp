// Areas made from detection records by their rules during a level pass, with the reason each
// record keeps, and the virtual objects of situation rules.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "detection_records.h"
#include "detection_stages.h"
#include "pipeline_links.h"
#include "rule_rects.h"
#include "situation.h"
#include "situation_stages.h"
#include "tests/detection_fixture.h"
#include "tests/test_rule.h"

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
    rules.push_back(std::make_unique<PlainRule>(nullptr));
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

  // A record at `place` makes its area at the first area's pass without lying in it, keeps it,
  // and hands it over at the second area's pass.
  void expect_handed_at_second_pass(Area* first, Area* second, RECT place) {
    TestRecord* record = record_with(rule_of(BUTTON), place);
    record_areas(parent_record, DETECTOR_WIN, first, &situation);
    ASSERT_EQ(situation.pending_root->first_child, nullptr) << "not handed at the first pass";
    ASSERT_NE(record->pending_area, nullptr);
    record_areas(parent_record, DETECTOR_WIN, second, &situation);
    ASSERT_NE(situation.pending_root->first_child, nullptr);
    EXPECT_EQ(situation.pending_root->first_child_area()->type, BUTTON);
    EXPECT_EQ(record->pending_area, nullptr);
    EXPECT_EQ(record->match_state & MATCH_HANDED_OVER, MATCH_HANDED_OVER);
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

// A record beside a child area, whose pass comes first, makes its area there without fitting;
// the parent's pass then takes that area (a top window's text beside its list).
TEST_F(RecordAreas, AnAreaMadeBesideAChildAreaIsHandedToTheParent) {
  Area* child = placed_area(APPLICATION, RECT{0, 0, 50, 50}, 10, area->filter, parent_record, area);
  expect_handed_at_second_pass(child, area, RECT{60, 60, 80, 80});
}

// A record inside the second of two child areas makes its area at the first one's pass,
// where it does not lie; the second one's pass takes it (the lines of a message's draft,
// whose field comes after the recipient's).
TEST_F(RecordAreas, AnAreaMadeAtASiblingsPassIsHandedToItsOwnArea) {
  Area* first = placed_area(EDIT, RECT{0, 0, 100, 40}, 10, area->filter, parent_record, area);
  Area* second = placed_area(EDIT, RECT{0, 50, 100, 100}, 10, area->filter, parent_record, area);
  expect_handed_at_second_pass(first, second, RECT{10, 60, 80, 80});
}

// A level asks only the records that may act at it; what the others would have done is
// nothing, and the areas come in the order of the whole walk. Here records of the level, of
// another level and without a rule, one of them with a record of the level under it.
TEST_F(RecordAreas, RecordsOfOtherLevelsArePassedOverAndTheOrderOfTheWalkKept) {
  TestRecord* first = record_with(rule_of(BUTTON), RECT{10, 10, 20, 20});
  TestRecord* other_level = record_with(rule_of(GROUP), RECT{10, 30, 90, 90});
  TestRecord* under_it = new TestRecord(other_level, BUTTON, RECT{20, 40, 30, 50});
  under_it->rule = rule_of(BUTTON);
  TestRecord* without_rule = record_with(nullptr, RECT{40, 10, 50, 20});
  TestRecord* last = record_with(rule_of(BUTTON), RECT{60, 10, 70, 20});
  record_areas(parent_record, DETECTOR_WIN, area, &situation);
  std::vector<DETINFO*> made;
  for (Area* a = situation.pending_root->first_child_area(); a != nullptr; a = a->next_area())
    made.push_back(a->detection_info);
  EXPECT_EQ(made, (std::vector<DETINFO*>{first, under_it, last}));
  for (TestRecord* untouched : {other_level, without_rule}) {
    EXPECT_EQ(untouched->reason, 0);
    EXPECT_EQ(untouched->match_state, MATCH_RULE_FOUND);
    EXPECT_EQ(untouched->pending_area, nullptr);
  }
}

// A tree with more records of the level than a level's list holds is asked whole, every time.
TEST_F(RecordAreas, MoreRecordsOfTheLevelThanAListHoldsAreAllAsked) {
  DetRule* rule = rule_of(BUTTON);
  std::vector<DETINFO*> records;
  for (long i = 0; i < 150; ++i) records.push_back(record_with(rule, RECT{i % 90, i / 2, i % 90 + 5, i / 2 + 5}));
  for (int offer = 0; offer < 2; ++offer) {
    SCOPED_TRACE(offer == 0 ? "the first offer" : "the second offer");
    record_areas(parent_record, DETECTOR_WIN, area, &situation);
    std::vector<DETINFO*> made;
    while (Area* handed = situation.pending_root->first_child_area()) {
      made.push_back(handed->detection_info);
      delete_Area(&handed);
    }
    EXPECT_EQ(made, records);
  }
}

// An area made at one level for an area it does not lie in is kept; a later level without a
// target of its rule still hands it to the area it lies in.
TEST_F(RecordAreas, AnAreaKeptFromAnEarlierLevelIsHandedOverAtTheNext) {
  Area* child = placed_area(APPLICATION, RECT{0, 0, 50, 50}, 10, area->filter, parent_record, area);
  TestRecord* record = record_with(rule_of(BUTTON), RECT{60, 60, 80, 80});
  record_areas(parent_record, DETECTOR_WIN, child, &situation);
  ASSERT_NE(record->pending_area, nullptr);
  situation.level_index = BUTTON_LEVEL + 1;
  situation.level_bit = 1u << situation.level_index;
  record_areas(parent_record, DETECTOR_WIN, area, &situation);
  ASSERT_NE(situation.pending_root->first_child, nullptr);
  EXPECT_EQ(situation.pending_root->first_child_area()->detection_info, record);
  EXPECT_EQ(record->pending_area, nullptr);
}

// Records made or matched again between two offers at one level are asked as they now are.
TEST_F(RecordAreas, RecordsChangedBetweenTwoOffersAreAskedAsTheyNowAre) {
  // The records whose areas the offer handed over, in order; the areas are let go.
  auto handed_by = [&] {
    record_areas(parent_record, DETECTOR_WIN, area, &situation);
    std::vector<DETINFO*> records;
    while (Area* handed = situation.pending_root->first_child_area()) {
      records.push_back(handed->detection_info);
      delete_Area(&handed);
    }
    return records;
  };
  TestRecord* early = record_with(rule_of(BUTTON), RECT{10, 10, 20, 20});
  TestRecord* other_level = record_with(rule_of(GROUP), RECT{50, 10, 60, 20});
  EXPECT_EQ(handed_by(), std::vector<DETINFO*>{early});
  TestRecord* added = record_with(rule_of(BUTTON), RECT{30, 10, 40, 20});
  EXPECT_EQ(handed_by(), (std::vector<DETINFO*>{early, added})) << "a record made since";
  other_level->rule = rule_of(BUTTON);
  rematch_records(other_level);
  other_level->match_state = MATCH_RULE_FOUND;
  EXPECT_EQ(handed_by(), (std::vector<DETINFO*>{early, other_level, added}))
      << "a record matched again to a rule of the level";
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
    // The target owns its virtual object.
    (new VirtualObject(&targets.back()->record))->repeat = c.repeat;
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

// The library's own placement: the object's rule rectangle converted against its area (here
// x 20-60, y 10-30), then cut to it; a rectangle that cannot be converted places nothing.
TEST_F(RecordAreas, AVirtualObjectLiesWhereItsRuleRectanglePutsItInTheArea) {
  DETECTION_STAGES stages = {};
  stages.find_SitDetRule = find_rule;
  fill_pipeline_links(&stages);
  set_detection_stages(&stages);
  struct Case {
    const char* name;
    TEST_RECT rule;
    RECT expected;
    int objects;
  };
  const Case cases[] = {
      {"from the left top", {5, 2, 15, 12, 0, 0, RULE_RECT_TOP_LEFT, 0}, {25, 12, 35, 22}, 1},
      {"from the right bottom", {-10, -8, 0, 0, 0, 0, RULE_RECT_BOTTOM_RIGHT, 0}, {50, 22, 60, 30}, 1},
      {"in proportion", {0, 0, -200, 0, 400, 100, RULE_RECT_PROPORTIONAL, 0}, {20, 10, 40, 30}, 1},
      {"cut to the area", {30, 0, 60, 10, 0, 0, RULE_RECT_TOP_LEFT, 0}, {50, 10, 60, 20}, 1},
      {"an unknown mode", {5, 2, 15, 12, 0, 0, 9, 0}, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    object_rule = rule_of(BUTTON);
    (new VirtualObject(&targets.back()->record))->rectangle = c.rule;
    Situation s(0);
    s.root = placed_area(ROOT, RECT{0, 0, 240, 320}, 0, nullptr);
    DetectFilter* group_filter = admitting_filter(&map, GROUP, {});
    group_filter->record.detector = 1u << DETECTOR_AREA;
    group_filter->record.filt[DETECTOR_AREA] = area_data[BUTTON].own_set;
    Area* group = placed_area(GROUP, RECT{20, 10, 60, 30}, 0, group_filter, parent_record, s.root);
    parent_record->map = &map;
    virtual_object_stage(&s);
    int count = 0;
    for (Area* a = group->first_child_area(); a != nullptr; a = a->next_area(), ++count) {
      const RECT& r = a->loc.rectangle;
      EXPECT_EQ(std::vector<long>({r.left, r.top, r.right, r.bottom}),
                std::vector<long>({c.expected.left, c.expected.top, c.expected.right, c.expected.bottom}));
    }
    EXPECT_EQ(count, c.objects);
  }
  set_detection_stages(nullptr);
}

}  // namespace

namespace {

// A text record whose area holds ten characters, by default of 10 pixels from x = 50.
class TextRecord : public TestRecord {
 public:
  TextRecord(DETINFO* parent, DetRule* rule, LONG first_x = 50, LONG width = 10)
      : TestRecord(parent, TEXT, RECT{50, 0, 150, 20}), first_x_(first_x), width_(width) {
    this->rule = rule;
  }
  DWORD detector() override { return DETECTOR_SHAPE; }
  void make_area(Area* parent, DetRuleTarget* target) override {
    TestRecord::make_area(parent, target);
    pending_area->detector = DETECTOR_SHAPE;
    pending_area->text = new MSTRING(0);
    for (int i = 0; i < 10; ++i) {
      MCHAR c = {};
      c.code = u'a' + i;
      c.rect = RECT{first_x_ + width_ * i, 0, first_x_ + width_ * (i + 1), 20};
      pending_area->text->Append(&c);
    }
  }

 private:
  LONG first_x_;
  LONG width_;
};

TEST_F(RecordAreas, AShapeTextCrossingTheAreaIsSplitAtItsEdge) {
  situation.level_index = 13;
  situation.level_bit = 1u << 13;
  area->filter->record.detector |= 1u << DETECTOR_SHAPE;
  area->filter->record.filt[DETECTOR_SHAPE] = area_data[TEXT].own_set;
  TextRecord* record = new TextRecord(parent_record, rule_of(TEXT));
  record_areas(parent_record, DETECTOR_SHAPE, area, &situation);
  Area* inside = situation.pending_root->first_child_area();
  ASSERT_NE(inside, nullptr);
  ASSERT_NE(inside->text, nullptr);
  EXPECT_EQ(inside->text->length, 5);
  EXPECT_EQ(inside->text->code_at(0), static_cast<DWORD>(u'a'));
  EXPECT_EQ(inside->loc.rectangle.left, 50);
  EXPECT_EQ(inside->loc.rectangle.right, 100);
  ASSERT_NE(record->pending_area, nullptr) << "the record keeps the rest";
  EXPECT_EQ(record->pending_area->text->length, 5);
  EXPECT_EQ(record->pending_area->text->code_at(0), static_cast<DWORD>(u'f'));
  EXPECT_EQ(record->pending_area->flags & 0x2000, 0x2000u);
}

TEST_F(RecordAreas, AShapeTextWhollyOnOneSideOfTheAreaIsNotSplit) {
  situation.level_index = 13;
  situation.level_bit = 1u << 13;
  area->filter->record.detector |= 1u << DETECTOR_SHAPE;
  area->filter->record.filt[DETECTOR_SHAPE] = area_data[TEXT].own_set;
  struct {
    const char* what;
    LONG first_x;
    bool handed_over;
  } const rows[] = {
      {"every character inside: the text goes over whole", 50, true},
      {"every character outside: the record keeps it whole", 100, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    TextRecord* record = new TextRecord(parent_record, rule_of(TEXT), row.first_x, 5);
    record_areas(parent_record, DETECTOR_SHAPE, area, &situation);
    Area* handed = situation.pending_root->first_child_area();
    if (row.handed_over) {
      ASSERT_NE(handed, nullptr);
      EXPECT_EQ(handed->next_area(), nullptr) << "one area, not a part and a rest";
      EXPECT_EQ(record->pending_area, nullptr);
      ASSERT_NE(handed->text, nullptr);
      EXPECT_EQ(handed->text->length, 10);
      EXPECT_EQ(handed->flags & 0x2000, 0u);
    } else {
      EXPECT_EQ(handed, nullptr);
      ASSERT_NE(record->pending_area, nullptr);
      EXPECT_EQ(record->pending_area->text->length, 10);
      EXPECT_EQ(record->pending_area->text->code_at(0), static_cast<DWORD>(u'a'));
      EXPECT_EQ(record->pending_area->flags & 0x2000, 0x2000u);
    }
    delete record;
    while (Area* left = situation.pending_root->first_child_area()) delete_Area(&left);
  }
}

TEST(FitVirtualArea, TheObjectIsCutOrGrownByTheAreasItMeets) {
  init_area_type_filters();
  struct Case {
    const char* name;
    RECT object, child, grandchild;
    RECT expected;
  };
  const RECT none = {};
  const Case cases[] = {
      {"half over a child: the child's part is cut away", {0, 0, 40, 40}, {20, 0, 60, 40}, none,
       {0, 0, 20, 40}},
      {"a child mostly inside: the object grows over it", {0, 0, 40, 40}, {30, 10, 45, 20}, none,
       {0, 0, 45, 40}},
      {"inside a child: fitted among its children", {10, 10, 20, 20}, {0, 0, 100, 100},
       {15, 0, 30, 40}, {10, 10, 15, 20}},
      {"apart: unchanged", {0, 0, 10, 10}, {50, 50, 60, 60}, none, {0, 0, 10, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Area parent(1ul);
    const RECT whole = {0, 0, 200, 200};
    copy_loc(&parent.loc, &whole);
    Area* child = placed_area(GROUP, c.child, 0, nullptr, nullptr, &parent);
    if (c.grandchild.right != 0) placed_area(BUTTON, c.grandchild, 0, nullptr, nullptr, child);
    Area* object = placed_area(BUTTON, c.object, 0, nullptr);
    fit_virtual_area(&parent, object);
    EXPECT_EQ(object->loc.rectangle.left, c.expected.left);
    EXPECT_EQ(object->loc.rectangle.top, c.expected.top);
    EXPECT_EQ(object->loc.rectangle.right, c.expected.right);
    EXPECT_EQ(object->loc.rectangle.bottom, c.expected.bottom);
    delete_Area(&object);
  }
}

TEST(TextDirection, UndecidedTextsTakeTheDirectionOfTheAreaTheyAreSegmentsOf) {
  init_area_type_filters();
  Area root(1ul);
  root.flags2 |= 0x100;
  Area* text = placed_area(TEXT, RECT{0, 0, 10, 10}, 0, nullptr, nullptr, &root);
  Area* inner = placed_area(TEXT, RECT{0, 0, 5, 10}, 0, nullptr, nullptr, text);
  Area* decided = placed_area(TEXT, RECT{20, 0, 30, 10}, 0, nullptr, nullptr, &root);
  for (Area* a : {text, inner, decided}) set_text(a, u"x");
  text->text->direction = 2;
  inner->text->direction = 2;
  decided->text->direction = 0;
  link_segments(&root);
  settle_text_direction(&root);
  EXPECT_EQ(text->text->direction, 1);
  EXPECT_EQ(inner->text->direction, 0) << "its own area reads left to right";
  EXPECT_EQ(decided->text->direction, 0);
}

std::vector<DWORD> added_colours;
int holds_colour(DetectFilter* filter, DWORD colour) {
  return static_cast<DWORD>(filter->record.label) == colour ? 1 : 0;
}
void add_colour(DetectFilter*, DWORD colour) { added_colours.push_back(colour); }

TEST(ColourRules, ColoursThatNeitherFilterHoldsAreAdded) {
  init_area_type_filters();
  DETECTION_STAGES stages = {};
  stages.in_colourrule = holds_colour;
  stages.add_colourrule = add_colour;
  set_detection_stages(&stages);
  Area root(1ul);
  root.SetType(ROOT);
  Area* text = placed_area(TEXT, RECT{0, 0, 30, 10}, 0, nullptr, nullptr, &root);
  text->text = new MSTRING(0);
  for (DWORD colour : {1u, 2u, 3u}) {
    MCHAR c = {};
    c.code = u'a';
    c.colour = colour;
    c.rect = RECT{0, 0, 10, 10};
    text->text->Append(&c);
  }
  DetectFilter into(nullptr), other(nullptr);
  into.record.label = 1;
  other.record.label = 2;
  added_colours.clear();
  root.get_colourrules(&into, &other, nullptr, nullptr);
  EXPECT_EQ(added_colours, std::vector<DWORD>{3u});
  set_detection_stages(nullptr);
}

}  // namespace
