// The delivered hot-key and keyboard files of layout A, set 1: the command table's default
// keys, written by the reader's own hot-key file writer, with the phone's own keys named as the
// phone names them and the right soft key left to the programs.
#include "install_data.h"

#include <string.h>

#include "atlas_files.h"
#include "command_table.h"
#include "hotkey_files.h"

namespace {

constexpr int DEFAULT_HOTKEY_SET = 1;

// The incoming-call command's default key is the right soft key, which the programs show as
// "Menu": the delivered file lists the command without keys, so that the key opens the
// program's menu; the last caller is said by an extended key's action instead.
constexpr DWORD INCOMING_CALL_COMMAND_ID = 935;

// The phone gives its own keys the scan codes of a PC keyboard's keys (the soft keys F1 and F2,
// talk and end F3 and F4, star and hash F8 and F9, back Escape, home the left Windows key); the
// keyboard file points those codes at the prompts that name the phone's keys.
struct PhoneKeyName {
  BYTE scan_code;
  const char* prompt_label;
};
constexpr PhoneKeyName phone_key_names[] = {
    {0x01, "key_promptda"},   // Back
    {0x3B, "key_promptd8"},   // left soft key
    {0x3C, "key_promptd9"},   // right soft key
    {0x3D, "key_prompt106"},  // talk
    {0x3E, "key_promptcf"},   // End
    {0x42, "key_prompt104"},  // star
    {0x43, "key_prompt105"},  // hash
    {0xDB, "key_promptc7"},   // Home
};

const KEYBOARD_LAYOUT* layout_a() {
  for (const KEYBOARD_LAYOUT& layout : keyboard_layouts)
    if (layout.letter[0] == u'A') return &layout;
  return nullptr;
}

bool is_file(const WCHAR* path) { return GetFileAttributesW(path) != 0xFFFFFFFF; }

std::string name_phone_keys() {
  for (const PhoneKeyName& key : phone_key_names) {
    int prompt = prompt_number_of_label(key.prompt_label);
    int entry = prompt - PROMPT_KEY_FIRST;
    if (prompt < 0 || entry <= 0 || entry > KEY_NAME_LAST)
      return std::string("no key-name prompt ") + key.prompt_label;
    key_name_table[key.scan_code] = static_cast<WORD>(entry);
  }
  return {};
}

void leave_without_keys(DWORD command_id) {
  HOTKEY_COMMAND* rows = command_table();
  for (int index = 0; index < COMMAND_TABLE_ROWS; ++index)
    if (rows[index].command_id == command_id) free_bindings(rows[index]);
}

}  // namespace

std::string write_default_hotkey_files(const WCHAR* folder) {
  const KEYBOARD_LAYOUT* layout = layout_a();
  if (layout == nullptr) return "no keyboard layout A";
  // The writer writes the user's files into the settings folder: here that is the defaults
  // folder of the installation, and no other folder has files to read.
  wcscpy(settingspath, folder);
  defaultspath[0] = 0;
  WCHAR hotkeys[MAX_PATH], keyboard[MAX_PATH];
  hotkey_file_name(hotkeys, MAX_PATH, 0, layout, DEFAULT_HOTKEY_SET, INSTALLED_LANGUAGE, keyboard);
  DeleteFileW(hotkeys);
  DeleteFileW(keyboard);
  set_hotkey_command_table(command_table(), COMMAND_TABLE_ROWS);
  load_hotkeys(1, layout, DEFAULT_HOTKEY_SET, INSTALLED_LANGUAGE);
  std::string problem = name_phone_keys();
  leave_without_keys(INCOMING_CALL_COMMAND_ID);
  if (problem.empty()) write_hotkey_file(layout, DEFAULT_HOTKEY_SET, INSTALLED_LANGUAGE);
  HOTKEY_COMMAND* rows = command_table();
  for (int index = 0; index < COMMAND_TABLE_ROWS; ++index) free_bindings(rows[index]);
  settingspath[0] = 0;
  if (!problem.empty()) return problem;
  if (!is_file(hotkeys) || !is_file(keyboard)) return "the hot-key files were not written";
  return {};
}
