// Keys in words: the keyboard layouts, the key-name table of the current layout (one prompt
// per scan code), the texts of key combinations and commands, the key classes of the key
// echo and the spoken form of a key. Reader thread only.
#pragma once

#include <windows.h>

#include "hotkey_command.h"

class UString;

// Prompts.
constexpr int PROMPT_SCAN_CODE = 2540;   // scan_code: "%02X"-style format of a key without name
constexpr int PROMPT_KEY_FIRST = 2541;   // key_prompt: entry v names the key by 2541 + v
constexpr int PROMPT_MODIFIER_FIRST = 3468;  // Lctrl, Rctrl, Lshift, Rshift, Lalt, Ralt, Cmod
constexpr int PROMPT_COMMAND_SET = 3475;     // IDC_COMMAND_SET + type
constexpr int PROMPT_NULL_COMMAND = 3501;    // NULL_CMD: the group of type 26
constexpr DWORD NULL_COMMAND_TYPE = 26;

// Key presses: modifier bits 0..6 and the scan code in bits 7..14.
constexpr DWORD KEY_MODIFIER_BITS = 0x7F;
constexpr DWORD KEY_CTRL_BITS = 0x03;
constexpr DWORD KEY_SHIFT_BITS = 0x0C;
constexpr DWORD KEY_ALT_BITS = 0x30;
constexpr DWORD KEY_CUSTOM_MODIFIER_BIT = 0x40;
inline DWORD key_scan_code(DWORD key_press) { return (key_press >> 7) & 0xFF; }
inline DWORD make_key_press(DWORD scan_code, DWORD modifiers) {
  return (scan_code & 0xFF) << 7 | (modifiers & KEY_MODIFIER_BITS);
}

// One keyboard layout.
struct KEYBOARD_LAYOUT {
  const WCHAR* letter;
  int name_prompt;
  int prompt_count;  // its name and the names of its hot-key sets
  WORD word1;
  WORD word2;
  DWORD flags;       // LAYOUT_BUILTIN_NAMES
  BYTE custom_modifier;
  DWORD spare;
};
constexpr DWORD LAYOUT_BUILTIN_NAMES = 1;
constexpr int KEYBOARD_LAYOUT_COUNT = 9;
extern const KEYBOARD_LAYOUT keyboard_layouts[KEYBOARD_LAYOUT_COUNT];

// The row whose letter is 'A' + index and whose name prompt is not empty, else the first row.
const KEYBOARD_LAYOUT* keyboard_layout(int index);
// The index ('A' = 0) of a row.
int layout_index(const KEYBOARD_LAYOUT* layout);

// The key-name table of the current layout: 256 entries, one per scan code.
constexpr int KEY_NAME_ENTRIES = 256;
constexpr WORD KEY_NAME_LAST = 269;
extern WORD key_name_table[KEY_NAME_ENTRIES];
constexpr int KEY_NAME_CTRL = 128;
constexpr int KEY_NAME_SHIFT = 129;
constexpr int KEY_NAME_ALT = 130;
// The built-in table, or (false) an empty one.
void reset_key_names(bool builtin);
// The hot-key language 1 types with the key 86 what others type with 43.
DWORD remap_scan_code(DWORD scan_code, DWORD language);
void apply_key_name_remap(DWORD language);

// The key's name, or null for a key without one.
const WCHAR* key_name(DWORD scan_code);
// The name, or the prompt scan_code as a format for "%02X".
void describe_scan_code(DWORD scan_code, WCHAR* out, int size);
// The text of a key press; valid until the next call. Null frees the text.
const WCHAR* describe_key_combination(const DWORD* key_press);
// The command's group and spoken name in one text; valid until the next call. Null frees it.
const WCHAR* describe_command(const HOTKEY_COMMAND* row, int name_first);
// Frees the description buffers and the kept modifier names (at reader stop).
void release_key_texts();

// Key classes of the key echo.
constexpr DWORD KEY_CLASS_WINDOWS = 0x1;
constexpr DWORD KEY_CLASS_CURSOR = 0x2;
constexpr DWORD KEY_CLASS_FUNCTION = 0x4;
constexpr DWORD KEY_CLASS_TAB = 0x8;
constexpr DWORD KEY_CLASS_ENTER = 0x10;
constexpr DWORD KEY_CLASS_SPACE = 0x20;
constexpr DWORD KEY_CLASS_ESCAPE = 0x40;
constexpr DWORD KEY_CLASS_EDITING = 0x80;
constexpr DWORD KEY_CLASS_LOCK = 0x100;
constexpr DWORD KEY_CLASS_CHARACTER = 0x200;
constexpr DWORD KEY_CLASS_BREAK = 0x400;
constexpr DWORD KEY_CLASS_KEYPAD = 0x800;
constexpr DWORD KEY_CLASS_ANY_CHOSEN = 0x1000;  // in a class mask: speak every class
constexpr DWORD KEY_CLASS_NO_KEY = 0x80000000;
DWORD key_class_of_scan_code(DWORD scan_code);
DWORD key_echo_class(DWORD key_press);
// Adds the key's spoken form to the utterance; returns the key's class.
DWORD speak_key(UString* utterance, DWORD key_press, DWORD class_mask);

// key_echo_class and speak_key as the focus announcement's key echo.
struct FOCUS_CHANGE_LINKS;
void fill_key_echo_links(FOCUS_CHANGE_LINKS* links);
