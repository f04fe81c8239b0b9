// The delivered hot-key and keyboard files of layout A, set 1: the command table's default
// keys, written by the reader's own hot-key file writer.
#include "install_data.h"

#include <string.h>

#include "atlas_files.h"
#include "command_table.h"
#include "hotkey_files.h"

namespace {

constexpr int DEFAULT_HOTKEY_SET = 1;

const KEYBOARD_LAYOUT* layout_a() {
  for (const KEYBOARD_LAYOUT& layout : keyboard_layouts)
    if (layout.letter[0] == u'A') return &layout;
  return nullptr;
}

bool is_file(const WCHAR* path) { return GetFileAttributesW(path) != 0xFFFFFFFF; }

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
  write_hotkey_file(layout, DEFAULT_HOTKEY_SET, INSTALLED_LANGUAGE);
  HOTKEY_COMMAND* rows = command_table();
  for (int index = 0; index < COMMAND_TABLE_ROWS; ++index) free_bindings(rows[index]);
  settingspath[0] = 0;
  if (!is_file(hotkeys) || !is_file(keyboard)) return "the hot-key files were not written";
  return {};
}
