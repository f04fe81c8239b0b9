// The keyboard modes: the mode rule, the hot-key lists in the message monitor's memory, the
// dynamic commands at the focus, the commands run by id and the key-describe catch-all.
#include <gtest/gtest.h>
#include <windows.h>

#include <array>
#include <string>
#include <vector>

#include "kernel/internal/clock.h"
#include <host/system_metrics.h>

#include "action.h"
#include "area.h"
#include "detect_filter.h"
#include "detection_lock.h"
#include "detection_thread.h"
#include "keyboard_modes.h"
#include "reader_program.h"
#include "option_prompts.h"
#include "model_link.h"
#include "osmshare.h"
#include "qvlwinhk.h"
#include "reader_contract.h"
#include "reader_dispatch.h"
#include "reader_links.h"
#include "text_entry.h"

namespace {

DWORD key(DWORD modifiers, DWORD scan) { return key_press_of(modifiers, scan); }

HOTKEY_COMMAND* row_with_id(HOTKEY_COMMAND* rows, int count, DWORD id) {
  for (int i = 0; i < count; ++i)
    if (rows[i].command_id == id) return &rows[i];
  return nullptr;
}
HOTKEY_COMMAND* table_row(DWORD id) { return row_with_id(command_table(), COMMAND_TABLE_ROWS, id); }
HOTKEY_COMMAND* working_row(DWORD id) { return row_with_id(working_command_table(), COMMAND_TABLE_ROWS, id); }

// Replaces a command-table row's bindings by the given {excluded, flags, key press} triples.
void bind(DWORD id, std::initializer_list<std::array<DWORD, 3>> bindings) {
  HOTKEY_COMMAND* row = table_row(id);
  ASSERT_NE(row, nullptr);
  ASSERT_TRUE(allocate_bindings(*row, static_cast<LONG>(bindings.size())));
  int at = 0;
  for (const auto& binding : bindings) {
    for (int w = 0; w < 3; ++w) row->bindings[at * 3 + w] = binding[w];
    ++at;
  }
}

// The entry listed for a key in a mode of a list set, or null.
const HOTKEY_ENTRY* listed(HOTKEYLISTS* set, HOTKEYLISTS_LOCAL* local, DWORD mode, DWORD key_press) {
  for (DWORD i = 0; i < set->modes[mode].used; ++i)
    if (local->modes[mode].entries[i].key == key_press) return &local->modes[mode].entries[i];
  return nullptr;
}
const HOTKEY_ENTRY* listed(DWORD mode, DWORD key_press) {
  return listed(get_hotkeylists(), get_hotkeylists_local(), mode, key_press);
}
const HOTKEY_ENTRY* dynamic_listed(DWORD mode, DWORD key_press) {
  return listed(get_dynamic_hotkeylists(), get_dynamic_hotkeylists_local(), mode, key_press);
}
const HOTKEY_COMMAND* row_of(const HOTKEY_ENTRY* entry) {
  return entry == nullptr ? nullptr : reinterpret_cast<const HOTKEY_COMMAND*>(static_cast<uintptr_t>(entry->action));
}

HWND make_window(const WCHAR* name) {
  WNDCLASSW window_class = {};
  window_class.lpfnWndProc = DefWindowProcW;
  window_class.lpszClassName = name;
  RegisterClassW(&window_class);
  return CreateWindowExW(0, name, u"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}

// The messages of one kind waiting for a window, taken off the queue in order.
std::vector<MSG> take_posted(HWND window, UINT message) {
  std::vector<MSG> taken;
  MSG next;
  while (PeekMessageW(&next, window, message, message, PM_REMOVE)) taken.push_back(next);
  return taken;
}

class KeyboardModesTest : public testing::Test {
 protected:
  void SetUp() override {
    host::clock::use_virtual(true);
    reset_keyboard_modes();
    host::set_oem_info(u"");
    refresh_hotkey_tables();
    set_reader_mode_bits(0, 0xFFFFFFFF);
  }
  void TearDown() override {
    reset_keyboard_modes();
    host::set_oem_info(u"");
    host::clock::use_virtual(false);
  }
};

TEST_F(KeyboardModesTest, TheModeBitsChooseTheHotKeyModeByTheFirstRuleThatApplies) {
  struct Case {
    DWORD bits;
    DWORD mode;
  } cases[] = {
      {0, 0},          {0x2, 1},        {0x400, 10},       {0x4 | 0x2, 2},
      {0x4 | 0x2 | 0x10, 4},            {0x4 | 0x2 | 0x10 | 0x80000000u, HOTKEY_MODES_OFF},
      {0x40000000, HOTKEY_MODES_OFF},   {0x100 | 0x4, 8},  {0x1000 | 0x100, 12},
      {0x10000 | 0x40, 16},             {0x80000 | 0x800, 11}, {0x200 | 0x2, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bits);
    set_reader_mode_bits(c.bits, 0xFFFFFFFF);
    EXPECT_EQ(hotkeys_mode(), c.mode);
    // The monitor and the detection library see the same mode.
    EXPECT_EQ(get_hotkeylists()->current_mode, c.mode);
    EXPECT_EQ(current_hotkeys_mode, c.mode);
  }
  clear_reader_mode_bits(0xFFFFFFFF);
  EXPECT_EQ(hotkeys_mode(), 0u);
}

// Operation rows are named by their operation's spoken name (the key statistics and the key
// descriptions use it); special commands and the other kinds have none. The parameter series'
// home, star and hash became operations after their rows were made.
TEST_F(KeyboardModesTest, OperationRowsAreNamedByTheirOperationsSpokenName) {
  struct Case {
    DWORD id;
    DWORD prompt;
  };
  constexpr DWORD NAME = option_prompt::ACTION_NAME;
  const Case cases[] = {
      {934, NAME + 652},  // CMD_SMART_quorvel
      {854, NAME + 590},  // CMD_SMART_1
      {912, NAME + 648},  // CMD_SMART_PARAM_home
      {931, NAME + 656},  // CMD_SMART_PARAM_star
      {917, NO_PROMPT},   // CMD_SMART_PARAM_1: a special command
      {933, NO_PROMPT},   // CMD_CONT_EXIT_BUTTON: a reading-cursor key
      {437, NAME + 351},  // CMD_KEY_1
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.id);
    const HOTKEY_COMMAND* found = table_row(row.id);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->prompt, row.prompt);
  }
  EXPECT_EQ(dynamic_command_table()[0].prompt, NAME + 558);
  EXPECT_EQ(dynamic_command_table()[59].prompt, NAME + 705);
}

TEST_F(KeyboardModesTest, TheDefaultKeysAreListedSortedAndDisabledModesGetNoLists) {
  const HOTKEY_ENTRY* reader_key = listed(0, key(0, 219));
  ASSERT_NE(reader_key, nullptr);
  EXPECT_EQ(row_of(reader_key), working_row(934));
  EXPECT_EQ(row_of(reader_key)->command, 652u);
  EXPECT_EQ(reader_key->flags, HOTKEY_NO_REPEAT);
  // Mode 16's keypad: each list ascending by key press.
  HOTKEYLISTS* set = get_hotkeylists();
  HOTKEY_ENTRY* entries = get_hotkeylists_local()->modes[16].entries;
  ASSERT_EQ(set->modes[16].used, 21u);
  for (DWORD i = 1; i < set->modes[16].used; ++i) EXPECT_LT(entries[i - 1].key, entries[i].key);
  EXPECT_EQ(row_of(listed(16, key(0, 11)))->command_id, 853u);
  for (DWORD disabled : {5u, 7u, 13u, 14u, 15u, 21u}) {
    SCOPED_TRACE(disabled);
    EXPECT_EQ(set->modes[disabled].used, 0u);
    EXPECT_EQ(set->modes[disabled].catch_all, 0u);
  }
  // Mode 2's default row swallows every other key; ALT+A's row hands the key value over.
  EXPECT_EQ(set->modes[2].catch_all, HOTKEY_CATCH_ALL);
  EXPECT_EQ(set->modes[2].default_entry.flags, HOTKEY_SWALLOW);
  EXPECT_EQ(listed(0, key(16, 30))->flags, HOTKEY_NO_REPEAT | HOTKEY_KEY_VALUE);
}

TEST_F(KeyboardModesTest, TheEarlierRowWinsAKeyAndRightAltAddsLeftCtrl) {
  bind(419, {{0, 0, key(0, 30)}});                   // CMD_KEY_UP, modes 0 and 10
  bind(420, {{0, 0, key(0, 30)}});                   // CMD_KEY_DOWN, the same key
  bind(421, {{0, 0, key(0x20, 31)}});                // CMD_KEY_LEFT with right Alt
  bind(422, {{1u << 10, 0, key(0, 32)}});            // CMD_KEY_RIGHT, not in mode 10
  refresh_hotkey_tables();
  EXPECT_EQ(row_of(listed(0, key(0, 30))), working_row(419));
  EXPECT_EQ(row_of(listed(10, key(0, 30))), working_row(419));
  EXPECT_EQ(listed(0, key(0x20, 31)), nullptr);
  EXPECT_EQ(row_of(listed(0, key(0x21, 31))), working_row(421));
  EXPECT_NE(listed(0, key(0, 32)), nullptr);
  EXPECT_EQ(listed(10, key(0, 32)), nullptr);
}

TEST_F(KeyboardModesTest, ADefaultRowsBindingBecomesTheModesDefaultEntryAndIsNotListed) {
  // The added text-entry default row of mode 8, given a binding of its own.
  HOTKEY_COMMAND* rows = command_table();
  HOTKEY_COMMAND& text_default = rows[COMMAND_TABLE_MAIN_ROWS];
  ASSERT_TRUE(allocate_bindings(text_default, 1));
  text_default.bindings[2] = key(0, 57);
  refresh_hotkey_tables();
  const HOTKEYLIST& header = get_hotkeylists()->modes[8];
  EXPECT_EQ(header.catch_all, HOTKEY_CATCH_ALL);
  EXPECT_EQ(header.default_entry.key, key(0, 57));
  EXPECT_EQ(header.default_entry.flags, HOTKEY_REPLAY);  // kind 3: the key messages go to the reader
  EXPECT_EQ(listed(8, key(0, 57)), nullptr);
  EXPECT_EQ(row_of(listed(8, key(0, 203)))->command, TEXT_KEY_LEFT);
}

TEST_F(KeyboardModesTest, MoreThan256EntriesInOneModeGrowTheListsByAMultipleOf256) {
  HOTKEY_COMMAND* custom = working_row(451);  // CMD_KEY_CUSTOM1, modes 0, 1 and 10
  constexpr LONG many = 300;
  ASSERT_TRUE(allocate_bindings(*custom, many));
  for (LONG i = 0; i < many; ++i) custom->bindings[i * 3 + 2] = key(static_cast<DWORD>(i & 0x1F), 100 + i / 32);
  DWORD before = get_hotkeylists()->entries_per_mode;
  ASSERT_EQ(build_hotkey_lists(), 0);
  DWORD after = get_hotkeylists()->entries_per_mode;
  EXPECT_GE(after, before + 256);
  EXPECT_EQ(after % 256, 0u);
  // Every entry fits now: the custom key's 300 and the mode's other defaults.
  EXPECT_GE(get_hotkeylists()->modes[0].used, 300u);
  EXPECT_EQ(row_of(listed(0, key(5, 101))), custom);
  EXPECT_EQ(row_of(listed(0, key(0, 219)))->command_id, 934u);
}

TEST_F(KeyboardModesTest, OnlyTheFirstBindingIsListedExceptTheDigitsOnTheMultiKeyDevice) {
  // CMD_SMART_1 has the default keys 1 and Q.
  EXPECT_NE(listed(16, key(0, 2)), nullptr);
  EXPECT_EQ(listed(16, key(0, 16)), nullptr);
  EXPECT_EQ(working_row(854)->binding_count, 1);
  host::set_oem_info(MULTI_KEY_DIGITS_DEVICE);
  refresh_hotkey_tables();
  EXPECT_EQ(row_of(listed(16, key(0, 16))), working_row(854));
  EXPECT_EQ(working_row(854)->binding_count, 2);
  EXPECT_EQ(working_row(870)->binding_count, 1);  // the extended keypad keeps one
}

TEST_F(KeyboardModesTest, ARefreshKeepsTheModeAndHandsTheCustomModifierOver) {
  set_reader_mode_bits(0x4, 0);
  set_custom_modifier(0x13A);  // cut to 8 bits
  refresh_hotkey_tables();
  EXPECT_EQ(hotkeys_mode(), 2u);
  EXPECT_EQ(get_hotkeylists()->current_mode, 2u);
  EXPECT_EQ(get_braille_hotkeylists()->current_mode, 2u);
}

// A refresh pushes the modes in force and pops them again before it returns, so refreshes one
// after the other never fill the stack of four: the sixth still gives back its own mode.
TEST_F(KeyboardModesTest, RefreshesOneAfterTheOtherEachGiveBackTheModeInForceBeforeThem) {
  const struct {
    DWORD bits;
    DWORD mode;
  } modes[] = {{0x4, 2}, {0x2, 1}, {0x10, 4}, {0x400, 10}, {0x100, 8}, {0, 0}};
  for (const auto& m : modes) {
    SCOPED_TRACE(m.mode);
    set_reader_mode_bits(m.bits, 0xFFFFFFFF);
    refresh_hotkey_tables();
    EXPECT_EQ(hotkeys_mode(), m.mode);
    EXPECT_EQ(current_hotkeys_mode, m.mode);
    EXPECT_EQ(get_hotkeylists()->current_mode, m.mode);
    EXPECT_EQ(get_braille_hotkeylists()->current_mode, m.mode);
  }
}

TEST_F(KeyboardModesTest, CommandsRunByIdReachTheReaderOrTheModelWindowOrAreRefused) {
  HWND reader = make_window(u"KeyboardReader");
  HWND main_window = make_window(u"KeyboardMain");
  HWND model = make_window(u"KeyboardModel");
  HWND gone = make_window(u"KeyboardGone");
  DestroyWindow(gone);
  HWND saved_reader = ReaderWnd, saved_model = ReceiveWnd;
  osmshare share = {};
  osmshare* saved_share = osm_struct;
  osm_struct = &share;
  ReaderWnd = reader;
  program_state().main_window = main_window;

  EXPECT_EQ(run_command_by_id(849), COMMAND_NOT_IN_MODE);  // CMD_SMART_home: mode 16 only
  EXPECT_EQ(run_command_by_id(123456), COMMAND_UNKNOWN);
  EXPECT_EQ(run_command_by_id(0), COMMAND_UNKNOWN);
  EXPECT_TRUE(take_posted(reader, WM_READER_EVENT).empty());

  EXPECT_EQ(run_command_by_id(934), COMMAND_RUN);
  std::vector<MSG> events = take_posted(reader, WM_READER_EVENT);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].wParam, static_cast<WPARAM>(RSIT_KEY_ACTION));
  EXPECT_EQ(reinterpret_cast<const HOTKEY_COMMAND*>(events[0].lParam)->command, 652u);

  set_reader_mode_bits(0x10000, 0);
  EXPECT_EQ(run_command_by_id(849), COMMAND_RUN);
  EXPECT_EQ(take_posted(reader, WM_READER_EVENT).size(), 1u);
  clear_reader_mode_bits(0x10000);

  // A row that runs through the model window, with a release action.
  working_row(832)->flags |= COMMAND_FLAG_MODEL_WINDOW | COMMAND_FLAG_RELEASE;
  ReceiveWnd = model;
  EXPECT_EQ(run_command_by_id(832), COMMAND_RUN);
  std::vector<MSG> keys = take_posted(model, WM_OSM_KEY);
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0].wParam, 3u);
  EXPECT_EQ(keys[1].wParam, 6u);
  EXPECT_EQ(osmshare_keys_in_flight(&share), 2);
  // A post that fails gives its count back.
  ReceiveWnd = gone;
  EXPECT_EQ(run_command_by_id(832), COMMAND_RUN);
  EXPECT_EQ(osmshare_keys_in_flight(&share), 2);

  // 737 closes the reader through the main window.
  EXPECT_EQ(run_command_by_id(COMMAND_CLOSE_READER), COMMAND_RUN);
  EXPECT_EQ(take_posted(main_window, WM_CLOSE).size(), 1u);

  ReaderWnd = saved_reader;
  ReceiveWnd = saved_model;
  osm_struct = saved_share;
  program_state().main_window = nullptr;
  DestroyWindow(reader);
  DestroyWindow(main_window);
  DestroyWindow(model);
}

TEST_F(KeyboardModesTest, FindCommandForKeyLooksInTheBaseModeAndFallsBackToItsDefaultRow) {
  EXPECT_EQ(find_command_for_key(0, key(0, 219)), working_row(934));
  EXPECT_EQ(find_command_for_key(32, key(0, 219)), nullptr);  // a Braille key is another key
  EXPECT_EQ(find_command_for_key(0, key(0, 99)), nullptr);
  // Key description looks through to text entry's mode 8.
  set_reader_mode_bits(0x100 | 0x1000, 0);
  EXPECT_EQ(find_command_for_key(0, key(0, 203))->command, TEXT_KEY_LEFT);
  const HOTKEY_COMMAND* fallback = find_command_for_key(0, key(0, 99));
  ASSERT_NE(fallback, nullptr);
  EXPECT_EQ(fallback->kind, COMMAND_KIND_CHARACTER);
  EXPECT_EQ(find_command(652), working_row(934));
  EXPECT_EQ(find_command(99999), nullptr);
}

TEST_F(KeyboardModesTest, TheKeyDescribeModeTurnsTheMonitorsCatchAllOnAndOff) {
  EXPECT_EQ(key_describe_mode_active(), 0);
  EXPECT_EQ(toggle_key_describe_mode(), 1);
  HOTKEYLIST* all = get_global_all_hot();
  EXPECT_EQ(key_describe_mode_active(), 1);
  EXPECT_EQ(all->default_entry.flags & 0x401u, 0x401u);
  EXPECT_EQ(row_of(&all->default_entry), key_describe_row());
  EXPECT_EQ(key_describe_row()->prompt, 1060u);
  EXPECT_EQ(toggle_key_describe_mode(), 0);
  EXPECT_EQ(key_describe_mode_active(), 0);
  EXPECT_EQ(all->default_entry.action, 0u);
}

TEST_F(KeyboardModesTest, AfterReleaseHotKeysAreOffAndStayOff) {
  release_hotkeys();
  EXPECT_EQ(get_hotkeylists()->current_mode, HOTKEY_MODES_OFF);
  EXPECT_EQ(get_dynamic_hotkeylists()->current_mode, 0x80000000u);
  set_reader_mode_bits(0, 0xFFFFFFFF);
  EXPECT_EQ(get_hotkeylists()->current_mode, HOTKEY_MODES_OFF);
  EXPECT_EQ(working_row(934)->bindings, nullptr);
  release_hotkeys();  // a second call does nothing
}

// ---- dynamic commands ----

class DynamicKeysTest : public KeyboardModesTest {
 protected:
  void SetUp() override {
    KeyboardModesTest::SetUp();
    screen = new Area(0ul);
    screen->type = SCREEN;
    window = new Area(0ul);
    window->type = APPLICATION;
    window->parent = screen;
    item = new Area(0ul);
    item->type = ITEM;
    item->parent = window;
    plain = new Area(0ul);
    plain->type = ITEM;
    plain->parent = screen;
    filter = new DetectFilter(APPLICATION, u"keys", nullptr);
    window->filter = filter->Open();  // the window's area closes it
  }
  void TearDown() override {
    for (Area* area : {item, plain, window, screen}) {
      area->parent = nullptr;
      delete area;
    }
    KeyboardModesTest::TearDown();
  }
  void add_key_test(DWORD operation, DWORD flags, DWORD key_press) {
    auto* action = new Action(&filter->actions_head, &filter->actions_tail);
    action->record.id = operation;
    auto* test = new Action_keytest(&action->keytests_head, &action->keytests_tail);
    test->record = {flags, key_press};
  }
  Area* screen = nullptr;
  Area* window = nullptr;
  Area* item = nullptr;
  Area* plain = nullptr;
  DetectFilter* filter = nullptr;
};

TEST_F(DynamicKeysTest, AKeyTestAtTheFocusBindsItsDynamicRowAndLeavesWithTheFocus) {
  add_key_test(560, 0, key(0, 45));
  add_key_test(700, 2, key(0, 46));     // a second block's row; bit 1: not in mode 1
  add_key_test(100, 0, key(0, 47));     // no dynamic command: skipped
  refresh_dynamic_hotkeys(item);
  const HOTKEY_COMMAND* dynamic_rows = dynamic_command_table();
  EXPECT_EQ(row_of(dynamic_listed(0, key(0, 45))), &dynamic_rows[2]);
  EXPECT_STREQ(dynamic_rows[2].name, "CMD_DYNAMIC_3");
  EXPECT_EQ(row_of(dynamic_listed(0, key(0, 46))), &dynamic_rows[54]);
  EXPECT_EQ(dynamic_rows[54].command, 700u);
  EXPECT_EQ(dynamic_listed(1, key(0, 46)), nullptr);
  EXPECT_EQ(dynamic_listed(0, key(0, 47)), nullptr);
  EXPECT_EQ(skipped_key_tests(), 1u);
  EXPECT_EQ(get_dynamic_hotkeylists()->current_mode, hotkeys_mode());
  // The same focus again changes nothing; moving away removes the keys.
  refresh_dynamic_hotkeys(item);
  EXPECT_EQ(skipped_key_tests(), 1u);
  refresh_dynamic_hotkeys(plain);
  EXPECT_EQ(dynamic_listed(0, key(0, 45)), nullptr);
  EXPECT_EQ(dynamic_rows[2].binding_count, 0);
}

}  // namespace

// ---- rows run as the hook hands them to the reader window ----

std::vector<DWORD> operations_run;
void record_operation(DWORD command, DWORD, DWORD, int, int) { operations_run.push_back(command); }

class KeyRowsTest : public KeyboardModesTest {
 protected:
  void SetUp() override {
    KeyboardModesTest::SetUp();
    fill_keyboard_mode_links(&reader_command_links);
    connect_settings_command_runner();
    reader_command_links.run_operation_and_speak = record_operation;
    operations_run.clear();
    TEXT_ENTRY_SPEECH quiet = {[](UString&, const WCHAR*, DWORD, int, const levels*) {},
                               [](UString&, int) {}, nullptr, nullptr, [](UString&, int) {}};
    set_text_entry_speech(&quiet);
  }
  void TearDown() override {
    reset_text_entry();
    set_text_entry_speech(nullptr);
    set_reader_command_links(nullptr);
    KeyboardModesTest::TearDown();
  }
  void run_row(const HOTKEY_COMMAND* row) {
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(reader_command_links.is_command_row(row));
    run_key_command(RSIT_KEY_ACTION, reinterpret_cast<LPARAM>(row));
  }
};

TEST_F(KeyRowsTest, TheListedRowsRunTheirOperationsAndDriveTextEntry) {
  run_row(row_of(listed(0, key(0, 60))));  // CMD_SMART_incoming_call
  EXPECT_EQ(operations_run, std::vector<DWORD>{657});

  WCHAR* text = new WCHAR[8]{u'a', u'b', u'c', 0};
  DWORD capacity = 8;
  start_text_entry(&text, &capacity, nullptr, 0);
  EXPECT_EQ(reader_command_links.hotkey_mode(), 8u);
  EXPECT_EQ(reader_command_links.text_entry_active(), 1);
  run_row(row_of(listed(8, key(0, 203))));  // Left: to the start of the whole text
  run_row(row_of(listed(8, key(0, 211))));  // Delete
  EXPECT_EQ(std::u16string(text_entry.buffer, text_entry.length), u"bc");
  run_row(row_of(listed(8, key(0, 28))));   // accept
  EXPECT_EQ(std::u16string(text), u"bc");
  EXPECT_EQ(reader_command_links.hotkey_mode(), 0u);
  EXPECT_EQ(reader_command_links.text_entry_active(), 0);
  delete[] text;
}
