// Reaching settings by field id, the stored form of scheme indexes and the upgrades of
// records read from settings files.
#include <gtest/gtest.h>

#include <string.h>

#include "area_types.h"
#include "focus_links.h"
#include "settings_schema.h"
#include "verbosity.h"

namespace {

TEST(SchemeStoredForm, IndexesWriteAndReadAsStored) {
  const struct {
    DWORD index;
    DWORD stored;
  } writes[] = {{0, 0}, {3, 3}, {4, 0x8000}, {103, 0x8063}, {104, 3}, {500, 3}};
  for (const auto& expected : writes)
    EXPECT_EQ(scheme_index_to_stored(expected.index), expected.stored) << expected.index;
  const struct {
    DWORD stored;
    DWORD index;
  } reads[] = {{0, 0},         {3, 3},          {7, 3},          {0x8000, 4},
               {0x8063, 103},  {0x8064, 103},   {0xFFFE, 103},   {0xFFFF, 0xFFFF}};
  for (const auto& expected : reads)
    EXPECT_EQ(scheme_index_from_stored(expected.stored), expected.index) << expected.stored;
}

TEST(SchemeStoredForm, RecordFieldsConvertInPlaceAndBack) {
  WORD speech = 50, braille = 2;
  scheme_fields_to_stored(&speech, &braille);
  EXPECT_EQ(speech, 0x802E);
  EXPECT_EQ(braille, 2);
  scheme_fields_from_stored(&speech, &braille);
  EXPECT_EQ(speech, 50);
  EXPECT_EQ(braille, 2);
}

// A settings object in force, with a current map or not, and a character at the reading
// position or not.
class SettingLookup : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setup_settings_tables();
    build_default_verbosity();
  }
  static void TearDownTestSuite() { free_default_state_lists(); }

  void SetUp() override {
    settings = new ReaderSettings;
    reader_settings = settings;
    character = {};
    character.code = 'x';
    character.colour = 0x123456;
    character.weight = 2;
    character.spare4 = 9;
  }
  void TearDown() override {
    set_current_map_links(nullptr);
    set_reader_focus_links(nullptr);
    reader_settings = nullptr;
    delete settings;
  }

  static GUID* map_identifier(ReaderSettings*) { return &map_guid; }
  static OutputSettings* output_record(ReaderSettings*) { return &output; }
  static OutputSettings* no_twin() { return nullptr; }
  static const MCHAR* focused_character() { return &character; }

  void make_map_current() {
    static const CURRENT_MAP_LINKS links = {map_identifier, output_record, no_twin};
    set_current_map_links(&links);
  }
  void give_text_focus() {
    static const READER_FOCUS_LINKS links = {focused_character};
    set_reader_focus_links(&links);
  }

  ReaderSettings* settings = nullptr;
  static GUID map_guid;
  static OutputSettings output;
  static MCHAR character;
};
GUID SettingLookup::map_guid = {};
OutputSettings SettingLookup::output = {};
MCHAR SettingLookup::character = {};

TEST_F(SettingLookup, IdZeroIsTheFirstGlobalPlaceholder) {
  void* address = nullptr;
  int group = -1, size = 0;
  ASSERT_EQ(setting_lookup(&address, &group, &size, nullptr, nullptr, 0), 1);
  EXPECT_EQ(group, GROUP_GLOBAL);
  EXPECT_EQ(size, 4);
  EXPECT_EQ(address, &settings->global.win_flags);
}

TEST_F(SettingLookup, GlobalFieldGivesItsAddressAndLimits) {
  void* address = nullptr;
  int group = -1, size = 0, low = 0, high = 0;
  ASSERT_EQ(setting_lookup(&address, &group, &size, &low, &high, 1837), 1);
  EXPECT_EQ(address, &settings->global.verbosity_scheme);
  EXPECT_EQ(size, 2);
  EXPECT_EQ(low, 0);
  EXPECT_EQ(high, 104);
  EXPECT_EQ(setting_lookup(nullptr, nullptr, nullptr, nullptr, nullptr, 1837), 1);
}

TEST_F(SettingLookup, OutputFieldsNeedACurrentMap) {
  EXPECT_EQ(setting_lookup(nullptr, nullptr, nullptr, nullptr, nullptr, 1121), 0);
  EXPECT_EQ(setting_lookup(nullptr, nullptr, nullptr, nullptr, nullptr, 1726), 0);
  make_map_current();
  void* address = nullptr;
  int group = -1;
  ASSERT_EQ(setting_lookup(&address, &group, nullptr, nullptr, nullptr, 1121), 1);
  EXPECT_EQ(group, GROUP_OUTPUT);
  EXPECT_EQ(address, &output.text_attrs_low_word);
  ASSERT_EQ(setting_lookup(&address, &group, nullptr, nullptr, nullptr, 1726), 1);
  EXPECT_EQ(group, GROUP_MAP_IDENTIFIER);
  EXPECT_EQ(address, &map_guid);
}

TEST_F(SettingLookup, GroupsAreSearchedInOrder) {
  SynthUserSettings synth(nullptr, nullptr);
  BrailleUserSettings braille(nullptr, nullptr);
  settings->current_synth_user = &synth;
  settings->current_braille_user = &braille;
  give_text_focus();
  const struct {
    WORD id;
    int group;
    const void* address;
  } cases[] = {
      {1907, GROUP_SYNTH_USER, &synth.record.prompt_language},
      {1193, GROUP_BRAILLE_USER, &braille.record.identifier},  // the synthesiser has no 1193
      {1274, GROUP_DEVICE_NAMES, &settings->CurrentBraille},
      {2586, GROUP_CHARACTER, nullptr},
  };
  for (const auto& expected : cases) {
    void* address = nullptr;
    int group = -1;
    ASSERT_EQ(setting_lookup(&address, &group, nullptr, nullptr, nullptr, expected.id), 1)
        << expected.id;
    EXPECT_EQ(group, expected.group) << expected.id;
    if (expected.address != nullptr) {
      EXPECT_EQ(address, expected.address) << expected.id;
    }
  }
  settings->current_synth_user = nullptr;
  settings->current_braille_user = nullptr;
}

TEST_F(SettingLookup, CharacterGroupCopiesTheFocusedCharacter) {
  EXPECT_EQ(setting_lookup(nullptr, nullptr, nullptr, nullptr, nullptr, 2586), 0);
  focus_refresh_flag = 0;
  give_text_focus();
  void* address = nullptr;
  ASSERT_EQ(setting_lookup(&address, nullptr, nullptr, nullptr, nullptr, 2586), 1);
  EXPECT_EQ(focus_refresh_flag, 1);
  EXPECT_EQ(*static_cast<DWORD*>(address), 0x123456u);
  ASSERT_EQ(setting_lookup(&address, nullptr, nullptr, nullptr, nullptr, 2592), 1);
  EXPECT_EQ(*static_cast<BYTE*>(address), 2);  // weight
  ASSERT_EQ(setting_lookup(&address, nullptr, nullptr, nullptr, nullptr, 2611), 1);
  EXPECT_EQ(*static_cast<BYTE*>(address), 9);  // spare4
}

TEST_F(SettingLookup, UnknownIdsAndThirtyTwoBitTextsAreNotFound) {
  EXPECT_EQ(setting_lookup(nullptr, nullptr, nullptr, nullptr, nullptr, 9999), 0);
  // A row of 32-bit text ends the lookup at once.
  ATLAS_LINE saved = sayro::global_settings_lines[0];
  sayro::global_settings_lines[0].type = field_string32;
  void* address = &saved;
  EXPECT_EQ(setting_lookup(&address, nullptr, nullptr, nullptr, nullptr, 1264), 0);
  EXPECT_EQ(address, &saved);
  sayro::global_settings_lines[0] = saved;
}

BRAILLE_SCP_RECORD braille_record(BYTE buttons, std::initializer_list<DWORD> extra) {
  BRAILLE_SCP_RECORD record = {};
  record.buttons = buttons;
  for (int code = 0; code < 9; ++code) record.button[code] = 1u << code;
  int index = 0;
  for (DWORD code : extra) record.extra[index++] = code;
  record.mask = 0xFFFFFFFF;
  record.extra_count = 0x0505;
  return record;
}

TEST(RecordUpgrades, BrailleMaskTakesTheButtonsAndExtras) {
  const struct {
    BYTE buttons;
    std::initializer_list<DWORD> extra;
    DWORD mask;
    BYTE count;
  } cases[] = {
      {9, {}, 0x1FF, 0},                // buttons 0..8
      {7, {}, 0x7F, 0},                 // buttons 0..6
      {4, {}, 0x1E, 0},                 // buttons 1..4
      {0, {0x1000, 0x2000, 0, 0x4000}, 0x3000, 2},  // up to the first zero
      {12, {}, 0x1FE, 0},               // never past the ninth code
      {1, {1u << 20, 1u << 21, 1u << 22, 1u << 23, 1u << 24, 1u << 25, 1u << 26}, 0x7F00002, 7},
  };
  for (const auto& expected : cases) {
    BRAILLE_SCP_RECORD record = braille_record(expected.buttons, expected.extra);
    upgrade_braille_system_settings(&record);
    EXPECT_EQ(record.mask, expected.mask) << int(expected.buttons);
    EXPECT_EQ(record.extra_count & 0xFF, expected.count) << int(expected.buttons);
  }
}

TEST(RecordUpgrades, ActionsTakeTheirCurrentIdsAndRestoreWords) {
  ReaderSettings* settings = new ReaderSettings;
  Action* coded = new Action(&settings->default_actions_head, &settings->default_actions_tail);
  coded->record.id = 0x01000005;
  Action* plain = new Action(&settings->default_actions_head, &settings->default_actions_tail);
  plain->record.id = 5;
  upgrade_default_actions(settings);
  EXPECT_EQ(coded->record.id, 183u);
  EXPECT_EQ(plain->record.id, 5u);
  delete settings;

  const struct {
    DWORD id;
    DWORD restore;
    DWORD upgraded;
  } cases[] = {{90, 0x1F, 0x0F},        {173, 0x10, 0},          {394, 0x10, 0},
               {453, 0x11, 0x01},       {454, 0x10, 0x10},       {723, 0x04000010, 0x10},
               {722, 0, 0x04000000},    {5, 0x10, 0x10}};
  for (const auto& expected : cases) {
    Action action(nullptr, nullptr);
    action.record = {expected.id, expected.restore};
    upgrade_action(&action);
    EXPECT_EQ(action.record.restore, expected.upgraded) << expected.id;
  }
}

struct OPERATION_CASE {
  DWORD id, param, value;
  DWORD version;
  DWORD id_after, param_after, value_after, flags_after;
};

TEST(RecordUpgrades, OperationsTakeTheirCurrentForm) {
  const OPERATION_CASE cases[] = {
      {50, 6, 0, 1, 60, 2, 0, 0},
      {50, 2, 0, 1, 61, 2, 0, 0},
      {50, 0, 0, 1, 50, 0, 0, 0},
      {8, 1837, 0x80000007, 1, 8, 1837, 12, 0},   // user scheme 7: number 12
      {8, 1841, 0x800000FF, 1, 8, 1841, 104, 0},  // at most 99 + 5
      {8, 1837, 9, 1, 8, 1837, 4, 0},
      {8, 1000, 9, 1, 8, 1000, 9, 0},             // another setting is left
      {19, 0x00010001, 0x00030001, 0, 19, 0x0F00, 0x0F00, 0x0F00},
      {19, 0x00010001, 0x00030001, 1, 19, 0x00010001, 0x00030001, 0},
  };
  for (const OPERATION_CASE& expected : cases) {
    Operation operation(nullptr, nullptr);
    operation.op.id = expected.id;
    operation.op.param = expected.param;
    operation.op.value = expected.value;
    operation.op.flags = 0;
    upgrade_operation(&operation, expected.version);
    EXPECT_EQ(operation.op.id, expected.id_after) << expected.id << " " << expected.param;
    EXPECT_EQ(operation.op.param, expected.param_after) << expected.id;
    EXPECT_EQ(operation.op.value, expected.value_after) << expected.id;
    EXPECT_EQ(operation.op.flags, expected.flags_after) << expected.id;
  }
}

TEST(RecordUpgrades, MarkerTypesAndMoveTypesComeFromStoredIndexes) {
  init_area_type_filters();
  const struct {
    DWORD id;
    BYTE wait_for_object;
    DWORD area_type;
    DWORD type;
    DWORD upgraded;
  } cases[] = {
      {25, 0, 12, TYPE_NOT_READ, 13},
      {25, 0, 41, TYPE_NOT_READ, 42},
      {25, 0, TYPE_ANY, TYPE_NOT_READ, TYPE_ANY},
      {34, 1, 39, TYPE_NOT_READ, 43},
      {34, 0, 39, TYPE_NOT_READ, 0},
      {43, 0, 39, TYPE_NOT_READ, 0},
      {43, 0, 0, TYPE_ANY, TYPE_ANY},
      {43, 0, 0, 61, 0},
  };
  for (const auto& expected : cases) {
    Operation operation(nullptr, nullptr);
    operation.op.id = expected.id;
    operation.wait.wait_for_object = expected.wait_for_object;
    operation.marker.area_type = expected.area_type;
    operation.marker.type = expected.type;
    upgrade_operation(&operation, 1);
    EXPECT_EQ(operation.marker.type, expected.upgraded) << expected.id << " " << expected.area_type;
  }
  Operation operation(nullptr, nullptr);
  operation.marker.type = stored_index_of_type(EDIT);
  operation.area.bitfield[0] = 1u << stored_index_of_type(EDIT);
  operation.area.bitfield[1] = 1u << (62 - 32);  // past the table: type 0
  operation.area.area_types[LINK] = 1;
  upgrade_operation(&operation, 1);
  EXPECT_EQ(operation.marker.type, static_cast<DWORD>(EDIT));
  for (int type = 0; type < 60; ++type)
    EXPECT_EQ(operation.area.area_types[type], type == EDIT || type == 0 ? 1 : 0) << type;
}

TEST(RecordUpgrades, ConditionsOfOperationThirtyTakeTheirCurrentIds) {
  const struct {
    DWORD condition, id, condition_after, id_after;
  } cases[] = {{3, 21, 2, 10}, {1, 0, 1, 1}, {3, 20, 3, 20}, {2, 0, 2, 0}};
  for (const auto& expected : cases) {
    Operation operation(nullptr, nullptr);
    operation.op.id = 30;
    operation.keytest.condition = expected.condition;
    operation.keytest.id = expected.id;
    upgrade_operation(&operation, 1);
    EXPECT_EQ(operation.keytest.condition, expected.condition_after);
    EXPECT_EQ(operation.keytest.id, expected.id_after);
  }
}

}  // namespace
