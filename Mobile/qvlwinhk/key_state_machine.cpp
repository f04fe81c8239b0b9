// The hook's key state machine: the modifier sets, the lock keys, the lone-modifier and custom
// modifier rules, and the hand-over of each key press to the hot-key matcher.
#include "hook_state.h"
#include "key_classes.h"

namespace {

constexpr DWORD modifier_pairs[] = {KEYPRESS_LEFT_CTRL | KEYPRESS_RIGHT_CTRL,
                                    KEYPRESS_LEFT_SHIFT | KEYPRESS_RIGHT_SHIFT,
                                    KEYPRESS_LEFT_ALT | KEYPRESS_RIGHT_ALT};
constexpr int pair_keys[] = {VK_CONTROL, VK_SHIFT, VK_MENU};
constexpr DWORD shift_pair = KEYPRESS_LEFT_SHIFT | KEYPRESS_RIGHT_SHIFT;

bool is_physically_down(int virtual_key) { return (GetAsyncKeyState(virtual_key) & 0x8000) != 0; }

UINT virtual_key_of_code(DWORD code) {
  DWORD scan = (code & 0x7F) | ((code & 0x80) ? 0xE000 : 0);
  return MapVirtualKeyW(scan, 1) & 0xFF;
}

bool is_modifier_virtual_key(UINT key) {
  return (key >= VK_SHIFT && key <= VK_MENU) || (key >= VK_LSHIFT && key <= VK_RMENU);
}

struct KeyEvent {
  UINT virtual_key;
  LPARAM lParam;
  bool down;
  bool repeat;
  DWORD code;
  BYTE modifiers;  // the modifier bits the code gives
  bool numlock_navigation;
};

KeyEvent read_event(UINT virtual_key, LPARAM lParam) {
  KeyEvent e{virtual_key, lParam, (lParam & (1u << 31)) == 0, false, 0, 0, false};
  DWORD code = (lParam >> 16) & 0xFF;
  if (code < 0xF0) code = (code & 0x7F) | ((lParam & (1 << 24)) ? 0x80 : 0);
  if (code >= 0xE1 && code <= 0xEF)
    code = winhook_qvl_systeminfo.application_keys[code - 0xE0] & 0xFF;
  e.code = code;
  // A swallowed hot key never shows as down; its held slot tells that it still is.
  const DWORD* held = hook_state().held_keys;
  bool held_hot_key = code != 0 && (held[0] == code || held[1] == code);
  e.repeat = e.down && (held_hot_key || is_physically_down(static_cast<int>(virtual_key)));
  return e;
}

void track_windows_key(const KeyEvent& e) {
  HookState& state = hook_state();
  state.follows_windows_key = state.windows_key_armed && e.down;
  state.windows_key_armed = false;
  if (e.down && (e.code == 0xDB || e.code == 0xDC)) {
    state.follows_windows_key = false;
    state.windows_key_armed = true;
  }
}

void track_toggle_states(const KeyEvent& e) {
  HookState& state = hook_state();
  auto predicted = [](int key) { return GetAsyncKeyState(key) == 0; };
  if (e.down && !e.repeat && e.code == caps_lock_code) {
    state.caps_lock = predicted(VK_CAPITAL);
  } else if (e.down && !e.repeat && e.code == scroll_lock_code) {
    state.scroll_lock = predicted(VK_SCROLL);
  } else if (e.down && !e.repeat && e.code == num_lock_code) {
    state.num_lock = predicted(VK_NUMLOCK);
  } else {
    state.caps_lock = (GetAsyncKeyState(VK_CAPITAL) & 1) != 0;
    state.scroll_lock = (GetAsyncKeyState(VK_SCROLL) & 1) != 0;
    state.num_lock = (GetAsyncKeyState(VK_NUMLOCK) & 1) != 0;
  }
  state.numlock_copy = state.num_lock;
}

void honour_numlock_off_request(const KeyEvent& e) {
  HookState& state = hook_state();
  if (!state.numlock_off_request || e.down || e.virtual_key != VK_NUMLOCK) return;
  state.numlock_off_request = false;
  keybd_event(VK_NUMLOCK, 0x45, KEYEVENTF_EXTENDEDKEY, 0);
  keybd_event(VK_NUMLOCK, 0x45, KEYEVENTF_EXTENDEDKEY | KEYEVENTF_KEYUP, 0);
}

bool is_numlock_navigation(const KeyEvent& e) {
  if (!hook_state().num_lock || (e.lParam & (1 << 24))) return false;
  UINT k = e.virtual_key;
  return k == VK_CLEAR || (k >= VK_PRIOR && k <= VK_DOWN) || k == VK_INSERT || k == VK_DELETE;
}

// Updates the latched sides and the current modifiers for this event.
void update_modifiers(const KeyEvent& e) {
  HookState& state = hook_state();
  ProcessState& local = process_state();
  if (e.modifiers != 0 && state.numlock_shift_latch == 0) {
    for (DWORD pair : modifier_pairs)
      if (e.modifiers & pair)
        local.latched_modifiers =
            static_cast<BYTE>((local.latched_modifiers & ~pair) | (e.modifiers & pair));
  }
  for (int i = 0; i < 3; ++i) {
    DWORD pair = modifier_pairs[i];
    DWORD bits = is_physically_down(pair_keys[i]) ? (local.latched_modifiers & pair) : 0;
    if (pair == shift_pair && e.numlock_navigation && bits == 0 &&
        (local.latched_modifiers & pair)) {
      bits = local.latched_modifiers & pair;
      state.numlock_shift_latch = bits;
    }
    local.current_modifiers = static_cast<BYTE>((local.current_modifiers & ~pair) | bits);
  }
  if (e.modifiers == 0) {
    BYTE custom = state.custom_modifier;
    if (custom == 0) {
      local.current_modifiers &= ~KEYPRESS_CUSTOM_MODIFIER;
    } else if (custom != e.code && custom != 0x29 && custom != 0x52 && custom != 0xD2) {
      bool held = is_physically_down(static_cast<int>(virtual_key_of_code(custom)));
      local.current_modifiers =
          static_cast<BYTE>(held ? (local.current_modifiers | KEYPRESS_CUSTOM_MODIFIER)
                                 : (local.current_modifiers & ~KEYPRESS_CUSTOM_MODIFIER));
    }
    return;
  }
  if (e.modifiers & KEYPRESS_CUSTOM_MODIFIER) {
    local.current_modifiers =
        static_cast<BYTE>(e.down ? (local.current_modifiers | KEYPRESS_CUSTOM_MODIFIER)
                                 : (local.current_modifiers & ~KEYPRESS_CUSTOM_MODIFIER));
  }
  for (DWORD pair : modifier_pairs) {
    if ((e.modifiers & pair) == 0) continue;
    if (e.down) {
      local.current_modifiers =
          static_cast<BYTE>((local.current_modifiers & ~pair) | (local.latched_modifiers & pair));
    } else {
      local.current_modifiers &= static_cast<BYTE>(~pair);
      local.latched_modifiers &= static_cast<BYTE>(~pair);
    }
  }
}

// Hands a key press to the matcher; true when a hot key took it.
bool match(const KeyEvent& e, KEYPRESS keypress) {
  HookState& state = hook_state();
  state.lone_modifier = false;
  UINT character = MapVirtualKeyW(e.virtual_key, 2);
  keypress |= (character & 0xFFFF) << KEYPRESS_CHARACTER_SHIFT;
  DWORD flags = (character & 0x80000000u) ? 2 : 0;
  if (test_for_action(&keypress, e.down, e.code, flags, e.virtual_key, e.lParam, FALSE) == 0)
    return false;
  state.acted = true;
  return true;
}

// The lone-modifier rule: a modifier pressed with none held before, and released with nothing
// pressed between, is a key press of its own.
bool modifier_event(const KeyEvent& e, BYTE before) {
  HookState& state = hook_state();
  if (e.down) {
    if (state.numlock_shift_latch != 0) {
      state.numlock_shift_latch = 0;
      state.lone_modifier = false;
    } else if (before == 0) {
      state.lone_modifier = true;
    }
    return false;
  }
  if (!state.lone_modifier || (before & shift_pair)) return false;
  // The release of Ctrl, Shift or Alt goes on even when it acted, so that it is not left down.
  return match(e, before) && !state.toggle_key && !is_modifier_virtual_key(e.virtual_key);
}

bool other_key_event(const KeyEvent& e) {
  HookState& state = hook_state();
  if (!e.down) {
    if (e.code == state.last_unmatched_key) state.last_unmatched_key = 0;
    bool held = false;
    for (DWORD& slot : state.held_keys) {
      if (slot != 0 && slot == e.code) {
        slot = 0;
        held = true;
      }
    }
    if (held) send_release_action();
    return held && !state.toggle_key;
  }
  state.key_down_time = GetTickCount();
  state.last_unmatched_key = 0;
  KEYPRESS keypress = (e.code << KEYPRESS_CODE_SHIFT) | process_state().current_modifiers |
                      (e.repeat ? KEYPRESS_REPEAT : 0);
  return match(e, keypress) && !state.toggle_key;
}

// Runs the key press parts of the machine; true swallows.
bool key_press_step(const KeyEvent& e, BYTE before) {
  HookState& state = hook_state();
  if (state.numlock_shift_latch != 0) {
    if (!state.reset_sent) post_counted_to_detection(WM_OSM_RESET, 0, 0);
    state.reset_sent = true;
  } else {
    state.reset_sent = false;
  }
  if (is_modifier_virtual_key(e.virtual_key) || e.modifiers != 0) return modifier_event(e, before);
  return other_key_event(e);
}

void inject_custom_modifier(const KeyEvent& e) {
  UINT key = virtual_key_of_code(e.code);
  if (key == 0) key = e.virtual_key & 0xFF;
  PostMessageW(hook_state().detect_window, WM_OSM_KEY_INJECT, key, (e.code & 0x80) ? 1 : 0);
}

// A custom modifier tapped alone still types its key; a lock key used as one is set back.
int custom_modifier_outcome(const KeyEvent& e) {
  const HookState& state = hook_state();
  bool toggle = state.toggle_key;
  if (state.acted && toggle) {
    inject_custom_modifier(e);
    return 0;
  }
  if (e.down) return toggle ? 0 : 1;
  if (state.acted) return 1;
  if (toggle) return 0;
  inject_custom_modifier(e);
  return 1;
}

}  // namespace

int key_state_machine(UINT virtual_key, LPARAM lParam) {
  HookState& state = hook_state();
  ProcessState& local = process_state();
  KeyEvent e = read_event(virtual_key, lParam);
  if (e.down) state.acted = false;
  track_windows_key(e);
  track_toggle_states(e);
  honour_numlock_off_request(e);
  e.modifiers = modifier_bits_of(e.code, state.custom_modifier);
  state.toggle_key = is_toggle_code(e.code);
  e.numlock_navigation = is_numlock_navigation(e);
  BYTE before = local.current_modifiers;
  update_modifiers(e);
  publish_modifiers();
  if (local.current_modifiers == 0) state.chord_block = false;
  bool swallow = false;
  if (e.code != INJECTED_KEY_MARKER) swallow = key_press_step(e, before);
  if (e.modifiers & KEYPRESS_CUSTOM_MODIFIER) return custom_modifier_outcome(e);
  return swallow ? 1 : 0;
}
