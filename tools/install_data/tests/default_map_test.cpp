// The delivered default detection map: its source reads as written, and the installed map file,
// read by the library's own map reader, holds the source's rules after the built-in window rules.
#include <gtest/gtest.h>

#include <testing/build_paths.h>
#include <testing/device_root_fixture.h>

#include <rop_classes.h>

#include <algorithm>
#include <string>
#include <vector>

#include "atlas_files.h"
#include "boot.h"
#include "default_map_windows.h"
#include "det_rule.h"
#include "detect_atlas.h"
#include "detect_filter.h"
#include "focus_classes.h"
#include "focus_rule_families.h"
#include "install_data.h"
#include "map_files.h"
#include "shape_detrule.h"

namespace {

constexpr int BUILT_IN_WINDOW_RULES = 3;
constexpr BYTE ANY_INVERTING = 0x80;

// The raster-operation class a blit rule of the written map tests; 0 for other families.
DWORD rop_type_of(FocusRule* rule, const std::string& family) {
  if (family == "outline") return static_cast<OSMContourRule*>(rule)->record.rop_type;
  if (family == "invert") return static_cast<OSMInvertRule*>(rule)->record.rop_type;
  if (family == "bar") return static_cast<OSMBeamRule*>(rule)->record.rop_type;
  return 0;
}

DWORD expected_rop_type(const DefaultMapRule& line) {
  if (line.family != "outline" && line.family != "invert" && line.family != "bar") return 0;
  return line.rop_class != 0 ? line.rop_class : ANY_INVERTING;
}

std::vector<DefaultMapRule> source_rules() {
  std::vector<std::string> problems;
  std::vector<DefaultMapRule> rules =
      read_default_map(std::string(PHONE_SOURCE_DIR) + "/tools/install_data/default_map.txt", problems);
  EXPECT_TRUE(problems.empty()) << problems.front();
  return rules;
}

DWORD target_type(const DetRule* rule) {
  const DetRuleTarget* target = rule->first_target();
  return target != nullptr && target->filter != nullptr ? target->filter->record.type : DWORD{INVALID};
}

std::vector<const DetRule*> rules_of(const DetRule* first) {
  std::vector<const DetRule*> rules;
  for (const DetRule* rule = first; rule != nullptr; rule = static_cast<const DetRule*>(rule->next)) rules.push_back(rule);
  return rules;
}

class DefaultMap : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { init_area_type_filters(); }
  void SetUp() override {
    ASSERT_EQ(phone::install_installation_data(PHONE_BIN_DIR), "");
    map_ = load_detect_atlas_file(u"\\Windows\\Defaults", DEFAULT_MAP_FILE_NAME, MAP_KIND_DETECTION, 1, nullptr);
    ASSERT_NE(map_, nullptr);
  }
  void TearDown() override { delete map_; }

  std::vector<DefaultMapRule> of_kind(MapRuleKind kind) const {
    std::vector<DefaultMapRule> chosen;
    for (const DefaultMapRule& rule : source_rules())
      if (rule.kind == kind) chosen.push_back(rule);
    return chosen;
  }

  host::testing::TemporaryDeviceRoot root_{"default_map"};
  Detect_Atlas* map_ = nullptr;
};

TEST_F(DefaultMap, IsTheDefaultMapWithItsBuiltInIdentity) {
  EXPECT_NE(map_->flags & ATLAS_DEFAULT, 0u);
  EXPECT_EQ(std::u16string(map_->name), u"Default Application");
  GUID built_in = {};
  ASSERT_TRUE(builtin_map_guid(u"Default Application", nullptr, &built_in));
  EXPECT_EQ(memcmp(&built_in, &map_->settings.guid, sizeof built_in), 0);
}

TEST_F(DefaultMap, HoldsTheBuiltInWindowRulesThenTheSourcesInOrder) {
  std::vector<const DetRule*> rules = rules_of(reinterpret_cast<const DetRule*>(map_->win_rules_head));
  std::vector<DefaultMapRule> expected = of_kind(MapRuleKind::window);
  ASSERT_FALSE(expected.empty());
  ASSERT_EQ(rules.size(), BUILT_IN_WINDOW_RULES + expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    std::u16string pattern;
    DWORD relation = 0;
    window_rule_facts(rules[BUILT_IN_WINDOW_RULES + i], &pattern, &relation);
    EXPECT_EQ(pattern, utf8_to_utf16(expected[i].class_pattern));
    EXPECT_EQ(relation, expected[i].relation);
    EXPECT_EQ(target_type(rules[BUILT_IN_WINDOW_RULES + i]), expected[i].area_type);
    DWORD general_kind = 1;
    EXPECT_EQ(window_rule_kind(rules[BUILT_IN_WINDOW_RULES + i]),
              expected[i].window_kind != 0 ? expected[i].window_kind : general_kind);
    DWORD mask = 0, value = 0;
    window_rule_style(rules[BUILT_IN_WINDOW_RULES + i], &mask, &value);
    EXPECT_EQ(mask, WS_VISIBLE | expected[i].style_mask);
    EXPECT_EQ(value, (WS_VISIBLE & ~expected[i].style_mask) | expected[i].style_value);
    EXPECT_EQ(window_rule_text_source(rules[BUILT_IN_WINDOW_RULES + i]), expected[i].untitled ? 0u : 1u);
  }
}

// The phone's edit fields are read as the Edit kind: a password field's mask is known.
TEST_F(DefaultMap, TheEditFieldsRuleNamesTheEditKind) {
  std::vector<const DetRule*> rules = rules_of(reinterpret_cast<const DetRule*>(map_->win_rules_head));
  auto edit = std::find_if(rules.begin(), rules.end(), [](const DetRule* rule) {
    std::u16string pattern;
    DWORD relation = 0;
    window_rule_facts(rule, &pattern, &relation);
    return pattern == u"edit";
  });
  ASSERT_NE(edit, rules.end());
  ASSERT_NE(window_kind_named("Edit"), 0u);
  EXPECT_EQ(window_rule_kind(*edit), window_kind_named("Edit"));
}

// The browser's page view is a WINDOW area, a type no other window rule gives, so that only the
// page view is read by the web page reader (reader kind 9).
TEST_F(DefaultMap, ThePageViewIsTheOnlyWindowOfItsReaderKindsType) {
  std::vector<const DetRule*> rules = rules_of(reinterpret_cast<const DetRule*>(map_->win_rules_head));
  std::vector<std::u16string> of_page_type;
  for (const DetRule* rule : rules) {
    std::u16string pattern;
    DWORD relation = 0;
    window_rule_facts(rule, &pattern, &relation);
    if (target_type(rule) == WINDOW) of_page_type.push_back(pattern);
  }
  EXPECT_EQ(of_page_type, std::vector<std::u16string>{u"internet explorer_server"});
  EXPECT_EQ(map_->FirstType(WINDOW)->record.dom, 9u);
}

TEST_F(DefaultMap, HoldsTheShapeRulesOfTheSourceWithTheirAreaTypes) {
  std::vector<const DetRule*> rules = rules_of(reinterpret_cast<const DetRule*>(map_->shape_rules_head));
  std::vector<DefaultMapRule> expected = of_kind(MapRuleKind::shape);
  ASSERT_EQ(rules.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    auto* rule = static_cast<const ShapeDetRule*>(rules[i]);
    EXPECT_EQ(rule->shape_type, expected[i].shape_kind);
    EXPECT_EQ(rule->button, SHAPE_RULE_ANY_STATE);
    EXPECT_EQ(target_type(rule), expected[i].area_type);
  }
}

// Each filter's focus rules are the source's lines of its type, in order, with their methods;
// a colour rule without a colour in the source looks for the system highlight colour.
TEST_F(DefaultMap, EachDefaultFilterHoldsTheFocusRulesOfItsTypeInOrder) {
  std::vector<DefaultMapRule> expected = of_kind(MapRuleKind::focus);
  ASSERT_FALSE(expected.empty());
  std::vector<FocusRule*> seen;
  for (const DefaultMapRule& line : expected) {
    DetectFilter* filter = map_->FirstType(static_cast<AREA_TYPE>(line.area_type));
    ASSERT_NE(filter, nullptr) << line.line_number;
    FocusRule* rule = filter->first_focus_rule();
    while (rule != nullptr && std::find(seen.begin(), seen.end(), rule) != seen.end()) rule = rule->next_rule();
    ASSERT_NE(rule, nullptr) << "line " << line.line_number;
    seen.push_back(rule);
    EXPECT_EQ(rule->method(), line.method) << "line " << line.line_number;
    if (line.family == "colour") {
      EXPECT_EQ(static_cast<OSMColourRule*>(rule)->record.colour, line.has_colour ? line.colour : 0xC700000Du);
    }
    EXPECT_EQ(rop_type_of(rule, line.family), expected_rop_type(line)) << "line " << line.line_number;
  }
}

// The home screen's row shows its selected program as a picture blitted in XOR mode over the
// name; a control's focus rectangle inverts the screen too (solid here, dotted with a pattern
// on the device) but is no selection: the application windows' invert rule takes only the first.
TEST_F(DefaultMap, TheApplicationsInvertRuleTakesAPictureBlittedInXorModeButNoFocusRectangle) {
  build_rop_class_table();
  DetectFilter* filter = map_->FirstType(APPLICATION);
  ASSERT_NE(filter, nullptr);
  FocusRule* rule = filter->first_focus_rule();
  while (rule != nullptr && rule->method() != 5) rule = rule->next_rule();
  ASSERT_NE(rule, nullptr) << "no invert rule for application windows";
  struct Case {
    const char* blit;
    DWORD rop;
    bool passes;
  } cases[] = {{"SRCINVERT, the selected slot", SRCINVERT, true},
               {"DSTINVERT, a focus rectangle", DSTINVERT, false},
               {"PATINVERT, a dotted focus rectangle", PATINVERT, false},
               {"SRCCOPY, a picture", SRCCOPY, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.blit);
    OSMInvertFocus candidate(5, nullptr);
    RECT slot{3, 200, 37, 240};
    copy_loc(&candidate.loc, &slot);
    candidate.rop = (c.rop >> 16) & 0xFF;
    EXPECT_EQ(candidate.passes_rule(rule), c.passes);
  }
}

// The edit fields' filter names the DOM detector with the edit reader's kind; the list's does not.
TEST_F(DefaultMap, TheDomLinesNameTheDomDetectorAndReaderKindInTheirTypesFilter) {
  std::vector<DefaultMapRule> expected = of_kind(MapRuleKind::dom);
  ASSERT_FALSE(expected.empty());
  for (const DefaultMapRule& line : expected) {
    DetectFilter* filter = map_->FirstType(static_cast<AREA_TYPE>(line.area_type));
    ASSERT_NE(filter, nullptr) << line.line_number;
    EXPECT_NE(filter->record.detector & DETECTOR_DOM_BIT, 0u) << line.line_number;
    EXPECT_EQ(filter->record.dom, line.dom_kind) << line.line_number;
    EXPECT_EQ(filter->is_dom(), 1) << line.line_number;
  }
  EXPECT_EQ(map_->FirstType(EDIT)->record.dom, 0u);
  EXPECT_EQ(map_->FirstType(WINDOW)->record.dom, 9u);
  DetectFilter* list = map_->FirstType(LISTBOX);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->record.detector & DETECTOR_DOM_BIT, 0u);
}

TEST(DefaultMapSource, RulesOfAnotherShapeAreNamedByLine) {
  host::testing::TemporaryDeviceRoot root{"default_map_source"};
  root.write_file("map.txt",
                  "# comment\n"
                  "window | listbox | 3 | LISTBOX\n"
                  "window | listbox | 9 | LISTBOX\n"
                  "shape | 16 | GRAPHIC\n"
                  "focus | NOTATYPE | colour | 3 |\n"
                  "focus | LISTBOX | bar | 3 |\n"
                  "focus | LISTBOX | bar | 10 | 0x00FF0000\n"
                  "focus | LISTBOX | colour | 3 | 0x00FF0000\n"
                  "label | LISTBOX\n"
                  "dom | EDIT | 0\n"
                  "dom | EDIT | 3\n"
                  "dom | NOTATYPE | 0\n"
                  "dom | EDIT\n"
                  "dom | LISTBOX | 9\n");
  std::vector<std::string> problems;
  std::vector<DefaultMapRule> rules = read_default_map((root.path() / "map.txt").string(), problems);
  ASSERT_EQ(rules.size(), 4u);
  EXPECT_EQ(rules[1].colour, 0x00FF0000u);
  EXPECT_EQ(rules[2].kind, MapRuleKind::dom);
  EXPECT_EQ(rules[2].area_type, DWORD{EDIT});
  EXPECT_EQ(rules[3].dom_kind, 9u);
  const std::vector<int> wrong = {3, 4, 5, 6, 7, 9, 11, 12, 13};
  ASSERT_EQ(problems.size(), wrong.size());
  for (size_t i = 0; i < wrong.size(); ++i)
    EXPECT_NE(problems[i].find("line " + std::to_string(wrong[i])), std::string::npos) << problems[i];
}

// The families that test blits may be narrowed to one raster-operation class (1 to 0x0F).
TEST(DefaultMapSource, ABlitFamilysFocusRuleMayNameARasterOperationClass) {
  host::testing::TemporaryDeviceRoot root{"default_map_rop_classes"};
  root.write_file("map.txt",
                  "focus | APPLICATION | invert | 5 | | 0x0B\n"
                  "focus | APPLICATION | outline | 0 | | 0x9\n"
                  "focus | EDIT | bar | 10 | | 0xD\n"
                  "focus | APPLICATION | invert | 5 |\n"
                  "focus | APPLICATION | colour | 3 | | 0x0B\n"
                  "focus | APPLICATION | status | 7 | | 0x0B\n"
                  "focus | APPLICATION | invert | 5 | | 0x0\n"
                  "focus | APPLICATION | invert | 5 | | 0x10\n"
                  "focus | APPLICATION | invert | 5 | | B\n"
                  "focus | APPLICATION | invert | 5 | |\n"
                  "focus | APPLICATION | invert | 5 | 0x00FF0000 | 0x0B\n"
                  "focus | APPLICATION | invert | 5 | | 0x0B | more\n");
  std::vector<std::string> problems;
  std::vector<DefaultMapRule> rules = read_default_map((root.path() / "map.txt").string(), problems);
  ASSERT_EQ(rules.size(), 4u);
  EXPECT_EQ(rules[0].rop_class, 0x0Bu);
  EXPECT_EQ(rules[1].rop_class, 0x9u);
  EXPECT_EQ(rules[2].rop_class, 0xDu);
  EXPECT_EQ(rules[3].rop_class, 0u) << "none named: any inverting blit";
  ASSERT_EQ(problems.size(), 8u);
  for (size_t i = 0; i < problems.size(); ++i)
    EXPECT_NE(problems[i].find("line " + std::to_string(i + 5)), std::string::npos) << problems[i];
}

TEST(DefaultMapSource, AWindowRuleMayNameAKindOfTheLibrarysTable) {
  host::testing::TemporaryDeviceRoot root{"default_map_kinds"};
  root.write_file("map.txt",
                  "window | edit | 3 | EDIT | Edit\n"
                  "window | edit | 3 | EDIT\n"
                  "window | edit | 3 | EDIT | Nokind\n"
                  "window | edit | 3 | EDIT | Edit | more\n");
  std::vector<std::string> problems;
  std::vector<DefaultMapRule> rules = read_default_map((root.path() / "map.txt").string(), problems);
  ASSERT_EQ(rules.size(), 2u);
  EXPECT_EQ(rules[0].window_kind, window_kind_named("Edit"));
  EXPECT_NE(rules[0].window_kind, 0u);
  EXPECT_EQ(rules[1].window_kind, 0u);
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_NE(problems[0].find("line 3"), std::string::npos) << problems[0];
  EXPECT_NE(problems[1].find("line 4"), std::string::npos) << problems[1];
}

// Style bits narrow a rule to windows of a style: the settings page's check boxes and radio
// buttons are both of the button class. The kind may be left empty for the class's own.
TEST(DefaultMapSource, AWindowRuleMayNarrowItselfByStyleBits) {
  host::testing::TemporaryDeviceRoot root{"default_map_styles"};
  root.write_file("map.txt",
                  "window | button | 3 | CHECKBOX | | 0xF=0x3\n"
                  "window | button | 3 | RADIO | Button | 0xf=0x9\n"
                  "window | button | 3 | RADIO | | 0xF=0x19\n"
                  "window | button | 3 | RADIO | | 0xF\n"
                  "window | button | 3 | RADIO | | F=9\n"
                  "window | button | 3 | RADIO | | 0xF=0x3 | more\n");
  std::vector<std::string> problems;
  std::vector<DefaultMapRule> rules = read_default_map((root.path() / "map.txt").string(), problems);
  ASSERT_EQ(rules.size(), 2u);
  EXPECT_EQ(rules[0].window_kind, 0u);
  EXPECT_EQ(rules[0].style_mask, 0xFu);
  EXPECT_EQ(rules[0].style_value, 0x3u);
  EXPECT_EQ(rules[1].window_kind, window_kind_named("Button"));
  EXPECT_EQ(rules[1].style_value, 0x9u);
  ASSERT_EQ(problems.size(), 4u);
  for (size_t i = 0; i < problems.size(); ++i)
    EXPECT_NE(problems[i].find("line " + std::to_string(i + 3)), std::string::npos) << problems[i];
}

// A window rule may leave the window's title out of its area's text ("untitled"): a list's row,
// a part of the list, holds the row's drawn text and would say it twice with its title.
TEST(DefaultMapSource, AWindowRuleMayLeaveTheTitleOutOfItsAreasText) {
  host::testing::TemporaryDeviceRoot root{"default_map_untitled"};
  root.write_file("map.txt",
                  "window | Quorvel List Item | 3 | ITEM | | 0x10000000=0x0 | untitled\n"
                  "window | listbox | 3 | LISTBOX | | | untitled\n"
                  "window | listbox | 3 | LISTBOX\n"
                  "window | listbox | 3 | LISTBOX | | | titled\n");
  std::vector<std::string> problems;
  std::vector<DefaultMapRule> rules = read_default_map((root.path() / "map.txt").string(), problems);
  ASSERT_EQ(rules.size(), 3u);
  EXPECT_TRUE(rules[0].untitled);
  EXPECT_EQ(rules[0].style_mask, 0x10000000u);
  EXPECT_EQ(rules[0].style_value, 0u);
  EXPECT_TRUE(rules[1].untitled);
  EXPECT_EQ(rules[1].style_mask, 0u);
  EXPECT_FALSE(rules[2].untitled);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("line 4"), std::string::npos) << problems[0];
}

}  // namespace
