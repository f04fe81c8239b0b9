// The reader window's dispatch as the user meets it: what is spoken, what runs and what is
// thrown away, on one test thread with the virtual clock; the links stand in for the parts
// built elsewhere and record what reaches them.
#include <windows.h>

#include <gtest/gtest.h>
#include <testing/device_root_fixture.h>

#include <string>
#include <vector>

#include "detection_lock.h"
#include "detection_thread.h"
#include "hotkey_command.h"
#include "kernel/internal/clock.h"
#include "language_prompts.h"
#include "model_link.h"
#include "osmshare.h"
#include "qvl_pro_s.h"
#include "qvlwinhk.h"
#include "reader_windows.h"
#include "reader_dispatch.h"
#include "reader_links.h"
#include "reader_state.h"
#include "char_table_writer.h"
#include "char_tables.h"
#include "reader_tables_fixture.h"
#include "speech_item.h"
#include "reader_window.h"
#include "render.h"
#include "situation.h"
#include "speech_server_link.h"
#include "spoken_history.h"

namespace {

// What reached the stand-ins, in order.
std::vector<std::string> calls;
std::u16string heard;
int current_situation = 1;
int reading_mode = 1;
DWORD mode_bits = 0;
DWORD hotkey_mode_now = 0;
std::vector<DWORD> operations;
std::vector<DWORD> contexts;
std::vector<Situation*> taken;
std::vector<Situation*> quietly;
std::vector<DWORD> tails;
std::vector<WCHAR> letters;
const WCHAR* combination = u"Alt X";
void (*on_menu)() = nullptr;

HOTKEY_COMMAND rows[3] = {};  // the reader's own rows in this test
HOTKEY_COMMAND forged = {};

int known_row(const HOTKEY_COMMAND* row) { return row >= rows && row < rows + 3; }
void run_operation(DWORD command, DWORD context, DWORD, int, int) {
  operations.push_back(command);
  contexts.push_back(context);
}
void take(Situation* situation) { taken.push_back(situation); }
void install_quietly(Situation* situation) { quietly.push_back(situation); }
int has_situation() { return current_situation; }
int mode() { return reading_mode; }
void set_bits(DWORD set, DWORD clear) { mode_bits = (mode_bits | set) & ~clear; }
DWORD bits() { return mode_bits; }
DWORD hot_key_mode() { return hotkey_mode_now; }
void sticky(DWORD number) { tails.push_back(number); }
void cancel_sticky() { calls.push_back("sticky modes cancelled"); }
const HOTKEY_COMMAND* key_row = nullptr;  // the command of the key that is described
const HOTKEY_COMMAND* command_of_key(DWORD, DWORD) { return key_row; }
int keys_described = 0;
int describing() { return keys_described; }
void param(DWORD number, DWORD) { tails.push_back(number); }
void letter(WCHAR character) { letters.push_back(character); }
void menu() {
  calls.push_back("menu");
  if (on_menu != nullptr) on_menu();
}
void serve(WPARAM, LPARAM) { calls.push_back("api request"); }
const WCHAR* no_name(DWORD) { return nullptr; }
const WCHAR* key_combination(DWORD) { return combination; }

std::vector<DWORD> run_flags;  // the run kind of each append
DWORD fake_append(DWORD, const WCHAR* text, DWORD length, DWORD, const LONG*, DWORD flags) {
  heard.append(text, length);
  run_flags.push_back(flags);
  return 0;
}
DWORD fake_speak(DWORD, DWORD, DWORD) {
  heard += u"|";
  return 0;
}
DWORD fake_mute(DWORD) { return 0; }
DWORD fake_index(DWORD, DWORD* last, DWORD* speaking) {
  *last = 0;
  *speaking = 0;
  return 0;
}

LRESULT CALLBACK test_reader_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return reader_window_proc(window, message, wparam, lparam);
}

class ReaderWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    host::clock::use_virtual(true);
    reset_reader_state();
    calls.clear();
    heard.clear();
    operations.clear();
    contexts.clear();
    taken.clear();
    quietly.clear();
    tails.clear();
    letters.clear();
    current_situation = 1;
    reading_mode = 1;
    mode_bits = 0;
    hotkey_mode_now = 0;
    key_row = nullptr;
    keys_described = 0;
    on_menu = nullptr;
    combination = u"Alt X";
    rows[0] = {};
    rows[0].kind = COMMAND_KIND_OPERATION;
    rows[0].command = 91;  // a line move: a burst runs once
    rows[1] = {};
    rows[1].kind = COMMAND_KIND_OPERATION;
    rows[1].command = 330;
    rows[1].flags = COMMAND_FLAG_EACH_PRESS;
    rows[2] = {};
    rows[2].kind = COMMAND_KIND_OPERATION;
    rows[2].command = OPERATION_READER_KEY;
    forged = rows[0];
    install_links();
    install_speech();
    WNDCLASSW window_class = {};
    window_class.lpfnWndProc = test_reader_proc;
    window_class.lpszClassName = u"reader window test";
    RegisterClassW(&window_class);
    window = CreateWindowExW(0, u"reader window test", u"", 0, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    reader_windows.reader_window = window;
    reader_ready = 1;
  }
  void TearDown() override {
    drain();
    DestroyWindow(window);
    UnregisterClassW(u"reader window test", nullptr);
    reader_windows.reader_window = nullptr;
    reader_ready = 0;
    transfer_sit = nullptr;
    winhook_sit = nullptr;
    set_reader_situation_links(nullptr);
    set_reader_command_links(nullptr);
    set_reader_device_links(nullptr);
    set_reader_settings_links(nullptr);
    qvlpro_DeletePrompts();
    clear_history();
    speech_link = SpeechLinkState{};
    reset_zym_calls();
    reset_reader_state();
    host::clock::use_virtual(false);
  }

  void install_links() {
    READER_SITUATION_LINKS situation = {};
    situation.take_new_situation = take;
    situation.install_situation_quietly = install_quietly;
    situation.has_current_situation = has_situation;
    situation.current_reading_mode = mode;
    set_reader_situation_links(&situation);
    READER_COMMAND_LINKS commands = {};
    commands.is_command_row = known_row;
    commands.run_operation_and_speak = run_operation;
    commands.set_reader_mode_bits = set_bits;
    commands.reader_mode_bits = bits;
    commands.hotkey_mode = hot_key_mode;
    commands.activate_menu_letter = letter;
    commands.key_name = no_name;
    commands.describe_key_combination = key_combination;
    commands.find_command_for_key = command_of_key;
    commands.key_describe_mode_active = describing;
    set_reader_command_links(&commands);
    READER_DEVICE_LINKS device = {};
    device.run_sticky_mode_command = sticky;
    device.cancel_sticky_modes = cancel_sticky;
    device.show_reader_menu = menu;
    set_reader_device_links(&device);
    READER_SETTINGS_LINKS settings = {};
    settings.param_mode_command = param;
    settings.api32_serve = serve;
    set_reader_settings_links(&settings);
  }

  void install_speech() {
    root.write_file("Lang/PRO00044.INI",
                    "pause_on = paused\r\npause_off = resumed\r\n"
                    "anti_stutter_on = repeats shortened\r\nanti_stutter_off = repeats kept\r\n"
                    "hotkeys_on = hot keys on\r\nhotkeys_off = hot keys off\r\n"
                    "allow_through = next key passed on\r\n"
                    "key_describe_on = key describe on\r\nkey_describe_off = key describe off\r\n"
                    "interceptor_fail_title = Screen reading\r\n"
                    "interceptor_fail_smartphone = The screen cannot be read. Restart?\r\n"
                    "interceptor_fail_pocket = The screen reading part is missing.\r\n"
                    "ERROR_IN_PRODUCT6 = Problem: %s\r\nERROR_NO_ZYM = no speech server\r\n"
                    "IDC_STARTUP_ERROR6 = Start-up\r\n");
    ASSERT_GT(load_prompts_for_language(44, u"\\Lang"), 0);
    zym_calls.append = fake_append;
    zym_calls.speak = fake_speak;
    zym_calls.mute = fake_mute;
    zym_calls.index = fake_index;
    speech_link = SpeechLinkState{};
    speech_link.handle = 9;
    speech_link.halted = false;
    speech_link.live_values = live;
    spoken_history = SpokenHistory{};
  }

  void post(WPARAM code, LPARAM data = 0) { PostMessageW(window, WM_READER_EVENT, code, data); }
  // Hands every waiting message to the reader's dispatch (bounded), as the main loop does:
  // a quit message ends it.
  void drain() {
    MSG message;
    for (int i = 0; i < 1000 && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE); ++i) {
      if (message.message == WM_QUIT) {
        quit_seen = true;
        return;
      }
      dispatch_reader_message(&message);
    }
  }
  bool quit_seen = false;
  static std::u16string spoken() {
    std::u16string text;
    for (char16_t c : heard)
      if (c != u'|') text += c;
    // Prompts are rendered with a leading space.
    while (!text.empty() && text[0] == u' ') text.erase(0, 1);
    while (!text.empty() && text.back() == u' ') text.pop_back();
    return text;
  }

  HWND window = nullptr;
  LONG live[SYNTH_PARAM_ROLES] = {};
  InstalledReaderTables tables;
  host::testing::TemporaryDeviceRoot root{"reader_window"};
};

TEST_F(ReaderWindow, ASituationBeforeTheReaderIsReadyIsDeletedAtOnceAndOnlyOneTakerGetsIt) {
  reader_ready = 0;
  Situation* early = new Situation(SITUATION_DETECTION);
  transfer_sit = early;
  post(RSIT_NEW_SITUATION);
  drain();
  EXPECT_EQ(early->deleted, 1u);
  EXPECT_TRUE(taken.empty());
  EXPECT_EQ(transfer_sit, nullptr);

  reader_ready = 1;
  Situation* next = new Situation(SITUATION_DETECTION);
  transfer_sit = next;
  post(RSIT_NEW_SITUATION);
  post(RSIT_NEW_SITUATION);  // finds transfer_sit empty
  drain();
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0], next);
  EXPECT_EQ(next->deleted, 0u);

  Situation* callback = new Situation(SITUATION_DETECTION);
  transfer_sit = callback;
  post(RSIT_CALLBACK);
  drain();
  EXPECT_EQ(callback->deleted, 1u);  // handed back, never kept
  EXPECT_EQ(taken.size(), 1u);
  delete early;
  delete next;
  delete callback;
}

TEST_F(ReaderWindow, BeforeReadyOnlyTheInterceptorFailureAndTheElementsListAreHandled) {
  reader_ready = 0;
  post(RSIT_KEY_ACTION, reinterpret_cast<LPARAM>(&rows[1]));
  post(RSIT_SPECIAL_COMMAND, SPECIAL_ANTI_STUTTER);
  post(RSIT_KEY_VALUE, 0x41);
  drain();
  EXPECT_TRUE(operations.empty());
  EXPECT_EQ(anti_stutter, 0);
  EXPECT_EQ(stored_key_value, 0u);
  EXPECT_EQ(spoken(), u"");
}

struct BurstCase {
  const char* what;
  int row;  // -1: the forged row
  int presses;
  size_t runs;
};

TEST_F(ReaderWindow, QueuedKeyActionsRunOncePerBurstOrOncePerPressAndForgedRowsAreDropped) {
  const BurstCase cases[] = {
      {"line move, burst of three", 0, 3, 1},
      {"flag bit 0 set, three presses", 1, 3, 3},
      {"a row that is not the reader's", -1, 2, 0},
  };
  for (const BurstCase& c : cases) {
    SCOPED_TRACE(c.what);
    operations.clear();
    const HOTKEY_COMMAND* row = c.row < 0 ? &forged : &rows[c.row];
    for (int i = 0; i < c.presses; ++i) post(RSIT_KEY_ACTION, reinterpret_cast<LPARAM>(row));
    drain();
    EXPECT_EQ(operations.size(), c.runs);
  }
}

TEST_F(ReaderWindow, KeyActionsWithoutACurrentSituationRunNothing) {
  current_situation = 0;
  post(RSIT_KEY_ACTION, reinterpret_cast<LPARAM>(&rows[1]));
  drain();
  EXPECT_TRUE(operations.empty());
}

TEST_F(ReaderWindow, RepeatedOperationsCountTheirRepeats) {
  for (int i = 0; i < 3; ++i) run_key_command(RSIT_KEY_ACTION, reinterpret_cast<LPARAM>(&rows[1]));
  run_key_command(RSIT_KEY_ACTION, reinterpret_cast<LPARAM>(&rows[0]));
  EXPECT_EQ(contexts, (std::vector<DWORD>{0, 1, 2, 0}));
  EXPECT_EQ(last_command, 91u);
}

TEST_F(ReaderWindow, TheReaderKeySleepsAHundredMillisecondsAndLeavesTheRepeatStateAlone) {
  WINHOOK_SIT hook = {};
  winhook_sit = &hook;
  last_command = 330;
  repeat_count = 2;
  struct {
    DWORD last_key;
    size_t runs;
  } cases[] = {{VIRTUAL_KEY_END_CALL, 0}, {0x26, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.last_key);
    operations.clear();
    hook.last_key_down = c.last_key;
    DWORD before = GetTickCount();
    run_key_command(RSIT_KEY_ACTION, reinterpret_cast<LPARAM>(&rows[2]));
    EXPECT_GE(GetTickCount() - before, 100u);
    EXPECT_EQ(operations.size(), c.runs);
    EXPECT_EQ(last_command, 330u);
    EXPECT_EQ(repeat_count, 2u);
  }
  EXPECT_EQ(contexts, (std::vector<DWORD>{2}));
}

struct SpecialCase {
  const char* what;
  DWORD number;
  DWORD hot_key_mode;
  DWORD bits_before;
  const char16_t* heard;
  DWORD bits_after;
  bool tail;
};

TEST_F(ReaderWindow, SpecialCommandsSpeakSetTheModeBitsAndRunTheCommonTail) {
  const SpecialCase cases[] = {
      {"screen refresh", SPECIAL_SCREEN_REFRESH, 0, 0, u"", 0, false},
      {"allow through", SPECIAL_ALLOW_THROUGH, 1, READER_MODE_HALTED, u"next key passed on",
       READER_MODE_ALLOW_THROUGH, true},
      {"allow through outside the plain modes", SPECIAL_ALLOW_THROUGH, 6, 0, u"", 0, true},
      {"hot keys off", SPECIAL_HOT_KEYS_TOGGLE, 10, READER_MODE_ALLOW_THROUGH, u"hot keys off",
       READER_MODE_HALTED, true},
      {"hot keys on", SPECIAL_HOT_KEYS_TOGGLE, 6, READER_MODE_ALLOW_THROUGH | READER_MODE_HALTED,
       u"hot keys on", 0, true},
      {"nothing", SPECIAL_NOTHING, 0, 0, u"", 0, false},
      {"key describe on", SPECIAL_KEY_DESCRIBE, 0, 0, u"key describe on", READER_MODE_KEY_DESCRIBE, true},
      {"key describe off", SPECIAL_KEY_DESCRIBE, HOTKEY_MODE_KEY_DESCRIBE, READER_MODE_KEY_DESCRIBE,
       u"key describe off", 0, true},
      {"a number with no effect here", 999, 0, 0, u"", 0, true},
  };
  for (const SpecialCase& c : cases) {
    SCOPED_TRACE(c.what);
    heard.clear();
    tails.clear();
    hotkey_mode_now = c.hot_key_mode;
    mode_bits = c.bits_before;
    post(RSIT_SPECIAL_COMMAND, c.number);
    drain();
    EXPECT_EQ(spoken(), c.heard);
    EXPECT_EQ(mode_bits, c.bits_after);
    std::vector<DWORD> tail_calls;
    if (c.tail) tail_calls = {c.number, c.number};
    EXPECT_EQ(tails, tail_calls);
  }
}

TEST_F(ReaderWindow, PauseAndAntiStutterToggleWithTheirPrompts) {
  run_special_command(SPECIAL_PAUSE);
  EXPECT_EQ(paused, 1);
  EXPECT_EQ(spoken(), u"paused");
  EXPECT_EQ(tails.size(), 2u);
  heard.clear();
  tails.clear();
  run_special_command(SPECIAL_PAUSE);
  EXPECT_EQ(paused, 0);
  EXPECT_EQ(spoken(), u"resumed");
  EXPECT_TRUE(tails.empty());  // the unpausing repaints and ends
  heard.clear();
  reading_mode = 2;
  run_special_command(SPECIAL_PAUSE);
  EXPECT_EQ(paused, 0);
  EXPECT_EQ(spoken(), u"");

  heard.clear();
  run_special_command(SPECIAL_ANTI_STUTTER);
  EXPECT_EQ(anti_stutter, 1);
  EXPECT_EQ(spoken(), u"repeats shortened");
  heard.clear();
  run_special_command(SPECIAL_ANTI_STUTTER);
  EXPECT_EQ(anti_stutter, 0);
  EXPECT_EQ(spoken(), u"repeats kept");
}

TEST_F(ReaderWindow, TheStoredKeyValueActivatesTheMenuLetterOnce) {
  post(RSIT_KEY_VALUE, 'A');
  post(RSIT_SPECIAL_COMMAND, SPECIAL_MENU_LETTER);
  post(RSIT_SPECIAL_COMMAND, SPECIAL_MENU_LETTER);
  drain();
  EXPECT_EQ(letters, (std::vector<WCHAR>{u'A'}));
  EXPECT_EQ(stored_key_value, 0u);
}

TEST_F(ReaderWindow, KeyDescriptionIsQuietThenPausedThenSpokenByTheTimeSinceTheLast) {
  hotkey_mode_now = HOTKEY_MODE_KEY_DESCRIBE;
  describe_time = GetTickCount();
  host::clock::advance(100);
  post(RSIT_ANNOUNCE_KEY, 0x123);
  drain();
  EXPECT_EQ(spoken(), u"");
  DWORD first = describe_time;

  host::clock::advance(300);  // 400 ms since: a pause, not yet said
  post(RSIT_ANNOUNCE_KEY, 0x123);
  drain();
  EXPECT_EQ(describe_time, first);

  heard.clear();
  host::clock::advance(700);
  post(RSIT_ANNOUNCE_KEY, 0x123);
  drain();
  EXPECT_EQ(spoken(), u"Alt X");
  EXPECT_EQ(describe_time, GetTickCount());
}

// A character typed while keys are described is read with the character levels (level row
// 8), where this table spells letters: the letter goes to the synthesiser as a spelled run.
TEST_F(ReaderWindow, ACharacterTypedWhileKeysAreDescribedIsReadAsACharacter) {
  std::vector<BYTE> table = make_char_table({{u'k', 2, 2, u"kilo", u"kilo"}});
  root.write_file("Lang/Chr00044.udt", std::string(table.begin(), table.end()));
  CharTableSet characters(u"\\Lang", choose_reading_kind);
  reader_char_tables = &characters;
  synth_links.synth_char_class = [](DWORD) -> DWORD { return 0; };  // every letter listed
  hotkey_mode_now = HOTKEY_MODE_KEY_DESCRIBE;
  heard.clear();
  run_flags.clear();
  describe_char = u'k';
  post(RSIT_ANNOUNCE_KEY, 0x123);
  drain();
  EXPECT_EQ(spoken(), u"k");
  EXPECT_EQ(run_flags, (std::vector<DWORD>{RUN_SPELLED}));
  EXPECT_EQ(describe_char, 0);
  EXPECT_EQ(describe_time, GetTickCount());
  reader_char_tables = nullptr;
}

// While keys are described, a key that its hot-key mode does not bind reaches the description;
// the sticky modes' mode binds none. The reader key there opens its own mode, ending a sticky
// mode first; any other key is only named, and every key in the key-describe mode of its own.
TEST_F(ReaderWindow, TheReaderKeyDescribedOpensItsModeEndingAStickyModeFirst) {
  struct Case {
    const char* what;
    DWORD hot_key_mode;
    const HOTKEY_COMMAND* row;
    std::vector<std::string> calls;
    std::vector<DWORD> operations;
    const char16_t* heard;
  } const cases[] = {
      {"the reader key under a sticky mode", HOTKEY_MODE_STICKY, &rows[2], {"sticky modes cancelled"},
       {OPERATION_READER_KEY}, u""},
      {"another key under a sticky mode", HOTKEY_MODE_STICKY, &rows[0], {}, {}, u"Alt X"},
      {"a key without a command under a sticky mode", HOTKEY_MODE_STICKY, nullptr, {}, {}, u"Alt X"},
      {"the reader key in a mode that does not bind it", 10, &rows[2], {}, {OPERATION_READER_KEY}, u""},
      {"the reader key in the key-describe mode", HOTKEY_MODE_KEY_DESCRIBE, &rows[2], {}, {}, u"Alt X"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    calls.clear();
    operations.clear();
    heard.clear();
    hotkey_mode_now = c.hot_key_mode;
    key_row = c.row;
    host::clock::advance(1000);  // long enough since the last description to be said
    post(RSIT_ANNOUNCE_KEY, 0x123);
    drain();
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(operations, c.operations);
    EXPECT_EQ(spoken(), c.heard);
  }
}

// Over the reader menu in front, the reader key is the menu's Home (its key given to the menu)
// and runs nothing of its own; while keys are described it runs its operation, opening its
// mode as over any window, so that the description can be turned off there.
TEST_F(ReaderWindow, OverTheReaderMenuTheReaderKeyIsTheMenusHomeUnlessKeysAreDescribed) {
  WNDCLASSW menu_class = {};
  menu_class.lpfnWndProc = DefWindowProcW;
  menu_class.lpszClassName = u"reader menu stand-in";
  RegisterClassW(&menu_class);
  HWND menu = CreateWindowExW(0, u"reader menu stand-in", u"", WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr,
                              nullptr, nullptr);
  ASSERT_NE(menu, nullptr);
  SetForegroundWindow(menu);
  reader_windows.menu_dialog = menu;
  rows[2].command_id = 934;  // the reader key's row
  struct Case {
    const char* what;
    int described;
    std::vector<DWORD> operations;
  } const cases[] = {
      {"keys not described: Home goes to the menu", 0, {}},
      {"keys described: the reader key opens its mode", 1, {OPERATION_READER_KEY}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    operations.clear();
    keys_described = c.described;
    post(RSIT_KEY_ACTION, reinterpret_cast<LPARAM>(&rows[2]));
    drain();
    EXPECT_EQ(operations, c.operations);
  }
  reader_windows.menu_dialog = nullptr;
  DestroyWindow(menu);
}

TEST_F(ReaderWindow, WithoutASynthesiserADescribedKeyLeavesTheKeyDescribeMode) {
  speech_link.handle = 0;
  hotkey_mode_now = HOTKEY_MODE_KEY_DESCRIBE;
  mode_bits = READER_MODE_KEY_DESCRIBE;
  post(RSIT_ANNOUNCE_KEY, 0x123);
  drain();
  EXPECT_EQ(mode_bits, 0u);
}

TEST_F(ReaderWindow, DisplayOffParksThePollThreadOnceAndOnResumesItOnce) {
  HANDLE semaphore = CreateSemaphoreW(nullptr, 1, 1, nullptr);
  HANDLE kept = nt_osm_sleep_lock;
  nt_osm_sleep_lock = semaphore;
  nt_osm_sleep = FALSE;
  post(RSIT_DISPLAY_ON);  // without an earlier off: nothing
  drain();
  EXPECT_FALSE(nt_osm_sleep);
  post(RSIT_DISPLAY_OFF);
  post(RSIT_DISPLAY_OFF);
  drain();
  EXPECT_TRUE(nt_osm_sleep);
  EXPECT_EQ(WaitForSingleObject(semaphore, 0), static_cast<DWORD>(WAIT_TIMEOUT));  // taken once
  post(RSIT_DISPLAY_ON);
  drain();
  EXPECT_FALSE(nt_osm_sleep);
  EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_OBJECT_0);  // released once
  EXPECT_EQ(WaitForSingleObject(semaphore, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  nt_osm_sleep_lock = kept;
  CloseHandle(semaphore);
}

TEST_F(ReaderWindow, ProgressReportsBecomePercentages) {
  struct {
    WORD value;
    WORD total;
    DWORD percent;
  } cases[] = {{9999, 0, 100}, {5, 20, 25}, {7, 0, 0}, {20, 20, 100}};
  for (const auto& c : cases) {
    PostMessageW(window, WM_READER_PROGRESS, MAKELONG(c.value, c.total), 0);
    drain();
    EXPECT_EQ(progress_percent, c.percent) << c.value << " of " << c.total;
  }
}

TEST_F(ReaderWindow, KeyInformationIsKeptAndCapturedKeysEndTheCapture) {
  PostMessageW(window, WM_READER_KEY_INFO, 0x11, 0x22);
  mode_bits = READER_MODE_KEY_CAPTURE;
  last_command = 330;
  post(RSIT_KEY_CAPTURED, 0x5);
  drain();
  EXPECT_EQ(key_info_pair[0], 0x11u);
  EXPECT_EQ(key_info_pair[1], 0x22u);
  EXPECT_EQ(mode_bits, 0u);
  EXPECT_EQ(last_command, 0u);
}

TEST_F(ReaderWindow, ActionWaitInstallsANewSituationQuietly) {
  Situation* situation = new Situation(SITUATION_DETECTION);
  transfer_sit = situation;
  post(RSIT_NEW_SITUATION);
  ACTION_WAIT action = {0, 1000, 0, nullptr};
  EXPECT_EQ(run_action_wait(&action), ACTION_WAIT_DONE);
  EXPECT_EQ(quietly, (std::vector<Situation*>{situation}));
  EXPECT_TRUE(taken.empty());
  EXPECT_EQ(action_wait.waiting, 0);
  delete situation;
}

TEST_F(ReaderWindow, ActionWaitEndsOnASettingsRequestWhichIsHandledAfterIt) {
  PostMessageW(window, WM_READER_API_REQUEST, 1, 2);
  ACTION_WAIT action = {0, 5000, 0, nullptr};
  DWORD before = GetTickCount();
  EXPECT_EQ(run_action_wait(&action), ACTION_WAIT_DONE);
  EXPECT_LT(GetTickCount() - before, 5000u);
  EXPECT_TRUE(calls.empty());
  drain();
  EXPECT_EQ(calls, (std::vector<std::string>{"api request"}));
}

TEST_F(ReaderWindow, EndingTheActionWaitOrReachingItsMaximumGivesTwo) {
  on_menu = end_action_wait;
  PostMessageW(window, WM_READER_SHOW_MENU, 0, 0);
  ACTION_WAIT action = {0, 5000, 0, nullptr};
  EXPECT_EQ(run_action_wait(&action), ACTION_WAIT_TIMED_OUT);
  EXPECT_EQ(calls, (std::vector<std::string>{"menu"}));

  ACTION_WAIT quiet = {0, 500, 0, nullptr};
  DWORD before = GetTickCount();
  EXPECT_EQ(run_action_wait(&quiet), ACTION_WAIT_TIMED_OUT);
  EXPECT_GE(GetTickCount() - before, 500u);
}

void ask_the_user() { reader_message_box(nullptr, u"Go on?", u"Reader", MB_OK); }

TEST_F(ReaderWindow, AMessageBoxOfTheReaderEndsTheActionWaitFirst) {
  on_menu = ask_the_user;
  PostMessageW(window, WM_READER_SHOW_MENU, 0, 0);
  ACTION_WAIT action = {0, 5000, 0, nullptr};
  EXPECT_EQ(run_action_wait(&action), ACTION_WAIT_TIMED_OUT);
  EXPECT_EQ(action_wait.waiting, 0);
}

TEST_F(ReaderWindow, AQuitMetDuringAnActionWaitIsKeptForTheMainLoop) {
  PostQuitMessage(0);
  ACTION_WAIT action = {0, 5000, 0, nullptr};
  EXPECT_EQ(run_action_wait(&action), ACTION_WAIT_DONE);
  MSG message;
  ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
}

}  // namespace

// The reader start in this process, with the message monitor's calls standing in.
#include <host/com_switches.h>
#include <host/common_controls_log.h>
#include <host/thread_hooks.h>

#include <atomic>
#include <cstring>

#include "reader_process.h"
#include "reader_start_calls.h"
#include "system_info.h"

namespace {

std::atomic<int> hook_threads_inside{0};
std::atomic<int> closes_on_hook_thread{0};
int init_answer = 0;
HANDLE init_gate = nullptr;  // when set, the stand-in init waits for it (bounded)
WINHOOK_SIT stand_in_sit = {};

int stand_in_init(WINHOOK_SIT** sit, DWORD*, DWORD mode, DWORD index) {
  ++hook_threads_inside;
  if (init_gate != nullptr) WaitForSingleObject(init_gate, 5000);
  if (mode != 3 || index != 0) return 7;
  if (init_answer == 0) *sit = &stand_in_sit;
  if (init_answer != 0) --hook_threads_inside;
  return init_answer;
}
int stand_in_close(DWORD) {
  if (hook_thread_id() == GetCurrentThreadId()) {
    ++closes_on_hook_thread;
    --hook_threads_inside;
  }
  return 0;
}
void stand_in_set_reader(HWND) {}

class ReaderStart : public ::testing::Test {
 protected:
  void SetUp() override {
    host::clock::use_virtual(true);
    reset_reader_state();
    hook_threads_inside = 0;
    closes_on_hook_thread = 0;
    init_answer = 0;
    init_gate = nullptr;
    reader_start_calls.init_winhook = stand_in_init;
    reader_start_calls.close_winhook = stand_in_close;
    reader_start_calls.set_reader = stand_in_set_reader;
    program_state().instance = GetModuleHandleW(nullptr);
  }
  void TearDown() override {
    stop();
    reset_reader_start_calls();
    if (init_gate != nullptr) CloseHandle(init_gate);
    init_gate = nullptr;
    host::fail_next_thread_creations(0);
    host::clock::use_virtual(false);
  }
  // The program's stop after a start, whatever the start gave.
  void stop() {
    reader_window_close();
    release_com_flag();
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
  }
  void expect_nothing_running() {
    EXPECT_EQ(hook_thread_id(), 0u);
    EXPECT_EQ(hook_threads_inside.load(), 0);
    EXPECT_EQ(reader_windows.reader_window, nullptr);
    EXPECT_EQ(ReaderWnd, nullptr);
    EXPECT_EQ(reader_ready, 0u);
    EXPECT_EQ(com_started, 0);
  }
};

TEST_F(ReaderStart, StartsTheHookThreadCopiesTheSystemSnapshotAndPostsReady) {
  for (int i = 0; i < 16; ++i) qvl_systeminfo.application_keys[i] = 300 + i;
  memset(&winhook_qvl_systeminfo, 0, sizeof winhook_qvl_systeminfo);
  host::testing::TemporaryDeviceRoot root{"reader_start"};
  ASSERT_TRUE(root.install("commctrl.dll"));
  ASSERT_TRUE(root.install("comctl32.dll"));
  host::take_common_controls_calls();
  HANDLE kept_reader_thread = ReaderThreadHandle;
  ReaderThreadHandle = GetCurrentThread();
  ASSERT_EQ(reader_start(), 0);
  EXPECT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_HIGHEST);
  std::vector<host::CommonControlsCall> controls = host::take_common_controls_calls();
  ASSERT_EQ(controls.size(), 2u);
  EXPECT_EQ(controls[0].function, "InitCommonControls");
  EXPECT_EQ(controls[1].function, "InitCommonControlsEx");
  EXPECT_EQ(controls[1].size, 8u);
  EXPECT_EQ(controls[1].classes, 0x2000u);
  EXPECT_NE(hook_thread_id(), 0u);
  EXPECT_EQ(winhook_sit, &stand_in_sit);
  EXPECT_EQ(ReaderWnd, reader_windows.reader_window);
  static_assert(sizeof(QVL_SYSTEMINFO) == 1120, "the system snapshot");
  EXPECT_EQ(memcmp(&winhook_qvl_systeminfo, &qvl_systeminfo, sizeof(QVL_SYSTEMINFO)), 0);
  EXPECT_EQ(winhook_qvl_systeminfo.application_keys[15], 315u);
  MSG message;
  ASSERT_TRUE(PeekMessageW(&message, reader_windows.reader_window, WM_READER_READY, WM_READER_READY, PM_NOREMOVE));
  EXPECT_EQ(reader_start(), READER_START_RUNNING);
  stop();
  EXPECT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_NORMAL);
  ReaderThreadHandle = kept_reader_thread;
  EXPECT_EQ(closes_on_hook_thread.load(), 1);
  expect_nothing_running();
}

struct StartCase {
  const char* what;
  int com_failures;
  int thread_failures;
  int init_answer;
  bool class_taken;
  bool slow_hook;
  int settings_interface;  // what api32_open answers
  int code;
};

int settings_interface_answer = 0;
int open_settings_interface() { return settings_interface_answer; }

TEST_F(ReaderStart, EachFailureGivesItsCodeAndTheStopLeavesNothingRunning) {
  const StartCase cases[] = {
      {"COM refused", 1, 0, 0, false, false, 0, READER_START_NO_COM},
      {"class taken", 0, 0, 0, true, false, 0, READER_START_NO_CLASS},
      {"no hook thread", 0, 1, 0, false, false, 0, 31},
      {"the monitor has no lock", 0, 0, 1, false, false, 0, 31},
      {"the hook is refused", 0, 0, 3, false, false, 0, 33},
      {"the hook thread is not running within a second", 0, 0, 0, false, true, 0, 31},
      {"no settings interface mapping", 0, 0, 0, false, false, 4, 44},
      {"no settings interface view", 0, 0, 0, false, false, 5, 45},
  };
  READER_SETTINGS_LINKS settings = {};
  settings.api32_open = open_settings_interface;
  set_reader_settings_links(&settings);
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.com_failures) host::fail_next_com_initialisations(c.com_failures, E_OUTOFMEMORY);
    if (c.thread_failures) host::fail_next_thread_creations(c.thread_failures);
    init_answer = c.init_answer;
    settings_interface_answer = c.settings_interface;
    WNDCLASSW taken_class = {};
    taken_class.lpfnWndProc = DefWindowProcW;
    taken_class.hInstance = program_state().instance;
    taken_class.lpszClassName = READER_WINDOW_CLASS;
    if (c.class_taken) ASSERT_NE(RegisterClassW(&taken_class), 0);
    if (c.slow_hook) init_gate = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    EXPECT_EQ(reader_start(), c.code);
    if (init_gate != nullptr) SetEvent(init_gate);
    stop();
    if (c.class_taken) UnregisterClassW(READER_WINDOW_CLASS, program_state().instance);
    if (init_gate != nullptr) CloseHandle(init_gate);
    init_gate = nullptr;
    expect_nothing_running();
  }
  set_reader_settings_links(nullptr);
}

TEST_F(ReaderStart, WithTheMonitorsOwnCallsAndNoHookStateTheStartGives31) {
  reset_reader_start_calls();
  EXPECT_EQ(reader_start(), 31);
  stop();
  EXPECT_EQ(hook_thread_id(), 0u);
}

}  // namespace

// The maintenance link's reload and import, with the link's calls standing in.
#include "atlas_lists.h"
#include "reader_settings.h"

namespace {

const WCHAR* import_path = nullptr;
std::u16string imported_folder;
std::u16string imported_file;
DWORD lock_during_import = 0;
int answers = 0;
DWORD lock_at_answer = 99;

const WCHAR* stand_in_import_path() { return import_path; }
void stand_in_answer() {
  ++answers;
  lock_at_answer = detect_lock_other_count();
}
void import_folder(const WCHAR* folder, const WCHAR* file) {
  imported_folder = folder;
  imported_file = file;
  lock_during_import = detect_lock_other_count();
}

class MaintenanceRequests : public ReaderWindow {
 protected:
  void SetUp() override {
    ReaderWindow::SetUp();
    answers = 0;
    lock_at_answer = 99;
    lock_during_import = 0;
    imported_folder.clear();
    imported_file.clear();
    reader_start_calls.get_import_filename = stand_in_import_path;
    reader_start_calls.reload_import_done = stand_in_answer;
    READER_SETTINGS_LINKS settings = reader_settings_links;
    settings.import_settings_folder = import_folder;
    set_reader_settings_links(&settings);
    open_detect_lock(0);
  }
  void TearDown() override {
    close_detect_lock();
    reset_reader_start_calls();
    ReaderWindow::TearDown();
  }
};

TEST_F(MaintenanceRequests, AnImportOfANamedFileRunsUnderTheDetectionLockAndIsAnswered) {
  import_path = u"\\My Documents\\backup.ucp";
  post(RSIT_IMPORT_FILE);
  drain();
  EXPECT_EQ(imported_folder, u"\\My Documents");
  EXPECT_EQ(imported_file, u"backup.ucp");
  EXPECT_GT(lock_during_import, 0u);
  EXPECT_EQ(answers, 1);
  EXPECT_EQ(lock_at_answer, 0u);
}

TEST_F(MaintenanceRequests, AnImportWithoutAFileNameImportsNothingButIsAnswered) {
  for (const WCHAR* path : {u"\\My Documents\\", u""}) {
    answers = 0;
    import_path = path;
    post(RSIT_IMPORT_FILE);
    drain();
    EXPECT_TRUE(imported_file.empty());
    EXPECT_EQ(answers, 1);
  }
}

TEST_F(MaintenanceRequests, AReloadTakesTheMapsAgainAndIsAnsweredAfterTheLock) {
  ReaderSettings settings;
  ReaderSettings* kept = reader_settings;
  reader_settings = &settings;
  settings.current_detect_map = reinterpret_cast<Detect_Atlas*>(0x1234);  // to be deleted
  post(RSIT_RELOAD_MAPS);
  drain();
  EXPECT_EQ(settings.current_detect_map, get_detect_atlas(nullptr));
  EXPECT_EQ(answers, 1);
  EXPECT_EQ(lock_at_answer, 0u);
  reader_settings = kept;
  delete_atlas_list();
}

}  // namespace

// The start-up completion and the interceptor's failure.
#include <host/message_box_script.h>

#include "library_startup.h"

namespace {

class StartCompletion : public ReaderWindow {
 protected:
  void SetUp() override {
    ReaderWindow::SetUp();
    host::take_message_box_calls();
    program_state().reboot_at_exit = 0;
    speech_start_result = 0;
  }
  void TearDown() override {
    interceptor_fail = 0;
    program_state().reboot_at_exit = 0;
    host::script_message_box_answers({});
    ReaderWindow::TearDown();
  }
  // Whether the last drain met a quit message (forgotten then).
  bool quit_posted() {
    bool seen = quit_seen;
    quit_seen = false;
    return seen;
  }
};

TEST_F(StartCompletion, TheReadyMessageMakesTheReaderReadyAndCompletesTheStart) {
  reader_ready = 0;
  speech_link.speech_on = false;
  PostMessageW(window, WM_READER_READY, 0, 0);
  drain();
  EXPECT_EQ(reader_ready, 1u);
  EXPECT_TRUE(speech_link.speech_on);
  EXPECT_TRUE(host::take_message_box_calls().empty());
}

// The detection keeps a screen change seen before the reader was ready for its next cycle:
// becoming ready asks for that cycle as a change of the reader's own, counted in flight and
// waiting for the drawing that arrived so far, so that the screen shown during the start is
// read without waiting for a key. Without a detection window nothing is posted or counted.
TEST_F(StartCompletion, BecomingReadyAsksTheDetectionForTheScreenAsItStands) {
  HWND detection = CreateWindowExW(0, u"reader window test", u"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(detection, nullptr);
  osmshare share = {};
  share.message_number = 7;
  osm_struct = &share;
  for (HWND detection_window : {detection, HWND{}}) {
    SCOPED_TRACE(detection_window == nullptr ? "no detection window" : "detection window");
    share.keys_in_flight = 0;
    ReceiveWnd = detection_window;
    reader_ready = 0;
    reader_window_proc(window, WM_READER_READY, 0, 0);
    EXPECT_EQ(reader_ready, 1u);
    MSG notice = {};
    bool posted = PeekMessageW(&notice, detection, 0, 0, PM_REMOVE) != 0;
    EXPECT_EQ(posted, detection_window != nullptr);
    if (posted) {
      EXPECT_EQ(notice.message, static_cast<UINT>(WM_OSM_READER_CHANGE));
      EXPECT_EQ(notice.wParam, 0u);
      EXPECT_EQ(notice.lParam, 7);
    }
    EXPECT_EQ(share.keys_in_flight, posted ? 1 : 0);
    drain();
  }
  ReceiveWnd = nullptr;
  osm_struct = nullptr;
  DestroyWindow(detection);
}

// A detection asked as the reader becomes ready may hand its situation over before the reader
// has queued anything more: the start-up completion is queued first, so that its question (a
// display interceptor that does not work) comes before the reader says a screen it cannot read.
TEST_F(StartCompletion, TheStartUpCompletionIsQueuedBeforeTheDetectionIsAskedForTheScreen) {
  HWND detection = CreateWindowExW(0, u"reader window test", u"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(detection, nullptr);
  osmshare share = {};
  osm_struct = &share;
  ReceiveWnd = detection;
  reader_ready = 0;
  reader_window_proc(window, WM_READER_READY, 0, 0);
  MSG first = {}, second = {};
  ASSERT_TRUE(PeekMessageW(&first, nullptr, 0, 0, PM_REMOVE));
  ASSERT_TRUE(PeekMessageW(&second, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(first.hwnd, window);
  EXPECT_EQ(first.message, static_cast<UINT>(WM_READER_EVENT));
  EXPECT_EQ(first.wParam, static_cast<WPARAM>(RSIT_STARTED));
  EXPECT_EQ(second.hwnd, detection);
  EXPECT_EQ(second.message, static_cast<UINT>(WM_OSM_READER_CHANGE));
  ReceiveWnd = nullptr;
  osm_struct = nullptr;
  DestroyWindow(detection);
}

TEST_F(StartCompletion, AnInterceptorThatDoesNotWorkAsksToRestartTheDevice) {
  struct {
    int answer;
    bool ends;
  } cases[] = {{IDOK, true}, {IDCANCEL, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    reader_ready = 1;
    program_state().reboot_at_exit = 0;
    interceptor_fail = INTERCEPTOR_NOT_WORKING;
    host::script_message_box_answers({c.answer});
    post(RSIT_STARTED);
    drain();
    std::vector<host::MessageBoxCall> boxes = host::take_message_box_calls();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"The screen cannot be read. Restart?");
    EXPECT_EQ(boxes[0].caption, u"Screen reading");
    EXPECT_EQ(program_state().reboot_at_exit, c.ends ? 1 : 0);
    EXPECT_EQ(reader_ready, c.ends ? 0u : 1u);
    EXPECT_EQ(quit_posted(), c.ends);
  }
}

TEST_F(StartCompletion, AMissingInterceptorIsToldAndTheReaderGoesOn) {
  interceptor_fail = INTERCEPTOR_MISSING_OR_OLD;
  post(RSIT_STARTED);
  drain();
  std::vector<host::MessageBoxCall> boxes = host::take_message_box_calls();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"The screen reading part is missing.");
  EXPECT_EQ(reader_ready, 1u);
  EXPECT_FALSE(quit_posted());
}

TEST_F(StartCompletion, WithoutTheSpeechServerTheUserMayEndTheReader) {
  speech_start_result = 1;
  host::script_message_box_answers({IDOK});
  post(RSIT_STARTED);
  drain();
  std::vector<host::MessageBoxCall> boxes = host::take_message_box_calls();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"Problem: no speech server");
  EXPECT_EQ(boxes[0].caption, u"Start-up");
  EXPECT_EQ(reader_ready, 0u);
  EXPECT_TRUE(quit_posted());
}

TEST_F(StartCompletion, TheInterceptorFailureCodeActsOnlyOnTheLibrarysVerdict) {
  reader_ready = 0;
  post(RSIT_INTERCEPTOR_FAILURE);  // forged: the verdict says the interceptor is good
  drain();
  EXPECT_FALSE(quit_posted());
  EXPECT_EQ(mode_bits, 0u);

  interceptor_fail = INTERCEPTOR_NOT_WORKING;
  reader_ready = 1;
  post(RSIT_INTERCEPTOR_FAILURE);
  drain();
  EXPECT_TRUE(quit_posted());
  EXPECT_EQ(reader_ready, 0u);
  EXPECT_EQ(interceptor_fail, 0u);
  EXPECT_FALSE(speech_link.speech_on);
  EXPECT_EQ(mode_bits, READER_MODE_HALTED);
}

}  // namespace

// The main thread's dispatch of the reader window's keyboard messages and of messages
// without a window.
namespace {

int entry_active = 0;
std::vector<DWORD> entry_keys;
int text_entry_is_active() { return entry_active; }
void entry_key(DWORD code, DWORD, DWORD) { entry_keys.push_back(code); }

class MessageFilter : public ReaderWindow {
 protected:
  void SetUp() override {
    ReaderWindow::SetUp();
    entry_active = 0;
    entry_keys.clear();
    READER_COMMAND_LINKS commands = reader_command_links;
    commands.text_entry_active = text_entry_is_active;
    commands.text_entry_key = entry_key;
    set_reader_command_links(&commands);
  }
  MSG message_of(UINT number, WPARAM wparam, HWND to) {
    MSG message = {};
    message.hwnd = to;
    message.message = number;
    message.wParam = wparam;
    return message;
  }
};

TEST_F(MessageFilter, KeysPassOnlyDuringTextEntryAndCharactersServeKeyDescription) {
  struct {
    const char* what;
    UINT message;
    int entry;
    DWORD hot_key_mode;
    int passes;
  } cases[] = {
      {"key down outside text entry", WM_KEYDOWN, 0, 0, 0},
      {"key down in text entry", WM_KEYDOWN, 1, 0, 1},
      {"system key down", WM_SYSKEYDOWN, 1, 0, 0},
      {"character while keys are described", WM_CHAR, 0, HOTKEY_MODE_KEY_DESCRIBE, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    entry_active = c.entry;
    hotkey_mode_now = c.hot_key_mode;
    MSG message = message_of(c.message, u'k', window);
    EXPECT_EQ(filter_reader_message(&message), c.passes);
  }
  EXPECT_EQ(describe_char, u'k');

  describe_char = 0;
  hotkey_mode_now = 0;
  entry_active = 1;
  MSG character = message_of(WM_CHAR, u'x', window);
  EXPECT_EQ(filter_reader_message(&character), 0);
  EXPECT_EQ(entry_keys, (std::vector<DWORD>{408}));
  EXPECT_EQ(describe_char, 0);
}

TEST_F(MessageFilter, AMessageWithoutAWindowReachesTheReaderWindowProcedure) {
  MSG progress = message_of(WM_READER_PROGRESS, MAKELONG(9999, 0), nullptr);
  dispatch_reader_message(&progress);
  EXPECT_EQ(progress_percent, 100u);
}

}  // namespace

// The release of the reader's data, as the program's close-down calls it.
#include "levels.h"
#include "settings_files.h"

namespace {

TEST(ReaderData, ASecondReleaseFindsNothingLeftToRelease) {
  reader_level_table = new LevelTable();
  reader_style_table = new StyleTable();
  reader_settings = new ReaderSettings();
  speech_link.live_values = new LONG[SYNTH_PARAM_ROLES]();
  reader_release_data();
  EXPECT_EQ(speech_link.live_values, nullptr);
  EXPECT_EQ(reader_level_table, nullptr);
  EXPECT_EQ(reader_style_table, nullptr);
  EXPECT_EQ(reader_char_tables, nullptr);
  EXPECT_EQ(reader_settings, nullptr);
  EXPECT_EQ(dialog_settings, nullptr);
  reader_release_data();
  EXPECT_EQ(reader_level_table, nullptr);
  EXPECT_EQ(reader_settings, nullptr);
  saving_closed = 0;
}

}  // namespace
