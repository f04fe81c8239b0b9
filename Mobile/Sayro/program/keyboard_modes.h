// Keyboard modes and hot-key lists: the reader mode bits choose one of 22 hot-key modes; the
// lists of each mode are built from the command tables into the message monitor's shared
// memory, which the keyboard hook searches on its own thread. Everything here runs on the
// reader thread.
#pragma once

#include <windows.h>

#include "command_table.h"
#include "qvlwinhk.h"

class Area;

constexpr DWORD HOTKEY_MODES_OFF = 32767;
constexpr DWORD DISABLED_HOTKEY_MODES = 0x20E0A0;
constexpr DWORD DEFAULT_CUSTOM_MODIFIER = 0x3A;
constexpr int MODE_STACK_SIZE = 4;
constexpr DWORD LIST_ENTRIES_STEP = 256;
constexpr DWORD READER_MODE_TEXT_ENTRY = 0x100;
constexpr DWORD READER_MODE_HOT_KEYS_STOPPED = 0xC0000000u;
// The device whose digit rows keep all their bindings.
#define MULTI_KEY_DIGITS_DEVICE u"CEDA100"

// Results of run_command_by_id.
constexpr int COMMAND_RUN = 0;
constexpr int COMMAND_UNKNOWN = 2;
constexpr int COMMAND_NOT_IN_MODE = 4;

void set_reader_mode_bits(DWORD set, DWORD clear);
void clear_reader_mode_bits(DWORD bits);
DWORD reader_mode_bits();
// The hot-key mode that the mode bits choose (the first rule that applies).
DWORD hotkey_mode_for_bits(DWORD bits);
void update_hotkeys_mode();
void set_hotkeys_mode(DWORD mode);
DWORD hotkeys_mode();
DWORD dynamic_hotkeys_mode();

// Build the normal and Braille list sets, and the dynamic set; 0, or 1 when the monitor could
// not map its memory.
int build_hotkey_lists();
int build_dynamic_hotkey_lists();
// How many of a row's bindings (from the first) the working copy and so the lists take: the
// first alone, or all of them on the digit rows of the reader key's mode on the multi-key
// device. A row's further keys (the hot-key files' second keys) act nowhere else.
LONG listed_binding_count(const HOTKEY_COMMAND& row);
// After hot keys were loaded: takes the command table into the working copy, rebuilds the
// lists and hands the custom modifier to the monitor.
void refresh_hotkey_tables();
// Keeps the dynamic commands in step with the key tests along the focus area's chain.
void refresh_dynamic_hotkeys(Area* focus);
// Key tests whose operation is no dynamic command (skipped).
DWORD skipped_key_tests();

const HOTKEY_COMMAND* find_command(DWORD command);
const HOTKEY_COMMAND* find_command_for_key(DWORD entry_flags, DWORD key_press);
int run_command_by_id(DWORD command_id);
int toggle_key_describe_mode();
int key_describe_mode_active();
void release_hotkeys();

// The custom modifier's scan code (8 bits; a larger value is cut).
void set_custom_modifier(DWORD scan_code);
// The working copy of the command table (the rows the lists are built from).
HOTKEY_COMMAND* working_command_table();
// The entry of a row and one of its bindings (null: none).
HOTKEY_ENTRY hotkey_entry_of(const HOTKEY_COMMAND& row, const DWORD* binding);
// The keyboard-mode functions in the reader's command links.
struct READER_COMMAND_LINKS;
void fill_keyboard_mode_links(READER_COMMAND_LINKS* commands);
// The external settings interface runs commands by id through the keyboard modes.
void connect_settings_command_runner();
// Back to the state of a fresh start (for a new reader start in the same process).
void reset_keyboard_modes();
