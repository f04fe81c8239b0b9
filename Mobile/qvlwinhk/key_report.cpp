// The report of a key that no hot key took: the detection thread collects the pending work key
// and waits for the drawing that the key causes.
#include "hook_state.h"
#include "hotkey_matching.h"
#include "key_classes.h"

void report_unmatched_key(KEYPRESS keypress, DWORD key_code, DWORD virtual_key) {
  HookState& state = hook_state();
  state.last_unmatched_key = key_code;
  send_release_action();
  for (DWORD& slot : state.held_keys)
    if (slot == key_code) slot = 0;
  KEYPRESS report = rewrite_toggle_keys(keypress);
  if (keypress_code(report) == INJECTED_POKED_KEY_MARKER)
    report = keypress_with_code(report, poked_scan_from_vkey(virtual_key));
  {
    SemaphoreGuard guard;
    WORKKEYINFO& pending = state.pending;
    pending.tick = GetTickCount();
    pending.count += 1;
    pending.keypress = report;
    DWORD character = report >> KEYPRESS_CHARACTER_SHIFT;
    if ((report & (KEYPRESS_LEFT_CTRL | KEYPRESS_LEFT_ALT)) == 0 && character != 0) {
      pending.character = character;
      pending.character_count += 1;
    }
  }
  const osmshare* share = process_state().share;
  post_counted_to_detection(WM_OSM_CHANGE, report, share ? share->message_number : 0);
}
