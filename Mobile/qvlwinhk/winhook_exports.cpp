// Installing and removing the keyboard hook, and the settings the reader gives the monitor.
#include <desktop_helpers.h>
#include <string.h>

#include "hook_state.h"

namespace {

constexpr DWORD hook_slots = 2;

typedef HHOOK(WINAPI* SET_HOOK_CALL)(int, HOOKPROC, HINSTANCE, DWORD);

FARPROC system_call(LPCWSTR name) {
  HMODULE system = GetModuleHandleW(u"coredll.dll");
  if (system == nullptr) system = LoadLibraryW(u"coredll.dll");
  return system ? GetProcAddressW(system, name) : nullptr;
}

template <class T>
T system_call_as(LPCWSTR name) {
  return reinterpret_cast<T>(reinterpret_cast<void*>(system_call(name)));
}

void read_toggle_states() {
  HookState& state = hook_state();
  state.caps_lock = (GetAsyncKeyState(VK_CAPITAL) & 1) != 0;
  state.num_lock = (GetAsyncKeyState(VK_NUMLOCK) & 1) != 0;
  state.scroll_lock = (GetAsyncKeyState(VK_SCROLL) & 1) != 0;
  state.numlock_copy = state.num_lock;
}

void clear_key_state() {
  HookState& state = hook_state();
  memset(state.change_area, 0, sizeof state.change_area);
  state.change_flags = 0;
  state.sit = WINHOOK_SIT{};
  state.held_keys[0] = state.held_keys[1] = 0;
  state.changed = 0;
  state.lone_modifier = false;
  state.chord_block = false;
  state.numlock_shift_latch = 0;
  state.release_action = 0;
  state.last_unmatched_key = 0;
  state.release_wait_running = false;
  state.key_down_time = GetTickCount();
  process_state().latched_modifiers = 0x2A;
  process_state().current_modifiers = 0;
}

}  // namespace

extern "C" {

int Init_winhook(WINHOOK_SIT** sit, DWORD* seconds, DWORD, DWORD index) {
  HookState& state = hook_state();
  ProcessState& local = process_state();
  if (local.semaphore == nullptr) return 1;
  if (sit != nullptr) *sit = &state.sit;
  if (seconds != nullptr) SecondsSince1970(seconds);
  read_toggle_states();
  local.current_modifiers = 0;
  local.latched_modifiers = 0;
  publish_modifiers();
  auto set_hook = system_call_as<SET_HOOK_CALL>(u"SetWindowsHookExW");
  state.unhook = system_call_as<decltype(&UnhookWindowsHookEx)>(u"UnhookWindowsHookEx");
  state.call_next = system_call_as<decltype(&CallNextHookEx)>(u"CallNextHookEx");
  HHOOK hook = nullptr;
  if (index < hook_slots && set_hook != nullptr && state.unhook != nullptr &&
      state.call_next != nullptr)
    hook = set_hook(WH_KEYBOARD_LL, hook_proc, nullptr, 0);
  if (hook == nullptr) {
    Close_winhook(index);
    return 3;
  }
  state.hooks[index] = hook;
  winhook_get_sit(0);
  return 0;
}

int Close_winhook(DWORD index) {
  HookState& state = hook_state();
  if (index == 0) Set_Osm(nullptr, 0);
  if (index < hook_slots && state.hooks[index] != nullptr) {
    if (state.unhook != nullptr) state.unhook(state.hooks[index]);
    state.hooks[index] = nullptr;
  }
  for (int set = 0; set < hotkey_set_count; ++set) release_local_view(static_cast<HotKeySet>(set));
  if (index == 0) clear_key_state();
  return 0;
}

void Set_Osm(HWND detect_window, DWORD) {
  HookState& state = hook_state();
  SemaphoreGuard guard;
  state.detect_window = detect_window;
  if (detect_window == nullptr) return;
  state.osmshare_owner = GetCurrentProcessId();
  if (!map_osmshare()) {
    state.detect_window = nullptr;
    return;
  }
  publish_modifiers();
}

void Set_Reader(HWND reader_window) {
  SemaphoreGuard guard;
  hook_state().reader_window = reader_window;
}

void Set_Magnify(DWORD thread_id) { hook_state().magnifier_thread = thread_id; }
DWORD Get_Magnify() { return hook_state().magnifier_thread; }
void Set_CustModifier(BYTE key_code) { hook_state().custom_modifier = key_code; }
void Set_ProxyThread(DWORD thread_id) { hook_state().proxy_thread = thread_id; }
void Set_NumlockOff() { hook_state().numlock_off_request = true; }

DWORD get_pending(WORKKEYINFO* out) {
  SemaphoreGuard guard;
  WORKKEYINFO& pending = hook_state().pending;
  DWORD count = pending.count;
  if (out != nullptr) *out = pending;
  pending = WORKKEYINFO{};
  return count;
}

void clear_pending() {
  SemaphoreGuard guard;
  hook_state().pending = WORKKEYINFO{};
}

DWORD winhook_changed() { return hook_state().changed; }
void winhook_set_change(DWORD bits) { hook_state().change_flags |= bits; }
void winhook_unset_change(DWORD bits) { hook_state().change_flags &= ~bits; }
void load_key_layouts() { key_adjust_loaded = 1; }

void set_key_layout(DWORD index) {
  if (index <= 3) hook_state().key_layout = index;
}

}  // extern "C"
