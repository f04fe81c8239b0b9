// The keyboard's key layouts: four adjustment tables of the message monitor, read once from
// "keyadjust.ini" in the defaults folder over the names of 112 keys, and the layout of the top
// window passed to the monitor when it changes.
#pragma once

#include <windows.h>

#include "qvlwinhk.h"

// A key's name in "keyadjust.ini" and its keyboard scan code.
struct KEY_NAME {
  const WCHAR* name;
  BYTE scan_code;
};
constexpr int KEY_NAME_COUNT = 112;
extern const KEY_NAME key_names[KEY_NAME_COUNT];
constexpr int KEY_LAYOUTS = 4;

// What the key layouts need outside detection: the defaults folder (null: none) and the
// monitor's two calls.
struct KEY_LAYOUT_LINKS {
  const WCHAR* (*defaults_folder)();
  void (*load_key_layouts)();
  void (*set_key_layout)(DWORD layout);
};
// Installs the links (null: the monitor's own calls and no folder); the record is copied.
void set_key_layout_links(const KEY_LAYOUT_LINKS* links);

// Fills the four tables with the identity, then maps each key that the file's section
// "key layout n" names to the key its value names; values naming no key of the table are left.
void read_key_adjust(const WCHAR* file, KEY_ADJUST* tables);
// The keyboard's layout for the top window's `key_layout` state: the monitor's tables are
// loaded the first time; a layout below 4 that differs from the last one set is passed on.
void set_window_key_layout(DWORD layout);
// Forgets the loaded tables and the layout set last (close-down).
void forget_key_layouts();

struct LINKS_TABLE;
// The table's entries and stand-ins, for the walk over the program's links tables.
LINKS_TABLE key_layout_links_table();
