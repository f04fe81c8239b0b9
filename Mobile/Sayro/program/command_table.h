// The reader's command tables: the command table, the dynamic command table of the commands
// that a detection map gives per screen area, and the key-describe row. Each row says what runs,
// in which hot-key modes, and which keys are bound to it by default.
#pragma once

#include <windows.h>

#include "hotkey_command.h"

static_assert(sizeof(HOTKEY_COMMAND) == 29 * 4, "a command row is 29 words");

// The command table proper, then the rows that make text entry reachable: a default row of
// hot-key mode 8 that hands typed keys to the reader window, and its editing keys.
constexpr int COMMAND_TABLE_MAIN_ROWS = 128;
constexpr int TEXT_ENTRY_ROWS = 11;
constexpr int COMMAND_TABLE_ROWS = COMMAND_TABLE_MAIN_ROWS + TEXT_ENTRY_ROWS;
constexpr int DYNAMIC_COMMAND_ROWS = 60;

// Mode mask bit 29: the row is never listed.
constexpr DWORD COMMAND_NEVER_LISTED = 1u << 29;
// A binding is three words: {excluded modes, flags, key press}.
constexpr int BINDING_WORDS = 3;
constexpr DWORD BINDING_BRAILLE_ONLY = 32;
// Row flags: bit 1 runs through the model window, bits 2 and 3 make the row its modes' default,
// bit 6 adds a release action, bit 9 marks a default of kind 5.
constexpr DWORD COMMAND_FLAG_MODEL_WINDOW = 0x2;
constexpr DWORD COMMAND_FLAG_DEFAULT = 0x4 | 0x8;
constexpr DWORD COMMAND_FLAG_RELEASE = 0x40;
constexpr DWORD COMMAND_FLAG_DEFAULT_KIND_5 = 0x200;
constexpr DWORD COMMAND_TYPE_NULL = 26;
constexpr DWORD COMMAND_CLOSE_READER = 737;
constexpr DWORD NO_SCAN_CODE = 250;
constexpr DWORD SAME_MODIFIERS = 256;
constexpr DWORD NO_PROMPT = 0x800000;

// A key press: modifier bits 0..6, scan code in bits 7..14.
constexpr DWORD key_press_of(DWORD modifiers, DWORD scan_code) { return modifiers | (scan_code << 7); }

// Text-entry key codes that the added rows give.
constexpr DWORD TEXT_KEY_CHARACTER = 408;
constexpr DWORD TEXT_KEY_LEFT = 239;
constexpr DWORD TEXT_KEY_RIGHT = 240;
constexpr DWORD TEXT_KEY_START = 241;
constexpr DWORD TEXT_KEY_END = 242;
constexpr DWORD TEXT_KEY_BACKSPACE = 243;
constexpr DWORD TEXT_KEY_DELETE = 244;
constexpr DWORD TEXT_KEY_ACCEPT = 245;
constexpr DWORD TEXT_KEY_CANCEL = 246;
constexpr DWORD TEXT_KEY_READ_TEXT = 250;
constexpr DWORD TEXT_KEY_READ_CHARACTER = 254;

// The static tables, filled once (default keys as bindings are not set here).
HOTKEY_COMMAND* command_table();
HOTKEY_COMMAND* dynamic_command_table();
HOTKEY_COMMAND* key_describe_row();
bool is_command_table_row(const HOTKEY_COMMAND* row);

// The key press of a row's default key (A or B) in variant 0; 0 when it has none.
DWORD default_key_press(const HOTKEY_COMMAND& row, int second);
// Frees a row's bindings.
void free_bindings(HOTKEY_COMMAND& row);
// Gives the row `count` bindings (all zero); false when the memory cannot be had.
bool allocate_bindings(HOTKEY_COMMAND& row, LONG count);
// Gives each row of the table its default keys as bindings {0, 0, key press}.
void bind_default_keys(HOTKEY_COMMAND* rows, int count);
