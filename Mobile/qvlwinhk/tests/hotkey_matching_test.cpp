// Matching key presses against the published hot-key tables: set order, catch-alls, the posts of
// each entry flag, release actions, repeats, the rebuild protocol and key layouts.
#include "winhook_fixture.h"

using namespace winhook_test;

namespace {

Posted reader_event(DWORD code, DWORD value) {
  return {WM_READER_EVENT, code, static_cast<LPARAM>(value)};
}
constexpr DWORD key_a = key_of(0x1E);
constexpr DWORD key_f1 = key_of(0x3B);

bool focus_saw(HWND focus, WPARAM key) {
  for (const Posted& p : take_posts(focus))
    if (p.message == WM_KEYDOWN && p.wParam == key) return true;
  return false;
}

}  // namespace

TEST_F(Winhook, AKeyInBothTheDynamicAndTheNormalTableRunsOnlyTheDynamicEntry) {
  publish(normal_set, {{0, key_a, 1}});
  publish(dynamic_set, {{0, key_a, 2}});
  tap('A');
  EXPECT_EQ(std::vector<Posted>{reader_event(RSIT_KEY_ACTION, 2)}, take_posts(reader));
  EXPECT_FALSE(focus_saw(focus, 'A'));
}

TEST_F(Winhook, ADynamicCatchAllWithoutDefaultSwallowsSilently) {
  publish(normal_set, {{0, key_f1, 1}});
  publish(dynamic_set, {}, HOTKEY_CATCH_ALL);
  tap('A');
  tap(VK_F1);
  EXPECT_TRUE(take_posts(reader).empty());
  EXPECT_TRUE(take_posts(detect).empty());
  EXPECT_FALSE(focus_saw(focus, 'A'));
}

TEST_F(Winhook, TheGlobalCatchAllServesOnlyWhenTheModeHasNone) {
  struct Row {
    const char* name;
    DWORD header_catch_all;
    DWORD header_action;
    std::vector<Posted> posts;
  } rows[] = {
      {"no header catch-all", 0, 0, {reader_event(RSIT_KEY_ACTION, 50)}},
      {"header catch-all with default", HOTKEY_CATCH_ALL, 40, {reader_event(RSIT_KEY_ACTION, 40)}},
      {"header catch-all without default", HOTKEY_CATCH_ALL, 0, {}},
  };
  *get_global_all_hot() = HOTKEYLIST{0, HOTKEY_CATCH_ALL, {0, 0, 50}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    publish(normal_set, {}, row.header_catch_all, {0, 0, row.header_action});
    tap('A');
    EXPECT_EQ(row.posts, take_posts(reader));
    EXPECT_FALSE(focus_saw(focus, 'A'));
  }
}

TEST_F(Winhook, ACharactersOnlyCatchAllTakesPlainCharacterKeys) {
  publish(normal_set, {}, HOTKEY_CATCH_ALL | HOTKEY_CATCH_CHARACTERS, {0, 0, 60});
  tap('A');
  EXPECT_EQ(std::vector<Posted>{reader_event(RSIT_KEY_ACTION, 60)}, take_posts(reader));
  tap(VK_F1);
  press(VK_CONTROL);
  tap('A');
  release(VK_CONTROL);
  EXPECT_TRUE(take_posts(reader).empty());
  EXPECT_EQ(2u, take_posts(detect, WM_OSM_CHANGE).size());
}

TEST_F(Winhook, PassThroughHandsTheKeyOnFromTheDynamicSetAndThroughTheNormalSet) {
  publish(dynamic_set, {{HOTKEY_PASS_THROUGH, key_a, 1}, {HOTKEY_PASS_THROUGH, key_f1, 1}});
  publish(normal_set, {{0, key_a, 3}, {HOTKEY_PASS_THROUGH, key_f1, 4}});
  tap('A');
  EXPECT_EQ(std::vector<Posted>{reader_event(RSIT_KEY_ACTION, 3)}, take_posts(reader));
  tap(VK_F1);
  EXPECT_TRUE(take_posts(reader).empty());
  EXPECT_EQ((std::vector<Posted>{{WM_OSM_CHANGE, key_f1, 0}}), take_posts(detect));
  EXPECT_TRUE(focus_saw(focus, VK_F1));
}

TEST_F(Winhook, EachEntryFlagPostsItsMessages) {
  constexpr DWORD action = 0x1234;
  hook_state().key_information[0] = 7;
  hook_state().key_information[1] = 8;
  const LPARAM key_up = static_cast<LPARAM>(0xC0000001u);
  const LPARAM announced = key_of(0x1E, KEYPRESS_LEFT_SHIFT);
  struct Row {
    DWORD flags;
    std::vector<Posted> to_reader;
    std::vector<Posted> to_detection;
    std::vector<Posted> to_magnifier;
  } rows[] = {
      {HOTKEY_TO_DETECTION, {}, {{WM_OSM_KEY, RSIT_KEY_ACTION, action}}, {}},
      {HOTKEY_CAPTURE, {reader_event(RSIT_KEY_CAPTURED, announced)}, {}, {}},
      {HOTKEY_TO_MAGNIFIER, {}, {}, {reader_event(RSIT_KEY_ACTION, action)}},
      {HOTKEY_KEY_INFO,
       {{WM_READER_KEY_INFO, 7, 8}, reader_event(RSIT_KEY_ACTION, action)},
       {},
       {}},
      {HOTKEY_REPLAY,
       {{WM_KEYDOWN, 'A', 1}, {WM_KEYUP, 'A', key_up}, reader_event(RSIT_KEY_ACTION, action)},
       {},
       {}},
      {HOTKEY_ANNOUNCE, {reader_event(RSIT_ANNOUNCE_KEY, announced)}, {}, {}},
      {HOTKEY_KEY_VALUE,
       {reader_event(RSIT_KEY_VALUE, 'A'), reader_event(RSIT_KEY_ACTION, action)},
       {},
       {}},
      {0, {reader_event(RSIT_KEY_ACTION, action)}, {}, {}},
      {HOTKEY_SWALLOW, {}, {}, {}},
  };
  Set_Magnify(GetCurrentThreadId());
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "flags 0x" << std::hex << row.flags);
    publish(normal_set, {{row.flags, announced, action}});
    press(VK_SHIFT);
    tap('A');
    release(VK_SHIFT);
    EXPECT_EQ(row.to_reader, take_posts(reader));
    EXPECT_EQ(row.to_detection, take_posts(detect));
    EXPECT_EQ(row.to_magnifier, take_posts(nullptr));
    EXPECT_FALSE(focus_saw(focus, 'A'));
  }
}

// Num Lock arrives as the extended key 0xC5: its down predicts the new state, and the
// announcement of a Num Lock turned on names it as key 0x5A.
TEST_F(Winhook, NumLockIsAnnouncedAsTurnedOnByItsPredictedState) {
  ASSERT_FALSE(GetAsyncKeyState(VK_NUMLOCK) & 1);
  publish(normal_set, {{HOTKEY_ANNOUNCE, key_of(0xC5), 9}});
  tap(VK_NUMLOCK);
  EXPECT_EQ(std::vector<Posted>{reader_event(RSIT_ANNOUNCE_KEY, key_of(0x5A))}, take_posts(reader));
  tap(VK_NUMLOCK);
  EXPECT_EQ(std::vector<Posted>{reader_event(RSIT_ANNOUNCE_KEY, key_of(0xC5))}, take_posts(reader));
}

TEST_F(Winhook, AnEntryWithReleaseActionPostsItWhenItsKeyIsReleased) {
  publish(normal_set, {{HOTKEY_RELEASE_ACTION, key_a, 21},
                       {HOTKEY_RELEASE_ACTION | HOTKEY_TO_MAGNIFIER, key_f1, 22}});
  press('A');
  EXPECT_EQ(std::vector<Posted>{reader_event(RSIT_KEY_ACTION, 21)}, take_posts(reader));
  release('A');
  EXPECT_EQ(std::vector<Posted>{reader_event(RSIT_KEY_RELEASE_ACTION, 21)}, take_posts(reader));

  Set_Magnify(GetCurrentThreadId());
  tap(VK_F1);
  std::vector<Posted> magnifier{reader_event(RSIT_KEY_ACTION, 22),
                                reader_event(RSIT_KEY_RELEASE_ACTION, 22)};
  EXPECT_EQ(magnifier, take_posts(nullptr));
  EXPECT_TRUE(take_posts(reader).empty());
}

TEST_F(Winhook, AnAutoRepeatedPressOfANoRepeatEntryIsSwallowedWithoutAPost) {
  publish(normal_set, {{HOTKEY_NO_REPEAT, key_a, 5}, {0, key_f1, 6}});
  press('A');
  press('A');
  press('A');
  release('A');
  EXPECT_EQ(std::vector<Posted>{reader_event(RSIT_KEY_ACTION, 5)}, take_posts(reader));
  press(VK_F1);
  press(VK_F1);
  release(VK_F1);
  EXPECT_EQ(2u, take_posts(reader).size());
  EXPECT_FALSE(focus_saw(focus, 'A'));
}

TEST_F(Winhook, NothingIsMatchedWhileTheReaderRebuildsTheTables) {
  publish(normal_set, {{0, key_a, 1}});
  HOTKEYLISTS& lists = *get_hotkeylists();
  void* old_view = get_hotkeylists_local()->view;
  lists.current_mode = HOTKEY_MODE_REBUILDING;
  lists.entries_per_mode = 300;
  tap('A');
  EXPECT_TRUE(take_posts(reader).empty());
  EXPECT_EQ(1u, take_posts(detect, WM_OSM_CHANGE).size());
  EXPECT_EQ(old_view, get_hotkeylists_local()->view);
  EXPECT_EQ(256, get_hotkeylists_local()->mapped_count);

  // Writing the mode last lets the next key remap the view and match in the new tables.
  lists.current_mode = 0;
  tap('B');
  EXPECT_EQ(300, get_hotkeylists_local()->mapped_count);
  publish(normal_set, {{0, key_a, 2}});
  tap('A');
  EXPECT_EQ(std::vector<Posted>{reader_event(RSIT_KEY_ACTION, 2)}, take_posts(reader));
}

TEST_F(Winhook, WithAKeyLayoutAMovedCodeMatchesAnEntryWithoutShift) {
  for (auto& layout : key_adjust.layouts)
    for (int code = 0; code < 256; ++code) layout[code] = static_cast<BYTE>(code);
  key_adjust.layouts[1][0x1E] = 0x30;
  load_key_layouts();
  set_key_layout(1);
  publish(normal_set, {{0, key_of(0x30), 70}});
  press(VK_SHIFT);
  tap('A');
  release(VK_SHIFT);
  EXPECT_EQ(std::vector<Posted>{reader_event(RSIT_KEY_ACTION, 70)}, take_posts(reader));
  set_key_layout(7);
  EXPECT_EQ(1u, hook_state().key_layout);
}

TEST_F(Winhook, UsedCountsBeyondTheTableAreCutToIt) {
  publish(normal_set, {{0, key_a, 1}});
  get_hotkeylists()->modes[0].used = 0x10000000;
  tap('B');
  EXPECT_TRUE(take_posts(reader).empty());
  EXPECT_EQ(1u, take_posts(detect, WM_OSM_CHANGE).size());
}
