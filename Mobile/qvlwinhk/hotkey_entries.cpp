// Running one matched hot-key entry: the posts its flags ask for, and whether the key is taken.
#include "hook_state.h"
#include "hotkey_matching.h"
#include "key_classes.h"

namespace {

void arm_release_action(const HOTKEY_ENTRY& entry) {
  HookState& state = hook_state();
  state.release_action = entry.action;
  state.release_flags = entry.flags;
  state.release_key = entry.key;
}

void post_to_reader(UINT message, WPARAM wParam, LPARAM lParam) {
  PostMessageW(hook_state().reader_window, message, wParam, lParam);
}

void post_reader_side_messages(const HOTKEY_ENTRY& entry, KEYPRESS keypress, DWORD virtual_key) {
  const HookState& state = hook_state();
  if (entry.flags & HOTKEY_KEY_INFO)
    post_to_reader(WM_READER_KEY_INFO, state.key_information[0], state.key_information[1]);
  if (entry.flags & HOTKEY_REPLAY) {
    post_to_reader(WM_KEYDOWN, virtual_key, 1);
    post_to_reader(WM_KEYUP, virtual_key, static_cast<LPARAM>(0xC0000001u));
  }
  if (entry.flags & HOTKEY_KEY_VALUE) post_to_reader(WM_READER_EVENT, RSIT_KEY_VALUE, virtual_key);
  if (entry.flags & HOTKEY_CAPTURE) {
    post_to_reader(WM_READER_EVENT, RSIT_KEY_CAPTURED, keypress & KEYPRESS_KEY_MASK);
  } else if (entry.flags & HOTKEY_ANNOUNCE) {
    post_to_reader(WM_READER_EVENT, RSIT_ANNOUNCE_KEY,
                   rewrite_toggle_keys(keypress) & KEYPRESS_KEY_MASK);
  } else {
    post_to_reader(WM_READER_EVENT, RSIT_KEY_ACTION, entry.action);
    if (entry.flags & HOTKEY_RELEASE_ACTION) arm_release_action(entry);
  }
}

}  // namespace

int run_hotkey_entry(const HOTKEY_ENTRY& entry, KEYPRESS keypress, DWORD virtual_key) {
  HookState& state = hook_state();
  bool repeat = (keypress & KEYPRESS_REPEAT) != 0;
  bool previous_repeat = (state.previous_keypress & KEYPRESS_REPEAT) != 0;
  state.previous_keypress = keypress;
  if (repeat && (entry.flags & HOTKEY_NO_REPEAT)) {
    if ((entry.flags & HOTKEY_RELEASE_ACTION) && !previous_repeat) arm_release_action(entry);
    return entry_taken;
  }
  if (entry.flags & HOTKEY_SWALLOW) return entry_taken;
  if (entry.flags & HOTKEY_PASS_THROUGH) return entry_passed;
  if (state.release_wait_running) return entry_taken;
  if (entry.flags & HOTKEY_TO_DETECTION) {
    post_counted_to_detection(WM_OSM_KEY, RSIT_KEY_ACTION, entry.action);
    return entry_taken;
  }
  if (entry.flags & HOTKEY_TO_MAGNIFIER) {
    if (state.magnifier_thread != 0) {
      PostThreadMessageW(state.magnifier_thread, WM_READER_EVENT, RSIT_KEY_ACTION, entry.action);
      if (entry.flags & HOTKEY_RELEASE_ACTION) arm_release_action(entry);
    }
    return entry_taken;
  }
  if (state.reader_window != nullptr) post_reader_side_messages(entry, keypress, virtual_key);
  return entry_taken;
}
