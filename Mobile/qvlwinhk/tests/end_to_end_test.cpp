// The installed library end to end: the reader publishes a table and installs the hook on a
// thread of its own; a hot key typed on the keypad is swallowed and posted to the reader window
// with its action, and an ordinary key reaches the focus window and is reported to detection.
#include <gtest/gtest.h>
#include <osmshare.h>
#include <reader_contract.h>
#include <string.h>
#include <testing/device_root_fixture.h>

#include <memory>

#include "qvlwinhk.h"
#include "winhook_fixture.h"

using namespace winhook_test;

namespace {

constexpr DWORD safety_limit_ms = 10000;

template <class T>
T library_call(HMODULE library, const char16_t* name) {
  return reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddressW(library, name)));
}

struct Monitor {
  HMODULE library = nullptr;
  decltype(&Init_winhook) init = nullptr;
  decltype(&Close_winhook) close = nullptr;
  decltype(&Set_Reader) set_reader = nullptr;
  decltype(&Set_Osm) set_osm = nullptr;
  decltype(&get_hotkeylists) normal = nullptr;
  decltype(&get_dynamic_hotkeylists) dynamic = nullptr;
  decltype(&adjust_hotkey_data) adjust = nullptr;
  decltype(&dynamic_adjust_hotkey_data) dynamic_adjust = nullptr;

  bool load() {
    library = LoadLibraryW(u"qvlwinhk.dll");
    if (library == nullptr) return false;
    init = library_call<decltype(init)>(library, u"Init_winhook");
    close = library_call<decltype(close)>(library, u"Close_winhook");
    set_reader = library_call<decltype(set_reader)>(library, u"Set_Reader");
    set_osm = library_call<decltype(set_osm)>(library, u"Set_Osm");
    normal = library_call<decltype(normal)>(library, u"get_hotkeylists");
    dynamic = library_call<decltype(dynamic)>(library, u"get_dynamic_hotkeylists");
    adjust = library_call<decltype(adjust)>(library, u"adjust_hotkey_data");
    dynamic_adjust = library_call<decltype(dynamic_adjust)>(library, u"dynamic_adjust_hotkey_data");
    return init && close && set_reader && set_osm && normal && dynamic && adjust && dynamic_adjust;
  }
};

struct HookThread {
  Monitor* monitor;
  HANDLE ready;
  HANDLE stop;
  int init_result = -1;
};

DWORD WINAPI run_hook_thread(LPVOID parameter) {
  auto* hook = static_cast<HookThread*>(parameter);
  WINHOOK_SIT* sit = nullptr;
  DWORD seconds = 0;
  hook->init_result = hook->monitor->init(&sit, &seconds, 3, 0);
  SetEvent(hook->ready);
  for (;;) {
    if (MsgWaitForMultipleObjectsEx(1, &hook->stop, safety_limit_ms, QS_ALLINPUT, 0) !=
        WAIT_OBJECT_0 + 1)
      break;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }
  hook->monitor->close(0);
  return 0;
}

HWND make_plain_window() {
  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = u"WinhookEndToEnd";
  RegisterClassW(&wc);
  return CreateWindowExW(0, u"WinhookEndToEnd", u"", WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                         nullptr, nullptr);
}

// Publishes one table as the reader does: mode 32767 while it writes, the mode last.
void publish_table(Monitor& monitor, const HOTKEY_ENTRY& entry) {
  HOTKEYLISTS* dynamic = monitor.dynamic();
  dynamic->current_mode = HOTKEY_MODE_REBUILDING;
  dynamic->entries_per_mode = entries_per_mode;
  WCHAR name[HOTKEY_NAME_CHARS];
  monitor.dynamic_adjust(name);
  dynamic->current_mode = 0;

  HOTKEYLISTS* lists = monitor.normal();
  lists->current_mode = HOTKEY_MODE_REBUILDING;
  lists->entries_per_mode = entries_per_mode;
  memset(lists->modes, 0, sizeof lists->modes);
  monitor.adjust(name);
  ASSERT_EQ(std::u16string(u"HOT_KEY_DATA2007_256"), std::u16string(name));
  HANDLE mapping = OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, name);
  ASSERT_NE(nullptr, mapping);
  auto* table = static_cast<HOTKEY_ENTRY*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  ASSERT_NE(nullptr, table);
  table[0] = entry;
  lists->modes[0].used = 1;
  lists->current_mode = 0;
  UnmapViewOfFile(table);
  CloseHandle(mapping);
}

}  // namespace

TEST(EndToEnd, AHotKeyIsPostedToTheReaderAndAnOrdinaryKeyReachesTheFocusAndIsReported) {
  host::testing::TemporaryDeviceRoot root("qvlwinhk_end_to_end");
  ASSERT_TRUE(root.install("qvlwinhk.dll"));
  Monitor monitor;
  ASSERT_TRUE(monitor.load());

  HANDLE model_block = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                          OSMSHARE_BYTES, OSMSHARE_MAPPING_NAME);
  ASSERT_NE(nullptr, model_block);
  auto* share =
      static_cast<osmshare*>(MapViewOfFile(model_block, FILE_MAP_ALL_ACCESS, 0, 0, OSMSHARE_BYTES));
  ASSERT_NE(nullptr, share);
  memset(share, 0, OSMSHARE_BYTES);
  share->message_number = 7;

  HWND focus = make_plain_window();
  HWND detect = make_plain_window();
  HWND reader = make_plain_window();
  SetFocus(focus);
  monitor.close(0);
  monitor.set_reader(reader);
  monitor.set_osm(detect, 0);
  constexpr DWORD action = 0x00C0FFEE;
  publish_table(monitor, {0, key_of(0x3C), action});

  HookThread hook{&monitor, CreateEventW(nullptr, TRUE, FALSE, nullptr),
                  CreateEventW(nullptr, TRUE, FALSE, nullptr)};
  HANDLE thread = CreateThread(nullptr, 0, run_hook_thread, &hook, 0, nullptr);
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(hook.ready, safety_limit_ms));
  ASSERT_EQ(0, hook.init_result);
  take_posts(focus);

  tap(VK_F2);
  tap('K');
  SetEvent(hook.stop);
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread, safety_limit_ms));

  std::vector<Posted> to_reader{{WM_READER_EVENT, RSIT_KEY_ACTION, action}};
  EXPECT_EQ(to_reader, take_posts(reader));
  std::vector<Posted> to_detection{
      {WM_OSM_CHANGE, key_of(0x25) | (DWORD{'K'} << KEYPRESS_CHARACTER_SHIFT), 7}};
  EXPECT_EQ(to_detection, take_posts(detect));
  EXPECT_EQ(1u, osmshare_keys_in_flight(share));
  std::vector<Posted> keys = take_posts(focus);
  std::vector<Posted> key_messages;
  for (const Posted& p : keys)
    if (p.message == WM_KEYDOWN || p.message == WM_KEYUP)
      key_messages.push_back({p.message, p.wParam, 0});
  std::vector<Posted> expected_keys{{WM_KEYDOWN, 'K', 0}, {WM_KEYUP, 'K', 0}};
  EXPECT_EQ(expected_keys, key_messages);

  CloseHandle(thread);
  CloseHandle(hook.ready);
  CloseHandle(hook.stop);
  DestroyWindow(focus);
  DestroyWindow(detect);
  DestroyWindow(reader);
  UnmapViewOfFile(share);
  CloseHandle(model_block);
  FreeLibrary(monitor.library);
}
