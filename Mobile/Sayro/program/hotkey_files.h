// Hot-key files: the keys of the reader's commands, one file per spoken language, keyboard
// layout and hot-key set, in the defaults folder and in the user's settings folder, each with
// a keyboard file beside it that names the layout's keys. Loading gives the command table its
// bindings (files first, then the layout's default keys with their conflicts resolved);
// writing saves the user's files. Also the command-use statistics of "-kstats". Reader thread.
#pragma once

#include <windows.h>

#include "command_table.h"
#include "hotkey_command.h"
#include "key_names.h"
#include "keyboard_modes.h"

// The command table the files fill. The keyboard-mode code installs its table; tests install
// small ones.
struct COMMAND_TABLE_VIEW {
  HOTKEY_COMMAND* rows;
  int count;
};
extern COMMAND_TABLE_VIEW hotkey_command_table;
void set_hotkey_command_table(HOTKEY_COMMAND* rows, int count);

// Bindings of a row (BINDING_WORDS each, command_table.h).
// Excluded-modes code bits: bit 0 mode 10, bit 1 mode 1, bit 2 mode 0.
DWORD excluded_modes_mask(DWORD excluded_code);
bool add_command_binding(HOTKEY_COMMAND* row, DWORD excluded, DWORD flags, DWORD key_press);
void remove_command_binding(HOTKEY_COMMAND* row, int index);
// Appends a binding read from a file or given as a default (a key press of 0 is ignored):
// the row's state bits are cleared, the changed flag set, and the dump gets its line.
void add_binding_to_row(HOTKEY_COMMAND* row, DWORD excluded, DWORD key_press);

// Row state bits that loading reads.
constexpr DWORD ROW_GETS_DEFAULTS = 1;
constexpr DWORD ROW_STAYS_WITHOUT_KEYS = 2;

// Loading state.
extern BYTE hotkey_custom_modifier;  // scan code of the custom modifier key
extern int hotkeys_changed;          // set when a binding is added
extern int hotkeys_loaded;           // the command table's keys came from a load

// Sections and fields.
constexpr WORD SECTION_HOTKEYS_OLD = 12;
constexpr WORD SECTION_HOTKEYS = 40;
constexpr WORD SECTION_KEYBOARD = 56;
constexpr WORD FIELD_HOTKEY_ID = 1244;
constexpr WORD FIELD_OLD_HOTKEY_SET = 1245;
constexpr WORD FIELD_HOTKEY = 1751;
constexpr WORD FIELD_OLD_MODIFIER = 1752;
constexpr WORD FIELD_MODIFIER = 1867;
constexpr WORD FIELD_OLD_HOTKEY = 1194;
constexpr WORD FIELD_KEY_NAMES = 2617;
constexpr DWORD OLD_HOTKEY_SET_NONE = 65535;


// Names. Language 0: the reader's language; -1: any language; set -1: any set.
void hotkey_file_name(WCHAR* name, int size, int in_defaults, const KEYBOARD_LAYOUT* layout,
                      int set, int language, WCHAR* keyboard_name);
// The variant of the default keys (0..2) that a layout and set use, or -1 for none.
int default_key_variant(const KEYBOARD_LAYOUT* layout, int set);

// 1 when the file had the magic and no old section; applies what it reads. The value of an
// old-set field read is left in `old_set` (65535 when there was none).
int read_hotkey_file(const WCHAR* path, int accept_old, DWORD* old_set);
void write_hotkey_file(const KEYBOARD_LAYOUT* layout, int set, int language);
// 1 when `file_name` is the name of the hot-key or keyboard file the settings use.
int is_hotkey_file_in_use(const WCHAR* file_name);

// The hot-key set of the settings (a stored 255 is -1, any set).
int current_hotkey_set();
void load_hotkeys(int force, const KEYBOARD_LAYOUT* layout, int set, int language);
void load_current_hotkeys(int force);
// The loading and the in-use test for the settings code (HOTKEY_FILE_LINKS), and the key texts
// and the use count for the reader window (READER_COMMAND_LINKS).
struct HOTKEY_FILE_LINKS;
struct READER_COMMAND_LINKS;
void fill_hotkey_file_links(HOTKEY_FILE_LINKS* links);
void fill_hotkey_file_links(READER_COMMAND_LINKS* commands);
// Gives the command table to the loader.
void connect_hotkey_command_table();
// At reader stop: saves the statistics and frees the key texts.
void release_hotkey_files();

// Key statistics: kept only while on ("-kstats").
constexpr DWORD KEY_STATISTICS_IDS = 1031;
void set_key_statistics(int on);
void count_command_use(DWORD command_id);
DWORD command_use_count(DWORD command_id);
// Adds the counts to "STATS_syv.INI" in `folder` and clears them.
void save_key_statistics(const WCHAR* folder);
