// A small command table with the rows the hot-key tests need, the reader's prompts for key
// names and groups, the settings and defaults folders on a fresh device root, and a builder
// of hot-key file bytes for hand-made and damaged files.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>
#include <testing/device_root_fixture.h>

#include <string>
#include <vector>

#include "atlas_files.h"
#include "hotkey_files.h"
#include "language_prompts.h"
#include "qvl_pro_s.h"
#include "reader_settings.h"

namespace hotkey_test {

constexpr DWORD MODE(int m) { return 1u << m; }
constexpr DWORD LCTRL = 1, RCTRL = 2, LSHIFT = 4, RALT = 32, LALT = 16, CMOD = 64;
// The variants 1 and 2 say "as variant 0".
constexpr DWORD SAME_MOD = 256, SAME_SCAN = 250;

// Command ids of the table.
constexpr DWORD ID_QUORVEL = 934, ID_HOME = 849, ID_BACK = 851, ID_SMART_1 = 854,
                ID_SMART_2 = 855, ID_EXT_HOME = 870, ID_KEY_UP = 419, ID_GUI_ALT = 768,
                ID_LAYOUT_B = 936;

struct RowSpec {
  DWORD id;
  DWORD modes;
  DWORD key_a[6];
  DWORD key_b[6];
  DWORD prompt;
  const char* name;
};

inline HOTKEY_COMMAND make_row(const RowSpec& spec) {
  HOTKEY_COMMAND row = {};
  row.mode_mask = spec.modes;
  row.kind = COMMAND_KIND_OPERATION;
  memcpy(row.default_key_a, spec.key_a, sizeof row.default_key_a);
  memcpy(row.default_key_b, spec.key_b, sizeof row.default_key_b);
  row.flags = 1;
  row.type = 19;
  row.prompt = spec.prompt;
  row.selected_binding = -1;
  row.command_id = spec.id;
  row.name = spec.name;
  return row;
}

#define KEY(m, s) {m, s, SAME_MOD, SAME_SCAN, SAME_MOD, SAME_SCAN}
#define NO_KEY {0, 0, SAME_MOD, SAME_SCAN, SAME_MOD, SAME_SCAN}
inline std::vector<HOTKEY_COMMAND> command_rows() {
  const RowSpec specs[] = {
      {ID_QUORVEL, MODE(0) | MODE(1), KEY(0, 219), NO_KEY, 3600, "CMD_SMART_quorvel"},
      {ID_HOME, MODE(16), KEY(0, 219), NO_KEY, 3601, "CMD_SMART_home"},
      {ID_BACK, MODE(16), KEY(0, 1), NO_KEY, 3602, "CMD_SMART_back"},
      {ID_SMART_1, MODE(16), KEY(0, 2), KEY(0, 16), 3603, "CMD_SMART_1"},
      {ID_SMART_2, MODE(16), KEY(0, 3), KEY(0, 17), 3604, "CMD_SMART_2"},
      {ID_EXT_HOME, MODE(17), KEY(0, 219), NO_KEY, 3605, "CMD_SMART_EXT_home"},
      {0, MODE(2), NO_KEY, NO_KEY, 0x800000, nullptr},
      {ID_KEY_UP, MODE(0) | MODE(10), NO_KEY, NO_KEY, 3606, "CMD_KEY_UP"},
      {ID_GUI_ALT, MODE(0) | MODE(10), {LALT, 0, SAME_MOD, SAME_SCAN, SAME_MOD, SAME_SCAN},
       NO_KEY, 3607, "CMD_GUI_ALT"},
      // Variant 1 (layout B) has a key of its own, variant 2 none.
      {ID_LAYOUT_B, MODE(0), {0, 59, LCTRL, 60, SAME_MOD, 0}, NO_KEY, 0x800001, "CMD_B"},
  };
  std::vector<HOTKEY_COMMAND> rows;
  for (const RowSpec& spec : specs) rows.push_back(make_row(spec));
  return rows;
}
#undef KEY
#undef NO_KEY

// {excluded, flags, key press} of each binding.
inline std::vector<std::vector<DWORD>> bindings_of(const HOTKEY_COMMAND& row) {
  std::vector<std::vector<DWORD>> result;
  for (LONG index = 0; index < row.binding_count; ++index) {
    const DWORD* words = row.bindings + index * BINDING_WORDS;
    result.push_back({words[0], words[1], words[2]});
  }
  return result;
}

// The key presses of a row's bindings.
inline std::vector<DWORD> keys_of(const HOTKEY_COMMAND& row) {
  std::vector<DWORD> keys;
  for (const auto& binding : bindings_of(row)) keys.push_back(binding[2]);
  return keys;
}

inline DWORD press(DWORD scan, DWORD modifiers = 0) { return make_key_press(scan, modifiers); }

// Bytes of a tagged file.
struct FileBytes {
  std::string bytes;
  FileBytes& magic(const char* text = "UCP!") {
    bytes.append(text, 4);
    return *this;
  }
  FileBytes& word(WORD value) {
    bytes.append(reinterpret_cast<const char*>(&value), 2);
    return *this;
  }
  FileBytes& dword(DWORD value) {
    bytes.append(reinterpret_cast<const char*>(&value), 4);
    return *this;
  }
  FileBytes& section(WORD id) { return word(id); }
  FileBytes& end() { return word(0); }
  FileBytes& raw(WORD id, const std::string& value) {
    word(id);
    bytes.push_back(static_cast<char>(value.size()));
    bytes += value;
    return *this;
  }
  FileBytes& binding(DWORD command_id, WORD excluded, DWORD key_press) {
    std::string value(8, 0);
    WORD id = static_cast<WORD>(command_id);
    memcpy(&value[0], &id, 2);
    memcpy(&value[2], &excluded, 2);
    memcpy(&value[4], &key_press, 4);
    return raw(FIELD_HOTKEY, value);
  }
  FileBytes& keyless(DWORD command_id) {
    std::string value(2, 0);
    WORD id = static_cast<WORD>(command_id);
    memcpy(&value[0], &id, 2);
    return raw(FIELD_HOTKEY_ID, value);
  }
  FileBytes& old_set(DWORD value) {
    return raw(FIELD_OLD_HOTKEY_SET, std::string(reinterpret_cast<const char*>(&value), 4));
  }
  FileBytes& block(WORD id, const std::string& data) {
    word(id);
    bytes.push_back(static_cast<char>(stored_data_block));
    word(static_cast<WORD>(data.size()));
    bytes += data;
    return *this;
  }
};

class HotkeyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root.write_file("Lang/PRO00044.INI", prompts());
    ASSERT_GT(load_prompts_for_language(44, u"\\Lang"), 0);
    CreateDirectoryW(u"\\Settings", nullptr);
    CreateDirectoryW(u"\\Defaults", nullptr);
    wcscpy(settingspath, u"\\Settings");
    wcscpy(defaultspath, u"\\Defaults");
    custom_settingspath = 1;
    reader_settings = new ReaderSettings;
    reader_settings->global.system_language = 44;
    reader_settings->global.keyboard_lang = 0;
    reader_settings->global.keyboard = 0;
    reader_settings->global.hotkey_set = 1;
    rows = command_rows();
    set_hotkey_command_table(rows.data(), static_cast<int>(rows.size()));
    reset_key_names(true);
    hotkey_custom_modifier = DEFAULT_CUSTOM_MODIFIER;
  }
  void TearDown() override {
    for (HOTKEY_COMMAND& row : rows) free_bindings(row);
    set_hotkey_command_table(nullptr, 0);
    release_key_texts();
    delete reader_settings;
    reader_settings = nullptr;
    settingspath[0] = defaultspath[0] = 0;
    custom_settingspath = 0;
    special_access = nullptr;
    qvlpro_DeletePrompts();
  }

  static std::string prompts() {
    return "scan_code = Scan %02X\r\n"
           "key_prompt1 = Escape\r\nkey_prompt2 = 1\r\nkey_prompt3 = 2\r\nkey_prompt1e = A\r\n"
           "key_prompt2b = Backslash\r\nkey_prompt56 = Less than\r\nkey_prompt3b = F1\r\n"
           "key_prompt3c = F2\r\nkey_prompt10 = Q\r\nkey_prompt11 = W\r\n"
           "key_prompt80 = Control\r\nkey_prompt81 = Shift\r\nkey_prompt82 = Alt\r\n"
           "key_promptdb = Windows\r\nkey_prompt104 = Yellow\r\n"
           "Lctrl = Left Control\r\nRctrl = Right Control\r\nLshift = Left Shift\r\n"
           "Rshift = Right Shift\r\nLalt = Left Alt\r\nRalt = Right Alt\r\nCmod = Custom\r\n"
           "IDC_COMMAND_SETd = Keys\r\nIDC_COMMAND_SET13 = Phone\r\nNULL_CMD = Special\r\n"
           "KEYBOARD_A = Standard\r\nKEYBOARD_B = Second\r\nKEYBOARD_C = Third\r\n"
           "KEYBOARD_I = First\r\n"
           "AREA_TYPE34 = Quorvel\r\nAREA_TYPE35 = Home\r\nAREA_TYPE36 = Back\r\n"
           "AREA_TYPE37 = Phone key 1\r\nAREA_TYPE38 = Two\r\nAREA_TYPE39 = Extended home\r\n"
           "AREA_TYPE3a = Up\r\nAREA_TYPE3b = Alt menu\r\n";
  }

  // The rows' prompts 3600..3607 are the labels AREA_TYPE34..AREA_TYPE3b above.
  HOTKEY_COMMAND& row(DWORD id) {
    for (HOTKEY_COMMAND& candidate : rows)
      if (candidate.command_id == id) return candidate;
    return rows.back();
  }
  HOTKEY_COMMAND& default_row() { return rows[6]; }

  void write_device_file(const std::string& relative, const std::string& bytes) {
    root.write_file(relative, bytes);
  }
  std::string read_device_file(const std::string& relative) {
    std::string path = (root.path() / relative).string();
    FILE* file = fopen(path.c_str(), "rb");
    if (file == nullptr) return "";
    std::string bytes;
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, got);
    fclose(file);
    return bytes;
  }
  bool device_file_exists(const std::string& relative) {
    return std::filesystem::exists(root.path() / relative);
  }

  host::testing::TemporaryDeviceRoot root{"hotkey_files"};
  std::vector<HOTKEY_COMMAND> rows;
};

}  // namespace hotkey_test
