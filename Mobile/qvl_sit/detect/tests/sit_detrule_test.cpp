// Situation rules: their own tests (description, text, type, ignore flags), the record made
// from an area, object rules found below the area (record test, rectangles converted once
// against the anchor, depth first), copies and comparison.
#include <gtest/gtest.h>

#include <memory>

#include "detection_stages.h"
#include "heap_strings.h"
#include "map_stages.h"
#include "patterns.h"
#include "shape_detrule.h"
#include "sit_detrule.h"
#include "test_mstring.h"
#include "tests/detection_fixture.h"
#include "tests/test_rule.h"

namespace {

struct AreaDeleter {
  void operator()(Area* area) const { delete_Area(&area); }
};
using AreaTree = std::unique_ptr<Area, AreaDeleter>;

AreaTree area_of(AREA_TYPE type, RECT r, const char16_t* text = nullptr, Area* parent = nullptr) {
  Area* area = placed_area(type, r, 50, nullptr, nullptr, parent);
  if (text != nullptr) set_text(area, text);
  return AreaTree(area);
}

// A pattern made from a plain text ("*" and "?" become pattern codes).
TEST_MSTRING* pattern_of(const char16_t* text) {
  auto* pattern = new TEST_MSTRING();
  int length = 0;
  while (text[length] != 0) ++length;
  for (int i = 0; i < length; ++i) pattern->insert(i, 1, text + i, &default_test_mchar);
  return pattern;
}

class SituationRules : public ::testing::Test {
 protected:
  SituationRules() { NewString(&area_rule_.desc, u"Save dialog"); }

  void set_record(SIT_DETRULE* record, AREA_TYPE type, const char16_t* desc, const char16_t* text,
                  DWORD ignore) {
    free_sit_detrule(record);
    record->type = type;
    if (desc != nullptr) NewString(&record->rule_desc, desc);
    if (text != nullptr) record->text_test = pattern_of(text);
    record->ignore_flags = ignore;
  }

  Detect_Atlas map_;
  PlainRule area_rule_{&map_, nullptr, RULE_NO_TARGET};
};

TEST_F(SituationRules, ARuleWithoutObjectRulesMatchesOnItsOwnTests) {
  AreaTree dialog = area_of(POPUP_DIALOG, RECT{0, 0, 200, 100}, u"Save changes?");
  dialog->rule = &area_rule_;
  struct Case {
    AREA_TYPE type;
    const char16_t* desc;
    const char16_t* text;
    DWORD ignore;
    int expected;
  } cases[] = {
      {POPUP_DIALOG, u"Save*", u"Save*", 0, 1},
      {POPUP_DIALOG, u"*", u"Save changes?", 0, 1},
      {CONTAINER, u"*", u"*", 0, 0},                        // the type
      {POPUP_DIALOG, u"Open*", u"*", 0, 0},                 // the description
      {POPUP_DIALOG, u"Open*", u"*", SIT_IGNORE_DESCRIPTION, 1},
      {POPUP_DIALOG, u"*", u"Quit*", 0, 0},                 // the text
      {POPUP_DIALOG, u"*", u"Quit*", SIT_IGNORE_TEXT, 1},
      {POPUP_DIALOG, u"*", nullptr, 0, 0},                  // no text test: an empty text only
      {POPUP_DIALOG, nullptr, u"*", 0, 0},                  // a null pattern reads as empty
  };
  SitDetRule rule(&map_, nullptr, RULE_NO_TARGET);
  EXPECT_EQ(nullptr, rule.first_objrule());
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " " << (c.desc ? "desc" : "null") << " " << c.ignore);
    set_record(&rule.record, c.type, c.desc, c.text, c.ignore);
    EXPECT_EQ(c.expected, rule.match(dialog.get()));
  }
  dialog->rule = nullptr;
  set_record(&rule.record, POPUP_DIALOG, u"", u"*", 0);
  EXPECT_EQ(1, rule.match(dialog.get())) << "an area without a rule has an empty description";
}

TEST_F(SituationRules, TheRecordMadeFromAnAreaMatchesItAndNotAnotherText) {
  AreaTree dialog = area_of(POPUP_DIALOG, RECT{0, 0, 200, 100}, u"Save * now?");
  dialog->rule = &area_rule_;
  SitDetRule rule(&map_, nullptr, RULE_NO_TARGET);
  SIT_DETRULE_copy(&rule.record, dialog.get());
  EXPECT_EQ(DWORD(POPUP_DIALOG), rule.record.type);
  EXPECT_EQ(1, compare_string(rule.record.rule_desc, u"Save dialog"));
  ASSERT_NE(nullptr, rule.record.text_test);
  EXPECT_EQ(1, rule.match(dialog.get()));

  AreaTree other = area_of(POPUP_DIALOG, RECT{0, 0, 200, 100}, u"Save it now?");
  other->rule = &area_rule_;
  EXPECT_EQ(0, rule.match(other.get())) << "the star of the text is a character, not a wildcard";

  AreaTree bare = area_of(GROUP, RECT{0, 0, 10, 10});
  SIT_DETRULE_copy(&rule.record, bare.get());
  EXPECT_EQ(1, compare_string(rule.record.rule_desc, u"*"));
  EXPECT_EQ(nullptr, rule.record.text_test) << "no characters, no text test";
  EXPECT_EQ(DWORD(GROUP), rule.record.type);
}

// The pipeline's stage, as the library installs it, finds the situation rule that the area
// matches in its map or in the map's base; an area no rule matches has none.
TEST_F(SituationRules, TheLibrarysMapStageFindsTheRuleOfTheAreaThroughTheBaseMap) {
  AreaTree dialog = area_of(POPUP_DIALOG, RECT{0, 0, 200, 100}, u"Save changes?");
  dialog->rule = &area_rule_;
  SitDetRule rule(&map_, nullptr, RULE_NO_TARGET);
  SIT_DETRULE_copy(&rule.record, dialog.get());
  Detect_Atlas base;
  SitDetRule* added = nullptr;
  base.add_SitDetRule(&rule, &added);
  ASSERT_NE(added, nullptr);
  Detect_Atlas application_map;
  application_map.base_map = &base;
  DETECTION_STAGES stages = {};
  fill_map_stages(&stages);
  ASSERT_NE(stages.find_SitDetRule, nullptr);
  EXPECT_EQ(stages.find_SitDetRule(&application_map, dialog.get()), added);
  AreaTree other = area_of(POPUP_DIALOG, RECT{0, 0, 200, 100}, u"Delete it?");
  other->rule = &area_rule_;
  EXPECT_EQ(stages.find_SitDetRule(&application_map, other.get()), nullptr);
  application_map.base_map = nullptr;
}

TEST_F(SituationRules, NewRulesAndObjectRulesHaveTheirDefaults) {
  SitDetRule rule(&map_, nullptr, 0);
  EXPECT_EQ(DWORD(CONTAINER), rule.record.type);
  EXPECT_EQ(1, compare_string(rule.record.rule_desc, u"*"));
  EXPECT_EQ(nullptr, rule.record.text_test);
  EXPECT_EQ(RULE_TYPE_SITUATION, rule.rule_type());
  ASSERT_NE(nullptr, rule.first_target());

  auto* object = new ObjRule(&rule, 0);
  EXPECT_EQ(1, compare_string(object->record.rule_desc, u"*"));
  AreaTree text = area_of(TEXT, RECT{0, 0, 10, 10}, u"anything at all");
  object->record.type = TEXT;
  EXPECT_EQ(1, sit_detrule_matches(&object->record, text.get())) << "its text test accepts any text";
  EXPECT_EQ(4, object->min.mode);
  EXPECT_EQ(800, object->max.scale_width);

  SitDetRule bare(&map_, nullptr, RULE_DEFAULTS_ONLY);
  EXPECT_EQ(nullptr, bare.record.rule_desc);
  ObjRule bare_object(&bare, RULE_DEFAULTS_ONLY);
  EXPECT_EQ(nullptr, bare_object.record.rule_desc);
  EXPECT_EQ(nullptr, bare_object.record.text_test);
}

// A dialog at (100, 100) holding a group at (300, 300) that holds a button at (310, 310).
class ObjectRules : public SituationRules {
 protected:
  void SetUp() override {
    dialog_ = area_of(POPUP_DIALOG, RECT{100, 100, 600, 500});
    label_ = area_of(TEXT, RECT{110, 110, 200, 130}, u"Name", dialog_.get()).release();
    group_ = area_of(GROUP, RECT{300, 300, 500, 450}, nullptr, dialog_.get()).release();
    button_ = area_of(BUTTON, RECT{310, 310, 330, 330}, u"OK", group_).release();
    object_ = new ObjRule(&rule_, 0);
    object_->record.type = BUTTON;
    // Relative to the dialog's top left: the button's place, within a box around it.
    object_->min = TEST_RECT{212, 212, 218, 218, 800, 600, RULE_RECT_TOP_LEFT, 0};
    object_->max = TEST_RECT{200, 200, 240, 240, 800, 600, RULE_RECT_TOP_LEFT, 0};
  }

  SitDetRule rule_{&map_, nullptr, RULE_NO_TARGET};
  AreaTree dialog_;
  Area* label_ = nullptr;
  Area* group_ = nullptr;
  Area* button_ = nullptr;
  ObjRule* object_ = nullptr;
};

TEST_F(ObjectRules, TheRectanglesAreConvertedOnceAgainstTheAnchorAndTheSearchGoesDepthFirst) {
  EXPECT_EQ(button_, object_->match_children(dialog_.get()));
  EXPECT_EQ(object_, rule_.find_objrule(dialog_.get(), button_));
  EXPECT_EQ(nullptr, rule_.find_objrule(dialog_.get(), group_));
  rule_.record.type = POPUP_DIALOG;
  EXPECT_EQ(1, rule_.match(dialog_.get()));

  // Against the group the same rectangles lie elsewhere: the button is not there.
  EXPECT_EQ(nullptr, object_->match_children(group_));

  object_->record.type = TEXT;
  EXPECT_EQ(nullptr, object_->match_children(dialog_.get())) << "the label lies outside";
  EXPECT_EQ(0, rule_.match(dialog_.get())) << "every object rule must find its object";
}

TEST_F(ObjectRules, SizeFlagsTestSizesOnlyOrNothing) {
  struct Case {
    TEST_RECT min, max;
    const Area* expected;
  } cases[] = {
      // Sizes only: the minimum 6 x 6 fits the 20 x 20 button, the maximum 40 x 40 holds it.
      {{0, 0, 6, 6, 800, 600, RULE_RECT_TOP_LEFT, RULE_RECT_SIZES_ONLY},
       {0, 0, 40, 40, 800, 600, RULE_RECT_TOP_LEFT, RULE_RECT_SIZES_ONLY}, button_},
      {{0, 0, 30, 30, 800, 600, RULE_RECT_TOP_LEFT, RULE_RECT_SIZES_ONLY},
       {0, 0, 40, 40, 800, 600, RULE_RECT_TOP_LEFT, RULE_RECT_SIZES_ONLY}, nullptr},
      {{0, 0, 6, 6, 800, 600, RULE_RECT_TOP_LEFT, RULE_RECT_SIZES_ONLY},
       {0, 0, 10, 10, 800, 600, RULE_RECT_TOP_LEFT, RULE_RECT_SIZES_ONLY}, nullptr},
      // No test on one side: the other decides.
      {{0, 0, 0, 0, 800, 600, RULE_RECT_TOP_LEFT, RULE_RECT_NO_TEST},
       {200, 200, 240, 240, 800, 600, RULE_RECT_TOP_LEFT, 0}, button_},
      {{0, 0, 0, 0, 800, 600, RULE_RECT_TOP_LEFT, RULE_RECT_NO_TEST},
       {0, 0, 10, 10, 800, 600, RULE_RECT_TOP_LEFT, 0}, nullptr},
      // No test on both sides: every child is passed over.
      {{0, 0, 0, 0, 800, 600, RULE_RECT_TOP_LEFT, RULE_RECT_NO_TEST},
       {0, 0, 0, 0, 800, 600, RULE_RECT_TOP_LEFT, RULE_RECT_NO_TEST}, nullptr},
      // A zero scale cannot be converted: the test fails cleanly.
      {{212, 212, 218, 218, 0, 600, RULE_RECT_PROPORTIONAL, 0},
       {200, 200, 240, 240, 800, 600, RULE_RECT_TOP_LEFT, 0}, nullptr},
      {{212, 212, 218, 218, 0, 0, RULE_RECT_PROPORTIONAL, RULE_RECT_NO_TEST},
       {200, 200, 240, 240, 800, 600, RULE_RECT_TOP_LEFT, 0}, button_},
  };
  int row = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(row++);
    object_->min = c.min;
    object_->max = c.max;
    EXPECT_EQ(c.expected, object_->match_children(dialog_.get()));
  }
}

TEST_F(ObjectRules, CopiesCompareEqualAndNeverEqualARuleOfAnotherFamily) {
  NewString(&rule_.desc, u"Name dialog");
  new ObjRule(&rule_, 0);
  rule_.record.text_test = pattern_of(u"*");
  Detect_Atlas other_map;
  std::unique_ptr<DetRule> copy(rule_.copy(&other_map, RULE_NOT_LISTED));
  ASSERT_NE(nullptr, copy);
  EXPECT_EQ(RULE_TYPE_SITUATION, copy->rule_type());
  auto* sit_copy = static_cast<SitDetRule*>(copy.get());
  EXPECT_EQ(nullptr, sit_copy->first_target()) << "no default target";
  ASSERT_NE(nullptr, sit_copy->first_objrule());
  ASSERT_NE(nullptr, sit_copy->first_objrule()->next_objrule());
  EXPECT_EQ(button_, sit_copy->first_objrule()->match_children(dialog_.get())) << "the rectangles copied";
  EXPECT_NE(rule_.record.text_test, sit_copy->record.text_test);
  EXPECT_EQ(1, copy->compare(static_cast<DetRule*>(&rule_)));
  EXPECT_EQ(1, rule_.compare(copy.get()));

  sit_copy->record.ignore_flags = SIT_IGNORE_TEXT;
  EXPECT_EQ(0, rule_.compare(copy.get()));
  sit_copy->record.ignore_flags = 0;
  SetString(&sit_copy->record.rule_desc, u"Other*");
  EXPECT_EQ(0, rule_.compare(copy.get()));

  ShapeDetRule shape(&map_, nullptr, RULE_NO_TARGET | RULE_DEFAULTS_ONLY);
  GraphicDetRule graphic(&map_, nullptr, RULE_NO_TARGET);
  EXPECT_EQ(0, rule_.compare(static_cast<DetRule*>(&shape)));
  EXPECT_EQ(0, shape.compare(static_cast<DetRule*>(&rule_)));
  EXPECT_EQ(0, shape.compare(static_cast<DetRule*>(&graphic)));
  EXPECT_EQ(0, graphic.compare(static_cast<DetRule*>(&shape)));
}

}  // namespace
