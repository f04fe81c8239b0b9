// Which map an application gets and which record a window gets: the record search as one
// table, the selection that applies a record and refreshes the magnifier, the switch to the
// current application's maps, and the output-map callback of situation detection.
#include "applications.h"
#include "atlas_lists.h"
#include "atlas_rule.h"
#include "output_map_fixture.h"
#include "settings_schema.h"

namespace {

// Mail: Default, "Edit any" (Edit*), "Edit new" (Edit* titled New*), "List" (ListBox).
class MapChoice : public OutputMapTest {
 protected:
  void SetUp() override {
    OutputMapTest::SetUp();
    mail_ = new_output_map(u"Mail");
    edit_any_ = add_record(mail_, u"Edit any", u"Edit*", nullptr);
    edit_new_ = add_record(mail_, u"Edit new", u"Edit*", u"New*");
    add_record(mail_, u"List", u"ListBox", u"*");
    mail_->add();
  }
  Output_Atlas* mail_ = nullptr;
  Output_Map* edit_any_ = nullptr;
  Output_Map* edit_new_ = nullptr;
};

TEST_F(MapChoice, TheRecordOfAWindowAsOneTable) {
  // Calc's only record is the default record, whose rules are never consulted.
  Output_Atlas* only_default = new_output_map(u"Calc");
  Output_Map* calc_default = only_default->first_record();
  auto* rule = new MapRule(&calc_default->rules_head, &calc_default->rules_tail);
  NewString(&rule->record.classname, u"Edit*");
  only_default->add();
  // Notes: its first record is plain, its second the default record.
  Output_Atlas* later_default = new_output_map(u"Notes");
  later_default->first_record()->flags = 0;
  later_default->first_record()->set_name(u"Plain");
  add_record(later_default, u"Fallback", u"Nothing", nullptr)->flags = OUTPUT_MAP_DEFAULT;
  later_default->add();
  Output_Atlas* empty = new Output_Atlas();
  empty->add();

  struct Case {
    const char* what;
    Output_Atlas* map;
    const WCHAR* class_name;
    const WCHAR* title;
    int remember;
    const char16_t* expected;
  };
  const Case cases[] = {
      {"class pattern alone, any title", mail_, u"EditBox", u"Inbox", 0, u"Edit any"},
      {"class pattern alone, no title", mail_, u"EditBox", nullptr, 0, u"Edit any"},
      {"the star matches nothing more", mail_, u"Edit", u"x", 0, u"Edit any"},
      {"two records match: the earlier", mail_, u"EditBox", u"New mail", 0, u"Edit any"},
      {"two records match, remembered: the later", mail_, u"EditBox", u"New mail", 1, u"Edit new"},
      {"one record matches, remembered", mail_, u"EditBox", u"Inbox", 1, u"Edit any"},
      {"a title pattern must match too", mail_, u"ListBox", nullptr, 0, u"List"},
      {"no rule matches", mail_, u"Button", u"New", 0, u"Default"},
      {"the pattern is whole", mail_, u"MyEditBox", u"New", 0, u"Default"},
      {"no class name", mail_, nullptr, u"New mail", 0, u"Default"},
      {"no class name, remembered", mail_, nullptr, u"New mail", 1, u"Default"},
      {"only the default record", only_default, u"EditBox", u"x", 0, u"Default"},
      {"only the default record, remembered", only_default, u"EditBox", u"x", 1, u"Default"},
      {"a later default record is the fallback", later_default, u"Button", u"x", 0, u"Fallback"},
      {"a map without records", empty, u"EditBox", u"x", 0, u"(none)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(std::u16string(c.expected), record_name(find_output_map(c.map, c.class_name, c.title, c.remember)));
  }
}

TEST_F(MapChoice, RememberingKeepsEachRecordsLastMatchingRuleAndForgetsOldOnes) {
  ASSERT_EQ(edit_new_, find_output_map(mail_, u"EditBox", u"New mail", 1));
  EXPECT_EQ(edit_any_->first_rule(), edit_any_->matched_rule);
  EXPECT_EQ(edit_new_->first_rule(), edit_new_->matched_rule);
  find_output_map(mail_, u"Button", u"x", 1);
  EXPECT_EQ(nullptr, edit_any_->matched_rule);
  EXPECT_EQ(nullptr, edit_new_->matched_rule);
}

// The value of "text numbers" (field 1120) that the settings lookup finds in force.
WORD text_numbers_in_force() {
  void* address = nullptr;
  if (setting_lookup(&address, nullptr, nullptr, nullptr, nullptr, 1120) != 1) return 0xFFFF;
  return *static_cast<WORD*>(address);
}

TEST_F(MapChoice, FlagTwoTakesTheDefaultRecordWhateverTheWindow) {
  setup_settings_tables();
  reader_settings->current_map = mail_;
  use_output_map_links();
  mail_->first_record()->set.text_numbers = 3;
  edit_any_->set.text_numbers = 1;
  SelectionRecorder::window_class = u"EditBox";
  SelectionRecorder::window_title = u"Inbox";

  EXPECT_EQ(200, select_output_map(0, nullptr, nullptr));
  EXPECT_EQ(u"Edit any", record_name(mail_->current)) << "null names stand for the current window";
  EXPECT_EQ(1, text_numbers_in_force());
  EXPECT_EQ(200, select_output_map(SELECT_DEFAULT_RECORD, u"EditBox", u"Inbox"));
  EXPECT_EQ(u"Default", record_name(mail_->current));
  EXPECT_EQ(3, text_numbers_in_force());
  EXPECT_EQ((std::vector<std::string>{"apply", "update 0", "apply", "update 0"}), SelectionRecorder::calls);
  set_current_map_links(nullptr);
}

TEST_F(MapChoice, TheDialogCopysRecordCountsOnlyWhileItIsTheTwinOfTheRecordInForce) {
  reader_settings->current_map = mail_;
  mail_->current = edit_any_;
  std::unique_ptr<Output_Atlas> copy(static_cast<Output_Atlas*>(mail_->copy()));
  Output_Map* copied_edit_any = copy->first_record()->next_record();
  ReaderSettings dialog;
  dialog.current_map = copy.get();
  copy->current = copied_edit_any;
  dialog_settings = &dialog;
  use_output_map_links();

  EXPECT_EQ(nullptr, dialog_twin_output_settings()) << "not linked as twins";
  edit_any_->twin = copied_edit_any;
  copied_edit_any->twin = edit_any_;
  EXPECT_EQ(&copied_edit_any->set, dialog_twin_output_settings());
  copy->current = copy->first_record();
  EXPECT_EQ(nullptr, dialog_twin_output_settings()) << "the dialog shows another record";

  set_current_map_links(nullptr);
  dialog_settings = nullptr;
}

TEST_F(MapChoice, AnUnchangedRecordIsReturnedWithoutApplyingAnything) {
  reader_settings->current_map = mail_;
  LONG_PTR result = select_output_map(0, u"Button", u"x");
  EXPECT_EQ(mail_->first_record(), reinterpret_cast<Output_Map*>(result));
  EXPECT_TRUE(SelectionRecorder::calls.empty());
}

TEST_F(MapChoice, HookAreasOnEitherSideAskForAFullRefresh) {
  Output_Atlas* paint = new_output_map(u"Paint");
  Output_Map* canvas = add_record(paint, u"Canvas", u"Canvas", nullptr);
  new HookArea(&canvas->hooks_head, &canvas->hooks_tail);
  add_record(paint, u"Tools", u"Tools", nullptr);
  paint->add();
  reader_settings->current_map = paint;
  struct Step {
    const WCHAR* window;
    DWORD flags;
    std::vector<std::string> expected;
  };
  const Step steps[] = {
      {u"Tools", 0, {"apply", "update 0"}},                            // neither has hook areas
      {u"Canvas", SELECT_REQUEST_MAGNIFIER, {"apply", "request 7"}},   // the new one has
      {u"Canvas", 0, {}},                                               // nothing changed
      {u"Tools", 0, {"apply", "update 7"}},                            // the old one had
      {u"Button", SELECT_REQUEST_MAGNIFIER, {"apply", "request 0"}},   // asked even for 0
  };
  int row = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE("step " + std::to_string(row++));
    SelectionRecorder::calls.clear();
    select_output_map(step.flags, step.window, u"x");
    EXPECT_EQ(step.expected, SelectionRecorder::calls);
  }
}

TEST_F(MapChoice, WithoutACurrentMapNothingIsSelected) {
  EXPECT_EQ(0, select_output_map(0, u"EditBox", u"x"));
  EXPECT_TRUE(SelectionRecorder::calls.empty());
}

// Applications and the maps their rules name. The applications are the test's own (in no
// list) and are deleted by it; the library only ever holds extra references to them.
class ApplicationMaps : public MapChoice {
 protected:
  void SetUp() override {
    MapChoice::SetUp();
    default_map_ = new_output_map(u"Default Application");
    default_map_->flags |= ATLAS_DEFAULT;
    default_map_->add();
    mail_application_ = new Applic(nullptr, "\\program files\\mail\\mail.exe", nullptr);
    other_application_ = new Applic(nullptr, "\\windows\\calc.exe", nullptr);
    new AtlasRule(mail_application_, mail_);
    set_output_atlas_callback(get_output_atlas);
  }
  void TearDown() override {
    set_output_atlas_callback(nullptr);
    delete mail_application_;
    delete other_application_;
    MapChoice::TearDown();
  }
  Output_Atlas* default_map_ = nullptr;
  Applic* mail_application_ = nullptr;
  Applic* other_application_ = nullptr;
};

TEST_F(ApplicationMaps, WithNoMapsLoadedTheCallbackGivesNullAndWritesZero) {
  delete_output_atlases();
  int found = 5;
  EXPECT_EQ(nullptr, get_output_atlas(mail_application_, &found));
  EXPECT_EQ(0, found);
  EXPECT_EQ(nullptr, get_output_atlas(nullptr, nullptr));
}

TEST_F(ApplicationMaps, AnApplicationGetsTheMapOfItsRuleElseTheDefaultMap) {
  mail_application_->set_output_atlas();
  other_application_->set_output_atlas();
  EXPECT_EQ(mail_, mail_application_->output_atlas);
  EXPECT_EQ(0u, mail_application_->flags & APPLIC_OUTPUT_CANDIDATES);
  EXPECT_EQ(default_map_, other_application_->output_atlas);

  mail_application_->flags |= APPLIC_OWN;  // the reader's own application has no map of its own
  int found = 5;
  EXPECT_EQ(default_map_, get_output_atlas(mail_application_, &found));
  EXPECT_EQ(0, found);
}

TEST_F(ApplicationMaps, TwoMapsForOneApplicationReportTheOtherCandidate) {
  Output_Atlas* second = new_output_map(u"Mail too");
  new AtlasRule(mail_application_, second);
  second->add();
  int found = 0;
  Output_Atlas* chosen = get_output_atlas(mail_application_, &found);
  EXPECT_TRUE(chosen == mail_ || chosen == second);
  EXPECT_EQ(1, found);
  mail_application_->set_output_atlas();
  EXPECT_NE(0u, mail_application_->flags & APPLIC_OUTPUT_CANDIDATES);
}

TEST_F(ApplicationMaps, ASwitchMakesTheApplicationsMapsCurrentAndTheNextSelectionRefreshesFully) {
  mail_application_->set_output_atlas();
  auto* detection_map = new Detect_Atlas();
  mail_application_->detect_atlas = detection_map;
  open_applic(mail_application_);  // the test's own reference outlives the switches below
  ASSERT_EQ(mail_application_, set_applic(mail_application_));
  ASSERT_EQ(mail_application_, applic_now());
  reader_settings->current_map = default_map_;

  EXPECT_EQ(0, current_map_replaced());
  switch_application_settings(0);
  EXPECT_EQ(mail_, reader_settings->current_map);
  EXPECT_EQ(detection_map, reader_settings->current_detect_map);
  EXPECT_EQ(1, map_changed_mark);
  EXPECT_EQ(1, current_map_replaced()) << "the focus stages are told to select again";
  EXPECT_TRUE(SelectionRecorder::calls.empty()) << "without reselect nothing is applied yet";

  // The record in force stays (no hook areas anywhere), yet the new map is applied in full.
  EXPECT_EQ(107, select_output_map(SELECT_REQUEST_MAGNIFIER, u"Button", u"x"));
  EXPECT_EQ((std::vector<std::string>{"apply", "request 7"}), SelectionRecorder::calls);
  EXPECT_EQ(0, map_changed_mark);
  EXPECT_EQ(0, current_map_replaced()) << "the selection took the report";
  SelectionRecorder::calls.clear();
  EXPECT_EQ(mail_->first_record(), reinterpret_cast<Output_Map*>(select_output_map(0, u"Button", u"x")));
  EXPECT_TRUE(SelectionRecorder::calls.empty());

  // Back to another application with reselect: the remembered window decides the record.
  reader_settings->current_map = default_map_;
  SelectionRecorder::remembered_class = u"EditBox";
  SelectionRecorder::remembered_title = u"Inbox";
  switch_application_settings(1);
  EXPECT_EQ(u"Edit any", record_name(mail_->current));
  EXPECT_EQ((std::vector<std::string>{"apply", "update 7"}), SelectionRecorder::calls);

  set_applic(static_cast<Applic*>(nullptr));
  mail_application_->detect_atlas = nullptr;
  delete detection_map;
}

}  // namespace
