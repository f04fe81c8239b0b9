// Shape and graphic rules: the free kind a new shape rule takes, matching by kind and states,
// graphic matching by checksum and position, rules made from shapes, copies and comparison.
#include <gtest/gtest.h>

#include <string.h>

#include <vector>

#include "detect_atlas.h"
#include "detect_filter.h"
#include "shape_detrule.h"
#include "shape_info.h"

namespace {

LIST3* shape_list(Detect_Atlas* map) { return map_rule_list(map, RULE_TYPE_SHAPE, 0); }

AREA_TYPE first_target_type(const DetRule& rule) {
  if (rule.first_target() == nullptr || rule.first_target()->filter == nullptr) return INVALID;
  return static_cast<AREA_TYPE>(rule.first_target()->filter->record.type);
}

class ShapeRuleMap : public ::testing::Test {
 protected:
  ~ShapeRuleMap() override {
    while (map_.shape_rules_head != nullptr) delete map_.shape_rules_head;
  }
  ShapeDetRule* add_rule(DWORD kind) {
    auto* rule = new ShapeDetRule(&map_, shape_list(&map_), RULE_DEFAULTS_ONLY);
    rule->shape_type = kind;
    return rule;
  }
  Detect_Atlas map_;
};

TEST_F(ShapeRuleMap, ANewRuleTakesTheFirstFreeKindSkippingGraphics) {
  struct Case {
    std::vector<DWORD> taken;
    DWORD expected_kind;
    AREA_TYPE expected_type;
  } cases[] = {
      {{}, 1, GROUP},
      {{1, 2, 4}, 3, SHEET},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, 17, CELL},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17}, 18, SYMBOL},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17, 18}, 0, APPLICATION},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected_kind);
    for (DWORD kind : c.taken) add_rule(kind);
    auto* rule = new ShapeDetRule(&map_, shape_list(&map_), 0);
    EXPECT_EQ(c.expected_kind, rule->shape_type);
    EXPECT_EQ(c.expected_type, first_target_type(*rule)) << "the default filter of the kind's type";
    EXPECT_EQ(SHAPE_RULE_ANY_STATE, rule->button);
    EXPECT_EQ(SHAPE_RULE_ANY_STATE, rule->symbol);
    while (map_.shape_rules_head != nullptr) delete map_.shape_rules_head;
  }
}

TEST_F(ShapeRuleMap, DefaultsOnlyTakeNoKindAndAnUnlistedRuleStaysOutOfTheMap) {
  ShapeDetRule bare(&map_, shape_list(&map_), RULE_DEFAULTS_ONLY | RULE_NOT_LISTED);
  EXPECT_EQ(0u, bare.shape_type);
  EXPECT_EQ(APPLICATION, first_target_type(bare));
  EXPECT_EQ(nullptr, map_.shape_rules_head);
}

TEST(ShapeRules, MatchTheKindAndTheStatesTheyName) {
  SHAPEINFO shape(nullptr, 1);
  shape.kind = SHAPE_BUTTON;
  shape.values.states[SHAPE_STATE_BUTTON] = 2;
  shape.values.states[SHAPE_STATE_SYMBOL] = 0;
  Detect_Atlas map;
  ShapeDetRule rule(&map, nullptr, RULE_DEFAULTS_ONLY | RULE_NO_TARGET);
  struct Case {
    DWORD kind;
    BYTE button, symbol;
    int expected;
  } cases[] = {
      {SHAPE_BUTTON, 255, 255, 1}, {SHAPE_BUTTON, 2, 255, 1}, {SHAPE_BUTTON, 2, 0, 1},
      {SHAPE_BUTTON, 1, 255, 0},   {SHAPE_BUTTON, 255, 1, 0}, {SHAPE_SYMBOL_BUTTON, 255, 255, 0},
      {0, 255, 255, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " " << int(c.button) << " " << int(c.symbol));
    rule.shape_type = c.kind;
    rule.button = c.button;
    rule.symbol = c.symbol;
    EXPECT_EQ(c.expected, rule.match(&shape));
  }
}

class GraphicRules : public ::testing::Test {
 protected:
  void SetUp() override {
    shape_.kind = SHAPE_GRAPHIC;
    shape_.checksum = 0x1111;
    shape_.checksum2 = 0x2222;
    shape_.x1 = -5;
    shape_.y1 = 40;
  }
  Detect_Atlas map_;
  SHAPEINFO shape_{nullptr, 1};
  GraphicDetRule rule_{&map_, nullptr, RULE_NO_TARGET};
};

TEST_F(GraphicRules, FlagBitZeroMatchesEveryGraphicShapeAndNoOtherKind) {
  rule_.record.flags = GRAPHIC_RULE_ANY_GRAPHIC;
  rule_.record.checksum = 0x9999;
  rule_.record.x1 = 77;
  for (DWORD kind = 0; kind <= SHAPE_KINDS; ++kind) {
    shape_.kind = kind;
    EXPECT_EQ(kind == SHAPE_GRAPHIC ? 1 : 0, rule_.match(&shape_)) << kind;
  }
}

TEST_F(GraphicRules, TheSecondChecksumWinsAndFlagBitTwoWaivesBoth) {
  struct Case {
    DWORD flags, checksum, checksum2, x1, y1;
    int expected;
  } cases[] = {
      {0, 0x1111, 0, static_cast<DWORD>(-5), 40, 1},
      {0, 0x1111, 0x2222, static_cast<DWORD>(-5), 40, 1},
      {0, 0x9999, 0x2222, static_cast<DWORD>(-5), 40, 1},  // checksum2 decides
      {0, 0x1111, 0x3333, static_cast<DWORD>(-5), 40, 0},  // checksum2 differs
      {0, 0x9999, 0, static_cast<DWORD>(-5), 40, 0},
      {GRAPHIC_RULE_ANY_CHECKSUM, 0x9999, 0x3333, static_cast<DWORD>(-5), 40, 1},
      {GRAPHIC_RULE_ANY_CHECKSUM, 0x9999, 0, 4, 40, 0},      // the position still counts
      {0, 0x1111, 0, static_cast<DWORD>(-5), 41, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.flags << " " << c.checksum << " " << c.checksum2
                                    << std::dec << " " << long(c.x1) << " " << c.y1);
    rule_.record.flags = c.flags;
    rule_.record.checksum = c.checksum;
    rule_.record.checksum2 = c.checksum2;
    rule_.record.x1 = c.x1;
    rule_.record.y1 = c.y1;
    EXPECT_EQ(c.expected, rule_.match(&shape_));
  }
  shape_.kind = SHAPE_PANEL;
  rule_.record = GRAPHIC_DETRULE_defaults;
  rule_.record.checksum2 = 0x2222;
  rule_.record.x1 = static_cast<DWORD>(-5);
  rule_.record.y1 = 40;
  EXPECT_EQ(0, rule_.match(&shape_)) << "only graphic shapes";
}

TEST_F(GraphicRules, ARuleFromAShapeTakesItsChecksumsPositionAndThumbnailAndMatchesIt) {
  shape_.thumbnail = new BYTE[SHAPE_THUMBNAIL_BYTES];
  for (int i = 0; i < SHAPE_THUMBNAIL_BYTES; ++i) shape_.thumbnail[i] = static_cast<BYTE>(i * 3);
  GraphicDetRule from_shape(&shape_, &map_, nullptr, 0);
  EXPECT_EQ(0x1111u, from_shape.record.checksum);
  EXPECT_EQ(0x2222u, from_shape.record.checksum2);
  EXPECT_EQ(-5, static_cast<long>(from_shape.record.x1));
  EXPECT_EQ(40u, from_shape.record.y1);
  EXPECT_EQ(0, memcmp(shape_.thumbnail, from_shape.thumbnail(), SHAPE_THUMBNAIL_BYTES));
  EXPECT_EQ(GRAPHIC, first_target_type(from_shape));
  EXPECT_EQ(1, from_shape.match(&shape_));
  shape_.checksum2 = 0x2223;
  EXPECT_EQ(0, from_shape.match(&shape_)) << "the picture changed";

  SHAPEINFO without_thumbnail(nullptr, 1);
  without_thumbnail.kind = SHAPE_GRAPHIC;
  GraphicDetRule blank(&without_thumbnail, &map_, nullptr, RULE_NO_TARGET);
  EXPECT_EQ(0, memcmp(GRAPHIC_DETRULE_defaults.thumbnail, blank.thumbnail(), SHAPE_THUMBNAIL_BYTES));
}

TEST(ShapeRules, ARuleFromAShapeHasItsKindAnyStatesAndTheKindsType) {
  Detect_Atlas map;
  SHAPEINFO shape(nullptr, 1);
  shape.kind = SHAPE_CHECKBOX;
  shape.values.states[SHAPE_STATE_BUTTON] = 1;
  ShapeDetRule rule(&shape, &map, nullptr, 0);
  EXPECT_EQ(SHAPE_CHECKBOX, rule.shape_type);
  EXPECT_EQ(SHAPE_RULE_ANY_STATE, rule.button);
  EXPECT_EQ(SHAPE_RULE_ANY_STATE, rule.symbol);
  EXPECT_EQ(CHECKBOX, first_target_type(rule));
  EXPECT_EQ(1, rule.match(&shape));
}

TEST(ShapeRules, CopiesIntoAnotherMapCompareEqualUntilAComparedFieldDiffers) {
  Detect_Atlas source_map, other_map;
  ShapeDetRule shape_rule(&source_map, nullptr, 0);
  shape_rule.button = 1;
  ShapeDetRule shape_copy(&shape_rule, &other_map, nullptr, 0);
  EXPECT_EQ(1, shape_copy.compare(&shape_rule));
  EXPECT_EQ(&other_map, shape_copy.first_target()->filter->map) << "the filter found or added there";
  for (int field = 0; field < 3; ++field) {
    SCOPED_TRACE(field);
    ShapeDetRule changed(&shape_rule, &source_map, nullptr, RULE_NOT_LISTED);
    if (field == 0) changed.shape_type = 9;
    if (field == 1) changed.button = 0;
    if (field == 2) changed.symbol = 3;
    EXPECT_EQ(0, changed.compare(&shape_rule));
  }

  GraphicDetRule graphic_rule(&source_map, nullptr, 0);
  graphic_rule.record.checksum = 5;
  graphic_rule.record.thumbnail[0] = 1;
  GraphicDetRule graphic_copy(&graphic_rule, &other_map, nullptr, 0);
  EXPECT_EQ(1, graphic_copy.compare(&graphic_rule));
  EXPECT_EQ(1, graphic_copy.thumbnail()[0]);
  graphic_copy.record.thumbnail[0] = 2;
  EXPECT_EQ(1, graphic_copy.compare(&graphic_rule)) << "the thumbnail is not compared";
  DWORD GRAPHIC_DETRULE::*fields[] = {&GRAPHIC_DETRULE::flags, &GRAPHIC_DETRULE::checksum,
                                      &GRAPHIC_DETRULE::x1, &GRAPHIC_DETRULE::y1,
                                      &GRAPHIC_DETRULE::checksum2};
  for (auto field : fields) {
    GraphicDetRule changed(&graphic_rule, &source_map, nullptr, RULE_NOT_LISTED);
    changed.record.*field += 1;
    EXPECT_EQ(0, changed.compare(&graphic_rule));
  }
}

}  // namespace
