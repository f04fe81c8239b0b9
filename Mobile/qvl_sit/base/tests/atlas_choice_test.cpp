// Map choice: the identity map first with the other matching maps as its next candidates,
// the command-line rule that wins over it, the default maps when nothing matches, the
// language class, the console mark, and the wiring into the applications.
#include <host/locale_settings.h>

#include "atlas_test_support.h"
#include "language_table.h"

namespace {

class MapChoice : public MapListTest {
 protected:
  void SetUp() override { calc_ = make_application("\\windows\\calc.exe", 1, 5); }
  void TearDown() override {
    host::reset_locale_settings();
    MapListTest::TearDown();
  }

  Detect_Atlas* map_with_identity(const WCHAR* name) {
    Detect_Atlas* map = listed(name);
    new AtlasRule(calc_.get(), map);
    return map;
  }
  Detect_Atlas* map_with_range(const WCHAR* name, DWORD language = 0) {
    Detect_Atlas* map = listed(name);
    auto* rule = new AtlasRule(map);
    rule->record.flags = RULE_VERSION_RANGE | RULE_PATH;
    rule->record.Min.VerMS = 0x00010000;
    rule->record.Max.VerMS = 0x00020000;
    rule->record.language_id = language;
    SetString(&rule->record.path, "calc.exe");
    return map;
  }
  static Detect_Atlas* listed(const WCHAR* name, DWORD flags = 0) {
    Detect_Atlas* map = make_map(name, flags);
    map->add();
    return map;
  }
  static std::u16string chain_of(Atlas* map) {
    std::u16string names;
    for (; map != nullptr; map = map->next_candidate) names += std::u16string(map->name) + u";";
    return names;
  }

  ApplicHandle calc_;
  Applic* listed_application_ = nullptr;
};

TEST_F(MapChoice, TheIdentityMapLeadsToTheRangeMaps) {
  map_with_range(u"R1");
  map_with_identity(u"Identity");
  map_with_range(u"R2");
  listed(u"Other");
  EXPECT_EQ(u"Identity;R2;R1;", chain_of(get_atlas(first_detect_atlas(), calc_.get(), 0)));
  calc_->set_detect_atlas();
  EXPECT_EQ(u"Identity", std::u16string(calc_->detect_atlas->name));
  EXPECT_NE(0u, calc_->flags & APPLIC_DETECT_CANDIDATES);
}

TEST_F(MapChoice, ARangeRuleWithACommandLinePatternForTheSameProgramWins) {
  SetString(&calc_->command_line, u"-sheet");
  map_with_range(u"R1");
  map_with_identity(u"Identity");
  Detect_Atlas* pattern_map = map_with_range(u"R2");
  AtlasRule* rule = pattern_map->first_atlas_rule();
  rule->record.flags |= RULE_COMMAND_LINE_PATTERN;
  SetString(&rule->record.CommandLinePattern, u"-s*");
  EXPECT_EQ(u"R2;R1;", chain_of(get_atlas(first_detect_atlas(), calc_.get(), 0)));
}

TEST_F(MapChoice, WithoutAMatchTheLastDefaultMapOrTheFirstMapIsChosenAlone) {
  listed(u"First");
  listed(u"Default one", ATLAS_DEFAULT);
  listed(u"Default two", ATLAS_DEFAULT);
  first_detect_atlas()->next_candidate = first_detect_atlas();  // stale links are dropped
  static_cast<Atlas*>(detect_atlas_tail)->next_candidate = first_detect_atlas();
  EXPECT_EQ(u"Default two;", chain_of(get_atlas(first_detect_atlas(), calc_.get(), 0)));
  delete_atlas_list();
  listed(u"First");
  listed(u"Second");
  first_detect_atlas()->next_candidate = static_cast<Atlas*>(detect_atlas_tail);
  EXPECT_EQ(u"First;", chain_of(get_atlas(first_detect_atlas(), calc_.get(), 0)));
  EXPECT_EQ(u"First;", chain_of(get_atlas(first_detect_atlas(), nullptr, 0))) << "no application";
  EXPECT_EQ(nullptr, get_atlas(nullptr, calc_.get(), 0));
}

TEST_F(MapChoice, ALanguageRuleComesBeforePlainOnesAndSetsTheLanguage) {
  host::set_user_default_lcid(0x0407);
  map_with_range(u"Plain");
  map_with_range(u"German", lcid_to_language(0x0407));
  EXPECT_EQ(u"German;Plain;", chain_of(get_atlas(first_detect_atlas(), calc_.get(), 0)));
  EXPECT_EQ(lcid_to_language(0x0407), calc_->language);
}

TEST_F(MapChoice, TheChosenRulesConsoleMarkMakesAConsoleApplication) {
  Detect_Atlas* map = map_with_identity(u"Console");
  map->first_atlas_rule()->record.console = 1;
  calc_->set_detect_atlas();
  EXPECT_NE(0u, calc_->flags & APPLIC_CONSOLE);
  calc_->flags |= APPLIC_OWN;
  map->first_atlas_rule()->record.console = 0;
  calc_->set_detect_atlas();
  EXPECT_NE(0u, calc_->flags & APPLIC_CONSOLE) << "kept for the library's own application";
  calc_->flags &= ~APPLIC_OWN;
  calc_->set_detect_atlas();
  EXPECT_EQ(0u, calc_->flags & APPLIC_CONSOLE) << "cleared before choosing again";
}

TEST_F(MapChoice, ADefaultOutputMapIsOnlyADefault) {
  Detect_Atlas* output = listed(u"Output default", ATLAS_DEFAULT | ATLAS_OUTPUT);
  new AtlasRule(calc_.get(), output);
  listed(u"Later");
  EXPECT_EQ(u"Output default;", chain_of(get_atlas(first_detect_atlas(), calc_.get(), 0)));
}

TEST_F(MapChoice, NoDetectionMapsGiveNoMapAndNoOutputCallbackNoOutputMap) {
  EXPECT_EQ(nullptr, get_detect_atlas(calc_.get()));
  calc_->set_output_atlas();
  EXPECT_EQ(nullptr, calc_->output_atlas);
  EXPECT_EQ(0u, calc_->flags & APPLIC_OUTPUT_CANDIDATES);
}

Output_Atlas* reader_output_map(Applic*, int* found) {
  *found = 1;
  return reinterpret_cast<Output_Atlas*>(0x1000);
}

TEST_F(MapChoice, TheReadersOutputMapCallbackIsAsked) {
  set_output_atlas_callback(reader_output_map);
  calc_->set_output_atlas();
  set_output_atlas_callback(nullptr);
  EXPECT_EQ(reinterpret_cast<Output_Atlas*>(0x1000), calc_->output_atlas);
  EXPECT_NE(0u, calc_->flags & APPLIC_OUTPUT_CANDIDATES);
}

TEST_F(MapChoice, AMapsRulesRemoveTheirApplicationsFromEveryMap) {
  Detect_Atlas* first = map_with_identity(u"First");
  Detect_Atlas* second = map_with_identity(u"Second");
  listed_application_ = register_process("\\Windows\\calc.exe", nullptr, 0x4242, 0, 0);
  ASSERT_NE(nullptr, listed_application_);
  listed_application_->file_version[1] = 0x00010005;
  SetString(&listed_application_->company, u"Acme Ltd");
  SetString(&listed_application_->description, u"Reckoner");
  SetString(&listed_application_->product, u"Reckoner Suite");
  EXPECT_EQ(listed_application_, find_applic(first->first_atlas_rule()));
  remove_from_all(first, first_detect_atlas());
  EXPECT_EQ(0, rule_count(first));
  EXPECT_EQ(0, rule_count(second));
  process_cleanup();
}

}  // namespace
