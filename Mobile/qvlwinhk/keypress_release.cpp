// Waiting until the keys of a hot key are released, so that the reader acts after them.
#include "hook_state.h"

namespace {

// Polled finely: the action waiting for the release runs as soon as the key is let go.
constexpr DWORD poll_ms = 10;
constexpr DWORD give_up_after_ms = 3999;

bool keys_still_down(DWORD limit_ms, BOOL with_modifiers, DWORD now) {
  const HookState& state = hook_state();
  if (with_modifiers && process_state().current_modifiers != 0) return true;
  bool key_held =
      state.held_keys[0] != 0 || state.held_keys[1] != 0 || state.last_unmatched_key != 0;
  return key_held && now - state.key_down_time <= limit_ms;
}

}  // namespace

extern "C" int keypress_release(KEYPRESS_RELEASE_CALLBACK callback, DWORD limit_ms,
                                BOOL with_modifiers) {
  HookState& state = hook_state();
  state.release_wait_running = true;
  DWORD start = GetTickCount();
  int released = 1;
  for (;;) {
    DWORD now = GetTickCount();
    if (!keys_still_down(limit_ms, with_modifiers, now)) break;
    if (now - start > give_up_after_ms) {
      released = 0;
      break;
    }
    if (callback != nullptr) callback(now);
    Sleep(poll_ms);
  }
  state.release_wait_running = false;
  return released;
}
