// Fixed facts about key codes: which modifier bit a code gives, whether it types a character,
// and the lock keys' codes; the key press rewrite that names lit lock keys.
#pragma once

#include "qvlwinhk.h"

constexpr DWORD caps_lock_code = 0x3A;
constexpr DWORD scroll_lock_code = 0x46;
constexpr DWORD num_lock_code = 0xC5;

enum CharacterClass : BYTE { no_character = 0, keypad_key = 1, character_key = 2 };

// The modifier bit of a key code; 0x40 only when the code is the custom modifier `custom`.
BYTE modifier_bits_of(DWORD code, BYTE custom);
CharacterClass character_class_of(DWORD code);
bool is_toggle_code(DWORD code);

// A key press as it is reported and announced: a custom modifier alone gets its own code, and a
// lock key that is on gets the code that says so.
KEYPRESS rewrite_toggle_keys(KEYPRESS key);

// The key state machine of the hook: 1 swallows the key event.
int key_state_machine(UINT virtual_key, LPARAM lParam);
