// Keyboard and pointer input: the low-level hook chain, key state, the layout tables and
// where pointer messages go.
#include "gwes_test_support.h"

#include "kernel/internal/clock.h"

#include <host/input_log.h>
#include <host/window_switches.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <vector>

using namespace gwes_test;

namespace {

struct SeenKey {
  DWORD key;
  bool up;
  bool operator==(const SeenKey&) const = default;
};

std::mutex seen_lock;
std::vector<SeenKey> seen_by_hook;
HHOOK installed_hook = nullptr;

LRESULT swallowing_x_hook(int code, WPARAM wParam, LPARAM lParam) {
  auto* record = reinterpret_cast<KBDLLHOOKSTRUCT*>(lParam);
  {
    std::lock_guard guard(seen_lock);
    seen_by_hook.push_back({record->vkCode, (record->flags & LLKHF_UP) != 0});
  }
  if (code == HC_ACTION && record->vkCode == 'X') return 1;
  return CallNextHookEx(installed_hook, code, wParam, lParam);
}

void tap(BYTE key) {
  keybd_event(key, static_cast<BYTE>(MapVirtualKeyW(key, 0)), 0, 0);
  keybd_event(key, static_cast<BYTE>(MapVirtualKeyW(key, 0)), KEYEVENTF_KEYUP, 0);
}

std::vector<SeenKey> keys_in_queue(HWND window) {
  std::vector<SeenKey> keys;
  MSG msg;
  while (PeekMessageW(&msg, window, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE))
    keys.push_back({static_cast<DWORD>(msg.wParam), msg.message == WM_KEYUP});
  return keys;
}

class Input : public ::testing::Test {
 protected:
  void SetUp() override {
    focus = make_window(nullptr, WS_VISIBLE);
    SetFocus(focus);
    host::take_input_log();
    seen_by_hook.clear();
  }
  void TearDown() override {
    DestroyWindow(focus);
    host::clock::use_virtual(false);
  }
  HWND focus = nullptr;
};

TEST_F(Input, AHookOnAnotherThreadSeesEveryKeyInOrderAndSwallowsOne) {
  HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE hook_thread = start_thread([&] {
    installed_hook = SetWindowsHookExW(WH_KEYBOARD_LL, swallowing_x_hook, nullptr, 0);
    SetEvent(ready);
    for (;;) {
      if (MsgWaitForMultipleObjectsEx(1, &stop, safety_limit_ms, QS_ALLINPUT, 0) != WAIT_OBJECT_0 + 1) break;
      MSG msg;
      while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    }
    UnhookWindowsHookEx(installed_hook);
    return DWORD{0};
  });
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(ready, safety_limit_ms));
  tap('A');
  tap('X');
  tap('B');
  SetEvent(stop);
  ASSERT_TRUE(finish_thread(hook_thread));

  std::vector<SeenKey> all{{'A', false}, {'A', true}, {'X', false}, {'X', true}, {'B', false}, {'B', true}};
  EXPECT_EQ(all, seen_by_hook);
  std::vector<SeenKey> delivered{{'A', false}, {'A', true}, {'B', false}, {'B', true}};
  EXPECT_EQ(delivered, keys_in_queue(focus));
  auto log = host::take_input_log();
  ASSERT_EQ(6u, log.size());
  EXPECT_TRUE(log[2].swallowed);
  EXPECT_EQ(nullptr, log[2].window);
  EXPECT_FALSE(log[4].swallowed);
  EXPECT_EQ(focus, log[4].window);
  CloseHandle(ready);
  CloseHandle(stop);
}

TEST_F(Input, AHookThreadThatDoesNotAnswerIsSkippedAfterTheTimeOut) {
  host::clock::use_virtual(true);
  HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE hook_thread = start_thread([&] {
    installed_hook = SetWindowsHookExW(WH_KEYBOARD_LL, swallowing_x_hook, nullptr, 0);
    SetEvent(ready);
    WaitForSingleObject(stop, safety_limit_ms);  // never reads its queue
    UnhookWindowsHookEx(installed_hook);
    return DWORD{0};
  });
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(ready, safety_limit_ms));
  DWORD start = GetTickCount();
  keybd_event('X', 0x2D, 0, 0);
  EXPECT_GE(GetTickCount() - start, 2000u);
  EXPECT_EQ((std::vector<SeenKey>{{'X', false}}), keys_in_queue(focus));
  EXPECT_TRUE(seen_by_hook.empty());
  keybd_event('X', 0x2D, KEYEVENTF_KEYUP, 0);
  SetEvent(stop);
  ASSERT_TRUE(finish_thread(hook_thread));
  CloseHandle(ready);
  CloseHandle(stop);
}

TEST_F(Input, ARefusedHookInstallsNothingAndTheNextIsInstalledAgain) {
  host::fail_next_hook_installations(1);
  SetLastError(0xDEADBEEF);
  EXPECT_EQ(nullptr, SetWindowsHookExW(WH_KEYBOARD_LL, swallowing_x_hook, nullptr, 0));
  EXPECT_EQ(static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY), GetLastError());
  tap('X');
  EXPECT_TRUE(seen_by_hook.empty()) << "no hook was installed";
  EXPECT_EQ((std::vector<SeenKey>{{'X', false}, {'X', true}}), keys_in_queue(focus));
  HHOOK second = SetWindowsHookExW(WH_KEYBOARD_LL, swallowing_x_hook, nullptr, 0);
  EXPECT_NE(nullptr, second);
  UnhookWindowsHookEx(second);
}

TEST_F(Input, KeyStatesFollowTheKeysAndCapsLockToggles) {
  keybd_event(VK_SHIFT, 0x2A, 0, 0);
  EXPECT_EQ(static_cast<SHORT>(0x8000), static_cast<SHORT>(GetAsyncKeyState(VK_SHIFT) & 0x8000));
  EXPECT_EQ(0, GetKeyState(VK_SHIFT) & 0x8000);  // not read from the queue yet
  keybd_event('A', 0x1E, 0, 0);
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, focus, 0, 0, PM_REMOVE));  // the shift key
  EXPECT_NE(0, GetKeyState(VK_SHIFT) & 0x8000);
  ASSERT_TRUE(PeekMessageW(&msg, focus, 0, 0, PM_REMOVE));
  EXPECT_EQ(static_cast<WPARAM>('A'), msg.wParam);
  TranslateMessage(&msg);
  ASSERT_TRUE(PeekMessageW(&msg, focus, 0, 0, PM_REMOVE));
  EXPECT_EQ(static_cast<UINT>(WM_CHAR), msg.message);
  EXPECT_EQ(static_cast<WPARAM>(u'A'), msg.wParam);
  keybd_event('A', 0x1E, KEYEVENTF_KEYUP, 0);
  keybd_event(VK_SHIFT, 0x2A, KEYEVENTF_KEYUP, 0);
  EXPECT_EQ(0, GetAsyncKeyState(VK_SHIFT) & 0x8000);

  SHORT before = GetAsyncKeyState(VK_CAPITAL) & 1;
  tap(VK_CAPITAL);
  EXPECT_NE(before, GetAsyncKeyState(VK_CAPITAL) & 1);
  tap(VK_CAPITAL);
  EXPECT_EQ(before, GetAsyncKeyState(VK_CAPITAL) & 1);
  keys_in_queue(focus);
}

TEST_F(Input, AHotKeyIsPostedToItsWindowInsteadOfReachingTheFocus) {
  HWND owner = make_window(nullptr, 0);
  ASSERT_TRUE(RegisterHotKey(owner, 7, 0, VK_LWIN));
  ASSERT_TRUE(RegisterHotKey(owner, 8, MOD_CONTROL, 'K'));
  tap(VK_LWIN);
  tap('K');  // without Ctrl: an ordinary key
  keybd_event(VK_CONTROL, 0, 0, 0);
  tap('K');
  keybd_event(VK_CONTROL, 0, KEYEVENTF_KEYUP, 0);

  std::vector<MSG> hot;
  MSG msg;
  while (PeekMessageW(&msg, owner, WM_HOTKEY, WM_HOTKEY, PM_REMOVE)) hot.push_back(msg);
  ASSERT_EQ(2u, hot.size());
  EXPECT_EQ(7u, hot[0].wParam);
  EXPECT_EQ(MAKELPARAM(0, VK_LWIN), hot[0].lParam);
  EXPECT_EQ(8u, hot[1].wParam);
  EXPECT_EQ(MAKELPARAM(MOD_CONTROL, 'K'), hot[1].lParam);
  std::vector<SeenKey> keys = keys_in_queue(focus);
  // The hot keys' presses never reach the focus; their releases and the plain K do.
  EXPECT_EQ(0, std::count(keys.begin(), keys.end(), SeenKey{VK_LWIN, false}));
  EXPECT_EQ(1, std::count(keys.begin(), keys.end(), SeenKey{'K', false}));
  EXPECT_EQ(2, std::count(keys.begin(), keys.end(), SeenKey{'K', true}));
  DestroyWindow(owner);
}

TEST_F(Input, HotKeysAreTakenOnceAndGoWithTheirWindow) {
  HWND owner = make_window(nullptr, 0);
  ASSERT_TRUE(RegisterHotKey(owner, 1, MOD_ALT, 'Q'));
  SetLastError(sentinel_error);
  EXPECT_FALSE(RegisterHotKey(owner, 2, MOD_ALT, 'Q'));
  EXPECT_EQ(static_cast<DWORD>(ERROR_HOTKEY_ALREADY_REGISTERED), GetLastError());
  SetLastError(sentinel_error);
  EXPECT_FALSE(UnregisterHotKey(owner, 5));
  EXPECT_EQ(static_cast<DWORD>(ERROR_HOTKEY_NOT_REGISTERED), GetLastError());
  SetLastError(sentinel_error);
  EXPECT_FALSE(RegisterHotKey(reinterpret_cast<HWND>(0x4321), 3, 0, 'Z'));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE), GetLastError());

  DestroyWindow(owner);
  HWND other = make_window(nullptr, 0);
  EXPECT_TRUE(RegisterHotKey(other, 1, MOD_ALT, 'Q'));  // free again once its window went
  EXPECT_TRUE(UnregisterHotKey(other, 1));
  DestroyWindow(other);
}

TEST(KeyboardLayout, MapVirtualKeyTranslatesInAllFourDirections) {
  struct Case {
    UINT code, type, expected;
  } cases[] = {
      {'A', 0, 0x1E},        {VK_UP, 0, 0xE048},   {VK_RCONTROL, 0, 0xE01D}, {0x1E, 1, 'A'},
      {0x2A, 1, VK_SHIFT},   {0x36, 1, VK_SHIFT},  {0x36, 3, VK_RSHIFT},     {0xE01D, 3, VK_RCONTROL},
      {0x2A, 3, VK_LSHIFT},  {'A', 2, 'A'},        {VK_OEM_COMMA, 2, ','},   {VK_F1, 2, 0},
      {VK_NUMLOCK, 0, 0xE045}, {0xE045, 1, VK_NUMLOCK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "code " << c.code << " type " << c.type);
    EXPECT_EQ(c.expected, MapVirtualKeyW(c.code, c.type));
  }
  SetLastError(sentinel_error);
  EXPECT_EQ(0u, MapVirtualKeyW('A', 9));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
}

TEST(KeyboardLayout, VkKeyScanGivesTheKeyAndTheShiftItNeeds) {
  EXPECT_EQ('A', VkKeyScanW(u'a'));
  EXPECT_EQ(0x100 | 'A', VkKeyScanW(u'A'));
  EXPECT_EQ(0x100 | '1', VkKeyScanW(u'!'));
  EXPECT_EQ(VK_OEM_PERIOD, VkKeyScanW(u'.'));
  EXPECT_EQ(-1, VkKeyScanW(u'\u20AC'));
}

TEST_F(Input, PointerEventsReachTheWindowUnderThePoint) {
  SetWindowPos(focus, HWND_TOP, 0, 0, 240, 320, 0);
  HWND child = make_window(focus, WS_VISIBLE, 7);
  MoveWindow(child, 100, 200, 40, 40, FALSE);
  // 110 of 240 and 210 of 320 in the 0-65535 scale.
  mouse_event(MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, 110 * 65536 / 240 + 1,
              210 * 65536 / 320 + 1, 0, 0);
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, child, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE));
  EXPECT_EQ(10, LOWORD(msg.lParam));
  EXPECT_EQ(10, HIWORD(msg.lParam));
  EXPECT_NE(0, GetAsyncKeyState(VK_LBUTTON) & 0x8000);
  mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
  EXPECT_TRUE(PeekMessageW(&msg, child, WM_LBUTTONUP, WM_LBUTTONUP, PM_REMOVE));
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

// A window procedure that keeps the wheel turns it is sent.
std::vector<MSG> wheel_turns;
LRESULT CALLBACK wheel_keeper(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_MOUSEWHEEL) {
    wheel_turns.push_back({hwnd, message, wParam, lParam, 0, {}});
    return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

TEST_F(Input, PointerEventsAreRecordedWithTheirExtraInformationAndTheWindowTheyReached) {
  constexpr ULONG_PTR marker = 0x5EED1E55;
  SetWindowPos(focus, HWND_TOP, 0, 0, 240, 320, 0);
  HWND child = make_window(focus, WS_VISIBLE, 7);
  MoveWindow(child, 100, 200, 40, 40, FALSE);
  host::take_pointer_log();
  const DWORD absolute_move = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
  struct Case {
    const char* name;
    DWORD flags;
    DWORD x, y, data;
    ULONG_PTR extra;
    POINT point;
    HWND window;
  } cases[] = {
      {"absolute move", absolute_move, 110 * 65536 / 240 + 1, 210 * 65536 / 320 + 1, 0, 0, {110, 210}, child},
      {"left press", MOUSEEVENTF_LEFTDOWN, 0, 0, 0, marker, {110, 210}, child},
      {"left release", MOUSEEVENTF_LEFTUP, 0, 0, 0, marker, {110, 210}, child},
      {"wheel notch", MOUSEEVENTF_WHEEL, 0, 0, WHEEL_DELTA, marker, {110, 210}, focus},
  };
  DWORD before = GetTickCount();
  for (const Case& c : cases) mouse_event(c.flags, c.x, c.y, c.data, c.extra);
  DWORD after = GetTickCount();
  std::vector<host::PointerLogEntry> log = host::take_pointer_log();
  ASSERT_EQ(std::size(cases), log.size());
  for (size_t i = 0; i < log.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.flags, log[i].flags);
    EXPECT_EQ(c.point.x, log[i].point.x);
    EXPECT_EQ(c.point.y, log[i].point.y);
    EXPECT_EQ(c.data, log[i].wheel_data);
    EXPECT_EQ(c.extra, log[i].extra_information);
    EXPECT_LE(before, log[i].time);
    EXPECT_GE(after, log[i].time);
    if (i > 0) {
      EXPECT_LE(log[i - 1].time, log[i].time) << "in the order they happened";
    }
    EXPECT_EQ(c.window, log[i].window);
  }
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, focus, WM_MOUSEWHEEL, WM_MOUSEWHEEL, PM_REMOVE)) << "the focus window gets the turn";
  EXPECT_EQ(WHEEL_DELTA, static_cast<short>(HIWORD(msg.wParam)));
  EXPECT_EQ(0, LOWORD(msg.wParam)) << "no button held";
  EXPECT_EQ(110, LOWORD(msg.lParam)) << "screen coordinates";
  EXPECT_EQ(210, HIWORD(msg.lParam));
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

TEST_F(Input, WheelTurnOfAChildGoesUpToTheParentThatHandlesIt) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = wheel_keeper;
  wc.lpszClassName = u"WheelKeeper";
  RegisterClassW(&wc);
  HWND parent = CreateWindowExW(0, u"WheelKeeper", u"", WS_VISIBLE, 0, 0, 240, 320, nullptr, nullptr, nullptr, nullptr);
  HWND child = make_window(parent, WS_VISIBLE, 3);
  SetFocus(child);
  wheel_turns.clear();
  INPUT turn{};
  turn.type = INPUT_MOUSE;
  turn.mi.dwFlags = MOUSEEVENTF_WHEEL;
  turn.mi.mouseData = static_cast<DWORD>(-WHEEL_DELTA);
  ASSERT_EQ(1u, SendInput(1, &turn, sizeof(INPUT)));
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  ASSERT_EQ(1u, wheel_turns.size());
  EXPECT_EQ(parent, wheel_turns[0].hwnd);
  EXPECT_EQ(-WHEEL_DELTA, static_cast<short>(HIWORD(wheel_turns[0].wParam)));
  DestroyWindow(parent);
}

}  // namespace
