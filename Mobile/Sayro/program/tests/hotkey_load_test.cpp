// Loading the hot keys of the settings: which files apply, the default keys of the layout
// with their conflicts, the older single file and its conversion.
#include <string>

#include "hotkey_fixture.h"

namespace hotkey_test {
namespace {

using HotkeyLoad = HotkeyTest;

std::vector<DWORD> keys(std::initializer_list<DWORD> list) { return list; }

TEST_F(HotkeyLoad, LayoutASetOneWithoutFilesGivesVariantZeroKeys) {
  add_command_binding(&row(ID_KEY_UP), 0, 0, press(200));  // gone: the table is rebuilt
  add_command_binding(&row(ID_BACK), 0, BINDING_BRAILLE_ONLY, press(5));  // stays
  load_current_hotkeys(0);
  EXPECT_EQ(keys_of(row(ID_QUORVEL)), keys({press(219)}));
  EXPECT_EQ(keys_of(row(ID_HOME)), keys({press(219)}));  // other modes: no conflict
  EXPECT_EQ(keys_of(row(ID_BACK)), keys({press(5), press(1)}));
  EXPECT_EQ(keys_of(row(ID_SMART_1)), keys({press(2), press(16)}));
  EXPECT_EQ(keys_of(row(ID_SMART_2)), keys({press(3), press(17)}));
  EXPECT_EQ(keys_of(row(ID_EXT_HOME)), keys({press(219)}));
  EXPECT_EQ(keys_of(row(ID_GUI_ALT)), keys({press(0, LALT)}));
  EXPECT_EQ(keys_of(row(ID_LAYOUT_B)), keys({press(59)}));
  EXPECT_TRUE(keys_of(row(ID_KEY_UP)).empty());
  EXPECT_TRUE(keys_of(default_row()).empty());
  EXPECT_EQ(hotkey_custom_modifier, 0x3A);
  EXPECT_EQ(hotkeys_changed, 1);
}

TEST_F(HotkeyLoad, DefaultVariantsOfLayoutsAndSets) {
  struct Case {
    int layout;
    int set;
    std::vector<DWORD> layout_b_keys;
    std::vector<DWORD> home_keys;
  } cases[] = {
      {0, 1, {press(59)}, {press(219)}},
      {1, 1, {press(60, LCTRL)}, {press(219)}},
      {0, 2, {}, {press(219)}},
      {0, -1, {press(59)}, {press(219)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout * 10 + c.set);
    load_hotkeys(0, keyboard_layout(c.layout), c.set, 44);
    EXPECT_EQ(keys_of(row(ID_LAYOUT_B)), c.layout_b_keys);
    EXPECT_EQ(keys_of(row(ID_HOME)), c.home_keys);
  }
}

TEST_F(HotkeyLoad, UserFileWinsOverTheDefaultsFolder) {
  write_device_file("Defaults/syv00044.hkA1", FileBytes().magic().section(40)
                                                  .binding(ID_HOME, 0, press(59)).end().bytes);
  load_current_hotkeys(0);
  EXPECT_EQ(keys_of(row(ID_HOME)), keys({press(59)}));
  write_device_file("Settings/syv00044.hkA1", FileBytes().magic().section(40)
                                                  .binding(ID_HOME, 4, press(60)).end().bytes);
  load_current_hotkeys(0);
  std::vector<std::vector<DWORD>> user_binding = {{4, 0, press(60)}};
  EXPECT_EQ(bindings_of(row(ID_HOME)), user_binding);
  // Rows the file does not name get their default keys.
  EXPECT_EQ(keys_of(row(ID_BACK)), keys({press(1)}));
  // The force flag gives every command its default keys whatever the files say.
  load_current_hotkeys(1);
  EXPECT_EQ(keys_of(row(ID_HOME)), keys({press(219)}));
}

TEST_F(HotkeyLoad, ADirectoryOfTheFilesNameIsNotAFile) {
  CreateDirectoryW(u"\\Settings\\syv00044.hkA1", nullptr);
  CreateDirectoryW(u"\\Settings\\kbd00044.hkA", nullptr);
  load_current_hotkeys(0);
  EXPECT_EQ(keys_of(row(ID_HOME)), keys({press(219)}));
  EXPECT_EQ(std::u16string(key_name(30)), u"A");
}

TEST_F(HotkeyLoad, KeyboardFileNamesTheKeys) {
  std::string table(512, 0);
  WORD entry = 1;  // scan code 30 is called "Escape" on this layout
  memcpy(&table[60], &entry, 2);
  write_device_file("Defaults/kbd00044.hkA",
                    FileBytes().magic().section(56).block(FIELD_KEY_NAMES, table).end().bytes);
  load_current_hotkeys(0);
  EXPECT_EQ(std::u16string(key_name(30)), u"Escape");
  EXPECT_EQ(key_name(1), nullptr);
  EXPECT_EQ(keys_of(row(ID_HOME)), keys({press(219)}));  // the variant still applies
}

TEST_F(HotkeyLoad, DamagedUserFileGivesEveryCommandItsDefaults) {
  write_device_file("Settings/syv00044.hkA1", FileBytes().magic("XXXX").section(40)
                                                  .keyless(ID_HOME).end().bytes);
  load_current_hotkeys(0);
  EXPECT_EQ(keys_of(row(ID_HOME)), keys({press(219)}));
  EXPECT_EQ(keys_of(row(ID_SMART_1)), keys({press(2), press(16)}));
  EXPECT_TRUE(device_file_exists("Settings/syv00044.hkA1"));
}

TEST_F(HotkeyLoad, DefaultKeyTakesItsKeyBackUnlessTheFileListsTheCommand) {
  // The user bound the home key to "back" and said nothing of "home".
  write_device_file("Settings/syv00044.hkA1", FileBytes().magic().section(40).old_set(65535)
                                                  .binding(ID_BACK, 0, press(219)).end().bytes);
  load_current_hotkeys(0);
  EXPECT_EQ(keys_of(row(ID_HOME)), keys({press(219)}));
  EXPECT_EQ(keys_of(row(ID_BACK)), keys({press(1)}));  // left without keys: its defaults
  EXPECT_EQ(keys_of(row(ID_QUORVEL)), keys({press(219)}));  // modes 0 and 1 do not overlap

  // Listed without keys, "home" leaves the user's binding alone.
  write_device_file("Settings/syv00044.hkA1", FileBytes().magic().section(40).old_set(65535)
                                                  .binding(ID_BACK, 0, press(219))
                                                  .keyless(ID_HOME).end().bytes);
  load_current_hotkeys(0);
  EXPECT_TRUE(keys_of(row(ID_HOME)).empty());
  EXPECT_EQ(keys_of(row(ID_BACK)), keys({press(219)}));
}

TEST_F(HotkeyLoad, ConflictsCountOnlyInModesNotExcluded) {
  // SMART_2 holds key 2 in mode 16; "1" takes it back there.
  write_device_file("Settings/syv00044.hkA1", FileBytes().magic().section(40)
                                                  .binding(ID_SMART_2, 0, press(2))
                                                  .binding(ID_SMART_2, 0, press(40))
                                                  .binding(ID_EXT_HOME, 0, press(2))
                                                  .end().bytes);
  load_current_hotkeys(0);
  EXPECT_EQ(keys_of(row(ID_SMART_1)), keys({press(2), press(16)}));
  EXPECT_EQ(keys_of(row(ID_SMART_2)), keys({press(40)}));  // kept its other key
  EXPECT_EQ(keys_of(row(ID_EXT_HOME)), keys({press(2)}));  // mode 17: no conflict
}

TEST_F(HotkeyLoad, OlderSingleFileChoosesTheLayout) {
  struct Case {
    DWORD old_set;
    int layout;
    int set;
    bool converted;
  } cases[] = {{0, 0, 1, true},  {1, 1, 1, true},  {2, 0, 2, true},  {3, 0, 3, true},
               {4, 1, 2, true},  {5, 0, 4, true},  {6, 2, 1, true},  {7, 0, 5, true},
               {12, 0, 10, true}, {40, 0, 10, true}, {65535, 0, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.old_set);
    std::filesystem::remove_all(root.path() / "Settings");
    CreateDirectoryW(u"\\Settings", nullptr);
    write_device_file("Settings/syv00044.hk0", FileBytes().magic().section(40)
                                                   .old_set(c.old_set)
                                                   .binding(ID_HOME, 0, press(60)).end().bytes);
    // Layout C with set 0 has neither files nor default keys.
    reader_settings->global.keyboard = 2;
    reader_settings->global.hotkey_set = 0;
    load_current_hotkeys(0);
    EXPECT_EQ(reader_settings->global.keyboard, c.layout);
    EXPECT_EQ(reader_settings->global.hotkey_set, c.set);
    EXPECT_EQ(device_file_exists("Settings/syv00044.hk0"), !c.converted);
    const KEYBOARD_LAYOUT* layout = keyboard_layout(c.layout);
    std::string letter(1, static_cast<char>(layout->letter[0]));
    std::string written = "Settings/syv00044.hk" + letter + std::to_string(c.set);
    EXPECT_EQ(device_file_exists(written), c.converted) << written;
    EXPECT_EQ(device_file_exists("Settings/kbd00044.hk" + letter), c.converted);
  }
}

TEST_F(HotkeyLoad, ConvertedFileIsWrittenWithTheNewKeys) {
  write_device_file("Settings/syv00044.hk0",
                    FileBytes().magic().section(40).old_set(6).end().bytes);
  reader_settings->global.keyboard = 2;
  reader_settings->global.hotkey_set = 0;
  load_current_hotkeys(0);
  ASSERT_TRUE(device_file_exists("Settings/syv00044.hkC1"));
  // Layout C set 1 has no default keys: the written file lists every command without keys.
  add_command_binding(&row(ID_HOME), 0, 0, press(30));
  EXPECT_EQ(read_hotkey_file(u"\\Settings\\syv00044.hkC1", 0, nullptr), 1);
  EXPECT_EQ(row(ID_HOME).state, static_cast<DWORD>(ROW_STAYS_WITHOUT_KEYS));
}

TEST_F(HotkeyLoad, NothingAppliesNothingChanges) {
  reader_settings->global.keyboard = 2;
  reader_settings->global.hotkey_set = 3;
  add_command_binding(&row(ID_HOME), 0, 0, press(30));
  // Layout C set 3 has nothing; layout A set 1 is the fallback and is stored.
  load_current_hotkeys(0);
  EXPECT_EQ(reader_settings->global.keyboard, 0);
  EXPECT_EQ(reader_settings->global.hotkey_set, 1);
  EXPECT_EQ(keys_of(row(ID_HOME)), keys({press(219)}));
  // Force with a layout and set that have no variant but a file: nothing changes.
  write_device_file("Settings/syv00044.hkC3", FileBytes().magic().section(40).end().bytes);
  load_hotkeys(1, keyboard_layout(2), 3, 44);
  EXPECT_EQ(keys_of(row(ID_HOME)), keys({press(219)}));
}

TEST_F(HotkeyLoad, LanguageOneBindsTheLessThanKeyAsBackslash) {
  row(ID_KEY_UP).default_key_a[0] = 0;
  row(ID_KEY_UP).default_key_a[1] = 86;
  load_hotkeys(0, keyboard_layout(0), 1, 1);
  EXPECT_EQ(keys_of(row(ID_KEY_UP)), keys({press(43)}));
  EXPECT_EQ(std::u16string(key_name(43)), u"Less than");
}

}  // namespace
}  // namespace hotkey_test

namespace hotkey_test {
namespace {

// The reader's own command table: layout A, set 1 and no files.
TEST_F(HotkeyLoad, ReaderCommandTableGetsItsVariantZeroKeys) {
  HOTKEY_COMMAND* table = command_table();
  set_hotkey_command_table(table, COMMAND_TABLE_ROWS);
  load_current_hotkeys(0);
  const HOTKEY_COMMAND* smart_1 = nullptr;
  for (int index = 0; index < COMMAND_TABLE_ROWS; ++index) {
    const HOTKEY_COMMAND& each = table[index];
    if (each.command_id == 854) smart_1 = &each;
    std::vector<DWORD> expected;
    for (int second = 0; second < 2; ++second) {
      // Variant 0: a modifier word of 256 is none, a scan code of 250 is none; a key of
      // modifiers alone (CMD_GUI_ALT: left Alt) is a key.
      const DWORD* words = second ? each.default_key_b : each.default_key_a;
      DWORD key = press(words[1] == 250 ? 0 : words[1], words[0] == 256 ? 0 : words[0]);
      if (key != 0 && (second == 0 || each.command_id != 0)) expected.push_back(key);
    }
    EXPECT_EQ(keys_of(each), expected) << (each.name != nullptr ? each.name : "(no name)");
  }
  ASSERT_NE(smart_1, nullptr);
  EXPECT_EQ(keys_of(*smart_1), keys({press(2), press(16)}));
  for (int index = 0; index < COMMAND_TABLE_ROWS; ++index) free_bindings(table[index]);
}

}  // namespace
}  // namespace hotkey_test
