// What the settings code calls of the reader core's hot keys: loading the hot-key files of
// the current language and layout, refreshing the hot-key lists after that, and telling
// whether an imported file is one of the hot-key files in use. The reader core installs the
// links; until then nothing is loaded and no file is in use.
#pragma once

#include <windows.h>

struct HOTKEY_FILE_LINKS {
  void (*load_current_hotkeys)(int force);
  void (*refresh_hotkey_tables)();
  int (*is_hotkey_file_in_use)(const WCHAR* file_name);
};

// Installs the links; null restores the defaults. A null member keeps its default.
void set_hotkey_file_links(const HOTKEY_FILE_LINKS* links);
const HOTKEY_FILE_LINKS& hotkey_file_links();
// Loads the hot keys of the current settings and refreshes the lists.
void reload_hotkeys();

struct LINKS_TABLE;
// The table's entries and stand-ins, for the walk over the program's links tables.
LINKS_TABLE hotkey_file_links_table();
