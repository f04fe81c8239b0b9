// Shape records: default area types by kind, the rule arrays, comparison of two records, the
// rule for an area (per map), reset of matching, and making the area from a taken target.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "applications.h"
#include "atlas_lists.h"
#include "detection_lock.h"
#include "heap_strings.h"
#include "mchar.h"
#include "shape_detector.h"
#include "shape_detrule.h"
#include "shape_info.h"
#include "tests/detection_fixture.h"

namespace {

std::u16string plain_text(const MSTRING* text) {
  if (text == nullptr) return u"<none>";
  WCHAR* plain = nullptr;
  text->Get(&plain);
  std::u16string result = plain != nullptr ? plain : u"";
  DeleteString(&plain);
  return result;
}

TEST(ShapeKinds, EachKindHasItsDefaultAreaTypeAndOthersAreContainers) {
  struct Case {
    DWORD kind;
    AREA_TYPE type;
  } cases[] = {{0, CONTAINER},  {SHAPE_GROUP, GROUP},   {SHAPE_TAB_SHEET, TABSHEET},
               {SHAPE_PANEL, CONTAINER}, {SHAPE_SYMBOL_BUTTON, BUTTON}, {SHAPE_TEXT, TEXT},
               {SHAPE_HEADING_TABLE, HEADINGTABLE}, {SHAPE_GRAPHIC, GRAPHIC},
               {SHAPE_CELL, CELL}, {SHAPE_SYMBOL, SYMBOL}, {19, CONTAINER},
               {SHAPE_SYMBOL_CANDIDATE, CONTAINER}, {0xFFFFFFFF, CONTAINER}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.type, shape_default_type(c.kind)) << c.kind;
    SHAPEINFO shape(nullptr, 1);
    shape.kind = c.kind;
    EXPECT_EQ(c.type, shape.default_area_type()) << c.kind;
  }
}

TEST(ShapeRecords, RuleArraysHaveOneZeroedEntryPerMapAndChildrenTakeTheParentsCount) {
  SHAPEINFO window_copy(nullptr, 3);
  EXPECT_EQ(2u, window_copy.detector());
  ASSERT_NE(nullptr, window_copy.shape_rules);
  ASSERT_NE(nullptr, window_copy.graphic_rules);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(nullptr, window_copy.shape_rules[i]);
    EXPECT_EQ(nullptr, window_copy.graphic_rules[i]);
  }
  EXPECT_FALSE(window_copy.has_point());
  window_copy.inherited = 1;
  auto* child = new SHAPEINFO(&window_copy, 9);
  EXPECT_EQ(3u, child->map_count);
  EXPECT_EQ(1u, child->inherited);
  EXPECT_EQ(child, window_copy.first_child_shape());
  // The record owns its text, thumbnail and name: freed with it (checked by the sanitizers).
  create_mstring(&child->text, u"owned", &child->loc, 0, 0, 0);
  child->thumbnail = new BYTE[SHAPE_THUMBNAIL_BYTES];
  NewString(&child->name, u"name");
  delete child;
  EXPECT_EQ(nullptr, window_copy.first_child_shape());
}

TEST(ShapeRecords, TwoRecordsAreTheSameByTheirTargetsElseByMapAndKind) {
  Detect_Atlas map, other_map;
  DetRuleTarget target_a(nullptr), target_b(nullptr);
  struct Case {
    DetRuleTarget* mine;
    DetRuleTarget* theirs;
    Detect_Atlas* their_map;
    DWORD their_kind;
    int expected;
  } cases[] = {
      {&target_a, &target_a, &other_map, SHAPE_TEXT, 1},
      {&target_a, &target_b, &map, SHAPE_BUTTON, 0},
      {nullptr, &target_a, &map, SHAPE_BUTTON, 0},
      {&target_a, nullptr, &map, SHAPE_BUTTON, 0},
      {nullptr, nullptr, &map, SHAPE_BUTTON, 1},
      {nullptr, nullptr, &other_map, SHAPE_BUTTON, 0},
      {nullptr, nullptr, &map, SHAPE_TEXT, 0},
  };
  int row = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(row++);
    SHAPEINFO mine(nullptr, 1), theirs(nullptr, 1);
    mine.map = &map;
    mine.kind = SHAPE_BUTTON;
    mine.target_in_force = c.mine;
    theirs.map = c.their_map;
    theirs.kind = c.their_kind;
    theirs.target_in_force = c.theirs;
    EXPECT_EQ(c.expected, mine.same_as(&theirs));
  }
  SHAPEINFO shape(nullptr, 1);
  TestRecord window(nullptr, BUTTON, RECT{0, 0, 1, 1});
  EXPECT_EQ(0, shape.same_as(&window)) << "a shape is never the same as a window";
  EXPECT_EQ(0, window.same_as(&shape));
}

// A shape in a two-map chain: the application's map (depth 0) on a base map (depth 1).
class ShapeRecordRules : public ::testing::Test {
 protected:
  ShapeRecordRules() {
    base_.depth = 1;
    app_.base_map = &base_;
    shape_.map = &app_;
    shape_.kind = SHAPE_TEXT;
    shape_.loc.rectangle = RECT{20, 30, 120, 50};
    app_rule_ = std::make_unique<ShapeDetRule>(&shape_, &app_, nullptr, 0);
    base_rule_ = std::make_unique<ShapeDetRule>(&shape_, &base_, nullptr, 0);
  }
  ~ShapeRecordRules() override { delete_Area(&parent_); }

  // The rules a match over the chain would leave: the base map's rule matched first.
  void record_match(ShapeDetRule* per_map_app, ShapeDetRule* per_map_base) {
    shape_.shape_rules[0] = per_map_app;
    shape_.shape_rules[1] = per_map_base;
    shape_.matched_shape_rule = per_map_app != nullptr ? per_map_app : per_map_base;
    shape_.match_state = MATCH_RULE_FOUND;
  }

  Area* area_with_filter(DetectFilter* filter, DWORD flags = 0) {
    Area* area = placed_area(CONTAINER, RECT{0, 0, 200, 200}, 50, filter, nullptr, parent_);
    area->flags |= flags;
    return area;
  }

  Detect_Atlas base_, app_;
  SHAPEINFO shape_{nullptr, 2};
  std::unique_ptr<ShapeDetRule> app_rule_;
  std::unique_ptr<ShapeDetRule> base_rule_;
  Area* parent_ = new Area(1ul);
};

TEST_F(ShapeRecordRules, TheRuleForAnAreaIsTheMatchedOneUnlessTheAreaAsksPerMap) {
  record_match(nullptr, base_rule_.get());
  DetectFilter* plain = admitting_filter(&app_, CONTAINER, {TEXT});
  DetectFilter* per_map = admitting_filter(&app_, CONTAINER, {TEXT});
  per_map->record.flags |= FILTER_FLAG_PER_MAP_RULES;
  DetectFilter* per_map_base = admitting_filter(&base_, CONTAINER, {TEXT});
  per_map_base->record.flags |= FILTER_FLAG_PER_MAP_RULES;

  EXPECT_EQ(base_rule_.get(), shape_.rule_for_area(area_with_filter(plain)));
  EXPECT_EQ(nullptr, shape_.area_rule_map);
  EXPECT_EQ(nullptr, shape_.rule_for_area(area_with_filter(per_map))) << "no rule of the app map";
  EXPECT_EQ(&app_, shape_.area_rule_map);
  EXPECT_EQ(base_rule_.get(), shape_.rule_for_area(area_with_filter(per_map_base)));
  EXPECT_EQ(&base_, shape_.area_rule_map);
  EXPECT_EQ(&app_, shape_.map) << "the record's own map stays";
  EXPECT_EQ(nullptr, shape_.rule_for_area(area_with_filter(plain, AREA_FLAG_INHERITED)))
      << "an inheriting area asks the filter's map too";

  shape_.kind = SHAPE_GRAPHIC;
  GraphicDetRule graphic(&base_, nullptr, 0);
  shape_.graphic_rules[1] = &graphic;
  shape_.matched_graphic_rule = &graphic;
  EXPECT_EQ(&graphic, shape_.rule_for_area(area_with_filter(per_map_base)));
  EXPECT_EQ(&graphic, shape_.matched_rule());
  Detect_Atlas deeper;
  deeper.depth = 2;
  DetectFilter* beyond = admitting_filter(&deeper, CONTAINER, {TEXT});
  beyond->record.flags |= FILTER_FLAG_PER_MAP_RULES;
  EXPECT_EQ(nullptr, shape_.rule_for_area(area_with_filter(beyond))) << "outside the record's chain";
}

TEST_F(ShapeRecordRules, ResetMatchingForgetsRulesTargetsAndTheUntrainedMark) {
  record_match(app_rule_.get(), base_rule_.get());
  shape_.shape_target = app_rule_->first_target();
  GraphicDetRule graphic(&app_, nullptr, RULE_NO_TARGET);
  shape_.graphic_rules[0] = &graphic;
  shape_.flags |= DETINFO_UNTRAINED_GRAPHIC | 1;
  shape_.reset_matching();
  EXPECT_EQ(nullptr, shape_.matched_rule());
  EXPECT_EQ(nullptr, shape_.target());
  EXPECT_EQ(nullptr, shape_.shape_rules[0]);
  EXPECT_EQ(nullptr, shape_.shape_rules[1]);
  EXPECT_EQ(nullptr, shape_.graphic_rules[0]);
  EXPECT_EQ(0u, shape_.match_state);
  EXPECT_EQ(1u, shape_.flags) << "only the untrained mark is cleared";
}

TEST_F(ShapeRecordRules, MakingTheAreaTakesTheShapesTextAndRemembersTheTarget) {
  record_match(app_rule_.get(), base_rule_.get());
  create_mstring(&shape_.text, u"Open file", &shape_.loc, 0, 0, 0);
  DetRuleTarget* taken = base_rule_->first_target();
  shape_.target_in_force = taken;  // as the level pass leaves it
  shape_.make_area(parent_, taken);
  Area* area = shape_.pending_area;
  ASSERT_NE(nullptr, area);
  EXPECT_EQ(TEXT, area->type);
  EXPECT_EQ(u"Open file", plain_text(area->text));
  EXPECT_NE(shape_.text, area->text) << "a copy";
  EXPECT_EQ(2u, area->detector);
  EXPECT_EQ(&shape_, area->shape_record);
  EXPECT_EQ(&shape_, area->detection_info);
  EXPECT_EQ(50u, area->confidence);
  EXPECT_EQ(taken, shape_.shape_target);
  EXPECT_EQ(taken, shape_.target());
  EXPECT_EQ(base_rule_.get(), shape_.rule_in_force()) << "the rule holding the taken target";
  EXPECT_EQ(base_rule_.get(), area->rule);
  EXPECT_EQ(app_rule_.get(), shape_.matched_rule());
  EXPECT_EQ(0u, shape_.inherited & 1);
}

TEST_F(ShapeRecordRules, TargetFlagsAndTypesShapeTheArea) {
  struct Case {
    const char16_t* text;
    DWORD flags;
    AREA_TYPE type;
    const char16_t* area_text;
    DWORD confidence;
    DWORD inherited;
  } cases[] = {
      {u"Open", TEXT_SOURCE_TITLE, TEXT, u"Open", 50, 0},
      {u"   ", TEXT_SOURCE_TITLE, TEXT, u"   ", 25, 0},  // blank text: half the confidence
      {nullptr, TEXT_SOURCE_TITLE, TEXT, u"<none>", 25, 0},
      {u"Open", TEXT_SOURCE_LABEL, BUTTON, u"<none>", 50, 0},
      {u"Open", TEXT_SOURCE_TITLE, HYPERTEXT, u"Open", 50, 1},
  };
  int row = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(row++);
    ShapeDetRule rule(&shape_, &app_, nullptr, RULE_NO_TARGET);
    auto* target = new DetRuleTarget(&rule.targets);
    target->filter = app_.get_default_filter(c.type)->Open();
    target->record.flags = c.flags;
    shape_.inherited = 0;
    delete shape_.text;
    shape_.text = nullptr;
    if (c.text != nullptr) create_mstring(&shape_.text, c.text, &shape_.loc, 0, 0, 0);
    shape_.matched_shape_rule = &rule;
    shape_.target_in_force = target;
    shape_.make_area(parent_, target);
    ASSERT_NE(nullptr, shape_.pending_area);
    EXPECT_EQ(c.type, shape_.pending_area->type);
    EXPECT_EQ(c.area_text, plain_text(shape_.pending_area->text));
    EXPECT_EQ(c.confidence, shape_.pending_area->confidence);
    EXPECT_EQ(c.inherited, shape_.inherited & 1);
    delete_Area(&shape_.pending_area);
    shape_.target_in_force = nullptr;
    shape_.matched_shape_rule = nullptr;
  }
}

TEST_F(ShapeRecordRules, AVerboseTargetMarksTheCharactersOutsideItsScripts) {
  create_mstring(&shape_.text, u"ab", &shape_.loc, 0, 0, 0);
  for (const char16_t* scripts : {static_cast<const char16_t*>(nullptr), u""}) {
    DetRuleTarget* target = app_rule_->first_target();
    target->record.flags = TEXT_SOURCE_TITLE | TARGET_VERBOSE;
    DeleteString(&target->record.verbose_scripts);
    if (scripts != nullptr) NewString(&target->record.verbose_scripts, scripts);
    shape_.matched_shape_rule = app_rule_.get();
    shape_.target_in_force = target;
    shape_.make_area(parent_, target);
    ASSERT_NE(nullptr, shape_.pending_area);
    MSTRING* text = shape_.pending_area->text;
    ASSERT_NE(nullptr, text);
    ASSERT_EQ(2, text->length);
    EXPECT_EQ(VERBOSE_MARK, text->Get(0)->level_row) << "every character without scripts";
    EXPECT_EQ(VERBOSE_MARK, text->Get(1)->level_row);
    EXPECT_NE(VERBOSE_MARK, shape_.text->Get(0)->level_row) << "the shape's own text is untouched";
    delete_Area(&shape_.pending_area);
  }
}

TEST_F(ShapeRecordRules, AGlyphShapeShrinksToItsPointUnlessASnapshotIsBeingBuilt) {
  shape_.kind = SHAPE_CHECKBOX;
  shape_.point = POINT{25, 35};
  shape_.target_in_force = app_rule_->first_target();
  train_sit = reinterpret_cast<Situation*>(&shape_);  // any snapshot: only its presence counts
  shape_.make_area(parent_, app_rule_->first_target());
  EXPECT_EQ(120, shape_.loc.rectangle.right) << "a snapshot keeps the rectangle";
  delete_Area(&shape_.pending_area);
  train_sit = nullptr;

  shape_.make_area(parent_, app_rule_->first_target());
  ASSERT_NE(nullptr, shape_.pending_area);
  const RECT& area_rect = shape_.pending_area->loc.rectangle;
  EXPECT_EQ(20, area_rect.left);
  EXPECT_EQ(120, area_rect.right) << "the area has the shape's rectangle";
  const RECT& dot = shape_.loc.rectangle;
  EXPECT_EQ(25, dot.left);
  EXPECT_EQ(35, dot.top);
  EXPECT_EQ(26, dot.right);
  EXPECT_EQ(36, dot.bottom);
  EXPECT_EQ(app_rule_->first_target(), shape_.shape_target);

  shape_.kind = SHAPE_GRAPHIC;
  shape_.shape_target = nullptr;
  delete_Area(&shape_.pending_area);
  shape_.make_area(parent_, app_rule_->first_target());
  EXPECT_EQ(app_rule_->first_target(), shape_.graphic_target) << "graphic shapes keep their own target";
  EXPECT_EQ(nullptr, shape_.shape_target);
}

TEST_F(ShapeRecordRules, MatchingTakesTheParentsWordAndSearchesTheFamilyOfTheKind) {
  auto listed = [](DetRule* rule) { return std::unique_ptr<DetRule>(rule); };
  auto app_button = listed(new ShapeDetRule(&app_, app_.get_rule_head(RULE_TYPE_SHAPE, 0), RULE_DEFAULTS_ONLY));
  static_cast<ShapeDetRule*>(app_button.get())->shape_type = SHAPE_BUTTON;
  auto base_text = listed(new ShapeDetRule(&base_, base_.get_rule_head(RULE_TYPE_SHAPE, 0), RULE_DEFAULTS_ONLY));
  static_cast<ShapeDetRule*>(base_text.get())->shape_type = SHAPE_TEXT;
  auto any_graphic = listed(new GraphicDetRule(&app_, app_.get_rule_head(RULE_TYPE_SHAPE, 1), 0));
  static_cast<GraphicDetRule*>(any_graphic.get())->record.flags = GRAPHIC_RULE_ANY_GRAPHIC;

  TestRecord window(nullptr, CONTAINER, RECT{0, 0, 300, 300});
  window.inherited = 5;
  window.map_count = 2;  // the shape window's chain: two maps
  auto* child = new SHAPEINFO(&window, 2);
  child->map = &app_;
  struct Case {
    DWORD kind;
    DetRule* matched;
    DetRule* app_entry;
    DetRule* base_entry;
    WORD state;
  } cases[] = {
      {SHAPE_TEXT, base_text.get(), nullptr, base_text.get(), MATCH_RULE_FOUND},
      {SHAPE_BUTTON, app_button.get(), app_button.get(), nullptr, MATCH_RULE_FOUND},
      {SHAPE_GRAPHIC, any_graphic.get(), any_graphic.get(), nullptr, MATCH_RULE_FOUND},
      {SHAPE_RADIO, nullptr, nullptr, nullptr, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    child->reset_matching();
    child->inherited = 0;
    child->kind = c.kind;
    child->match_rules();
    EXPECT_EQ(5u, child->inherited);
    EXPECT_EQ(c.state, child->match_state);
    EXPECT_EQ(c.matched, child->matched_rule());
    DetRule* const* entries = c.kind == SHAPE_GRAPHIC ? reinterpret_cast<DetRule* const*>(child->graphic_rules)
                                                      : reinterpret_cast<DetRule* const*>(child->shape_rules);
    EXPECT_EQ(c.app_entry, entries[0]);
    EXPECT_EQ(c.base_entry, entries[1]);
    EXPECT_EQ(c.matched, child->rule_in_force()) << "no target yet";
  }
  EXPECT_EQ(nullptr, child->shape_rules[0]) << "a graphic leaves the shape entries alone";
  delete child;
}

// A graphic that its map chain does not know is matched against the first graphic map of its
// application's language (the process is named by an ancestor record), and, while graphics
// are being learnt and still nothing matched, against the map of untrained graphics, which
// marks the shape.
TEST_F(ShapeRecordRules, AnUnknownGraphicTriesItsLanguagesGraphicMapThenTheUntrainedOne) {
  auto any_graphic_rule = [](Detect_Atlas* map) {
    auto* rule = new GraphicDetRule(map, map->get_rule_head(RULE_TYPE_SHAPE, 1), 0);
    rule->record.flags = GRAPHIC_RULE_ANY_GRAPHIC;
    return rule;
  };
  auto listed_map = [](DWORD flags, DWORD language) {
    auto* map = new Detect_Atlas();
    map->flags |= flags;
    map->settings.graphic_language = language;
    map->add();
    return map;
  };
  GraphicDetRule* english = any_graphic_rule(listed_map(ATLAS_GRAPHIC, 44));
  GraphicDetRule* german = any_graphic_rule(listed_map(ATLAS_GRAPHIC, 49));
  GraphicDetRule* untrained = any_graphic_rule(listed_map(ATLAS_UNTRAINED, 0));
  PROCESS_ENTRY_REFERENCES owners = {nullptr, nullptr,
                                     [](ApplicProcess* entry) { return entry->owner; }};
  set_process_entry_references(&owners);
  Applic application(nullptr, "\\windows\\paint.exe", nullptr);
  ApplicProcess entry(&application, 7, 8);
  TestRecord window(nullptr, CONTAINER, RECT{0, 0, 300, 300});
  window.map_count = 2;
  window.process = &entry;
  auto* graphic = new SHAPEINFO(&window, 2);
  graphic->map = &app_;
  graphic->kind = SHAPE_GRAPHIC;
  struct Case {
    const char* name;
    DWORD language;
    int learning;
    DetRule* matched;
    bool marked;
  } cases[] = {
      {"the German graphic map", 49, 1, german, false},
      {"the English graphic map", 44, 0, english, false},
      {"no map of the language while learning", 33, 1, untrained, true},
      {"no map of the language", 33, 0, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    application.language = c.language;
    shape_graphics_learning = c.learning;
    graphic->reset_matching();
    graphic->match_rules();
    EXPECT_EQ(c.matched, graphic->matched_rule());
    EXPECT_EQ(c.matched != nullptr ? MATCH_RULE_FOUND : 1, graphic->match_state);
    EXPECT_EQ(c.marked, (graphic->flags & DETINFO_UNTRAINED_GRAPHIC) != 0);
  }
  // A graphic that its own chain knows goes no further.
  auto own = std::unique_ptr<DetRule>(any_graphic_rule(&app_));
  graphic->reset_matching();
  graphic->match_rules();
  EXPECT_EQ(own.get(), graphic->matched_rule());
  EXPECT_EQ(0u, graphic->flags & DETINFO_UNTRAINED_GRAPHIC);
  shape_graphics_learning = 0;
  delete graphic;
  window.process = nullptr;
  set_process_entry_references(nullptr);
  delete_atlas_list();
}

}  // namespace
