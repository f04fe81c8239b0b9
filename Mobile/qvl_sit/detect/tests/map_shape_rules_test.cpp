// The shape, graphic and situation parts of a map's rules: finding and adding rules of each
// family, new empty rules, and the shape, graphic and situation rule searches over a base chain
// of two maps built by hand.
#include <gtest/gtest.h>

#include <memory>

#include "detect_atlas.h"
#include "shape_detrule.h"
#include "shape_info.h"
#include "sit_detrule.h"
#include "tests/detection_fixture.h"

namespace {

ShapeDetRule* shape_rule(Detect_Atlas* map, DWORD kind, BYTE button = SHAPE_RULE_ANY_STATE) {
  auto* rule = new ShapeDetRule(map, map->get_rule_head(RULE_TYPE_SHAPE, 0), 0);
  rule->shape_type = kind;
  rule->button = button;
  return rule;
}

GraphicDetRule* graphic_rule(Detect_Atlas* map, DWORD flags, DWORD checksum) {
  auto* rule = new GraphicDetRule(map, map->get_rule_head(RULE_TYPE_SHAPE, 1), 0);
  rule->record.flags = flags;
  rule->record.checksum = checksum;
  return rule;
}

SitDetRule* situation_rule(Detect_Atlas* map, AREA_TYPE type) {
  auto* rule = new SitDetRule(map, map->get_rule_head(RULE_TYPE_SITUATION, 0), 0);
  rule->record.type = type;
  rule->record.ignore_flags = SIT_IGNORE_TEXT;
  return rule;
}

// Two maps: the application's map (depth 0) over its base map (depth 1).
class ShapeRuleChain : public ::testing::Test {
 protected:
  void SetUp() override {
    map_.base_map = &base_;
    base_.depth = 1;
  }
  std::unique_ptr<SHAPEINFO> shape(DWORD kind, BYTE button = 0) {
    auto record = std::make_unique<SHAPEINFO>(nullptr, 2);
    record->kind = kind;
    record->values.states[SHAPE_STATE_BUTTON] = button;
    return record;
  }

  Detect_Atlas map_, base_;
};

TEST_F(ShapeRuleChain, EachMapsFirstMatchingShapeRuleGoesIntoItsEntry) {
  shape_rule(&map_, SHAPE_BUTTON, 2);
  ShapeDetRule* any_button = shape_rule(&map_, SHAPE_BUTTON);
  shape_rule(&map_, SHAPE_BUTTON);
  ShapeDetRule* inherited = shape_rule(&base_, SHAPE_BUTTON);
  ShapeDetRule* radio = shape_rule(&base_, SHAPE_RADIO);

  std::unique_ptr<SHAPEINFO> button = shape(SHAPE_BUTTON, 1);
  map_.match_ShapeDetRule(button.get());
  EXPECT_EQ(any_button, button->shape_rules[0]);
  EXPECT_EQ(inherited, button->shape_rules[1]);
  EXPECT_EQ(any_button, button->matched_shape_rule);

  std::unique_ptr<SHAPEINFO> round = shape(SHAPE_RADIO);
  map_.match_ShapeDetRule(round.get());
  EXPECT_EQ(nullptr, round->shape_rules[0]);
  EXPECT_EQ(radio, round->shape_rules[1]);
  EXPECT_EQ(radio, round->matched_shape_rule) << "only the base map has one";

  std::unique_ptr<SHAPEINFO> panel = shape(SHAPE_PANEL);
  map_.match_ShapeDetRule(panel.get());
  EXPECT_EQ(nullptr, panel->matched_shape_rule);
}

TEST_F(ShapeRuleChain, GraphicRulesAreSearchedOnTheirOwnList) {
  GraphicDetRule* any_graphic = graphic_rule(&base_, GRAPHIC_RULE_ANY_GRAPHIC, 0);
  GraphicDetRule* by_checksum = graphic_rule(&map_, 0, 0x1234);
  shape_rule(&map_, SHAPE_GRAPHIC);

  std::unique_ptr<SHAPEINFO> picture = shape(SHAPE_GRAPHIC);
  picture->checksum = 0x1234;
  map_.match_GraphicDetRule(picture.get());
  EXPECT_EQ(by_checksum, picture->graphic_rules[0]);
  EXPECT_EQ(any_graphic, picture->graphic_rules[1]);
  EXPECT_EQ(by_checksum, picture->matched_graphic_rule);
  EXPECT_EQ(nullptr, picture->matched_shape_rule) << "the shape rules are not searched";

  std::unique_ptr<SHAPEINFO> other = shape(SHAPE_GRAPHIC);
  other->checksum = 0x999;
  map_.match_GraphicDetRule(other.get());
  EXPECT_EQ(any_graphic, other->matched_graphic_rule);

  std::unique_ptr<SHAPEINFO> button = shape(SHAPE_BUTTON);
  map_.match_GraphicDetRule(button.get());
  EXPECT_EQ(nullptr, button->matched_graphic_rule);
}

TEST_F(ShapeRuleChain, TheFirstSituationRuleOfTheChainThatAcceptsTheAreaIsFound) {
  SitDetRule* buttons = situation_rule(&map_, BUTTON);
  SitDetRule* dialogs = situation_rule(&base_, POPUP_DIALOG);
  situation_rule(&base_, BUTTON);
  struct Case {
    AREA_TYPE type;
    SitDetRule* found;
  } cases[] = {{BUTTON, buttons}, {POPUP_DIALOG, dialogs}, {TEXT, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Area* area = placed_area(c.type, RECT{0, 0, 50, 20}, 50, nullptr);
    EXPECT_EQ(c.found, map_.find_SitDetRule(area));
    delete_Area(&area);
  }
}

TEST(MapRuleFamilies, FindAndAddTakeTheEqualRuleOrAppendACopyInEachFamily) {
  Detect_Atlas map, other;
  ShapeDetRule* button = shape_rule(&map, SHAPE_BUTTON);
  GraphicDetRule* picture = graphic_rule(&map, 0, 7);
  SitDetRule* dialog = situation_rule(&map, POPUP_DIALOG);

  ShapeDetRule* added_shape = nullptr;
  EXPECT_EQ(button, map.add_ShapeDetRule(shape_rule(&other, SHAPE_BUTTON), &added_shape));
  EXPECT_EQ(nullptr, added_shape);
  ShapeDetRule* radio = shape_rule(&other, SHAPE_RADIO);
  EXPECT_EQ(nullptr, map.find_ShapeDetRule(radio));
  ShapeDetRule* shape_copy = map.add_ShapeDetRule(radio, &added_shape);
  ASSERT_NE(nullptr, added_shape);
  EXPECT_EQ(added_shape, shape_copy);
  EXPECT_EQ(added_shape, map.find_ShapeDetRule(radio));
  EXPECT_EQ(added_shape, map.get_rule_head(RULE_TYPE_SHAPE, 0)->last);
  EXPECT_EQ(&map, added_shape->map);

  GraphicDetRule* added_graphic = nullptr;
  EXPECT_EQ(picture, map.add_GraphicDetRule(graphic_rule(&other, 0, 7), &added_graphic));
  EXPECT_EQ(nullptr, added_graphic);
  GraphicDetRule* different = graphic_rule(&other, 0, 8);
  EXPECT_EQ(nullptr, map.find_GraphicDetRule(different));
  GraphicDetRule* copy = map.add_GraphicDetRule(different, &added_graphic);
  EXPECT_EQ(added_graphic, copy);
  EXPECT_EQ(copy, map.get_rule_head(RULE_TYPE_SHAPE, 1)->last);

  SitDetRule* added_situation = nullptr;
  EXPECT_EQ(dialog, map.add_SitDetRule(situation_rule(&other, POPUP_DIALOG), &added_situation));
  EXPECT_EQ(nullptr, added_situation);
  SitDetRule* menus = situation_rule(&other, MENU);
  EXPECT_EQ(nullptr, map.find_SitDetRule(menus));
  SitDetRule* sit_copy = map.add_SitDetRule(menus, &added_situation);
  EXPECT_EQ(added_situation, sit_copy);
  EXPECT_EQ(sit_copy, map.find_SitDetRule(menus));
}

TEST(MapRuleFamilies, NewEmptyRulesOfEachKindBelongToTheMapButToNoList) {
  Detect_Atlas map;
  struct Case {
    DWORD kind;
    int graphic;
    DWORD type;
    bool thumbnail;
  } cases[] = {{RULE_TYPE_SHAPE, 0, RULE_TYPE_SHAPE, false},
               {RULE_TYPE_SHAPE, 1, RULE_TYPE_SHAPE, true},
               {RULE_TYPE_SITUATION, 0, RULE_TYPE_SITUATION, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind * 10 + c.graphic);
    DetRule* rule = map.new_empty_rule(c.kind, c.graphic);
    ASSERT_NE(nullptr, rule);
    EXPECT_EQ(c.type, rule->rule_type());
    EXPECT_EQ(c.thumbnail, rule->thumbnail() != nullptr);
    EXPECT_EQ(&map, rule->map);
    EXPECT_EQ(nullptr, rule->list);
    EXPECT_EQ(nullptr, map.get_rule_head(c.kind, c.graphic)->first);
    ASSERT_NE(nullptr, rule->first_target());
    EXPECT_NE(nullptr, rule->first_target()->filter);
    if (c.graphic) EXPECT_EQ(GRAPHIC_RULE_ANY_GRAPHIC, static_cast<GraphicDetRule*>(rule)->record.flags);
    delete rule;
  }
}

}  // namespace
