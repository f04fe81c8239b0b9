// The monitor's state: one block shared by every process that loads the library (the windows to
// post to, the key state of the hook thread, the hot-key control blocks), and what each process
// keeps for itself (its semaphore handle, views and modifier sets).
#pragma once

#include <osmshare.h>
#include <reader_contract.h>

#include "qvlwinhk.h"

enum HotKeySet { normal_set = 0, dynamic_set = 1, braille_set = 2, hotkey_set_count = 3 };

struct HookState {
  DWORD key_information[2] = {};
  DWORD osmshare_owner = 0;
  WINHOOK_SIT sit = {};
  DWORD change_area[4] = {};
  DWORD change_flags = 0;
  DWORD changed = 0;
  DWORD magnifier_thread = 0;
  HHOOK hooks[2] = {};
  HWND detect_window = nullptr;
  HWND reader_window = nullptr;
  DWORD proxy_thread = 0;
  BYTE custom_modifier = 0;
  bool acted = false;
  bool toggle_key = false;
  bool lone_modifier = false;
  bool chord_block = false;
  LONG load_count = 0;
  LONG serial_counter = 0;
  HOTKEYLIST global_all_hot = {};
  DWORD numlock_shift_latch = 0;
  HOTKEYLISTS sets[hotkey_set_count] = {};
  DWORD held_keys[2] = {};
  DWORD last_unmatched_key = 0;
  DWORD key_down_time = 0;
  bool release_wait_running = false;
  DWORD release_action = 0;
  DWORD release_flags = 0;
  DWORD release_key = 0;
  bool reset_sent = false;
  bool numlock_copy = false;
  bool numlock_off_request = false;
  WORKKEYINFO pending = {};
  DWORD key_layout = 0;
  bool follows_windows_key = false;
  bool windows_key_armed = false;
  bool caps_lock = false;
  bool num_lock = false;
  bool scroll_lock = false;
  KEYPRESS previous_keypress = 0;  // the last key press an entry ran with
  // The platform's hook calls, looked up by name.
  decltype(&UnhookWindowsHookEx) unhook = nullptr;
  decltype(&CallNextHookEx) call_next = nullptr;
};

struct ProcessState {
  OSVERSIONINFOW platform_version = {};  // read at every load in the process
  HANDLE semaphore = nullptr;
  LONG load_count = 0;
  LONG serial = 0;
  HANDLE osmshare_mapping = nullptr;
  osmshare* share = nullptr;
  BYTE current_modifiers = 0;
  BYTE latched_modifiers = 0;
  DWORD application_key_mask = 0;
  bool presence_key_down = false;  // virtual key 0x86 is held
  bool swallow_key_84 = false;     // after an arrow, virtual key 0x84 is swallowed
  HOTKEYLISTS_LOCAL locals[hotkey_set_count] = {};
};

HookState& hook_state();
ProcessState& process_state();

// Waits at most 100 ms for the library semaphore and gives it back only when it was taken.
class SemaphoreGuard {
 public:
  SemaphoreGuard();
  ~SemaphoreGuard();
  SemaphoreGuard(const SemaphoreGuard&) = delete;
  SemaphoreGuard& operator=(const SemaphoreGuard&) = delete;

 private:
  bool taken_ = false;
};

// Posts a key message to the detection window counting it in the shared block's keys in flight;
// a failed post gives the count back. Nothing is posted without a window or a shared block.
bool post_counted_to_detection(UINT message, WPARAM wParam, LPARAM lParam);

// Posts the pending release action (to the reader, or the magnifier) unless the release wait runs,
// and clears it in any case.
void send_release_action();

// The current modifier bits into the shared block: the 7 bits, then a zero byte.
void publish_modifiers();

// Maps the model's shared block into this process; false when it cannot be mapped.
bool map_osmshare();
void unmap_osmshare();

// Makes this process's view of a set current; `name` (HOTKEY_NAME_CHARS) receives the new name.
void adjust_set(HotKeySet set, LPWSTR name);
void release_local_view(HotKeySet set);

// Library load and unload in the calling process.
void winhook_process_attach();
void winhook_process_detach();
