// Application maps in memory: records and their window patterns, copies and twins, equality,
// the default map and the search for an equal application rule.
#include <qvl_pro_s.h>

#include "applications.h"
#include "atlas_rule.h"
#include "kernel/internal/clock.h"
#include "output_map_fixture.h"
#include "settings_tables.h"
#include "testing/device_root_fixture.h"

namespace {

using OutputMaps = OutputMapTest;

TEST_F(OutputMaps, TheFirstRecordOfAListIsTheDefaultRecordWithTheBuiltInSettings) {
  Output_Atlas map;
  EXPECT_EQ(ATLAS_OUTPUT | ATLAS_CHANGED, map.flags);
  auto* first = new Output_Map(&map.records_head, &map.records_tail);
  auto* second = new Output_Map(&map.records_head, &map.records_tail);
  EXPECT_EQ(OUTPUT_MAP_DEFAULT, first->flags);
  EXPECT_EQ(0u, second->flags);
  EXPECT_EQ(0, memcmp(&sayro::output_settings_defaults, &second->set, sizeof(OutputSettings)));
  EXPECT_EQ(nullptr, second->name);
}

TEST_F(OutputMaps, AWindowRuleMatchesByPatternsAsOneTable) {
  struct Case {
    const WCHAR* class_pattern;
    const WCHAR* title_pattern;
    const WCHAR* class_name;
    const WCHAR* title;
    int expected;
  };
  const Case cases[] = {
      {u"Edit*", nullptr, u"EditBox", u"Anything", 1},
      {u"Edit*", nullptr, u"EditBox", nullptr, 1},
      {u"Edit*", nullptr, u"ListBox", nullptr, 0},
      {nullptr, nullptr, nullptr, nullptr, 1},          // missing patterns are "*"
      {u"Edit", u"", u"Edit", nullptr, 1},              // a missing title is ""
      {u"Edit", u"?*", u"Edit", nullptr, 0},
      {u"Edit", u"Mail ?", u"Edit", u"Mail 2", 1},
      {u"Edit\\*", nullptr, u"EditBox", nullptr, 0},    // a quoted star is a star
      {u"Edit\\*", nullptr, u"Edit*", nullptr, 1},
      {u"edit*", nullptr, u"EditBox", nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(text_of(c.class_pattern).size() + text_of(c.title_pattern).size());
    MapRule rule(nullptr, nullptr);
    NewString_CopyNULL(&rule.record.classname, c.class_pattern);
    NewString_CopyNULL(&rule.record.windowname, c.title_pattern);
    EXPECT_EQ(c.expected, rule.match(c.class_name, c.title));
  }
}

// Mail: its default record and "Compose" with one rule and one hook area, an identity and an
// application rule.
class MapCopies : public OutputMapTest {
 protected:
  void SetUp() override {
    OutputMapTest::SetUp();
    map_ = new_output_map(u"Mail");
    compose_ = add_record(map_, u"Compose", u"Edit*", nullptr);
    compose_->first_rule()->record.attributes = 5;
    auto* hook = new HookArea(&compose_->hooks_head, &compose_->hooks_tail);
    hook->record.xfactor = 3;
    NewString(&hook->record.hook_name, u"Caret");
    compose_->set.text_numbers = 9;
    map_->guid.Data1 = 0x1234;
    wcscpy(map_->file_name, u"Mail.atl");
    application_ = new Applic(nullptr, "\\program files\\mail\\mail.exe", nullptr);
    new AtlasRule(application_, map_);
  }
  void TearDown() override {
    delete map_;
    delete application_;
    OutputMapTest::TearDown();
  }
  Output_Atlas* map_ = nullptr;
  Output_Map* compose_ = nullptr;
  Applic* application_ = nullptr;
};

TEST_F(MapCopies, ACopyHoldsEqualRecordsRulesHookAreasAndIdentityWithItsFirstRecordCurrent) {
  map_->current = compose_;
  Atlas* copied = map_->copy();
  ASSERT_NE(nullptr, copied);
  auto* copy = static_cast<Output_Atlas*>(copied);
  EXPECT_TRUE(copy->equals(map_));
  EXPECT_EQ(copy->first_record(), copy->current);
  EXPECT_EQ(0x1234u, copy->guid.Data1);
  EXPECT_EQ(std::u16string(u"Mail.atl"), std::u16string(copy->file_name));
  Output_Map* copied_compose = copy->first_record()->next_record();
  EXPECT_EQ(u"Compose", record_name(copied_compose));
  EXPECT_EQ(0u, copied_compose->first_rule()->record.attributes) << "attributes are not copied";
  ASSERT_NE(nullptr, copied_compose->first_hook_area());
  EXPECT_NE(compose_->first_hook_area()->record.hook_name, copied_compose->first_hook_area()->record.hook_name);
  EXPECT_EQ(u"Caret", text_of(copied_compose->first_hook_area()->record.hook_name));
  EXPECT_EQ(nullptr, copied_compose->twin);
  EXPECT_EQ(1, copy->first_atlas_rule() != nullptr && copy->first_atlas_rule()->compare(map_->first_atlas_rule()));
  delete copy;
}

TEST_F(MapCopies, AMapEqualsItsTwinUntilOnePartDiffers) {
  std::unique_ptr<Output_Atlas> twin(static_cast<Output_Atlas*>(map_->copy()));
  EXPECT_EQ(0, map_->equals_twin()) << "no twin yet";
  map_->linked_map = twin.get();
  twin->linked_map = map_;
  EXPECT_EQ(1, map_->equals_twin());
  twin->flags &= ~ATLAS_CHANGED;
  EXPECT_EQ(1, map_->equals_twin()) << "the changed flag does not count";

  using Change = void (*)(Output_Atlas*);
  const std::pair<const char*, Change> changes[] = {
      {"a setting", [](Output_Atlas* m) { m->first_record()->next_record()->set.text_numbers = 1; }},
      {"a record name", [](Output_Atlas* m) { m->first_record()->set_name(u"Other"); }},
      {"a window pattern", [](Output_Atlas* m) { SetString(&m->first_record()->next_record()->first_rule()->record.windowname, u"x"); }},
      {"a hook area", [](Output_Atlas* m) { m->first_record()->next_record()->first_hook_area()->record.csx = 4; }},
      {"a hook name", [](Output_Atlas* m) { SetString(&m->first_record()->next_record()->first_hook_area()->record.hook_name, u"Mouse"); }},
      {"one record more", [](Output_Atlas* m) { new Output_Map(&m->records_head, &m->records_tail); }},
      {"the identity", [](Output_Atlas* m) { m->guid.Data2 = 1; }},
      {"the name", [](Output_Atlas* m) { SetString(&m->name, u"Post"); }},
      {"the notes", [](Output_Atlas* m) { SetString(&m->tech_notes, "note"); }},
      {"the file name", [](Output_Atlas* m) { m->file_name[0] = u'm'; }},
      {"a map flag", [](Output_Atlas* m) { m->flags |= ATLAS_DEFAULT; }},
      {"an application rule less", [](Output_Atlas* m) { m->delete_rules(); }},
  };
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    std::unique_ptr<Output_Atlas> changed(static_cast<Output_Atlas*>(map_->copy()));
    change(changed.get());
    map_->linked_map = changed.get();
    EXPECT_EQ(0, map_->equals_twin());
    map_->linked_map = nullptr;
  }
  twin->linked_map = nullptr;
}

TEST_F(MapCopies, OverwriteTakesTheOthersRecordsHeaderFileNameAndIdentity) {
  Output_Atlas* other = new_output_map(u"Notes");
  add_record(other, u"Page", u"Page*", nullptr);
  wcscpy(other->file_name, u"Notes.atl");
  other->guid.Data1 = 0x77;
  other->flags |= ATLAS_DEFAULT;
  map_->Overwrite(other);
  EXPECT_EQ(u"Notes", text_of(map_->name));
  EXPECT_EQ(std::u16string(u"Notes.atl"), std::u16string(map_->file_name));
  EXPECT_EQ(0x77u, map_->guid.Data1);
  EXPECT_EQ(ATLAS_DEFAULT | ATLAS_OUTPUT | ATLAS_CHANGED, map_->flags);
  EXPECT_EQ(nullptr, map_->first_atlas_rule()) << "the other's rules replace the own";
  EXPECT_EQ(u"Default", record_name(map_->current));
  EXPECT_EQ(u"Page", record_name(map_->current->next_record()));
  EXPECT_EQ(nullptr, map_->current->next_record()->next_record());
  delete other;
}

TEST_F(MapCopies, DeletingARecordClearsItsTwinsLinkSoTheTwinGoesAlone) {
  Output_Atlas* copy = static_cast<Output_Atlas*>(map_->copy());
  Output_Map* twin = copy->first_record()->next_record();
  compose_->twin = twin;
  twin->twin = compose_;
  delete compose_;
  EXPECT_EQ(nullptr, twin->twin);
  delete twin;  // touches nothing of the deleted record
  EXPECT_EQ(nullptr, copy->first_record()->next_record());
  delete copy;
}

TEST_F(MapCopies, FindEqualRuleGivesTheMapsRuleForTheSameApplication) {
  AtlasRule probe(application_, nullptr);
  EXPECT_EQ(map_->first_atlas_rule(), find_equal_rule(map_, &probe));
  Applic other(nullptr, "\\windows\\calc.exe", nullptr);
  AtlasRule other_probe(&other, nullptr);
  EXPECT_EQ(nullptr, find_equal_rule(map_, &other_probe));
}

class DefaultMap : public OutputMapTest {
 protected:
  void SetUp() override {
    OutputMapTest::SetUp();
    host::clock::use_virtual(true);
    root_.write_file("Lang/PRO00044.INI", "DEFAULT_MAP = Standard settings\r\n");
    ASSERT_GT(qvlpro_LoadPrompts(44, u"\\Lang", 0, 0), 0);
  }
  void TearDown() override {
    qvlpro_DeletePrompts();
    host::clock::use_virtual(false);
    OutputMapTest::TearDown();
  }
  host::testing::TemporaryDeviceRoot root_{"default_output_map"};
};

TEST_F(DefaultMap, IsNamedWithTheBuiltInIdentityAndOneCurrentDefaultRecordAndAsksForASave) {
  std::unique_ptr<Output_Atlas> map(create_default_output_atlas());
  ASSERT_NE(nullptr, map);
  EXPECT_EQ(u"Default Application", text_of(map->name));
  EXPECT_EQ(ATLAS_DEFAULT | ATLAS_CHANGED | ATLAS_OUTPUT, map->flags);
  const GUID expected = {0xD64C1441, 0x163B, 0x11D6, {0xBE, 0x57, 0x00, 0x4F, 0x49, 0x06, 0x7F, 0xB9}};
  EXPECT_EQ(0, memcmp(&expected, &map->guid, sizeof expected));
  ASSERT_NE(nullptr, map->current);
  EXPECT_EQ(map->first_record(), map->current);
  EXPECT_EQ(nullptr, map->current->next_record());
  EXPECT_EQ(u"Standard settings", record_name(map->current));
  EXPECT_EQ(OUTPUT_MAP_DEFAULT, map->current->flags);
  EXPECT_NE(0u, map->time_changed.dwLowDateTime | map->time_changed.dwHighDateTime);
  EXPECT_EQ(1, save_requested);
  EXPECT_EQ(nullptr, map->head_address) << "not in the list";
  WCHAR* display = map->display_name();
  EXPECT_EQ(u"Default Application V1", text_of(display));
  DeleteString(&display);
}

}  // namespace
