// The sticky keys and the phone actions: every command in every sticky state, the edge cases
// of the command table, closing the front window, tab pages, the tap at the focus, and the
// reader's popup menu with a scripted choice per item.
#include <gtest/gtest.h>

#include <commctrl.h>

#include <host/message_box_script.h>
#include <host/module_resources.h>
#include <host/power_status.h>
#include <host/popup_menu_script.h>
#include <host/restart_log.h>
#include <testing/device_root_fixture.h>

#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "link_records.h"
#include "focus_stage_links.h"
#include "kernel/internal/clock.h"
#include "information_dialog.h"
#include "phone_actions.h"
#include "qvl_pro_s.h"
#include "reader_contract.h"
#include "reader_windows.h"
#include "reader_links.h"
#include "reader_resource_ids.h"
#include "reader_situation.h"
#include "reader_state.h"
#include "reader_settings.h"
#include "settings_files.h"
#include "settings_lifecycle.h"
#include "system_info.h"
#include "system_tweaks.h"
#include "task_switcher.h"
#include "test_situations.h"
#include "text_line_fixture.h"
#include "text_runs.h"
#include "wininfo.h"

namespace {

std::vector<std::string> events;

void note(const std::string& text) { events.push_back(text); }
void record_key(DWORD scan, DWORD modifiers, int raw) {
  note("key " + std::to_string(scan) + " mod " + std::to_string(modifiers) + (raw ? " raw" : ""));
}
void record_virtual_key(BYTE key) { note("vkey " + std::to_string(key)); }
void record_pointer(DWORD flags, long x, long y, DWORD, ULONG_PTR extra) {
  if (extra != READER_POINTER_MARKER) note("unmarked pointer");
  if ((flags & MOUSEEVENTF_ABSOLUTE) == 0) note("relative pointer");
  const char* kind = (flags & MOUSEEVENTF_LEFTDOWN) ? "down " : (flags & MOUSEEVENTF_LEFTUP) ? "up " : "move ";
  note(kind + std::to_string(x) + "," + std::to_string(y));
}
void record_prompt(int number, DWORD level, int) { note("say " + std::to_string(number) + " level " + std::to_string(level)); }
void record_stop() { note("stop speech"); }
void record_queued(DWORD command) { note("queue " + std::to_string(command)); }
void record_shift(int down) { note(down ? "shift down" : "shift up"); }
void record_keys_said(DWORD key_word) {
  char text[32];
  snprintf(text, sizeof text, "say keys 0x%X", static_cast<unsigned>(key_word));
  note(text);
}
void record_operation(DWORD operation, DWORD, DWORD, int, int) { note("operation " + std::to_string(operation)); }
void record_virtual_focus(DWORD code) { note("virtual focus " + std::to_string(code)); }

std::string joined() {
  std::string text;
  for (const std::string& e : events) text += (text.empty() ? "" : "; ") + e;
  events.clear();
  return text;
}

DWORD mode_bits() { return reader_command_links.reader_mode_bits(); }

class PhoneActions : public testing::Test {
 protected:
  void SetUp() override {
    static constexpr PHONE_ACTION_OUTPUTS recorders = {record_key,  record_virtual_key, record_pointer, record_prompt,
                                                       record_stop, record_queued,      record_shift,
                                                       record_keys_said};
    set_phone_action_outputs(&recorders);
    READER_COMMAND_LINKS commands = reader_command_links;
    commands.run_operation_and_speak = record_operation;
    commands.enter_or_leave_virtual_focus = record_virtual_focus;
    set_reader_command_links(&commands);
    reader_command_links.set_reader_mode_bits(0, 0xFFFFFFFF);
    sticky_state = 0;
    events.clear();
  }
  void TearDown() override {
    current_situation = nullptr;
    set_phone_action_outputs(nullptr);
    set_reader_command_links(nullptr);
    sticky_state = 0;
    destroy_all_test_situations();
  }

  // A situation whose active window area is a window record of `window`, with a TAB area when
  // `with_tab` and a focus at (10, 20, 30, 40) over a list area.
  ReaderSituation* situation(AREA_TYPE window_type, HWND window, bool with_tab = true) {
    const TestWindow* record = &windows.emplace_back(TestWindow{window, u"static", u"Front"});
    TestSituationSpec spec{{{window_type, NO_AREA, {0, 0, 240, 320}, nullptr, 0, {}, record},
                            {LISTBOX, 0, {0, 100, 240, 200}},
                            {with_tab ? TAB : TEXT, 0, {0, 280, 240, 300}}},
                           {{1, {10, 20, 30, 40}, 1}}};
    spec.window_area = 0;
    built = build_test_situation(spec);
    rs = std::make_unique<ReaderSituation>(built.situation, 1);
    rs->current_info.focus = built.foci[0];
    rs->current_info.focus_area = built.area(1);
    init_loc(&rs->current_info.loc, &spec.foci[0].where);
    current_situation = rs.get();
    return rs.get();
  }
  WININFO* front_record() { return built.area(0)->window_record; }

  BuiltSituation built;
  std::unique_ptr<ReaderSituation> rs;
  std::deque<TestWindow> windows;
};

// Every command in every state: what is sent, run and spoken, and the state afterwards. The
// front window is a menu (796 presses Escape); the window holds a TAB area at (120, 290); the
// focus sits at (20, 30).
TEST_F(PhoneActions, EveryCommandInEveryStateSendsRunsAndSpeaksItsTableEntry) {
  struct Case {
    DWORD command;
    DWORD state;
    DWORD reading_mode;
    DWORD mode_flags;
    DWORD focus_kind;
    const char* expected;
    DWORD state_after;
  };
  const Case cases[] = {
      {837, 0, 0, 0, 0, "queue 846; shift down", 1},
      {837, 1, 0, 0, 0, "say 1153 level 3; shift up", 0},
      {837, 2, 0, 0, 0, "queue 846; shift down", 3},
      {837, 3, 0, 0, 0, "say 1153 level 3; shift up", 2},
      {838, 0, 0, 0, 0, "queue 847", 2},
      {838, 1, 0, 0, 0, "queue 847", 3},
      {838, 2, 0, 0, 0, "stop speech", 0},
      {838, 3, 0, 0, 0, "stop speech", 1},
      {833, 0, 0, 0, 0, "", 0},
      {833, 1, 0, 0, 0, "shift up; vkey 33", 0},
      {833, 2, 0, 0, 0, "", 0},
      {833, 3, 0, 0, 0, "shift up", 0},
      {834, 0, 0, 0, 0, "", 0},
      {834, 1, 0, 0, 0, "shift up; vkey 34", 0},
      {834, 2, 0, 0, 0, "", 0},
      {834, 3, 0, 0, 0, "shift up", 0},
      {835, 0, 0, 0, 0, "", 0},
      {835, 1, 0, 0, 0, "shift up; operation 142", 0},
      {835, 2, 0, 0, 0, "operation 266", 0},
      {835, 3, 0, 0, 0, "shift up; operation 266", 0},
      {836, 0, 0, 0, 0, "", 0},
      {836, 1, 0, 0, 0, "shift up; operation 518", 0},
      {836, 3, 0, 0, 0, "shift up", 0},
      {839, 0, 1, 1, 1, "operation 86", 0},
      {839, 0, 1, 0, 1, "key 1 mod 0", 0},
      {839, 0, 0, 2, 0, "key 1 mod 0", 0},
      {839, 2, 0, 0, 0, "virtual focus 3", 0},
      {839, 3, 0, 0, 0, "shift up; operation 213", 0},
      {839, 3, 0, 0, 1, "shift up", 0},
      {840, 0, 1, 0, 1, "operation 82", 0},
      {840, 0, 0, 0, 1, "key 15 mod 0", 0},
      {840, 1, 1, 0, 1, "operation 83; shift up", 0},
      {840, 1, 0, 0, 1, "key 15 mod 4; shift up", 0},
      {840, 2, 0, 0, 0, "move 120,290; down 120,290; up 120,290; key 205 mod 0; key 15 mod 0", 0},
      {840, 2, 0, 0, 1, "key 15 mod 1 raw; say keys 0x781", 0},
      {840, 3, 0, 0, 0, "shift up; move 120,290; down 120,290; up 120,290; key 203 mod 0; key 15 mod 0", 0},
      {840, 3, 0, 0, 2, "shift up; key 15 mod 5 raw; say keys 0x785", 0},
      {841, 0, 0, 0, 0, "operation 583", 0},
      {841, 1, 0, 0, 0, "shift up; key 221 mod 0", 0},
      {841, 2, 0, 0, 0, "move 20,30; down 20,30; up 20,30", 0},
      {841, 3, 0, 0, 0, "shift up", 0},
      {796, 0, 0, 0, 0, "key 1 mod 0", 0},
      {796, 1, 0, 0, 0, "shift up; key 1 mod 0", 0},
      {796, 2, 0, 0, 0, "key 1 mod 0", 0},
      {796, 3, 0, 0, 0, "shift up; key 1 mod 0", 0},
      // A sticky mode's word, queued as it was turned on, is said while the mode is still on.
      {846, 0, 0, 0, 0, "", 0},
      {846, 1, 0, 0, 0, "say 1152 level 3", 1},
      {846, 2, 0, 0, 0, "", 2},
      {846, 3, 0, 0, 0, "say 1152 level 3", 3},
      {847, 0, 0, 0, 0, "", 0},
      {847, 1, 0, 0, 0, "", 1},
      {847, 2, 0, 0, 0, "say 2669 level 3", 2},
      {847, 3, 0, 0, 0, "say 2669 level 3", 3},
      {832, 1, 0, 0, 0, "", 1},
      {842, 2, 0, 0, 0, "", 2},
  };
  HWND menu = CreateWindowExW(0, u"static", u"Menu", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                              nullptr);
  ReaderSituation* situation_now = situation(MENU, menu);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "command " << c.command << " in state " << c.state << " (mode "
                                    << c.reading_mode << ", flags " << c.mode_flags << ", kind " << c.focus_kind << ")");
    sticky_state = c.state;
    reader_command_links.set_reader_mode_bits(0, READER_MODE_STICKY);
    if (c.state != 0) reader_command_links.set_reader_mode_bits(READER_MODE_STICKY, 0);
    reader_command_links.set_reader_mode_bits(0x30000, 0);
    situation_now->reading_mode = c.reading_mode;
    situation_now->mode_flags = c.mode_flags;
    situation_now->current_info.focus_kind = c.focus_kind;
    events.clear();
    run_sticky_mode_command(c.command);
    EXPECT_EQ(joined(), c.expected);
    EXPECT_EQ(sticky_state, c.state_after);
    EXPECT_EQ((mode_bits() & READER_MODE_STICKY) != 0, c.state_after != 0) << "the mode bit follows the state";
    bool turned_on = c.state_after != 0 && (c.state_after & ~c.state) != 0;
    EXPECT_EQ((mode_bits() & 0x30000) == 0, turned_on) << "a sticky mode's start clears the bits 0xF0000";
    reader_command_links.set_reader_mode_bits(0, 0xFFFFFFFF);
  }
  DestroyWindow(menu);
}

TEST_F(PhoneActions, StickyShiftThenPageUpPressesPageUpOnceAndEndsQuietly) {
  run_sticky_mode_command(PHONE_STICKY_SHIFT);
  EXPECT_EQ(joined(), "queue 846; shift down");
  EXPECT_EQ(mode_bits() & READER_MODE_STICKY, READER_MODE_STICKY);
  run_sticky_mode_command(PHONE_PAGE_UP);
  EXPECT_EQ(joined(), "shift up; vkey 33") << "no sticky_shift_off, and Page Up not shifted";
  EXPECT_EQ(sticky_state, 0u);
  EXPECT_EQ(mode_bits() & READER_MODE_STICKY, 0u);
  run_sticky_mode_command(PHONE_PAGE_UP);
  EXPECT_EQ(joined(), "") << "outside sticky shift Page Up is not pressed again";
}

TEST_F(PhoneActions, TheSecondModeOffWhileStickyShiftIsOnLeavesTheModeBitSet) {
  run_sticky_mode_command(PHONE_STICKY_SHIFT);
  run_sticky_mode_command(PHONE_STICKY_SECOND);
  ASSERT_EQ(sticky_state, 3u);
  run_sticky_mode_command(PHONE_STICKY_SECOND);
  EXPECT_EQ(sticky_state, STICKY_SHIFT);
  EXPECT_EQ(mode_bits() & READER_MODE_STICKY, READER_MODE_STICKY);
}

// The home screen's window, as the shell's class names it, and a program's window over it.
HWND home_screen_window() {
  WNDCLASSW home_class = {};
  home_class.lpfnWndProc = DefWindowProcW;
  home_class.lpszClassName = u"DesktopExplorerWindow";
  RegisterClassW(&home_class);
  return CreateWindowExW(0, u"DesktopExplorerWindow", u"Home", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320, nullptr,
                         nullptr, nullptr, nullptr);
}
HWND program_window() {
  return CreateWindowExW(0, u"static", u"Contacts", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320, nullptr, nullptr,
                         nullptr, nullptr);
}

TEST_F(PhoneActions, GoingHomePressesTheWindowsKeyOnTheHomeScreenElseBringsItForward) {
  HWND home = home_screen_window();
  HWND application = program_window();
  situation(WINDOW, home);
  sticky_state = STICKY_SHIFT;
  run_sticky_mode_command(PHONE_HOME_KEY);
  // The mode is off before the key goes: its queued word, run while the key waits, stays silent.
  EXPECT_EQ(joined(), "shift up; key 219 mod 0; operation 663")
      << "sticky shift ends, the left Windows key, then the home screen is said again";
  EXPECT_EQ(sticky_state, 0u);

  destroy_all_test_situations();
  situation(WINDOW, application);
  SetForegroundWindow(application);
  sticky_state = STICKY_SHIFT;
  run_sticky_mode_command(PHONE_HOME_KEY);
  EXPECT_EQ(joined(), "shift up");
  EXPECT_EQ(GetForegroundWindow(), home);

  current_situation = nullptr;
  sticky_state = STICKY_SHIFT;
  run_sticky_mode_command(PHONE_HOME_KEY);
  EXPECT_EQ(sticky_state, 0u) << "without a situation only the mode ends";
  DestroyWindow(application);
  DestroyWindow(home);
}

// Over the home screen nothing closes and the phone's Home key changes nothing: the home screen
// is said (operation 663, its title and focus), and no key or tap reaches the phone. Over a
// program the Home key is passed to the phone and nothing is said by the reader itself.
TEST_F(PhoneActions, OverTheHomeScreenClosingAndTheHomeKeySayTheHomeScreen) {
  HWND home = home_screen_window();
  HWND application = program_window();
  const struct {
    const char* name;
    HWND front;
    void (*act)();
    const char* heard;
  } cases[] = {
      {"closing over the home screen", home, [] { close_front_window(); }, "operation 663"},
      {"the Home key over the home screen", home, [] { run_sticky_mode_command(PHONE_HOME_TO_PHONE); },
       "operation 663"},
      {"the Home key over a program", application, [] { run_sticky_mode_command(PHONE_HOME_TO_PHONE); },
       "key 219 mod 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    situation(WINDOW, c.front);
    c.act();
    EXPECT_EQ(joined(), c.heard);
    destroy_all_test_situations();
  }
  current_situation = nullptr;
  run_sticky_mode_command(PHONE_HOME_TO_PHONE);
  EXPECT_EQ(joined(), "key 219 mod 0") << "without a situation the key still reaches the phone";
  DestroyWindow(application);
  DestroyWindow(home);
}

// Close the front window: a menu, the OK style and the caption OK button, a framed pop-up, and
// the tap at the close button's place.
TEST_F(PhoneActions, CloseTheFrontWindowChoosesByTheWindowsKindAndStyle) {
  struct Case {
    const char* name;
    AREA_TYPE type;
    DWORD style;
    DWORD ex_style;
    const char* keys;
    WPARAM posted;
  };
  long width = GetSystemMetrics(SM_CXSCREEN);
  std::string point = std::to_string(width - 8) + ",8";
  std::string tap = "move " + point + "; down " + point + "; up " + point;
  const Case cases[] = {
      {"a menu", MENU, WS_POPUP | WS_CAPTION, 0, "key 1 mod 0", 0},
      {"the OK style", WINDOW, 0x10000, 0, "", IDOK},
      {"the caption OK button", WINDOW, WS_POPUP | WS_CAPTION, 0x80000000u, "", IDOK},
      {"a pop-up with a border", WINDOW, WS_POPUP | WS_BORDER, 0, "", IDCANCEL},
      {"a pop-up with a dialog frame", WINDOW, WS_POPUP | WS_DLGFRAME, 0, "", IDCANCEL},
      {"a pop-up without a frame", WINDOW, WS_POPUP, 0, tap.c_str(), 0},
      {"a child with a frame", WINDOW, WS_CHILD | WS_CAPTION, 0, tap.c_str(), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND window = CreateWindowExW(0, u"static", u"Front", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    situation(c.type, window);
    front_record()->style = c.style;
    front_record()->ex_style = c.ex_style;
    close_front_window();
    EXPECT_EQ(joined(), c.keys);
    MSG message = {};
    bool posted = PeekMessageW(&message, window, WM_COMMAND, WM_COMMAND, PM_REMOVE) != 0;
    EXPECT_EQ(posted, c.posted != 0);
    if (posted) {
      EXPECT_EQ(message.wParam, c.posted);
    }
    DestroyWindow(window);
    destroy_all_test_situations();
  }
  current_situation = nullptr;
  close_front_window();
  EXPECT_EQ(joined(), "") << "without a situation nothing";
}

// Detection lets go of its window records once a situation is made: the area's window itself
// then gives the styles.
TEST_F(PhoneActions, CloseTheFrontWindowReadsTheWindowWhenTheAreaHasNoRecord) {
  HWND dialog = CreateWindowExW(0x80000000u, u"static", u"Details", WS_POPUP | WS_CAPTION, 0, 0, 10, 10, nullptr,
                                nullptr, nullptr, nullptr);
  situation(WINDOW, dialog);
  Area* area = built.area(0);
  WININFO* record = area->window_record;
  area->window_record = nullptr;
  close_front_window();
  MSG message = {};
  ASSERT_TRUE(PeekMessageW(&message, dialog, WM_COMMAND, WM_COMMAND, PM_REMOVE));
  EXPECT_EQ(message.wParam, WPARAM(IDOK));
  DestroyWindow(dialog);
  close_front_window();
  EXPECT_EQ(joined(), "") << "a window that is gone: nothing";
  EXPECT_FALSE(PeekMessageW(&message, nullptr, WM_COMMAND, WM_COMMAND, PM_REMOVE));
  area->window_record = record;
}

// The commands a test dialog got.
std::vector<WPARAM> dialog_commands;
INT_PTR CALLBACK recording_dialog(HWND, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_COMMAND) dialog_commands.push_back(wParam);
  return message == WM_INITDIALOG;
}

// A dialog of the reader's own in front stands over the program of the situation: it is
// closed, not the program behind it tapped at its title bar; the reader menu by its left soft
// key's command (closed whole, from any page), any other dialog by Cancel. A plain window of
// the reader's in front leaves the choice to the situation's window.
TEST_F(PhoneActions, CloseTheFrontWindowClosesTheReadersDialogInFront) {
  host::resources::DialogScript script(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, u"Elements list");
  HWND dialog = CreateDialogIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(script.bytes().data()),
                                           nullptr, recording_dialog, 0);
  ASSERT_NE(dialog, nullptr);
  HWND program = CreateWindowExW(0, u"static", u"Contacts", WS_POPUP, 0, 0, 240, 320, nullptr, nullptr, nullptr,
                                 nullptr);
  std::string point = std::to_string(GetSystemMetrics(SM_CXSCREEN) - 8) + ",8";
  std::string tap = "move " + point + "; down " + point + "; up " + point;
  struct Case {
    const char* name;
    HWND menu_dialog;
    std::vector<WPARAM> commands;
  };
  const Case cases[] = {
      {"the elements list, a dialog", nullptr, {IDCANCEL}},
      {"the reader menu", dialog, {COMMAND_SOFT_KEY_LEFT}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reader_windows.menu_dialog = c.menu_dialog;
    situation(WINDOW, program);
    SetForegroundWindow(dialog);
    dialog_commands.clear();
    close_front_window();
    MSG message = {};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    EXPECT_EQ(dialog_commands, c.commands);
    EXPECT_EQ(joined(), "") << "nothing tapped";
    destroy_all_test_situations();
  }
  reader_windows.menu_dialog = nullptr;
  HWND plain = CreateWindowExW(0, u"static", u"Reader", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr,
                               nullptr, nullptr);
  SetForegroundWindow(plain);
  situation(WINDOW, program);
  close_front_window();
  EXPECT_EQ(joined(), tap) << "a plain window in front: the situation's window is closed at its title bar";
  DestroyWindow(plain);
  DestroyWindow(dialog);
  DestroyWindow(program);
}

TEST_F(PhoneActions, TabPagesTapTheTabAreaOrPressControlTab) {
  situation(WINDOW, nullptr, true);
  next_tab_page();
  EXPECT_EQ(joined(), "move 120,290; down 120,290; up 120,290; key 205 mod 0; key 15 mod 0");
  previous_tab_page();
  EXPECT_EQ(joined(), "move 120,290; down 120,290; up 120,290; key 203 mod 0; key 15 mod 0");
  destroy_all_test_situations();
  situation(WINDOW, nullptr, false);
  next_tab_page();
  EXPECT_EQ(joined(), "key 15 mod 1 raw; say keys 0x781") << "the keys given are said as they go";
  previous_tab_page();
  EXPECT_EQ(joined(), "key 15 mod 5 raw; say keys 0x785");
  current_situation = nullptr;
  next_tab_page();
  EXPECT_EQ(joined(), "");
}

// The tap point: the focus location, the character's left edge at the text position, the focus
// area when the place found is all zero or there is no focus.
TEST_F(PhoneActions, TheTapAtTheFocusTakesTheCharacterTheFocusLocationOrTheArea) {
  ReaderSituation* s = situation(WINDOW, nullptr);
  sticky_state = STICKY_SECOND;
  run_sticky_mode_command(PHONE_TAP_KEY);
  EXPECT_EQ(joined(), "move 20,30; down 20,30; up 20,30") << "the focus location's centre";

  RECT zero = {0, 0, 50, 0};
  init_loc(&s->current_info.loc, &zero);
  sticky_state = STICKY_SECOND;
  run_sticky_mode_command(PHONE_TAP_KEY);
  EXPECT_EQ(joined(), "move 120,150; down 120,150; up 120,150") << "left, top and bottom 0: the focus area";

  s->current_info.focus = nullptr;
  RECT some = {10, 20, 30, 40};
  init_loc(&s->current_info.loc, &some);
  sticky_state = STICKY_SECOND;
  run_sticky_mode_command(PHONE_TAP_KEY);
  EXPECT_EQ(joined(), "move 120,150; down 120,150; up 120,150") << "no focus: the focus area";
}

TEST_F(PhoneActions, TheTapAtTheFocusTakesTheLeftEdgeOfTheCharacterAtTheTextPosition) {
  ReaderSituation* s = situation(WINDOW, nullptr);
  TextLineTree tree;
  Area* segment = tree.text(u"Hello", 40, 100);
  TextLineTree::line({segment});
  auto* runs = new TextRuns;
  runs->build_from_segments(segment, tree.root, 0, nullptr);
  s->current_info.text_runs = runs;
  s->current_info.caret_index = 3;  // the runs open with the line's group start
  ASSERT_EQ(runs->code_at(3), DWORD(u'l'));
  sticky_state = STICKY_SECOND;
  run_sticky_mode_command(PHONE_TAP_KEY);
  EXPECT_EQ(joined(), "move 56,105; down 56,105; up 56,105") << "the first l's left edge";
  segment->text->Get(2)->rect = RECT{};
  sticky_state = STICKY_SECOND;
  run_sticky_mode_command(PHONE_TAP_KEY);
  EXPECT_EQ(joined(), "move 20,30; down 20,30; up 20,30") << "a character without a rectangle: the focus location";
  s->current_info.text_runs = nullptr;
  delete runs;
}

// A key's commands come queued one after the other, and a sticky mode's word is queued behind
// them as the mode starts: a mode the key's next command uses at once (the device services'
// pop-up, a page key, going home) is not said; a mode left on for the next key is.
TEST_F(PhoneActions, AStickyModeIsSaidOnlyWhenTheKeysCommandsLeaveItOn) {
  struct Case {
    const char* name;
    std::vector<DWORD> commands;  // as queued by the key, the queued word last
    const char* said_last;
  };
  const Case cases[] = {
      {"sticky shift alone", {PHONE_STICKY_SHIFT, PHONE_SAY_STICKY_SHIFT}, "say 1152 level 3"},
      {"the second mode alone", {PHONE_STICKY_SECOND, PHONE_SAY_SECOND_STICKY}, "say 2669 level 3"},
      {"the device services", {PHONE_STICKY_SECOND, PHONE_MENU_KEY, PHONE_SAY_SECOND_STICKY}, ""},
      {"sticky shift, then Page Up", {PHONE_STICKY_SHIFT, PHONE_PAGE_UP, PHONE_SAY_STICKY_SHIFT}, ""},
      {"the previous tab page",
       {PHONE_STICKY_SHIFT, PHONE_STICKY_SECOND, PHONE_TAB_KEY, PHONE_SAY_STICKY_SHIFT, PHONE_SAY_SECOND_STICKY},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (DWORD command : c.commands) {
      joined();
      run_sticky_mode_command(command);
    }
    EXPECT_EQ(joined(), c.said_last);
    cancel_sticky_modes(0);
  }
}

// The situation install's cancel in hot-key mode 14 is this one, with the announcement.
TEST_F(PhoneActions, TheInstalledCancelEndsStickyShiftWithItsAnnouncement) {
  set_filled_links(reader_device_links, set_reader_device_links, {fill_phone_action_links});
  set_filled_links(focus_stage_links(), set_focus_stage_links, {fill_phone_action_links});
  run_sticky_mode_command(PHONE_STICKY_SHIFT);
  joined();
  focus_stage_links().cancel_sticky_modes();
  EXPECT_EQ(joined(), "shift up; say 1153 level 3");
  EXPECT_EQ(sticky_state, 0u);
  EXPECT_EQ(mode_bits() & READER_MODE_STICKY, 0u);
  run_sticky_mode_command(PHONE_STICKY_SECOND);
  joined();
  focus_stage_links().cancel_sticky_modes();
  EXPECT_EQ(joined(), "") << "the second mode ends without a word";
  reader_device_links.run_sticky_mode_command(PHONE_STICKY_SHIFT);
  EXPECT_EQ(joined(), "queue 846; shift down") << "the dispatcher's entry is the command table";
  set_focus_stage_links(nullptr);
  set_reader_device_links(nullptr);
}

// ---- The popup menu ----

UINT driver_messages = 0;
LRESULT CALLBACK driver_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_USER + 1 && wparam == 0 && lparam == 0) ++driver_messages;
  return DefWindowProcW(window, message, wparam, lparam);
}

class ReaderPopupMenu : public PhoneActions {
 protected:
  void SetUp() override {
    PhoneActions::SetUp();
    ASSERT_TRUE(root_.install("aygshell.dll"));
    ASSERT_TRUE(root_.install("reader_resources.dll"));
    root_.write_file("Lang/PRO00044.INI", PROMPTS);
    ASSERT_GT(qvlpro_LoadPrompts(44, u"\\Lang", 0, 0), 0);
    resources_ = LoadLibraryW(u"reader_resources.dll");
    ASSERT_NE(resources_, nullptr);
    set_reader_dialog_instance(resources_);
    reader_windows.main_window =
        CreateWindowExW(0, u"static", u"Sayro", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    reader_windows.reader_window =
        CreateWindowExW(0, u"static", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    host::take_popup_menu_calls();
    host::take_message_box_calls();
    host::take_restart_requests();
    pending_command = pending_command_time = 0;
  }
  void TearDown() override {
    DestroyWindow(reader_windows.main_window);
    DestroyWindow(reader_windows.reader_window);
    reader_windows = {};
    pending_command = 0;
    set_reader_dialog_instance(nullptr);
    if (resources_ != nullptr) FreeLibrary(resources_);
    qvlpro_DeletePrompts();
    host::reset_power_status();
    PhoneActions::TearDown();
  }
  static bool menu_request_posted() {
    MSG message = {};
    return PeekMessageW(&message, reader_windows.reader_window, WM_READER_SHOW_MENU, WM_READER_SHOW_MENU,
                        PM_REMOVE) != 0;
  }

  // The English texts of the popup menu and the status report.
  static constexpr const char* PROMPTS =
      "CMD_HOTKEY_CONTROL_PANEL = Reader menu\r\n"
      "IDD_ALTTAB = Running programs\r\n"
      "CONFIG_KEYBOARD_DRIVER = Keyboard settings\r\n"
      "CONFIG_SOFT_RESET = Restart the phone\r\n"
      "CONFIG_PDA_STATUS = Phone status\r\n"
      "ACTION_NAME1dd = Delayed reader action\r\n"
      "OPERATION_NAME47 = Speak phone status\r\n"
      "SOFTRESET_CONFIRM = Restart the phone now?\r\n"
      "PDA_STATUS_BATTERY = Battery: %d%%\r\n"
      "PDA_STATUS_BATTERY_TIME = Battery time left: %d:%02d\r\n"
      "PDA_STATUS_PROG_MEMORY = Free memory: %u MB, %u bytes\r\n"
      "SYSTEM_EXTERNAL_POWER = on external power\r\n"
      "SYSTEM_NETWORK_CONNECTED = network connected\r\n";
  host::testing::TemporaryDeviceRoot root_{"phone_actions"};
  HMODULE resources_ = nullptr;
};

TEST_F(ReaderPopupMenu, ItemOnePostsTheReaderMenuRequestFromTheMenuTrackedAtTheOrigin) {
  host::script_popup_menu_choices({1});
  sticky_state = STICKY_SECOND;
  run_sticky_mode_command(PHONE_MENU_KEY);
  auto calls = host::take_popup_menu_calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].owner, reader_windows.main_window);
  EXPECT_EQ(calls[0].x, 0);
  EXPECT_EQ(calls[0].y, 0);
  EXPECT_NE(calls[0].flags & TPM_RETURNCMD, 0u);
  EXPECT_EQ(GetMenuItemCount(calls[0].menu), -1) << "the menu is destroyed after the choice";
  EXPECT_TRUE(menu_request_posted());
  EXPECT_EQ(sticky_state, 0u);
}

TEST_F(ReaderPopupMenu, ItsItemsAreLabelledWithTheirPrompts) {
  HMENU menu = make_reader_popup_menu();
  std::vector<std::pair<UINT, std::u16string>> items;
  for (int position = 0; position < GetMenuItemCount(menu); ++position) {
    WCHAR text[64] = {};
    MENUITEMINFOW info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_ID | MIIM_TYPE;
    info.dwTypeData = text;
    info.cch = 64;
    ASSERT_TRUE(GetMenuItemInfoW(menu, position, TRUE, &info));
    items.emplace_back(info.wID, text);
  }
  DestroyMenu(menu);
  EXPECT_EQ(items, (std::vector<std::pair<UINT, std::u16string>>{{1, u"Reader menu"},
                                                                 {3, u"Running programs"},
                                                                 {4, u"Keyboard settings"},
                                                                 {5, u"Restart the phone"},
                                                                 {6, u"Phone status"},
                                                                 {7, u"Delayed reader action"},
                                                                 {9, u"Speak phone status"}}));
}

TEST_F(ReaderPopupMenu, NoMenuWhileTheReaderMenuIsOpenOrWithoutTheMainWindow) {
  reader_windows.menu_dialog =
      CreateWindowExW(0, u"static", u"Menu", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  host::script_popup_menu_choices({1});
  show_reader_popup_menu();
  EXPECT_TRUE(host::take_popup_menu_calls().empty());
  DestroyWindow(reader_windows.menu_dialog);
  reader_windows.menu_dialog = nullptr;
  HWND main_window = reader_windows.main_window;
  reader_windows.main_window = nullptr;
  show_reader_popup_menu();
  EXPECT_TRUE(host::take_popup_menu_calls().empty());
  reader_windows.main_window = main_window;
  show_reader_popup_menu();
  EXPECT_EQ(host::take_popup_menu_calls().size(), 1u);
  EXPECT_TRUE(menu_request_posted());
}

TEST_F(ReaderPopupMenu, ItemFourPostsToTheKeyboardDriverOnlyWhenItRuns) {
  host::script_popup_menu_choices({4});
  show_reader_popup_menu();
  EXPECT_EQ(host::take_popup_menu_calls().size(), 1u) << "without the driver nothing further";
  WNDCLASSW driver_class = {};
  driver_class.lpfnWndProc = driver_procedure;
  driver_class.lpszClassName = u"WCE_Quorvel Keyboard Driver";
  RegisterClassW(&driver_class);
  HWND driver = CreateWindowExW(0, driver_class.lpszClassName, u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                                nullptr);
  driver_messages = 0;
  host::script_popup_menu_choices({4});
  show_reader_popup_menu();
  MSG message = {};
  while (PeekMessageW(&message, driver, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  EXPECT_EQ(driver_messages, 1u);
  DestroyWindow(driver);
}

// The restart skips the reader's stop: the changed settings are written and the tweaks put
// back before the phone restarts.
TEST_F(ReaderPopupMenu, ItemFiveRestartsOnlyAfterYesWithSettingsSavedAndTweaksRestoredFirst) {
  reader_settings = new ReaderSettings;
  CreateDirectoryW(u"\\Settings", nullptr);
  settings_folders.settings = u"\\Settings";
  settings_folders.settings_given = 1;
  reset_system_tweaks();
  DWORD before = 0;
  SystemParametersInfoW(70, 0, &before, 0);
  apply_system_tweaks();
  DWORD applied = 0;
  SystemParametersInfoW(70, 0, &applied, 0);
  ASSERT_NE(applied, before);
  raise_settings_save_flags();

  host::script_popup_menu_choices({5});
  host::script_message_box_answers({IDNO});
  show_reader_popup_menu();
  auto questions = host::take_message_box_calls();
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0].text, u"Restart the phone now?");
  EXPECT_EQ(questions[0].caption, u"Restart the phone");
  EXPECT_EQ(questions[0].type & (MB_YESNO | MB_SETFOREGROUND | MB_TOPMOST), UINT(MB_YESNO | MB_SETFOREGROUND | MB_TOPMOST));
  EXPECT_TRUE(host::take_restart_requests().empty()) << "No: nothing happens";
  EXPECT_EQ(GetFileAttributesW(u"\\Settings\\controls.ucp"), INVALID_FILE_ATTRIBUTES) << "No: nothing is saved";

  DWORD at_restart = applied;
  bool saved_at_restart = false;
  host::set_restart_handler([&] {
    if (at_restart != applied) return;
    SystemParametersInfoW(70, 0, &at_restart, 0);
    saved_at_restart = GetFileAttributesW(u"\\Settings\\controls.ucp") != INVALID_FILE_ATTRIBUTES;
  });
  host::script_popup_menu_choices({5});
  host::script_message_box_answers({IDYES});
  show_reader_popup_menu();
  host::set_restart_handler(nullptr);
  auto requests = host::take_restart_requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].kind, host::RestartKind::shell_restart);
  EXPECT_EQ(requests[0].flags, 2u);
  EXPECT_EQ(requests[0].reserved, 0u);
  EXPECT_EQ(requests[1].kind, host::RestartKind::kernel_reboot);
  EXPECT_EQ(at_restart, before) << "the tweaks were put back before the restart";
  EXPECT_TRUE(saved_at_restart) << "the changed settings were written before the restart";
  settings_folders.settings = nullptr;
  settings_folders.settings_given = 0;
  reset_system_tweaks();
  delete reader_settings;
  reader_settings = nullptr;
}

TEST_F(ReaderPopupMenu, ItemsSevenAndNineLeaveTheirOperationForTheNextSituation) {
  host::clock::use_virtual(true);
  const struct {
    UINT item;
    DWORD operation;
  } cases[] = {{7, 477}, {9, 232}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    pending_command = 0;
    host::script_popup_menu_choices({c.item});
    DWORD now = GetTickCount();
    show_reader_popup_menu();
    EXPECT_EQ(pending_command, c.operation);
    EXPECT_EQ(pending_command_time, now) << "on the virtual clock, the tick of the choice";
  }
  pending_command = 0;
  host::script_popup_menu_choices({0});
  show_reader_popup_menu();
  EXPECT_EQ(pending_command, 0u) << "a dismissed menu leaves nothing";
  host::clock::use_virtual(false);
}

}  // namespace

namespace {

// Item 3: the task switcher opens outside Alt+Tab mode, where a released Tab moves at once.
int switcher_moved = -1;
LRESULT CALLBACK switcher_script(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message != WM_APP) return DefWindowProcW(window, message, wparam, lparam);
  HWND list = GetDlgItem(task_switcher_window(), TASK_SWITCHER_LIST);
  auto selected = [list] {
    return static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
  };
  int before = selected();
  SendMessageW(list, WM_KEYUP, VK_TAB, 0);
  switcher_moved = selected() != before ? 1 : 0;
  SendMessageW(list, WM_KEYDOWN, VK_ESCAPE, 0);
  PostMessageW(task_switcher_window(), WM_COMMAND, IDCANCEL, 0);
  return 0;
}

TEST_F(ReaderPopupMenu, ItemThreeOpensTheTaskSwitcherOutsideAltTabMode) {
  WNDCLASSW script_class = {};
  script_class.lpfnWndProc = switcher_script;
  script_class.lpszClassName = u"PopupSwitcherScript";
  RegisterClassW(&script_class);
  HWND script = CreateWindowExW(0, u"PopupSwitcherScript", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  HWND mail = CreateWindowExW(0, u"static", u"Mail", WS_POPUP | WS_VISIBLE, 0, 0, 40, 40, nullptr, nullptr, nullptr, nullptr);
  HWND notes = CreateWindowExW(0, u"static", u"Notes", WS_POPUP | WS_VISIBLE, 0, 0, 40, 40, nullptr, nullptr, nullptr, nullptr);
  HWND calendar = CreateWindowExW(0, u"static", u"Calendar", WS_POPUP | WS_VISIBLE, 0, 0, 40, 40, nullptr, nullptr,
                                  nullptr, nullptr);
  switcher_moved = -1;
  PostMessageW(script, WM_APP, 0, 0);
  host::script_popup_menu_choices({3});
  show_reader_popup_menu();
  EXPECT_EQ(switcher_moved, 1);
  EXPECT_EQ(task_switcher_window(), nullptr) << "closed again";
  for (HWND window : {calendar, notes, mail, script}) DestroyWindow(window);
}

// The memory line of a status text, checked to be one figure a phone can have (its megabytes
// those of its bytes, no more than the phone's 128 MB) and put as "<memory>" so that the rest
// compares exactly: the free memory moves between two looks.
std::string with_memory_line_checked(std::string text) {
  const size_t start = text.find("Free memory: ");
  if (start == std::string::npos) return text;
  const size_t end = text.find('\n', start);
  unsigned megabytes = 0, bytes = 0;
  EXPECT_EQ(std::sscanf(text.c_str() + start, "Free memory: %u MB, %u bytes", &megabytes, &bytes), 2) << text;
  EXPECT_EQ(megabytes, bytes >> 20) << text;
  EXPECT_GT(bytes, 0u) << text;
  EXPECT_LE(megabytes, 128u) << text;
  return text.replace(start, end - start, "<memory>");
}

// Item 6: the status lines from the system snapshot.
TEST_F(ReaderPopupMenu, ItemSixShowsTheStatusLinesOfTheSnapshot) {
  const std::string memory_line = "<memory>\n";
  struct Case {
    const char* name;
    BYTE ac_line;
    DWORD lifetime;
    std::string expected;
    LONG network = 0;
  };
  const Case cases[] = {
      {"on battery, time unknown", AC_LINE_OFFLINE, BATTERY_LIFE_UNKNOWN, "Battery: 64%\n" + memory_line},
      {"on battery with time", AC_LINE_OFFLINE, 5400, "Battery: 64%\nBattery time left: 1:30\n" + memory_line},
      {"on external power", AC_LINE_ONLINE, BATTERY_LIFE_UNKNOWN,
       "Battery: 64%\n" + memory_line + "on external power\n"},
      {"power state unknown", AC_LINE_UNKNOWN, BATTERY_LIFE_UNKNOWN, "Battery: 64%\n" + memory_line},
      {"network connected", AC_LINE_ONLINE, BATTERY_LIFE_UNKNOWN,
       "Battery: 64%\n" + memory_line + "on external power\nnetwork connected\n", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SYSTEM_POWER_STATUS_EX2 status = host::power_status();
    status.ACLineStatus = c.ac_line;
    status.BatteryLifePercent = 64;
    status.BatteryLifeTime = c.lifetime;
    host::set_power_status(status);
    // The battery time is smoothed over the last samples: these make it steady.
    for (int sample = 0; sample < 32; ++sample) update_system_info();
    qvl_systeminfo.network_connected = c.network;
    host::script_popup_menu_choices({6});
    show_reader_popup_menu();
    auto boxes = host::take_message_box_calls();
    ASSERT_EQ(boxes.size(), 1u);
    std::string text(boxes[0].text.begin(), boxes[0].text.end());
    EXPECT_EQ(with_memory_line_checked(text), c.expected);
    EXPECT_EQ(boxes[0].caption, u"Phone status");
    EXPECT_EQ(boxes[0].owner, nullptr);
    EXPECT_EQ(boxes[0].type & (MB_OK | MB_YESNO | MB_SETFOREGROUND | MB_TOPMOST), UINT(MB_OK | MB_SETFOREGROUND | MB_TOPMOST));
  }
  qvl_systeminfo.network_connected = 0;
}

}  // namespace
