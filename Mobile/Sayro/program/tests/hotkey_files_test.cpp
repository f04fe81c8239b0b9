// Hot-key and keyboard files: names, writing and reading back, damaged and hand-made files,
// the maintenance dump and the in-use test of the settings import.
#include <string>

#include "hotkey_fixture.h"

namespace hotkey_test {
namespace {

using HotkeyFiles = HotkeyTest;

void clear_bindings(std::vector<HOTKEY_COMMAND>& rows) {
  for (HOTKEY_COMMAND& row : rows) free_bindings(row);
}

TEST_F(HotkeyFiles, NamesOfTheFiles) {
  struct Case {
    int in_defaults;
    int layout;
    int set;
    int language;
    const char16_t* hotkeys;
    const char16_t* keyboard;
  } cases[] = {
      {1, 0, 1, 44, u"\\Defaults\\syv00044.hkA1", u"\\Defaults\\kbd00044.hkA"},
      {0, 1, 2, 7, u"\\Settings\\syv00007.hkB2", u"\\Settings\\kbd00007.hkB"},
      {0, 2, 1, 0, u"\\Settings\\syv00044.hkC1", u"\\Settings\\kbd00044.hkC"},
      {0, 0, -1, 44, u"\\Settings\\syv00044.hkA*", u"\\Settings\\kbd00044.hkA"},
      {0, 0, 3, -1, u"\\Settings\\syv?????.hkA3", u"\\Settings\\kbd?????.hkA"},
      {0, 0, -1, -1, u"\\Settings\\syv?????.hkA*", u"\\Settings\\kbd?????.hkA"},
      // A set of 10 (from an older file) keeps both digits.
      {0, 0, 10, 44, u"\\Settings\\syv00044.hkA10", u"\\Settings\\kbd00044.hkA"},
  };
  for (const Case& c : cases) {
    WCHAR hotkeys[MAX_PATH], keyboard[MAX_PATH];
    hotkey_file_name(hotkeys, MAX_PATH, c.in_defaults, keyboard_layout(c.layout), c.set,
                     c.language, keyboard);
    EXPECT_EQ(std::u16string(hotkeys), c.hotkeys);
    EXPECT_EQ(std::u16string(keyboard), c.keyboard);
  }
}

TEST_F(HotkeyFiles, WrittenFilesReadBackEqual) {
  add_command_binding(&row(ID_HOME), 0, 0, press(219));
  add_command_binding(&row(ID_HOME), 5, 0, press(30, LCTRL | RALT));
  add_command_binding(&row(ID_BACK), 0, BINDING_BRAILLE_ONLY, press(1));  // Braille only
  add_command_binding(&row(ID_GUI_ALT), 2, 0, press(0, LALT));
  add_command_binding(&row(ID_SMART_1), 0, 0, press(2));
  add_command_binding(&row(ID_SMART_1), 0, 0, press(16));
  hotkey_custom_modifier = 0x38;
  key_name_table[84] = 200;
  std::vector<std::vector<std::vector<DWORD>>> written;
  for (HOTKEY_COMMAND& each : rows) written.push_back(bindings_of(each));
  written[2].clear();  // the Braille-only binding is not in the file

  write_hotkey_file(keyboard_layout(0), 1, 44);
  clear_bindings(rows);
  hotkey_custom_modifier = DEFAULT_CUSTOM_MODIFIER;
  reset_key_names(true);
  EXPECT_EQ(read_hotkey_file(u"\\Settings\\syv00044.hkA1", 0, nullptr), 1);
  EXPECT_EQ(read_hotkey_file(u"\\Settings\\kbd00044.hkA", 0, nullptr), 1);
  for (size_t index = 0; index < rows.size(); ++index)
    EXPECT_EQ(bindings_of(rows[index]), written[index]) << rows[index].command_id;
  EXPECT_EQ(hotkey_custom_modifier, 0x38);
  EXPECT_EQ(key_name_table[84], 200);
  // Commands without keys are listed as such; the row without a command id is not.
  EXPECT_EQ(row(ID_BACK).state, static_cast<DWORD>(ROW_STAYS_WITHOUT_KEYS));
  EXPECT_EQ(row(ID_KEY_UP).state, static_cast<DWORD>(ROW_STAYS_WITHOUT_KEYS));
}

TEST_F(HotkeyFiles, WriterPutsTheFieldsInOrder) {
  add_command_binding(&row(ID_HOME), 1, 0, press(219));
  write_hotkey_file(keyboard_layout(0), 1, 44);
  FileBytes expected;
  expected.magic().section(SECTION_HOTKEYS).old_set(65535).keyless(ID_QUORVEL)
      .binding(ID_HOME, 1, press(219)).keyless(ID_BACK).keyless(ID_SMART_1).keyless(ID_SMART_2)
      .keyless(ID_EXT_HOME).keyless(ID_KEY_UP).keyless(ID_GUI_ALT).keyless(ID_LAYOUT_B)
      .raw(FIELD_MODIFIER, std::string(1, 0x3A)).end();
  EXPECT_EQ(read_device_file("Settings/syv00044.hkA1"), expected.bytes);
  std::string keyboard = read_device_file("Settings/kbd00044.hkA");
  ASSERT_EQ(keyboard.size(), 4u + 2 + 2 + 1 + 2 + 512 + 2);
  EXPECT_EQ(keyboard.substr(0, 4), "UCP!");
}

TEST_F(HotkeyFiles, KeyboardFileStillWrittenWhenTheHotkeyFileCannotBe) {
  CreateDirectoryW(u"\\Settings\\syv00044.hkA1", nullptr);
  write_hotkey_file(keyboard_layout(0), 1, 44);
  EXPECT_TRUE(device_file_exists("Settings/kbd00044.hkA"));
  EXPECT_TRUE(std::filesystem::is_directory(root.path() / "Settings/syv00044.hkA1"));
}

std::string key_names_block(size_t size, WORD entry_of_84) {
  std::string block(size, 0);
  if (size >= 2 * 85) memcpy(&block[2 * 84], &entry_of_84, 2);
  return block;
}

TEST_F(HotkeyFiles, DamagedAndHandMadeFiles) {
  FileBytes good;
  good.magic().section(SECTION_HOTKEYS).binding(ID_HOME, 0, press(30));
  std::string huge_field = FileBytes().word(1900).bytes + std::string(1, char(196)) +
                           FileBytes().word(0xFFFF).bytes;
  std::string deep;
  for (int level = 0; level < 14; ++level) deep += FileBytes().section(SECTION_HOTKEYS).bytes;
  struct Case {
    const char* name;
    std::string bytes;
    int result;
    std::vector<DWORD> home_keys;
    WORD entry_of_84;
  } cases[] = {
      {"empty file", "", 0, {}, 0},
      {"wrong magic", FileBytes().magic("UCP?").section(40).binding(ID_HOME, 0, press(30))
                          .end().bytes, 0, {}, 0},
      {"magic only", FileBytes().magic().bytes, 1, {}, 0},
      {"cut inside a field", good.bytes + FileBytes().word(FIELD_HOTKEY).bytes + "\x08\x01", 1,
       {press(30)}, 0},
      {"no section end", good.bytes, 1, {press(30)}, 0},
      {"old section", FileBytes().magic().section(12).binding(ID_HOME, 0, press(31)).end()
                          .section(40).binding(ID_HOME, 0, press(30)).end().bytes, 0,
       {press(30)}, 0},
      {"field of the wrong size", FileBytes().magic().section(40).raw(FIELD_HOTKEY, "abcd")
                                      .binding(ID_HOME, 0, press(30)).end().bytes, 1,
       {press(30)}, 0},
      {"unknown command and key press 0", FileBytes().magic().section(40)
                                              .binding(999, 0, press(30)).binding(ID_HOME, 0, 0)
                                              .end().bytes, 1, {}, 0},
      {"only Ctrl bits ignored, only left Alt kept",
       FileBytes().magic().section(40).binding(ID_HOME, 0, press(0, LCTRL))
           .binding(ID_HOME, 0, press(0, LALT)).end().bytes, 1, {press(0, LALT)}, 0},
      {"a binding outside its section", FileBytes().magic().section(56)
                                             .binding(ID_HOME, 0, press(30)).end().bytes, 1, {},
       0},
      {"a field before any section", FileBytes().magic().binding(ID_HOME, 0, press(30))
                                          .section(40).binding(ID_HOME, 0, press(2)).end().bytes,
       1, {press(2)}, 0},
      {"unknown section skipped whole", FileBytes().magic().section(40).section(77)
                                             .binding(ID_HOME, 0, press(31)).end()
                                             .binding(ID_HOME, 0, press(30)).end().bytes, 1,
       {press(30)}, 0},
      {"field longer than the file", FileBytes().magic().section(40).bytes + huge_field, 1, {},
       0},
      {"sections nested too deep", FileBytes().magic().bytes + deep +
                                       FileBytes().binding(ID_HOME, 0, press(30)).bytes, 1, {}, 0},
      {"key names of 512 bytes", FileBytes().magic().section(56)
                                      .block(FIELD_KEY_NAMES, key_names_block(512, 77)).end()
                                      .bytes, 1, {}, 77},
      {"key names of 510 bytes", FileBytes().magic().section(56)
                                      .block(FIELD_KEY_NAMES, key_names_block(510, 77)).end()
                                      .bytes, 1, {}, 0},
      {"key names cut short", FileBytes().magic().section(56).word(FIELD_KEY_NAMES).bytes +
                                  std::string(1, char(196)) + FileBytes().word(512).bytes +
                                  std::string(100, 'x'), 1, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clear_bindings(rows);
    reset_key_names(true);
    key_name_table[84] = 0;
    write_device_file("Settings/hand.hkA1", c.bytes);
    EXPECT_EQ(read_hotkey_file(u"\\Settings\\hand.hkA1", 0, nullptr), c.result);
    EXPECT_EQ(keys_of(row(ID_HOME)), c.home_keys);
    EXPECT_EQ(key_name_table[84], c.entry_of_84);
    EXPECT_TRUE(device_file_exists("Settings/hand.hkA1"));  // a read never removes the file
  }
  EXPECT_EQ(read_hotkey_file(u"\\Settings\\missing.hkA1", 0, nullptr), 0);
  EXPECT_EQ(read_hotkey_file(nullptr, 0, nullptr), 0);
}

TEST_F(HotkeyFiles, OlderFieldsOnlyWhenAccepted) {
  // Old key press: six modifier bits, the scan code from bit 6.
  DWORD old_press = (30u << 6) | LALT;
  std::string record(8, 0);
  DWORD word = 0x12340000u | ID_HOME;
  memcpy(&record[0], &word, 4);
  memcpy(&record[4], &old_press, 4);
  write_device_file("Settings/old.hk0", FileBytes().magic().section(40).old_set(6)
                                            .raw(FIELD_OLD_HOTKEY, record)
                                            .raw(FIELD_OLD_MODIFIER, std::string(1, 0))
                                            .end().bytes);
  DWORD old_set = 0;
  EXPECT_EQ(read_hotkey_file(u"\\Settings\\old.hk0", 0, &old_set), 1);
  EXPECT_EQ(old_set, 6u);
  EXPECT_TRUE(keys_of(row(ID_HOME)).empty());
  EXPECT_EQ(row(ID_BACK).state, static_cast<DWORD>(ROW_GETS_DEFAULTS));
  hotkey_custom_modifier = 0;
  EXPECT_EQ(read_hotkey_file(u"\\Settings\\old.hk0", 1, nullptr), 1);
  EXPECT_EQ(keys_of(row(ID_HOME)), std::vector<DWORD>{press(30, LALT)});
  EXPECT_EQ(hotkey_custom_modifier, 0x3A);  // 0 in the older field reads as 0x3A
}

TEST_F(HotkeyFiles, DumpBesideTheFileInMaintenanceMode) {
  CreateDirectoryW(u"\\Set.tings", nullptr);
  write_device_file("Set.tings/syv00044.hkA1",
                    FileBytes().magic().section(40).binding(ID_HOME, 0, press(30, LCTRL))
                        .end().bytes);
  WCHAR maintenance[] = u"debug";
  special_access = maintenance;
  dumpindent = 2;
  EXPECT_EQ(read_hotkey_file(u"\\Set.tings\\syv00044.hkA1", 0, nullptr), 1);
  dumpindent = 0;
  std::string dump = read_device_file("Set.tings/syv00044_hkA1.txt");
  std::u16string text(reinterpret_cast<const char16_t*>(dump.data()), dump.size() / 2);
  EXPECT_EQ(text, u"\t\tPhone Home(CMD_SMART_home)=Left Control A\r\n");
  EXPECT_FALSE(device_file_exists("Set_tings"));
}

TEST_F(HotkeyFiles, InUseNamesOfTheCurrentSettings) {
  reader_settings->global.keyboard = 1;
  reader_settings->global.hotkey_set = 2;
  reader_settings->global.keyboard_lang = 7;
  struct Case {
    const char16_t* name;
    int in_use;
  } cases[] = {{u"syv00007.hkB2", 1}, {u"SYV00007.HKb2", 1}, {u"kbd00007.hkB", 1},
               {u"\\Temp\\syv00007.hkB2", 1}, {u"syv00007.hkB1", 0}, {u"syv00044.hkB2", 0},
               {u"kbd00007.hkA", 0}, {u"", 0}};
  for (const Case& c : cases)
    EXPECT_EQ(is_hotkey_file_in_use(c.name), c.in_use) << std::string(c.name, c.name + 0);
  reader_settings->global.keyboard_lang = 0;
  EXPECT_EQ(is_hotkey_file_in_use(u"syv00044.hkB2"), 1);
  EXPECT_EQ(is_hotkey_file_in_use(nullptr), 0);
}

}  // namespace
}  // namespace hotkey_test
