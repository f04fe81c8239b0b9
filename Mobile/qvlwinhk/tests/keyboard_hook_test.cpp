// The keyboard hook and its key state: modifier sides, lone modifiers, chords, the custom
// modifier, application keys, the Num Lock shift latch and the reports to the detection window.
#include "kernel/internal/clock.h"
#include "winhook_fixture.h"

using namespace winhook_test;

namespace {

constexpr DWORD character_of(DWORD c) { return c << KEYPRESS_CHARACTER_SHIFT; }

Posted action_post(DWORD action) {
  return {WM_READER_EVENT, RSIT_KEY_ACTION, static_cast<LPARAM>(action)};
}

size_t count_keys(const std::vector<Posted>& posts, UINT message, WPARAM key) {
  size_t n = 0;
  for (const Posted& p : posts)
    if (p.message == message && p.wParam == key) ++n;
  return n;
}

size_t count_key_messages(const std::vector<Posted>& posts, WPARAM key) {
  return count_keys(posts, WM_KEYDOWN, key) + count_keys(posts, WM_KEYUP, key) +
         count_keys(posts, WM_SYSKEYDOWN, key) + count_keys(posts, WM_SYSKEYUP, key);
}

}  // namespace

TEST_F(Winhook, ALoneCtrlTapIsAKeyPressWithCodeZeroAndCtrlAThenIsNot) {
  publish(normal_set, {{0, key_of(0, KEYPRESS_LEFT_CTRL), 77}});
  press(VK_CONTROL);
  release(VK_CONTROL);
  EXPECT_EQ(std::vector<Posted>{action_post(77)}, take_posts(reader));
  EXPECT_EQ(1u, count_keys(take_posts(focus), WM_KEYUP, VK_CONTROL));

  press(VK_CONTROL);
  tap('A');
  release(VK_CONTROL);
  EXPECT_TRUE(take_posts(reader).empty());
  std::vector<Posted> reported{
      {WM_OSM_CHANGE, key_of(0x1E, KEYPRESS_LEFT_CTRL) | character_of('A'), 0}};
  EXPECT_EQ(reported, take_posts(detect));
}

TEST_F(Winhook, AKeyLetThroughWithCtrlHeldBlocksHotKeysUntilCtrlIsReleased) {
  publish(normal_set, {{0, key_of(0x30, KEYPRESS_LEFT_CTRL), 12}});
  press(VK_CONTROL);
  tap('A');
  tap('B');
  release(VK_CONTROL);
  EXPECT_TRUE(take_posts(reader).empty());
  EXPECT_EQ(2u, take_posts(detect, WM_OSM_CHANGE).size());
  EXPECT_EQ(1u, count_keys(take_posts(focus), WM_KEYDOWN, 'B'));

  press(VK_CONTROL);
  tap('B');
  release(VK_CONTROL);
  EXPECT_EQ(std::vector<Posted>{action_post(12)}, take_posts(reader));
  EXPECT_EQ(0u, count_key_messages(take_posts(focus), 'B'));
}

TEST_F(Winhook, LeftAndRightModifiersAreToldApartByScanCode) {
  struct Row {
    BYTE virtual_key;
    BYTE scan;
    DWORD flags;
    DWORD bit;
  } rows[] = {
      {VK_CONTROL, 0x1D, 0, KEYPRESS_LEFT_CTRL},
      {VK_CONTROL, 0x1D, KEYEVENTF_EXTENDEDKEY, KEYPRESS_RIGHT_CTRL},
      {VK_CONTROL, 0x14, 0, KEYPRESS_LEFT_CTRL},
      {VK_SHIFT, 0x2A, 0, KEYPRESS_LEFT_SHIFT},
      {VK_SHIFT, 0x12, 0, KEYPRESS_LEFT_SHIFT},
      {VK_MENU, 0x38, 0, KEYPRESS_LEFT_ALT},
      {VK_MENU, 0x38, KEYEVENTF_EXTENDEDKEY, KEYPRESS_RIGHT_ALT},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "key 0x" << std::hex << int(row.virtual_key) << " scan 0x"
                                    << int(row.scan) << " flags " << row.flags);
    press(row.virtual_key, row.scan, row.flags);
    EXPECT_EQ(row.bit, share()->modifiers);
    tap('B');
    release(row.virtual_key, row.scan, row.flags);
    EXPECT_EQ(0u, share()->modifiers);
    std::vector<Posted> reported{{WM_OSM_CHANGE, key_of(0x30, row.bit) | character_of('B'), 0}};
    EXPECT_EQ(reported, take_posts(detect));
  }
}

TEST_F(Winhook, TheCustomModifierIsSwallowedRetypedOrUndoneAsItsTableSays) {
  struct Row {
    const char* name;
    BYTE code;
    BYTE virtual_key;
    bool hot_key_in_hold;
    size_t delivered;  // down and up messages of the modifier in the focus window
    std::vector<Posted> injected;
  } rows[] = {
      {"tapped alone", 0x29, VK_OEM_3, false, 0, {{WM_OSM_KEY_INJECT, VK_OEM_3, 0}}},
      {"held for a hot key", 0x29, VK_OEM_3, true, 0, {}},
      {"Caps Lock tapped alone", 0x3A, VK_CAPITAL, false, 2, {}},
      {"Caps Lock held for a hot key",
       0x3A,
       VK_CAPITAL,
       true,
       2,
       {{WM_OSM_KEY_INJECT, VK_CAPITAL, 0}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Set_CustModifier(row.code);
    publish(normal_set, {{0, key_of(0x1E, KEYPRESS_CUSTOM_MODIFIER), 31}});
    press(row.virtual_key);
    if (row.hot_key_in_hold) tap('A');
    release(row.virtual_key);
    EXPECT_EQ(row.injected, take_posts(detect, WM_OSM_KEY_INJECT));
    EXPECT_EQ(row.delivered, count_key_messages(take_posts(focus), row.virtual_key));
    std::vector<Posted> actions;
    if (row.hot_key_in_hold) actions.push_back(action_post(31));
    EXPECT_EQ(actions, take_posts(reader));
    // Reader-typed keys leave the monitor's state alone: Caps Lock goes back off.
    if (GetAsyncKeyState(VK_CAPITAL) & 1) {
      press(VK_CAPITAL, INJECTED_KEY_MARKER);
      release(VK_CAPITAL, INJECTED_KEY_MARKER);
    }
    take_posts(focus);
  }
}

TEST_F(Winhook, ApplicationKeysTakeTheirCodeFromTheReadersTableAndHighOnesPassUntouched) {
  winhook_qvl_systeminfo.application_keys[1] = 0x3B;
  publish(normal_set, {{0, key_of(0x3B), 5}});
  tap(0xC1);
  EXPECT_EQ(std::vector<Posted>{action_post(5)}, take_posts(reader));
  EXPECT_EQ(0u, count_key_messages(take_posts(focus), 0xC1));

  tap(0xC7);
  EXPECT_EQ(2u, count_key_messages(take_posts(focus), 0xC7));
  EXPECT_TRUE(take_posts(detect).empty());
  EXPECT_TRUE(take_posts(reader).empty());
}

TEST_F(Winhook, WhileKey86IsDownTheOtherKeysAreSwallowed) {
  press(0x86);
  tap(VK_RETURN);
  release(0x86);
  std::vector<Posted> keys = take_posts(focus);
  EXPECT_EQ(0u, count_key_messages(keys, VK_RETURN));
  EXPECT_EQ(2u, count_key_messages(keys, 0x86));
}

TEST_F(Winhook, TheNumLockShiftLatchSendsOneResetPerLatch) {
  tap(VK_NUMLOCK);
  ASSERT_TRUE(GetAsyncKeyState(VK_NUMLOCK) & 1);
  press(VK_SHIFT);
  // The platform lifts Shift for a keypad navigation key without the hook seeing a Shift key.
  release(VK_SHIFT, INJECTED_KEY_MARKER);
  tap(VK_CLEAR);
  tap(VK_CLEAR);
  tap(VK_CLEAR);
  EXPECT_EQ(1u, take_posts(detect, WM_OSM_RESET).size());
  tap(VK_CONTROL);
  tap(VK_CLEAR);
  EXPECT_EQ(1u, take_posts(detect, WM_OSM_RESET).size());
  tap(VK_NUMLOCK);
}

TEST_F(Winhook, AKeyPressedWithTheWindowsKeyHeldIsNotLookedUp) {
  publish(normal_set, {{0, key_of(0x1E), 3}});
  press(VK_LWIN);
  tap('A');
  release(VK_LWIN);
  EXPECT_TRUE(take_posts(reader).empty());
  EXPECT_EQ(2u, take_posts(detect, WM_OSM_CHANGE).size());  // the Windows key and A
  tap('A');
  EXPECT_EQ(std::vector<Posted>{action_post(3)}, take_posts(reader));
}

TEST_F(Winhook, ANumLockOffRequestTurnsNumLockBackOffAtItsNextRelease) {
  ASSERT_FALSE(GetAsyncKeyState(VK_NUMLOCK) & 1);
  Set_NumlockOff();
  tap(VK_NUMLOCK);
  EXPECT_FALSE(GetAsyncKeyState(VK_NUMLOCK) & 1);
  EXPECT_EQ(4u, count_key_messages(take_posts(focus), VK_NUMLOCK));
  tap(VK_NUMLOCK);
  EXPECT_TRUE(GetAsyncKeyState(VK_NUMLOCK) & 1);
  tap(VK_NUMLOCK);
}

TEST_F(Winhook, KeyReportsAreCollectedAsThePendingWorkKey) {
  tap('A');
  press(VK_CONTROL);
  tap('B');
  release(VK_CONTROL);
  WORKKEYINFO info;
  memset(&info, 0xCC, sizeof info);
  EXPECT_EQ(2u, get_pending(&info));
  EXPECT_EQ(2u, info.count);
  EXPECT_EQ(key_of(0x30, KEYPRESS_LEFT_CTRL) | character_of('B'), info.keypress);
  EXPECT_EQ(1u, info.character_count);
  EXPECT_EQ(static_cast<DWORD>('A'), info.character);
  EXPECT_EQ(0u, get_pending(nullptr));
}

TEST_F(Winhook, AFailedReportGivesTheKeyInFlightBack) {
  tap('A');
  EXPECT_EQ(1u, osmshare_keys_in_flight(share()));
  DestroyWindow(detect);
  tap('B');
  EXPECT_EQ(1u, osmshare_keys_in_flight(share()));
  EXPECT_EQ(2u, get_pending(nullptr));
}

TEST_F(Winhook, ReaderTypedKeysReachTheApplicationWithoutReportOrMarker) {
  publish(normal_set, {}, HOTKEY_CATCH_ALL, {0, 0, 8});
  press('A', INJECTED_KEY_MARKER);
  release('A', INJECTED_KEY_MARKER);
  EXPECT_EQ(2u, count_key_messages(take_posts(focus), 'A'));
  EXPECT_TRUE(take_posts(reader).empty());
  EXPECT_TRUE(take_posts(detect).empty());
}

TEST_F(Winhook, InitReportsAMissingSemaphoreAndAHookThatCannotBeInstalled) {
  HANDLE semaphore = process_state().semaphore;
  process_state().semaphore = nullptr;
  WINHOOK_SIT* poisoned = reinterpret_cast<WINHOOK_SIT*>(0x1234);
  WINHOOK_SIT* out = poisoned;
  EXPECT_EQ(1, Init_winhook(&out, nullptr, 3, 0));
  EXPECT_EQ(poisoned, out);
  process_state().semaphore = semaphore;

  EXPECT_EQ(3, Init_winhook(&out, nullptr, 3, 2));
  EXPECT_EQ(&hook_state().sit, out);

  DWORD seconds = 0;
  ASSERT_EQ(0, Close_winhook(1));
  ASSERT_EQ(0, Init_winhook(nullptr, &seconds, 3, 1));
  EXPECT_GT(seconds, 0u);
  EXPECT_NE(nullptr, hook_state().hooks[1]);
  EXPECT_EQ(0, Close_winhook(1));
  EXPECT_EQ(nullptr, hook_state().hooks[1]);
}

TEST_F(Winhook, TheSituationNamesTheForegroundWindowAndTheLastKeyDown) {
  EXPECT_EQ(GetForegroundWindow(), sit->foreground);
  EXPECT_EQ(sit->foreground, sit->foreground_again);
  tap('Q');
  EXPECT_EQ(static_cast<DWORD>('Q'), sit->last_key_down);
  press(VK_CONTROL, 0x1D, KEYEVENTF_EXTENDEDKEY);
  release(VK_CONTROL, 0x1D, KEYEVENTF_EXTENDEDKEY);
  EXPECT_EQ(static_cast<DWORD>(VK_CONTROL), sit->last_key_down);
}

TEST_F(Winhook, PokedScanCodesAreKnownForTenKeys) {
  const DWORD keys[] = {VK_BACK, '!', '"', '#', '$', '%', '&', '\'', '(', '.'};
  const DWORD scans[] = {14, 201, 209, 207, 199, 203, 200, 205, 208, 211};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(scans[i], poked_scan_from_vkey(keys[i])) << keys[i];
  EXPECT_EQ(0u, poked_scan_from_vkey('A'));
}

// keypress_release on the virtual clock.
namespace {
std::vector<DWORD> ticks;
int release_ctrl_after = -1;
void record_tick(DWORD tick) {
  ticks.push_back(tick);
  if (static_cast<int>(ticks.size()) == release_ctrl_after) release(VK_CONTROL);
}
}  // namespace

class KeypressRelease : public Winhook {
 protected:
  void SetUp() override {
    Winhook::SetUp();
    ticks.clear();
    release_ctrl_after = -1;
    host::clock::use_virtual(true);
  }
  void TearDown() override {
    host::clock::use_virtual(false);
    Winhook::TearDown();
  }
};

TEST_F(KeypressRelease, PollsEvery10msAndGivesUpAfter3999ms) {
  press(VK_CONTROL);
  EXPECT_EQ(0, keypress_release(record_tick, 500, TRUE));
  release(VK_CONTROL);
  ASSERT_EQ(400u, ticks.size());
  for (size_t i = 1; i < ticks.size(); ++i) EXPECT_EQ(10u, ticks[i] - ticks[i - 1]);
  EXPECT_FALSE(hook_state().release_wait_running);
}

TEST_F(KeypressRelease, ReturnsOnceTheModifiersAreReleased) {
  press(VK_CONTROL);
  release_ctrl_after = 3;
  EXPECT_EQ(1, keypress_release(record_tick, 0, TRUE));
  EXPECT_EQ(3u, ticks.size());
}

TEST_F(KeypressRelease, AHeldHotKeyIsWaitedForUpToTheLimitAndItsReleaseStillFreesItsSlot) {
  publish(normal_set, {{0, key_of(0x1E), 9}});
  press('A');
  EXPECT_EQ(1, keypress_release(record_tick, 500, FALSE));
  EXPECT_EQ(51u, ticks.size());
  release('A');
  EXPECT_EQ(0u, hook_state().held_keys[0]);
  EXPECT_EQ(0u, count_key_messages(take_posts(focus), 'A'));
}
