// The delivered hot-key and keyboard files of layout A, set 1: read by the reader's own hot-key
// reader they give the command table exactly the default keys of that layout, but for the
// incoming-call command, which they leave without keys so that the right soft key reaches the
// programs' menus; the keyboard file names the phone's keys as the phone names them.
#include <gtest/gtest.h>

#include <testing/build_paths.h>
#include <testing/device_root_fixture.h>

#include <algorithm>
#include <string>
#include <vector>

#include "atlas_files.h"
#include "boot.h"
#include "command_table.h"
#include "hotkey_files.h"
#include "install_data.h"
#include "language_prompts.h"
#include "qvl_pro_s.h"
#include "reader_settings.h"

namespace {

// Every row's bindings: command id, then the words of each binding.
std::vector<std::vector<DWORD>> table_bindings() {
  std::vector<std::vector<DWORD>> all;
  HOTKEY_COMMAND* rows = command_table();
  for (int index = 0; index < COMMAND_TABLE_ROWS; ++index) {
    std::vector<DWORD> row = {rows[index].command_id};
    for (LONG b = 0; b < rows[index].binding_count * BINDING_WORDS; ++b) row.push_back(rows[index].bindings[b]);
    all.push_back(row);
  }
  return all;
}

void free_table_bindings() {
  HOTKEY_COMMAND* rows = command_table();
  for (int index = 0; index < COMMAND_TABLE_ROWS; ++index) free_bindings(rows[index]);
}

// The incoming-call command, whose default key is the right soft key.
constexpr DWORD INCOMING_CALL_COMMAND_ID = 935;

// The default keys as the delivered files give them: the incoming-call row without keys.
std::vector<std::vector<DWORD>> delivered(std::vector<std::vector<DWORD>> defaults) {
  for (std::vector<DWORD>& row : defaults)
    if (row[0] == INCOMING_CALL_COMMAND_ID) row.resize(1);
  return defaults;
}

std::string narrow(const WCHAR* text) {
  std::string out;
  for (; text != nullptr && *text != 0; ++text) out += static_cast<char>(*text);
  return out;
}

const KEYBOARD_LAYOUT* layout_a() {
  for (const KEYBOARD_LAYOUT& layout : keyboard_layouts)
    if (layout.letter[0] == u'A') return &layout;
  return nullptr;
}

class DeliveredHotkeys : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(phone::install_installation_data(PHONE_BIN_DIR), "");
    set_hotkey_command_table(command_table(), COMMAND_TABLE_ROWS);
  }
  void TearDown() override {
    free_table_bindings();
    settingspath[0] = 0;
    defaultspath[0] = 0;
  }
  host::testing::TemporaryDeviceRoot root_{"delivered_hotkeys"};
};

TEST_F(DeliveredHotkeys, GiveExactlyTheDefaultKeysOfLayoutASet1) {
  // The defaults as the reader gives them when no file is found.
  ASSERT_NE(layout_a(), nullptr);
  load_hotkeys(1, layout_a(), 1, INSTALLED_LANGUAGE);
  std::vector<std::vector<DWORD>> defaults = table_bindings();
  size_t bound = 0;
  for (const std::vector<DWORD>& row : defaults) bound += row.size() > 1;
  EXPECT_GT(bound, 20u) << "the default keys bind many commands";
  free_table_bindings();

  auto incoming_call = std::find_if(defaults.begin(), defaults.end(),
                                    [](const std::vector<DWORD>& row) { return row[0] == INCOMING_CALL_COMMAND_ID; });
  ASSERT_NE(incoming_call, defaults.end());
  ASSERT_GT(incoming_call->size(), 1u) << "the incoming-call command has a default key";

  reset_key_names(true);
  EXPECT_EQ(read_hotkey_file(u"\\Windows\\Defaults\\kbd00044.hkA", 0, nullptr), 1);
  EXPECT_EQ(read_hotkey_file(u"\\Windows\\Defaults\\syv00044.hkA1", 0, nullptr), 1);
  EXPECT_EQ(table_bindings(), delivered(defaults));
}

// The phone gives its keys the scan codes of a PC keyboard's; the delivered keyboard file names
// each of them as the phone does, and the other keys as before.
TEST_F(DeliveredHotkeys, TheKeyboardFileNamesThePhonesKeysAsThePhoneDoes) {
  ASSERT_GT(load_prompts_for_language(INSTALLED_LANGUAGE, u"\\Windows\\Language"), 0);
  reset_key_names(true);
  ASSERT_EQ(read_hotkey_file(u"\\Windows\\Defaults\\kbd00044.hkA", 0, nullptr), 1);
  struct Named {
    DWORD scan_code;
    const char* name;
  } const keys[] = {
      {0x3B, "left soft key"}, {0x3C, "right soft key"}, {0x3D, "talk"}, {0x3E, "End"},
      {0x01, "Back"},          {0x42, "star"},           {0x43, "hash"}, {0xDB, "Home"},
      {0x1C, "Enter"},         {0xC8, "Up"},             {0xD0, "Down"}, {0x02, "1"},
      {0x0B, "0"},             {0x1E, "A"},
  };
  for (const Named& key : keys) {
    SCOPED_TRACE(key.scan_code);
    EXPECT_EQ(narrow(key_name(key.scan_code)), key.name);
  }
  qvlpro_DeletePrompts();
}

// At start-up the reader finds the settings' layout by the layout's name prompt: with the
// installed prompts every layout of the table is found by its letter, and layout A, set 1 (the
// settings' first layout) takes its keys from the delivered files.
TEST_F(DeliveredHotkeys, AtStartUpTheSettingsLayoutTakesTheDeliveredFiles) {
  ASSERT_GT(load_prompts_for_language(INSTALLED_LANGUAGE, u"\\Windows\\Language"), 0);
  for (const KEYBOARD_LAYOUT& layout : keyboard_layouts) {
    SCOPED_TRACE(static_cast<char>(layout.letter[0]));
    EXPECT_EQ(keyboard_layout(layout.letter[0] - u'A'), &layout);
  }
  load_hotkeys(1, layout_a(), 1, INSTALLED_LANGUAGE);
  std::vector<std::vector<DWORD>> defaults = table_bindings();
  free_table_bindings();

  wcscpy(defaultspath, u"\\Windows\\Defaults");
  reader_settings = new ReaderSettings;
  reader_settings->global.system_language = INSTALLED_LANGUAGE;
  reader_settings->global.keyboard = 0;
  reader_settings->global.hotkey_set = 1;
  load_current_hotkeys(0);
  EXPECT_EQ(table_bindings(), delivered(defaults));
  delete reader_settings;
  reader_settings = nullptr;
  qvlpro_DeletePrompts();
}

}  // namespace
