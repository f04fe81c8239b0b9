// The rule part of a detection map: the built-in window rules, finding and adding rules, new
// empty rules, and the window-rule search over a base chain of two maps built by hand with the
// kind check of a found rule; the window record's matching of its rules.
#include <gtest/gtest.h>

#include <testing/scripted_controls.h>

#include <algorithm>
#include <string>
#include <vector>

#include "det_rule.h"
#include "detect_atlas.h"
#include "detect_filter.h"
#include "detection_stages.h"
#include "heap_strings.h"
#include "tests/test_maps.h"
#include "tests/test_window_rules.h"
#include "window_rule_search.h"
#include "wininfo.h"

namespace {

std::vector<const DetRule*> window_rules_of(Detect_Atlas& map) {
  std::vector<const DetRule*> rules;
  for (List3* r = map.get_rule_head(RULE_TYPE_WINDOW, 0)->first; r != nullptr; r = r->next)
    rules.push_back(static_cast<DetRule*>(r));
  return rules;
}

std::u16string text_of(const WCHAR* text) { return text != nullptr ? text : u"<null>"; }

int reader_prompt(DWORD prompt, WCHAR* text, int room) {
  if (prompt != 3829 || room < 20) return 0;
  const char16_t words[] = u"Regle de base";
  for (size_t i = 0; i < sizeof words / sizeof words[0]; ++i) text[i] = words[i];
  return 1;
}

int silent_prompt(DWORD, WCHAR* text, int) {
  text[0] = 0;
  return 0;
}

TEST(BuiltInWindowRules, AMapWithoutWindowRulesAndBaseGetsThreeDescribedRules) {
  Detect_Atlas map;
  get_default_windetrules(&map);
  std::vector<const DetRule*> rules = window_rules_of(map);
  ASSERT_EQ(3u, rules.size());
  struct Expected {
    const char* window_part;
    AREA_TYPE type;
  } expected[] = {
      {"*|*|50000000/10000000|0/0|1|0|17|0", APPLICATION},
      {"*|*|50000000/10000000|0/0|2|0|17|0", POPUP_DIALOG},
      {"*|*|50C00000/50C00000|0/0|4|0|17|0", DOCUMENT},
  };
  for (size_t i = 0; i < rules.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(expected[i].window_part, window_rule_text(rules[i]));
    EXPECT_EQ(u"Default Rule", text_of(rules[i]->desc));
    ASSERT_NE(nullptr, rules[i]->first_target());
    EXPECT_EQ(nullptr, rules[i]->first_target()->next_target()) << "one target";
    EXPECT_EQ(static_cast<unsigned long>(expected[i].type), first_target_type(rules[i]));
    EXPECT_EQ(map.get_default_filter(expected[i].type), rules[i]->first_target()->filter);
  }
}

TEST(BuiltInWindowRules, TheReadersPromptDescribesThemWhenItGivesAText) {
  struct Case {
    int (*prompt)(DWORD, WCHAR*, int);
    const char16_t* desc;
  } cases[] = {{reader_prompt, u"Regle de base"}, {silent_prompt, u"Default Rule"}};
  for (const Case& c : cases) {
    DETECTION_STAGES stages = {};
    stages.prompt_text = c.prompt;
    set_detection_stages(&stages);
    Detect_Atlas map;
    get_default_windetrules(&map);
    for (const DetRule* rule : window_rules_of(map)) EXPECT_EQ(c.desc, text_of(rule->desc));
    set_detection_stages(nullptr);
  }
}

TEST(BuiltInWindowRules, NoneForAMapWithWindowRulesOrABaseMap) {
  Detect_Atlas with_rule;
  DetRule* own = add_window_rule(&with_rule, u"Edit", 3, 6);
  get_default_windetrules(&with_rule);
  EXPECT_EQ(std::vector<const DetRule*>{own}, window_rules_of(with_rule));

  Detect_Atlas base, derived;
  derived.base_map = &base;
  get_default_windetrules(&derived);
  EXPECT_TRUE(window_rules_of(derived).empty());
}

TEST(MapRules, FindAndAddTakeTheEqualRuleOrAppendACopy) {
  Detect_Atlas map;
  DetRule* edit = add_window_rule(&map, u"Edit", 3, 6);
  Detect_Atlas other;
  DetRule* same = add_window_rule(&other, u"Edit", 3, 6);
  DetRule* different = add_window_rule(&other, u"Edit", 4, 6);
  WinDetRule* same_rule = window_rule_of(same);
  WinDetRule* different_rule = window_rule_of(different);

  EXPECT_EQ(window_rule_of(edit), map.find_WinDetRule(same_rule));
  EXPECT_EQ(nullptr, map.find_WinDetRule(different_rule));

  WinDetRule* added = different_rule;
  EXPECT_EQ(window_rule_of(edit), map.add_WinDetRule(same_rule, &added));
  EXPECT_EQ(nullptr, added);
  EXPECT_EQ(1u, window_rules_of(map).size());

  WinDetRule* result = map.add_WinDetRule(different_rule, &added);
  ASSERT_NE(nullptr, added);
  EXPECT_EQ(added, result);
  std::vector<const DetRule*> rules = window_rules_of(map);
  ASSERT_EQ(2u, rules.size());
  EXPECT_EQ(base_of(added), rules[1]);
  EXPECT_EQ("Edit|*|10000000/10000000|0/0|4|0|3|0", window_rule_text(rules[1]));
  EXPECT_EQ(&map, rules[1]->map);
  EXPECT_EQ(map.find_DetectFilter(different->first_target()->filter), rules[1]->first_target()->filter)
      << "the copy's target is on the map's own filter";
}

TEST(MapRules, NewEmptyRulesBelongToTheMapButToNoList) {
  Detect_Atlas map;
  DetRule* rule = map.new_empty_rule(RULE_TYPE_WINDOW, 0);
  ASSERT_NE(nullptr, rule);
  EXPECT_EQ(RULE_TYPE_WINDOW, rule->rule_type());
  EXPECT_EQ(&map, rule->map);
  EXPECT_EQ(nullptr, rule->list);
  EXPECT_TRUE(window_rules_of(map).empty());
  ASSERT_NE(nullptr, rule->first_target());
  EXPECT_NE(nullptr, rule->first_target()->filter);
  delete rule;
  for (DWORD kind : {1u, 3u, 5u}) {
    EXPECT_EQ(nullptr, map.new_empty_rule(kind, 0)) << kind;
    EXPECT_EQ(nullptr, map.get_rule_head(kind, 0)) << kind;
  }
  EXPECT_NE(map.get_rule_head(RULE_TYPE_SHAPE, 0), map.get_rule_head(RULE_TYPE_SHAPE, 1));
}

// Two maps: the application's map (depth 0) over its base map (depth 1).
class RuleChain : public ::testing::Test {
 protected:
  void SetUp() override {
    prepare_window_kinds();
    map_.base_map = &base_;
    base_.depth = 1;
    record_.map = &map_;
    record_.rules_by_map = new DetRule*[2]();
    record_.window_flags = WIN_REAL;
    record_.relation = RELATION_CHILD;
    record_.style = WS_VISIBLE | WS_CHILD;
    NewString(&record_.class_name, u"Edit");
    NewString(&record_.window_text, u"Name");
    record_.window_kind = 6;
  }
  void TearDown() override { host::testing::destroy_scripted_controls(); }

  Detect_Atlas map_, base_;
  WININFO parent_{nullptr, 2};
  WININFO record_{&parent_, 2};
};

TEST_F(RuleChain, EachMapsFirstMatchingRuleGoesIntoItsEntryAndTheFirstFoundIsTheRule) {
  add_window_rule(&map_, u"Edit", RELATION_TOP, 1);
  DetRule* own = add_window_rule(&map_, u"Ed*", RELATION_CHILD, 1);
  add_window_rule(&map_, u"E*", RELATION_CHILD, 1);
  DetRule* inherited = add_window_rule(&base_, u"*", RELATION_CHILD, 1);
  map_.match_WinDetRule(&record_);
  EXPECT_EQ(own, record_.rules_by_map[0]);
  EXPECT_EQ(inherited, record_.rules_by_map[1]);
  EXPECT_EQ(own, record_.rule);

  record_.reset_matching();
  SetString(&record_.class_name, u"Static");
  map_.match_WinDetRule(&record_);
  EXPECT_EQ(nullptr, record_.rules_by_map[0]);
  EXPECT_EQ(inherited, record_.rules_by_map[1]) << "only the base map has a rule for it";
  EXPECT_EQ(inherited, record_.rule);
}

TEST_F(RuleChain, ARuleOfAKindTheWindowDoesNotAllowTakesTheWindowsKindAndMarksItsMap) {
  record_.style |= WS_SYSMENU;
  DWORD refused = 0;
  for (DWORD row = 4; row < 25 && refused == 0; ++row)
    if (row != record_.window_kind && !kind_allowed(row, &record_)) refused = row;
  ASSERT_NE(0u, refused) << "a kind the window does not allow";
  map_.flags = 0;
  base_.flags = 0;
  DetRule* general = add_window_rule(&map_, u"*", RELATION_CHILD, 3);
  DetRule* refusing = add_window_rule(&base_, u"*", RELATION_CHILD, refused);
  map_.match_WinDetRule(&record_);
  EXPECT_EQ(3u, window_rule_kind(general)) << "kinds up to 3 are left alone";
  EXPECT_EQ(0u, map_.flags & ATLAS_CHANGED);
  EXPECT_EQ(record_.window_kind, window_rule_kind(refusing));
  EXPECT_EQ(ATLAS_CHANGED, base_.flags & ATLAS_CHANGED);
  EXPECT_EQ(refusing, record_.rules_by_map[1]);
}

TEST_F(RuleChain, ARuleOfAnAllowedKindReadingOtherControlsRereadsTheWindowOnce) {
  HWND window = host::testing::create_scripted_control(u"Label", WS_VISIBLE,
                                                       host::testing::answers_from({{BM_GETCHECK, BST_CHECKED}}));
  ASSERT_NE(nullptr, window);
  record_.window = window;
  SetString(&record_.class_name, u"Label");
  record_.style |= BS_AUTOCHECKBOX;
  record_.window_kind = kind_of_window(&record_);
  DWORD button = kind_row("Button");
  ASSERT_TRUE(kind_allowed(button, &record_));
  ASSERT_NE(kind_control_flags(button), kind_control_flags(record_.window_kind));
  const DWORD own_kind = record_.window_kind;
  DetRule* in_map = add_window_rule(&map_, u"*", RELATION_CHILD, button);
  DetRule* in_base = add_window_rule(&base_, u"*", RELATION_CHILD, button);
  map_.flags = 0;
  host::testing::clear_scripted_messages();
  map_.match_WinDetRule(&record_);
  const std::vector<UINT>& sent = host::testing::scripted_messages();
  EXPECT_EQ(1, std::count(sent.begin(), sent.end(), static_cast<UINT>(BM_GETCHECK))) << "read once";
  EXPECT_EQ(3, record_.values.states[static_cast<int>(AREA_STATE::checked)]) << "read as a button";
  EXPECT_EQ(own_kind, record_.window_kind) << "its kind restored";
  EXPECT_EQ(button, window_rule_kind(in_map));
  EXPECT_EQ(button, window_rule_kind(in_base));
  EXPECT_EQ(0u, map_.flags & ATLAS_CHANGED);
}

TEST_F(RuleChain, MatchingTheRecordsRulesSetsItsMatchStateAndFlag) {
  parent_.inherited = 5;
  add_window_rule(&base_, u"Edit", RELATION_CHILD, 1);
  record_.match_rules();
  EXPECT_EQ(MATCH_RULE_FOUND, record_.match_state);
  EXPECT_EQ(5u, record_.inherited) << "the parent's inherited word";
  EXPECT_NE(0u, record_.window_flags & WIN_RULES_MATCHED);

  struct Case {
    const char* what;
    DWORD relation;
    WORD before;
    WORD after;
  } cases[] = {
      {"the desktop", RELATION_DESKTOP, 0, 10},
      {"a top window", RELATION_TOP, 4, 10},
      {"an owned top window", RELATION_OWNED_TOP, 0, 10},
      {"a child, no state yet", RELATION_CAPTIONED_CHILD, 0, 1},
      {"a child keeps its state", RELATION_CAPTIONED_CHILD, 4, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    record_.reset_matching();
    record_.relation = c.relation;
    record_.match_state = c.before;
    record_.window_flags = WIN_REAL;
    record_.match_rules();
    EXPECT_EQ(nullptr, record_.rule);
    EXPECT_EQ(c.after, record_.match_state);
    EXPECT_NE(0u, record_.window_flags & WIN_RULES_MATCHED);
  }
}

}  // namespace
