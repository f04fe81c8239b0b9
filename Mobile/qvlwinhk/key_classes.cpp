// The tables of key codes, the lock-key rewrite and the scan codes of the reader's poked keys.
#include "key_classes.h"

#include "hook_state.h"

BYTE modifier_bits_of(DWORD code, BYTE custom) {
  switch (code) {
    case 0x1D: return KEYPRESS_LEFT_CTRL;
    case 0x9D: return KEYPRESS_RIGHT_CTRL;
    case 0x2A: return KEYPRESS_LEFT_SHIFT;
    case 0x38: return KEYPRESS_LEFT_ALT;
    case 0xB8: return KEYPRESS_RIGHT_ALT;
    case 0x29:
    case 0x3A:
    case 0x46:
    case 0x52:
    case 0xD2: return custom != 0 && code == custom ? KEYPRESS_CUSTOM_MODIFIER : 0;
  }
  return 0;
}

CharacterClass character_class_of(DWORD code) {
  auto within = [code](DWORD low, DWORD high) { return code >= low && code <= high; };
  if (within(0x02, 0x0D) || within(0x0F, 0x1C) || within(0x1E, 0x29) || within(0x2B, 0x35) ||
      code == 0x39 || code == 0x56 || code == 0xD3)
    return character_key;
  if (code == 0x37 || within(0x47, 0x53) || code == 0x9C || code == 0xB5) return keypad_key;
  return no_character;
}

bool is_toggle_code(DWORD code) {
  return code == caps_lock_code || code == scroll_lock_code || code == num_lock_code;
}

KEYPRESS rewrite_toggle_keys(KEYPRESS key) {
  const HookState& state = hook_state();
  if (keypress_code(key) == 0 && (key & KEYPRESS_MODIFIER_MASK) == KEYPRESS_CUSTOM_MODIFIER)
    key = keypress_with_code(key & ~KEYPRESS_MODIFIER_MASK, state.custom_modifier);
  DWORD code = keypress_code(key);
  if (code == caps_lock_code && state.caps_lock) return keypress_with_code(key, 0x59);
  if (code == scroll_lock_code && state.scroll_lock) return keypress_with_code(key, 0x5B);
  if (code == num_lock_code && state.num_lock) return keypress_with_code(key, 0x5A);
  return key;
}

extern "C" DWORD poked_scan_from_vkey(DWORD virtual_key) {
  switch (virtual_key) {
    case VK_BACK: return 14;
    case '!': return 201;
    case '"': return 209;
    case '#': return 207;
    case '$': return 199;
    case '%': return 203;
    case '&': return 200;
    case '\'': return 205;
    case '(': return 208;
    case '.': return 211;
  }
  return 0;
}
