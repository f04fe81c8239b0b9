// Application rules: the detailed match as a table, the identity match with the learning of a
// module rule, the output map's rule for the library's own application, copying, comparing,
// the display path, and the edit log kept in profile-editor mode.
#include <host/locale_settings.h>

#include "atlas_test_support.h"
#include "kernel/internal/clock.h"
#include "language_table.h"
#include "patterns.h"
#include "tagged_files.h"
#include "testing/device_root_fixture.h"

namespace {

TEST(AtlasRules, DetailedMatchTestsEachPartTheFlagsName) {
  DWORD english_uk = lcid_to_language(0x0809);
  DWORD german = lcid_to_language(0x0407);
  ASSERT_NE(english_uk, german);
  host::set_user_default_lcid(0x0809);
  struct Case {
    const char* what;
    DWORD flags;
    DWORD min_ms, max_ms;  // range, least significant words 0
    const WCHAR* company_pattern;
    DWORD language;
    WORD version[4];
    const WCHAR* company;
    int expected;
  };
  const Case cases[] = {
      {"range takes 1.5.0.0", RULE_VERSION_RANGE, 0x10000, 0x20000, nullptr, 0, {1, 5, 0, 0}, u"Acme", 1},
      {"range takes 2.0.0.0", RULE_VERSION_RANGE, 0x10000, 0x20000, nullptr, 0, {2, 0, 0, 0}, u"Acme", 1},
      {"range refuses 2.0.0.1", RULE_VERSION_RANGE, 0x10000, 0x20000, nullptr, 0, {2, 0, 0, 1}, u"Acme", 0},
      {"range refuses 0.9.0.0", RULE_VERSION_RANGE, 0x10000, 0x20000, nullptr, 0, {0, 9, 0, 0}, u"Acme", 0},
      {"company pattern Acme*", RULE_COMPANY_PATTERN, 0, 0, u"Acme*", 0, {1, 0, 0, 0}, u"Acme Tools", 1},
      {"company pattern refuses", RULE_COMPANY_PATTERN, 0, 0, u"Acme*", 0, {1, 0, 0, 0}, u"Acm", 0},
      {"pattern unused without its flag", 0, 0, 0, u"Acme*", 0, {1, 0, 0, 0}, u"Other", 1},
      {"user's language", 0, 0, 0, nullptr, english_uk, {1, 0, 0, 0}, u"Acme", 1},
      {"another language", 0, 0, 0, nullptr, german, {1, 0, 0, 0}, u"Acme", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AtlasRule rule(nullptr);
    rule.record.flags = c.flags;
    rule.record.Min.VerMS = c.min_ms;
    rule.record.Max.VerMS = c.max_ms;
    rule.record.language_id = c.language;
    SetString(&rule.record.CompanyNamePattern, c.company_pattern);
    ApplicHandle application = make_application("\\windows\\calc.exe", c.version[0], c.version[1],
                                                c.version[2], c.version[3], c.company);
    EXPECT_EQ(c.expected, atlas_rule_test(&rule, application.get()));
  }
  host::reset_locale_settings();
}

TEST(AtlasRules, ExactTextsAreCaseSensitiveAndTheFileNameIsNot) {
  ApplicHandle application = make_application("\\windows\\calc.exe");
  AtlasRule rule(nullptr);
  rule.record.flags = RULE_COMPANY | RULE_PATH;
  SetString(&rule.record.CompanyName, u"Acme Ltd");
  SetString(&rule.record.path, "CALC.EXE");
  EXPECT_EQ(1, atlas_rule_test(&rule, application.get()));
  SetString(&rule.record.CompanyName, u"acme ltd");
  EXPECT_EQ(0, atlas_rule_test(&rule, application.get()));
  rule.record.flags = RULE_COMMAND_LINE;
  EXPECT_EQ(1, atlas_rule_test(&rule, application.get())) << "absent command lines are equal";
  SetString(&rule.record.CommandLine, u"-x");
  EXPECT_EQ(0, atlas_rule_test(&rule, application.get()));
}

TEST(AtlasRules, AModuleRuleLearnsTheIdentityAndMarksItsMapChanged) {
  std::unique_ptr<Detect_Atlas> map(make_map(u"Calc"));
  map->flags &= ~ATLAS_CHANGED;
  auto* rule = new AtlasRule(map.get());
  SetString(&rule->rule_path, "\\WINDOWS\\Calc.exe");
  ApplicHandle other = make_application("\\windows\\notepad.exe");
  EXPECT_EQ(0, rule->match(other.get()));
  EXPECT_EQ(0u, rule->record.flags) << "another module teaches nothing";
  EXPECT_EQ(0u, map->flags & ATLAS_CHANGED);

  ApplicHandle application = make_application("\\windows\\calc.exe", 3, 1, 0, 7);
  EXPECT_EQ(1, rule->match(application.get()));
  EXPECT_EQ(DWORD(RULE_IDENTITY), rule->record.flags);
  EXPECT_STREQ("calc.exe", rule->record.path);
  EXPECT_STREQ("\\windows\\calc.exe", rule->rule_path);
  EXPECT_EQ(std::u16string(u"Acme Ltd"), std::u16string(rule->record.CompanyName));
  EXPECT_EQ(0x00030001u, rule->record.Exact.VerMS);
  EXPECT_EQ(0x00000007u, rule->record.Max.VerLS);
  EXPECT_NE(0u, map->flags & ATLAS_CHANGED);

  ApplicHandle newer = make_application("\\windows\\calc.exe", 3, 2, 0, 0);
  EXPECT_EQ(0, rule->match(newer.get())) << "the learnt identity holds the exact version";
}

TEST(AtlasRules, OutputMapRuleOfTheOwnApplicationMatchesOnlyIt) {
  std::unique_ptr<Detect_Atlas> output(make_map(u"Reader", ATLAS_OUTPUT));
  ApplicHandle own = make_application("\\windows\\sayro.exe");
  own->flags |= APPLIC_OWN;
  auto* rule = new AtlasRule(own.get(), output.get());
  EXPECT_EQ(DWORD(RULE_OWN_APPLICATION), rule->record.flags);
  EXPECT_EQ(1, rule->match(own.get()));

  ApplicHandle look_alike = make_application("\\windows\\sayro.exe");
  EXPECT_EQ(0, rule->match(look_alike.get())) << "same identity, not the library's own";
  EXPECT_EQ(0, atlas_rule_test(rule, look_alike.get()));

  std::unique_ptr<Detect_Atlas> detection(make_map(u"Detection"));
  AtlasRule plain(own.get(), detection.get());
  EXPECT_EQ(DWORD(RULE_IDENTITY), plain.record.flags) << "0x80000000 only in output maps";
}

TEST(AtlasRules, CopiesCompareEqualAndEveryPartCounts) {
  std::unique_ptr<Detect_Atlas> map(make_map(u"Calc"));
  ApplicHandle application = make_application("\\windows\\calc.exe");
  SetString(&application->command_line, u"-fast");
  auto* rule = new AtlasRule(application.get(), map.get());
  rule->record.console = 1;
  AtlasRule* copy = rule->copy(map.get());
  ASSERT_NE(nullptr, copy);
  EXPECT_EQ(1, rule->compare(copy));
  EXPECT_NE(rule->record.CommandLine, copy->record.CommandLine) << "texts are copied, not shared";
  EXPECT_EQ(2, rule_count(map.get()));

  SetString(&copy->rule_path, "\\WINDOWS\\CALC.EXE");
  EXPECT_EQ(1, rule->compare(copy)) << "paths ignore case";
  copy->record.console = 0;
  EXPECT_EQ(0, rule->compare(copy));
  copy->record.console = 1;
  SetString(&copy->record.ProductNamePattern, u"reckoner suite");
  EXPECT_EQ(0, rule->compare(copy)) << "texts keep case";
  DeleteString(&copy->record.ProductNamePattern);
  EXPECT_EQ(0, rule->compare(copy)) << "an absent text equals only an absent one";
}

TEST(AtlasRules, DisplayPathIsTheModulePathOnlyWhenTheFileNameRepeats) {
  std::unique_ptr<Detect_Atlas> map(make_map(u"Tools"));
  ApplicHandle calc = make_application("\\windows\\calc.exe");
  ApplicHandle other_calc = make_application("\\storage card\\calc.exe");
  ApplicHandle notes = make_application("\\windows\\notes.exe");
  auto* first = new AtlasRule(calc.get(), map.get());
  auto* second = new AtlasRule(other_calc.get(), map.get());
  auto* third = new AtlasRule(notes.get(), map.get());
  EXPECT_STREQ("\\windows\\calc.exe", first->atlas_rule_display_path());
  EXPECT_STREQ("\\storage card\\calc.exe", second->atlas_rule_display_path());
  EXPECT_STREQ("notes.exe", third->atlas_rule_display_path());
}

TEST(AtlasRules, DeletingARuleMarksItsMapAndDeletingTheMapDoesNotMarkItsTwin) {
  std::unique_ptr<Detect_Atlas> original(make_map(u"Calc"));
  ApplicHandle application = make_application("\\windows\\calc.exe");
  auto* rule = new AtlasRule(application.get(), original.get());
  original->flags &= ~ATLAS_CHANGED;
  delete rule;
  EXPECT_NE(0u, original->flags & ATLAS_CHANGED);

  new AtlasRule(application.get(), original.get());
  auto* twin = static_cast<Detect_Atlas*>(original->copy());
  ASSERT_NE(nullptr, twin);
  twin->linked_map = original.get();
  original->linked_map = twin;
  original->flags &= ~ATLAS_CHANGED;
  delete twin;
  EXPECT_EQ(nullptr, original->linked_map);
  EXPECT_EQ(0u, original->flags & ATLAS_CHANGED) << "an editing copy thrown away leaves it";
}

class EditLog : public ::testing::Test {
 protected:
  void SetUp() override {
    host::clock::use_virtual(true);
    qvl_sit_dll_prof_startup(u"Ann Editor", u"Maker Co", nullptr, nullptr, nullptr);
    map_.reset(make_map(u"Calc"));
    wcscpy(map_->file_name, u"Calc.dtp");
  }
  void TearDown() override {
    end_profile_editor_mode();
    host::clock::use_virtual(false);
  }
  static ULONGLONG ticks(const SYSTEMTIME& time) {
    FILETIME file_time;
    SystemTimeToFileTime(&time, &file_time);
    return (ULONGLONG(file_time.dwHighDateTime) << 32) | file_time.dwLowDateTime;
  }
  std::unique_ptr<Detect_Atlas> map_;
};

TEST_F(EditLog, TwoSavesByOneEditorLeaveOneEntryWhoseLastTimeMoved) {
  update_atlas_log(map_.get(), 1);
  ASSERT_EQ(1, log_count(map_.get()));
  const ATLAS_LOG_RECORD& entry = map_->last_log()->record;
  EXPECT_EQ(std::u16string(u"Ann Editor"), std::u16string(entry.user));
  EXPECT_EQ(std::u16string(u"Maker Co"), std::u16string(entry.company));
  EXPECT_EQ(std::u16string(u"Calc.dtp"), std::u16string(entry.filename));
  EXPECT_EQ(std::u16string(u"V1"), std::u16string(entry.ver));
  EXPECT_EQ(2007u, entry.build);
  ULONGLONG first = ticks(entry.first);
  EXPECT_EQ(first, ticks(entry.last));

  host::clock::advance(5000);
  update_atlas_log(map_.get(), 1);
  ASSERT_EQ(1, log_count(map_.get()));
  EXPECT_EQ(first, ticks(map_->last_log()->record.first));
  EXPECT_EQ(first + 5000 * 10000ULL, ticks(map_->last_log()->record.last));

  host::clock::advance(5000);
  update_atlas_log(map_.get(), 0);
  EXPECT_EQ(first + 5000 * 10000ULL, ticks(map_->last_log()->record.last)) << "not forced";
}

TEST_F(EditLog, ANewFileNameKeepsTheLastEntryAndAddsOne) {
  update_atlas_log(map_.get(), 1);
  SetString(&map_->version_text, u"V2");
  update_atlas_log(map_.get(), 1);
  ASSERT_EQ(2, log_count(map_.get())) << "a new version text is a new entry";
  wcscpy(map_->file_name, u"Calc02.dtp");
  update_atlas_log(map_.get(), 1);
  ASSERT_EQ(2, log_count(map_.get()));
  EXPECT_EQ(std::u16string(u"Calc.dtp"), std::u16string(map_->first_log()->record.filename));
  EXPECT_EQ(std::u16string(u"V2"), std::u16string(map_->first_log()->record.ver));
  EXPECT_EQ(std::u16string(u"Calc02.dtp"), std::u16string(map_->last_log()->record.filename));
}

TEST_F(EditLog, NothingChangesOutsideTheModeOrForOtherMaps) {
  end_profile_editor_mode();
  update_atlas_log(map_.get(), 1);
  EXPECT_EQ(0, log_count(map_.get()));
  qvl_sit_dll_prof_startup(u"A name far longer than the forty characters of the field", u"Co",
                           nullptr, nullptr, nullptr);
  EXPECT_EQ(40u, wcslen(profile_editor.user));
  map_->flags &= ~ATLAS_DETECTION;
  update_atlas_log(map_.get(), 1);
  EXPECT_EQ(0, log_count(map_.get()));
}

TEST_F(EditLog, CopiedEntriesHaveTheirOwnTextsAndAbsentOnesBecomeEmpty) {
  update_atlas_log(map_.get(), 1);
  DeleteString(&map_->last_log()->record.ver);
  List2* head = nullptr;
  List2* tail = nullptr;
  AtlasLog* copy = map_->last_log()->copy(&head, &tail);
  ASSERT_NE(nullptr, copy);
  EXPECT_NE(copy->record.user, map_->last_log()->record.user);
  EXPECT_EQ(std::u16string(u"Ann Editor"), std::u16string(copy->record.user));
  ASSERT_NE(nullptr, copy->record.ver);
  EXPECT_EQ(0, copy->record.ver[0]);
  delete copy;
  EXPECT_EQ(nullptr, head);
}

class RuleSections : public ::testing::Test {
 protected:
  host::testing::TemporaryDeviceRoot root_{"rule_sections"};
};

// Reads the fields of the section that opened last into the record through the table; the
// rule path goes to `rule_path`. Returns the count of fields read.
int read_section(void* file, const ATLAS_LINE* table, int rows, void* record, char** rule_path) {
  int fields = 0;
  for (WORD id = ReadSection(file); id != 0; id = ReadSection(file), ++fields) {
    if (id == ATLAS_RULE_PATH_FIELD)
      ReadData(file, rule_path, field_narrow_string, 0);
    else
      EXPECT_EQ(1, ReadSetData(file, id, table, rows, record)) << id;
  }
  return fields;
}

TEST_F(RuleSections, ARuleAndALogEntryAreReadBackAsWritten) {
  std::unique_ptr<Detect_Atlas> map(make_map(u"Calc"));
  ApplicHandle application = make_application("\\windows\\calc.exe", 2, 1, 0, 3);
  auto* rule = new AtlasRule(application.get(), map.get());
  rule->record.console = 1;
  rule->record.language_id = 0x409;
  AtlasLog entry(&map->log_head, &map->log_tail);
  NewString(&entry.record.user, u"Ann");
  entry.record.first.wYear = 2026;
  entry.record.build = ATLAS_LOG_BUILD;

  void* out = FastOpenFileWrite(u"\\sections.bin", 0);
  ASSERT_NE(FAST_FILE_INVALID, out);
  rule->Save(out);
  entry.Save(out);
  ASSERT_EQ(1, FastCloseFileWrite(out));

  void* in = FastOpenFileRead(u"\\sections.bin");
  ASSERT_NE(FAST_FILE_INVALID, in);
  ASSERT_EQ(ATLASRULE_SECTION, ReadSection(in));
  AtlasRule read_rule(map.get());
  EXPECT_EQ(19, read_section(in, atlas_rule_lines, ATLAS_RULE_LINE_COUNT, &read_rule.record,
                             &read_rule.rule_path))
      << "18 record fields and the rule path";
  EXPECT_EQ(1, rule->compare(&read_rule));
  EXPECT_STREQ("\\windows\\calc.exe", read_rule.rule_path);
  ASSERT_EQ(ATLASLOG_SECTION, ReadSection(in));
  AtlasLog read_entry(nullptr, nullptr);
  EXPECT_EQ(8, read_section(in, atlas_log_lines, ATLAS_LOG_LINE_COUNT, &read_entry.record, nullptr));
  EXPECT_EQ(std::u16string(u"Ann"), std::u16string(read_entry.record.user));
  EXPECT_EQ(nullptr, read_entry.record.name) << "an absent text stays absent";
  EXPECT_EQ(2026, read_entry.record.first.wYear);
  EXPECT_EQ(ATLAS_LOG_BUILD, read_entry.record.build);
  EXPECT_EQ(0, fileerror(in));
  FastCloseFile(in);
}

TEST(AtlasBase, ChangedSinceDefaultNeedsADefaultsTwinAndAnotherTime) {
  std::unique_ptr<Detect_Atlas> map(make_map(u"Calc"));
  map->time_changed = {5, 1};
  map->time_of_default = {5, 1};
  EXPECT_EQ(0, map->changed_since_default()) << "no twin in the defaults folder";
  map->in_defaults = 1;
  EXPECT_EQ(0, map->changed_since_default());
  map->set_changed();
  EXPECT_EQ(1, map->changed_since_default());
}

}  // namespace
