// The shared fixture of the monitor's tests.
#include "winhook_fixture.h"

#include <string.h>

#include <algorithm>
#include <ostream>

namespace winhook_test {
namespace {

LPCWSTR plain_class() {
  static bool registered = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"WinhookTestPlain";
    return RegisterClassW(&wc) != 0;
  }();
  (void)registered;
  return u"WinhookTestPlain";
}

HWND make_window() {
  return CreateWindowExW(0, plain_class(), u"", WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr,
                         nullptr, nullptr);
}

void send_key(BYTE virtual_key, BYTE scan, DWORD flags) {
  UINT mapped = MapVirtualKeyW(virtual_key, 0);
  if (scan == 0) {
    scan = static_cast<BYTE>(mapped & 0xFF);
    if ((mapped & 0xFF00) == 0xE000) flags |= KEYEVENTF_EXTENDEDKEY;
  }
  keybd_event(virtual_key, scan, flags, 0);
}

}  // namespace

void PrintTo(const Posted& p, std::ostream* os) {
  *os << "{" << std::hex << "0x" << p.message << ", 0x" << p.wParam << ", 0x" << p.lParam << "}";
}

void press(BYTE virtual_key, BYTE scan, DWORD flags) { send_key(virtual_key, scan, flags); }
void release(BYTE virtual_key, BYTE scan, DWORD flags) {
  send_key(virtual_key, scan, flags | KEYEVENTF_KEYUP);
}

void tap(BYTE virtual_key) {
  press(virtual_key);
  release(virtual_key);
}

std::vector<Posted> take_posts(HWND window) {
  std::vector<Posted> posts;
  MSG msg;
  HWND filter = window ? window : reinterpret_cast<HWND>(-1);
  while (PeekMessageW(&msg, filter, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_PAINT) {
      DispatchMessageW(&msg);  // validates the window, which stops its paint messages
      continue;
    }
    posts.push_back({msg.message, msg.wParam, msg.lParam});
  }
  return posts;
}

std::vector<Posted> take_posts(HWND window, UINT message) {
  std::vector<Posted> posts = take_posts(window);
  std::erase_if(posts, [message](const Posted& p) { return p.message != message; });
  return posts;
}

void Winhook::SetUp() {
  winhook_process_attach();
  Close_winhook(0);
  focus = make_window();
  detect = make_window();
  reader = make_window();
  SetFocus(focus);
  for (DWORD i = 0; i < 16; ++i) winhook_qvl_systeminfo.application_keys[i] = 0xE0 + i;
  Set_Reader(reader);
  Set_Osm(detect, 0);
  ASSERT_NE(nullptr, share());
  memset(share(), 0, OSMSHARE_BYTES);
  ASSERT_EQ(0, Init_winhook(&sit, nullptr, 3, 0));
  prepare_set(normal_set);
  prepare_set(dynamic_set);
  clear_pending();
  take_posts(focus);
  take_posts(detect);
  take_posts(reader);
  take_posts(nullptr);
}

void Winhook::TearDown() {
  Close_winhook(0);
  Set_Reader(nullptr);
  Set_Magnify(0);
  Set_CustModifier(0);
  key_adjust_loaded = 0;
  set_key_layout(0);
  HookState& state = hook_state();
  for (HOTKEYLISTS& set : state.sets) set = HOTKEYLISTS{};
  state.global_all_hot = HOTKEYLIST{};
  DestroyWindow(focus);
  DestroyWindow(detect);
  DestroyWindow(reader);
  take_posts(nullptr);
}

void Winhook::prepare_set(HotKeySet set, DWORD count) {
  HOTKEYLISTS& lists = hook_state().sets[set];
  lists.current_mode = HOTKEY_MODE_REBUILDING;
  lists.entries_per_mode = count;
  memset(lists.modes, 0, sizeof lists.modes);
  WCHAR name[HOTKEY_NAME_CHARS];
  adjust_set(set, name);
  lists.current_mode = 0;
}

void Winhook::publish(HotKeySet set, std::vector<HOTKEY_ENTRY> entries, DWORD catch_all,
                      HOTKEY_ENTRY default_entry, DWORD mode) {
  HOTKEYLISTS& lists = hook_state().sets[set];
  HOTKEYLISTS_LOCAL& local = process_state().locals[set];
  ASSERT_NE(nullptr, local.modes[mode].entries);
  std::sort(entries.begin(), entries.end(),
            [](const HOTKEY_ENTRY& a, const HOTKEY_ENTRY& b) { return a.key < b.key; });
  lists.current_mode = HOTKEY_MODE_REBUILDING;
  std::copy(entries.begin(), entries.end(), local.modes[mode].entries);
  lists.modes[mode].used = static_cast<DWORD>(entries.size());
  lists.modes[mode].catch_all = catch_all;
  lists.modes[mode].default_entry = default_entry;
  lists.current_mode = mode;
}

void Winhook::restart_hook() {
  Close_winhook(0);
  Set_Osm(detect, 0);
  ASSERT_EQ(0, Init_winhook(&sit, nullptr, 3, 0));
  prepare_set(normal_set);
  prepare_set(dynamic_set);
}

}  // namespace winhook_test
