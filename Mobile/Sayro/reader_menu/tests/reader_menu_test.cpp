// The reader menu's dialog over a small menu tree: pages and the More row, radio groups, the
// keys of the rows, going back, the soft key, the deferred command, the metric change and the
// layout. Each test opens the real dialog and drives it from a script run inside its modal loop.
#include <gtest/gtest.h>

#include <algorithm>

#include <aygshell.h>
#include <host/graphics_process.h>
#include <host/registry_store.h>
#include <host/shell_metrics.h>
#include <testing/device_root_fixture.h>

#include <functional>
#include <string>
#include <vector>

#include "link_records.h"
#include "reader_dialog_resources.h"
#include "information_dialog.h"
#include "map_base.h"
#include "model_root.h"
#include "qvl_pro_s.h"
#include "reader_contract.h"
#include "reader_windows.h"
#include "reader_links.h"
#include "reader_menu_state.h"
#include "reader_menu.h"
#include "reader_resource_ids.h"
#include "reader_settings.h"
#include "settings_menu.h"

namespace {

std::string narrow(const WCHAR* text) {
  std::string out;
  for (; text != nullptr && *text != 0; ++text) out += *text < 128 ? static_cast<char>(*text) : '?';
  return out;
}

// The script: one step a turn of the dialog's modal loop, so that what a step posts is handled
// before the next step runs.
std::vector<std::function<void()>> steps;
size_t next_step = 0;
HWND script_window = nullptr;
std::vector<std::string> reader_window_calls;
std::vector<std::string> device_calls;

// A step runs once the messages that the one before posted have been handled: while others wait
// in the queue the script lets them go first (a bounded number of turns).
constexpr int TURNS_TO_WAIT = 50;
int turns_waited = 0;

bool others_waiting() { return (HIWORD(GetQueueStatus(QS_POSTMESSAGE)) & QS_POSTMESSAGE) != 0; }

LRESULT CALLBACK script_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message != WM_APP) return DefWindowProcW(window, message, wparam, lparam);
  if ((others_waiting() || (next_step == steps.size() && reader_menu_window() != nullptr)) &&
      turns_waited++ < TURNS_TO_WAIT) {
    PostMessageW(window, WM_APP, 0, 0);
    return 0;
  }
  turns_waited = 0;
  if (next_step < steps.size()) {
    steps[next_step++]();
    PostMessageW(window, WM_APP, 0, 0);
  } else if (reader_menu_window() != nullptr) {
    // A script that does not close the menu ends it, so that no test can hang.
    ADD_FAILURE() << "the script ended with the menu open";
    close_reader_menu(0, 0);
  }
  return 0;
}

LRESULT CALLBACK reader_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message != WM_READER_MENU_ACTION) return DefWindowProcW(window, message, wparam, lparam);
  reader_window_calls.push_back("menu action " + std::to_string(wparam) +
                                (reader_menu_window() != nullptr ? " while open" : " after close"));
  run_pending_menu_command(wparam);
  return 0;
}

// Keys come to the focused row as the loop takes them; a held key has the previous-state bit.
constexpr LPARAM KEY_WAS_DOWN = 1L << 30;
void key_down(BYTE key, bool held = false) { PostMessageW(GetFocus(), WM_KEYDOWN, key, held ? KEY_WAS_DOWN | 1 : 1); }
void key_up(BYTE key) { PostMessageW(GetFocus(), WM_KEYUP, key, static_cast<LPARAM>(0xC0000001)); }
void press(BYTE key) {
  key_down(key);
  key_up(key);
}
// The left soft key, as the menu bar hears it.
void press_left_soft_key() { PostMessageW(SHFindMenuBar(reader_menu_window()), WM_HOTKEY, 1, MAKELPARAM(0, VK_TSOFT1)); }

HWND control(int id) { return GetDlgItem(reader_menu_window(), id); }

std::string text_of(HWND window) {
  WCHAR text[200] = {};
  GetWindowTextW(window, text, 200);
  return narrow(text);
}

// The visible rows of the open menu, as "id:text" (radio and check boxes with their check).
std::string shown_rows() {
  std::string rows;
  for (int id = MENU_ROW_BUTTON; id <= MENU_ROW_RADIO + 8; ++id) {
    HWND row = control(id);
    if (row == nullptr || !IsWindowVisible(row)) continue;
    std::string mark;
    if (id >= MENU_ROW_CHECK_BOX) mark = SendMessageW(row, BM_GETCHECK, 0, 0) == BST_CHECKED ? "[x]" : "[ ]";
    rows += (rows.empty() ? "" : ", ") + std::to_string(id) + mark + ":" + text_of(row);
  }
  return rows;
}
std::string title() { return text_of(reader_menu_window()); }
int focused_id() { return GetDlgCtrlID(GetFocus()); }

class ReaderMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(resources_.load(
        root_,
        "S_MORE = more\r\nS_PAGE = page %d\r\nID_SIMPLE_EXIT = Leave\r\nID_SIMPLE_MENU = Options\r\n"
        "S_MENU_NAME18 = about us\r\nS_MENU_NAME1a = leave the reader\r\nnull = \r\n"));
    displayRect = {0, 0, 240, 320};
    reader_settings = new ReaderSettings;
    WNDCLASSW window_class = {};
    window_class.lpfnWndProc = script_procedure;
    window_class.lpszClassName = u"MenuScript";
    RegisterClassW(&window_class);
    window_class.lpfnWndProc = reader_procedure;
    window_class.lpszClassName = u"MenuReader";
    RegisterClassW(&window_class);
    script_window = CreateWindowExW(0, u"MenuScript", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    reader_windows.reader_window =
        CreateWindowExW(0, u"MenuReader", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    steps.clear();
    next_step = 0;
    reader_window_calls.clear();
    device_calls.clear();
    saved_links_ = reader_device_links;
    READER_DEVICE_LINKS links = reader_device_links;
    links.show_information_dialog = [] { device_calls.push_back("information"); };
    set_reader_device_links(&links);
    set_filled_links(menu_dialog(), set_menu_dialog, {fill_reader_menu_links});
  }
  void TearDown() override {
    set_menu_dialog(nullptr);
    set_reader_device_links(&saved_links_);
    DestroyWindow(script_window);
    DestroyWindow(reader_windows.reader_window);
    reader_windows = {nullptr, nullptr, nullptr, nullptr};
    active_dialog = nullptr;
    delete root_item_;
    reader_settings->settings_menu_root = nullptr;
    delete reader_settings;
    reader_settings = nullptr;
    resources_.release();
    set_menu_rows_per_page(MENU_DEFAULT_ROWS_PER_PAGE);
  }

  SimpleGuiItem* item(SimpleGuiItem* parent, DWORD id, const WCHAR* text, DWORD flags = 0) {
    SIMPLEGUI_RECORD record = {flags, id};
    auto* made = new SimpleGuiItem(&record, text, parent);
    if (parent == nullptr) {
      root_item_ = made;
      reader_settings->settings_menu_root = made;
    }
    return made;
  }
  // The start node "Main" with `count` leaf buttons "item 1" ...
  SimpleGuiItem* main_with_leaves(int count) {
    SimpleGuiItem* main = item(nullptr, 1, u"Main");
    for (int n = 1; n <= count; ++n) {
      std::u16string name = u"item " + std::u16string(1, static_cast<char16_t>(u'0' + n / 10)) +
                            std::u16string(1, static_cast<char16_t>(u'0' + n % 10));
      leaf_texts_.push_back(name);
      item(main, 1, leaf_texts_.back().c_str());
    }
    return main;
  }
  // A radio group "Locked" of `count` choices of the speech-when-locked byte.
  SimpleGuiItem* radio_group(SimpleGuiItem* parent, int count) {
    SimpleGuiItem* group = item(parent, MENU_SPEECH_WHEN_LOCKED, u"Locked");
    for (int value = 0; value < count; ++value) {
      leaf_texts_.push_back(u"choice " + std::u16string(1, static_cast<char16_t>(u'a' + value)));
      item(group, static_cast<DWORD>(value), leaf_texts_.back().c_str(), MENU_VALUE | MENU_RADIO);
    }
    return group;
  }
  void run(std::vector<std::function<void()>> script) {
    steps = std::move(script);
    next_step = 0;
    turns_waited = 0;
    PostMessageW(script_window, WM_APP, 0, 0);
    show_reader_menu();
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    EXPECT_EQ(next_step, steps.size()) << "every step ran";
    EXPECT_EQ(reader_menu_window(), nullptr) << "the menu closed";
    EXPECT_EQ(active_dialog, nullptr);
  }

  host::testing::TemporaryDeviceRoot root_{"reader_menu"};
  ReaderDialogResources resources_;
  SimpleGuiItem* root_item_ = nullptr;
  std::vector<std::u16string> leaf_texts_;
  READER_DEVICE_LINKS saved_links_ = {};
};

TEST(MenuPageSize, LargestPageWhoseRowsFitTheFontPlusFour) {
  struct Case {
    int height, bar, font, rows;
  };
  const Case cases[] = {
      {320, 26, 13, 9},   // 294 / 10 = 29 >= 17
      {196, 26, 13, 9},   // 170 / 10 = 17: just fits
      {195, 26, 13, 8},   // 169 / 10 = 16; 169 / 9 = 18
      {94, 26, 13, 3},    // exactly four rows of 17
      {93, 26, 13, 2},    // less than four: two
      {320, 0, 40, 6},    // 320 / 7 = 45 >= 44
      {10, 26, 13, 2},    // the bar taller than the client
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "height " << c.height << " bar " << c.bar << " font " << c.font);
    EXPECT_EQ(menu_page_size_for(c.height, c.bar, c.font), c.rows);
  }
}

TEST_F(ReaderMenu, PageSizeItemsShowNoMoreRowAndOneMoreShowsItWithAPageTwo) {
  main_with_leaves(9);
  std::string nine_rows, nine_title;
  run({[&] {
         nine_rows = shown_rows();
         nine_title = title();
       },
       [] { press_left_soft_key(); }});
  EXPECT_EQ(nine_title, "Main");
  EXPECT_EQ(nine_rows,
            "3581:&1 item 01, 3582:&2 item 02, 3583:&3 item 03, 3584:&4 item 04, 3585:&5 item 05, "
            "3586:&6 item 06, 3587:&7 item 07, 3588:&8 item 08, 3589:&9 item 09");

  delete root_item_;
  main_with_leaves(10);
  std::string first_page, second_page, second_title;
  run({[&] { first_page = shown_rows(); },
       [] { PostMessageW(control(MENU_MORE_ROW), BM_CLICK, 0, 0); },
       [&] {
         second_page = shown_rows();
         second_title = title();
       },
       [] { press_left_soft_key(); }});
  EXPECT_NE(first_page.find("3589:&9 item 09, 3590:&0 more"), std::string::npos) << first_page;
  EXPECT_EQ(second_page, "3581:&1 item 10");
  EXPECT_EQ(second_title, "Main page 2");
}

TEST_F(ReaderMenu, RadioGroupCheckedOnPageTwoFocusesMoreThenTheCheckedRow) {
  SimpleGuiItem* main = item(nullptr, 1, u"Main");
  radio_group(main, 12);
  reader_settings->global.speech_when_phone_locked = 10;
  int focus_on_first = 0, focus_on_second = 0;
  std::string second_page;
  run({[] { PostMessageW(control(MENU_ROW_BUTTON), BM_CLICK, 0, 0); },
       [&] { focus_on_first = focused_id(); },
       [] { PostMessageW(control(MENU_MORE_ROW), BM_CLICK, 0, 0); },
       [&] {
         focus_on_second = focused_id();
         second_page = shown_rows();
       },
       [] { press_left_soft_key(); }});
  EXPECT_EQ(focus_on_first, MENU_MORE_ROW);
  EXPECT_EQ(focus_on_second, MENU_ROW_RADIO + 1);
  EXPECT_EQ(second_page, "3601[ ]:&1 choice j, 3602[x]:&2 choice k, 3603[ ]:&3 choice l");
}

TEST_F(ReaderMenu, DigitSelectsItsRadioRowOnceWhileHeld) {
  SimpleGuiItem* main = item(nullptr, 1, u"Main");
  radio_group(main, 4);
  reader_settings->global.speech_when_phone_locked = 0;
  int after_press = -1, after_held = -1;
  std::string rows;
  run({[] { PostMessageW(control(MENU_ROW_BUTTON), BM_CLICK, 0, 0); },
       [] { key_down('3'); },
       [&] {
         after_press = reader_settings->global.speech_when_phone_locked;
         rows = shown_rows();
         reader_settings->global.speech_when_phone_locked = 1;
       },
       [] { key_down('3', true); },  // auto-repeat: the key is still down
       [&] { after_held = reader_settings->global.speech_when_phone_locked; },
       [] { key_up('3'); },
       [] { press_left_soft_key(); }});
  EXPECT_EQ(after_press, 2);
  EXPECT_EQ(rows, "3601[ ]:&1 choice a, 3602[ ]:&2 choice b, 3603[x]:&3 choice c, 3604[ ]:&4 choice d");
  EXPECT_EQ(after_held, 1) << "a held digit selects nothing again";
}

TEST_F(ReaderMenu, HomeFromThreeLevelsDeepReturnsToTheStartAndTheSoftKeyThenCloses) {
  SimpleGuiItem* main = item(nullptr, 1, u"Main");
  SimpleGuiItem* first = item(main, 1, u"First");
  SimpleGuiItem* second = item(first, 1, u"Second");
  SimpleGuiItem* third = item(second, 1, u"Third");
  item(third, 1, u"Leaf");
  std::vector<std::string> titles;
  bool open_after_home = false;
  run({[] { PostMessageW(control(MENU_ROW_BUTTON), BM_CLICK, 0, 0); },
       [] { PostMessageW(control(MENU_ROW_BUTTON), BM_CLICK, 0, 0); },
       [] { PostMessageW(control(MENU_ROW_BUTTON), BM_CLICK, 0, 0); },
       [&] {
         titles.push_back(title());
         press(VK_HOME);
       },
       [&] {
         titles.push_back(title());
         open_after_home = reader_menu_window() != nullptr;
         press_left_soft_key();
       }});
  EXPECT_EQ(titles, (std::vector<std::string>{"Third", "Main"}));
  EXPECT_TRUE(open_after_home);
}

TEST_F(ReaderMenu, BackGoesToThePreviousPageFirstAndBackspaceOneLevel) {
  SimpleGuiItem* main = main_with_leaves(3);
  SimpleGuiItem* sub = item(main, 1, u"Sub");
  for (int n = 0; n < 10; ++n) item(sub, 1, u"leaf");
  std::vector<std::string> seen;
  auto note = [&] { seen.push_back(title() + " focus " + std::to_string(focused_id())); };
  run({[] { PostMessageW(control(MENU_ROW_BUTTON + 3), BM_CLICK, 0, 0); },
       [] { PostMessageW(control(MENU_MORE_ROW), BM_CLICK, 0, 0); },
       note,
       [] { PostMessageW(reader_menu_window(), WM_COMMAND, IDCANCEL, 0); },
       note,
       [] { press(VK_BACK); },
       note,
       [] { press(VK_BACK); },  // at the top: nothing
       note,
       [] { PostMessageW(reader_menu_window(), WM_COMMAND, IDCANCEL, 0); }});
  EXPECT_EQ(seen, (std::vector<std::string>{"Sub page 2 focus 3581", "Sub focus 3590", "Main focus 3584",
                                            "Main focus 3584"}));
  EXPECT_TRUE(reader_window_calls.empty() || reader_window_calls.back() == "menu action 1 while open");
}

// The items of a menu as "id:text", a pop-up item as "popup:text".
std::vector<std::string> menu_items(HMENU menu) {
  std::vector<std::string> items;
  for (int position = 0; position < GetMenuItemCount(menu); ++position) {
    WCHAR text[64] = {};
    MENUITEMINFOW item = {};
    item.cbSize = sizeof(item);
    item.fMask = MIIM_ID | MIIM_TYPE | MIIM_SUBMENU;
    item.dwTypeData = text;
    item.cch = 64;
    if (!GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &item)) continue;
    items.push_back((item.hSubMenu != nullptr ? std::string("popup") : std::to_string(item.wID)) + ":" + narrow(text));
  }
  return items;
}

// The right soft key's pop-up on the open menu: About and Quit with the prompts' labels, and
// the left soft key still labelled and closing the menu.
TEST_F(ReaderMenu, TheRightSoftKeysPopupHoldsAboutAndQuitWithThePromptsLabels) {
  main_with_leaves(2);
  std::vector<std::string> popup_items;
  run({[&] {
         HWND bar = SHFindMenuBar(reader_menu_window());
         HMENU menu = reinterpret_cast<HMENU>(SendMessageW(bar, SHCMBM_GETMENU, 0, 0));
         popup_items = menu_items(GetSubMenu(menu, 1));
       },
       [] { press_left_soft_key(); }});
  EXPECT_EQ(popup_items, (std::vector<std::string>{"40188:about us", "40190:leave the reader"}));
}

// A pop-up with more than About and Quit keeps those two, relabelled, and loses the rest, a
// nested pop-up and a separator among them.
TEST_F(ReaderMenu, FixingThePopupRelabelsAboutAndQuitAndDeletesEveryOtherItem) {
  HMENU popup = CreatePopupMenu();
  HMENU nested = CreatePopupMenu();
  AppendMenuW(popup, MF_STRING, 7, u"Help");
  AppendMenuW(popup, MF_STRING, COMMAND_ABOUT, u"About");
  AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(popup, MF_POPUP, reinterpret_cast<UINT_PTR>(nested), u"Tools");
  AppendMenuW(popup, MF_STRING, COMMAND_QUIT, u"Quit");
  AppendMenuW(popup, MF_STRING, 9, u"Options");
  fix_menu_popup(popup);
  EXPECT_EQ(menu_items(popup), (std::vector<std::string>{"40188:about us", "40190:leave the reader"}));
  EXPECT_EQ(GetMenuItemCount(nested), -1) << "the nested pop-up went with its item";
  fix_menu_popup(nullptr);  // no pop-up: nothing to do
  DestroyMenu(popup);
}

TEST_F(ReaderMenu, FunctionThatNeedsTheMenuClosedRunsAfterTheDialogHasGone) {
  SimpleGuiItem* main = item(nullptr, 1, u"Main");
  item(main, MENU_MAP_INFO, u"Map information");
  run({[] { PostMessageW(control(MENU_ROW_BUTTON), BM_CLICK, 0, 0); }});
  EXPECT_EQ(reader_window_calls.back(), "menu action 0 after close");
  EXPECT_EQ(device_calls, std::vector<std::string>{"information"});
  EXPECT_EQ(pending_menu_command(), 0u);
}

TEST_F(ReaderMenu, OpeningAgainWhileOpenBringsItForward) {
  main_with_leaves(2);
  HWND other = CreateWindowExW(0, u"static", u"Other", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr,
                               nullptr, nullptr);
  HWND before = nullptr, after = nullptr, dialog = nullptr;
  run({[&] {
         SetForegroundWindow(other);
         before = GetForegroundWindow();
         dialog = reader_menu_window();
         show_reader_menu();
         after = GetForegroundWindow();
       },
       [] { press_left_soft_key(); }});
  EXPECT_EQ(before, other);
  EXPECT_EQ(after, dialog);
  DestroyWindow(other);
}

TEST_F(ReaderMenu, ALargerFontThatChangesThePageSizeClosesTheMenu) {
  main_with_leaves(2);
  bool open_after_same = false;
  run({[] { PostMessageW(reader_menu_window(), ui_metric_change_message(), 0, MAKELPARAM(0, 320)); },
       [&] {
         open_after_same = reader_menu_window() != nullptr;
         PostMessageW(reader_menu_window(), ui_metric_change_message(), 0, MAKELPARAM(0, 90));
       }});
  EXPECT_TRUE(open_after_same) << "the same page size keeps the menu";
}

TEST_F(ReaderMenu, RowsAreLaidOutForThePageSizeWithTheMoreRowLast) {
  main_with_leaves(12);
  struct Layout {
    int page_size = 0;
    std::vector<RECT> rows;
    bool row_three_exists = false;
    bool row_five_exists = false;
  };
  auto measure = [](Layout& layout) {
    layout.page_size = menu_rows_per_page;
    for (int id : {MENU_ROW_BUTTON, MENU_ROW_BUTTON + 1, MENU_ROW_BUTTON + 2, MENU_MORE_ROW}) {
      RECT rect = {};
      GetWindowRect(control(id), &rect);
      layout.rows.push_back(rect);
    }
    layout.row_three_exists = control(MENU_ROW_CHECK_BOX + 3) != nullptr;
    layout.row_five_exists = control(MENU_ROW_CHECK_BOX + 5) != nullptr;
  };
  Layout full, small;
  run({[&] { measure(full); }, [] { press_left_soft_key(); }});
  displayRect = {0, 0, 240, 110};  // above the menu bar: five rows of 18 and the More row
  run({[&] { measure(small); }, [] { press_left_soft_key(); }});

  // The rows end where the menu bar begins: in the soft keys' strip at the screen's bottom, or at
  // the bottom of the work area where that ends above the strip.
  RECT work = {};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  int bar_top = std::min<int>(work.bottom, GetSystemMetrics(SM_CYSCREEN) - SHELL_MENU_BAR_HEIGHT);
  int border = GetSystemMetrics(SM_CXBORDER);
  int height = bar_top / 10, top = (bar_top - 10 * height) / 2;
  EXPECT_EQ(full.page_size, 9);
  EXPECT_EQ(full.rows[1].top - full.rows[0].top, height);
  EXPECT_EQ(full.rows[0].top, top);
  EXPECT_EQ(full.rows[0].left, border);
  EXPECT_EQ(full.rows[0].right, 240 - border);
  EXPECT_EQ(full.rows[3].top, top + 9 * height) << "the More row";
  EXPECT_LE(full.rows[3].bottom, bar_top) << "the More row above the menu bar";
  EXPECT_TRUE(full.row_three_exists);

  EXPECT_EQ(small.page_size, 5);
  EXPECT_EQ(small.rows[1].top - small.rows[0].top, 18);
  EXPECT_EQ(small.rows[3].top, 1 + 5 * 18) << "the More row right after five rows";
  EXPECT_TRUE(small.row_three_exists);
  EXPECT_FALSE(small.row_five_exists) << "rows beyond the page size are destroyed";
}

TEST_F(ReaderMenu, StylusReleaseOverARadioRowAndEnterOnTheFocusedRowSelectIt) {
  SimpleGuiItem* main = item(nullptr, 1, u"Main");
  radio_group(main, 4);
  item(item(main, 1, u"Sub"), 1, u"leaf");
  reader_settings->global.speech_when_phone_locked = 0;
  int after_press = -1, after_release = -1, after_enter = -1;
  std::string title_after_enter;
  // The hit-test code 1 is the client area.
  auto stylus = [](int id, UINT mouse_message) {
    SendMessageW(control(id), WM_SETCURSOR, reinterpret_cast<WPARAM>(control(id)), MAKELPARAM(1, mouse_message));
  };
  run({[] { PostMessageW(control(MENU_ROW_BUTTON), BM_CLICK, 0, 0); },
       [&] {
         stylus(MENU_ROW_RADIO + 1, WM_LBUTTONDOWN);
         after_press = reader_settings->global.speech_when_phone_locked;
         stylus(MENU_ROW_RADIO + 1, WM_LBUTTONUP);
         after_release = reader_settings->global.speech_when_phone_locked;
         SetFocus(control(MENU_ROW_RADIO + 3));
         PostMessageW(reader_menu_window(), WM_COMMAND, IDOK, 0);
       },
       [&] {
         after_enter = reader_settings->global.speech_when_phone_locked;
         press(VK_BACK);
       },
       [] {
         SetFocus(control(MENU_ROW_BUTTON + 1));
         PostMessageW(reader_menu_window(), WM_COMMAND, IDOK, 0);
       },
       [&] {
         title_after_enter = title();
         PostMessageW(reader_menu_window(), WM_COMMAND, COMMAND_SOFT_KEY_LEFT, 0);
       }});
  EXPECT_EQ(after_press, 0) << "a press alone selects nothing";
  EXPECT_EQ(after_release, 1);
  EXPECT_EQ(after_enter, 3);
  EXPECT_EQ(title_after_enter, "Sub");
}

TEST_F(ReaderMenu, ButtonRowsAreDrawnHighlightedWhileFocused) {
  // The display driver in the graphics process, as the phone boots it, so that pixels read back.
  ASSERT_TRUE(root_.install("host_display.dll"));
  ASSERT_TRUE(host::registry_seed("[HKEY_LOCAL_MACHINE\\System\\GDI\\Drivers]\n\"Display\"=\"host_display.dll\"\n").ok());
  ASSERT_TRUE(host::start_graphics_process()) << "error " << GetLastError();
  main_with_leaves(3);
  COLORREF focused = 0, other = 0;
  auto draw = [](int id) {
    HDC dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info = {};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 40, -20, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ before = SelectObject(dc, bitmap);
    DRAWITEMSTRUCT item = {ODT_BUTTON, static_cast<UINT>(id), 0, ODA_DRAWENTIRE, 0, control(id), dc, {0, 0, 40, 20}, 0};
    SendMessageW(reader_menu_window(), WM_DRAWITEM, id, reinterpret_cast<LPARAM>(&item));
    COLORREF colour = GetPixel(dc, 39, 1);  // right of the text
    SelectObject(dc, before);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return colour;
  };
  run({[&] {
         focused = draw(MENU_ROW_BUTTON);
         other = draw(MENU_ROW_BUTTON + 1);
       },
       [] { press_left_soft_key(); }});
  EXPECT_EQ(focused, GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(other, GetSysColor(COLOR_WINDOW));
  host::stop_graphics_process();
  host::registry_reset();
}

TEST_F(ReaderMenu, LosingTheActivationSavesTheSettings) {
  main_with_leaves(2);
  HWND other = CreateWindowExW(0, u"static", u"Other", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr,
                               nullptr, nullptr);
  int asked_while_active = -1, asked_after_deactivation = -1;
  run({[&] {
         save_requested = 1;
         asked_while_active = save_requested;
         SetForegroundWindow(other);
         asked_after_deactivation = save_requested;
         SetForegroundWindow(reader_menu_window());
       },
       [] { press_left_soft_key(); }});
  EXPECT_EQ(asked_while_active, 1);
  EXPECT_EQ(asked_after_deactivation, 0) << "the requested save ran";
  DestroyWindow(other);
}

TEST_F(ReaderMenu, DownAndUpMoveTheFocusFromRowToRow) {
  main_with_leaves(3);
  std::vector<int> focus;
  run({[&] {
         focus.push_back(focused_id());
         press(VK_DOWN);
       },
       [&] {
         focus.push_back(focused_id());
         press(VK_DOWN);
       },
       [&] {
         focus.push_back(focused_id());
         press(VK_UP);
       },
       [&] {
         focus.push_back(focused_id());
         press_left_soft_key();
       }});
  EXPECT_EQ(focus, (std::vector<int>{MENU_ROW_BUTTON, MENU_ROW_BUTTON + 1, MENU_ROW_BUTTON + 2, MENU_ROW_BUTTON + 1}));
}

// Down goes from row to row down the page and then to the More row, whatever kind each row
// shows: a page of buttons with two check boxes before the More row, and a page that starts
// with a check box.
TEST_F(ReaderMenu, DownGoesRowByRowToTheMoreRowWhateverKindEachRowShows) {
  SimpleGuiItem* main = item(nullptr, 1, u"Main");
  SimpleGuiItem* mixed = item(main, 1, u"Mixed");
  for (int n = 0; n < 11; ++n) item(mixed, 1, u"row", n == 7 || n == 8 ? MENU_CHECKBOX : 0);
  SimpleGuiItem* boxes = item(main, 1, u"Boxes");
  item(boxes, 1, u"box", MENU_CHECKBOX);
  item(boxes, 1, u"button");
  item(boxes, 1, u"box", MENU_CHECKBOX);
  std::vector<int> mixed_focus, boxes_focus;
  std::vector<std::function<void()>> script = {[] { PostMessageW(control(MENU_ROW_BUTTON), BM_CLICK, 0, 0); }};
  for (int down = 0; down < 10; ++down)
    script.push_back([&] {
      press(VK_DOWN);
    }), script.push_back([&] { mixed_focus.push_back(focused_id()); });
  script.push_back([] { press(VK_BACK); });
  script.push_back([] { PostMessageW(control(MENU_ROW_BUTTON + 1), BM_CLICK, 0, 0); });
  for (int down = 0; down < 3; ++down)
    script.push_back([&] {
      press(VK_DOWN);
    }), script.push_back([&] { boxes_focus.push_back(focused_id()); });
  script.push_back([] { press_left_soft_key(); });
  run(script);
  EXPECT_EQ(mixed_focus, (std::vector<int>{3582, 3583, 3584, 3585, 3586, 3587, 3598, 3599, MENU_MORE_ROW, 3581}));
  EXPECT_EQ(boxes_focus, (std::vector<int>{3582, 3593, 3591}));
}

TEST_F(ReaderMenu, DigitOfAButtonRowOpensItsNode) {
  SimpleGuiItem* main = main_with_leaves(1);
  item(item(main, 1, u"Sub"), 1, u"leaf");
  std::string opened;
  run({[] { press('2'); },
       [&] {
         opened = title() + ": " + shown_rows();
         press_left_soft_key();
       }});
  EXPECT_EQ(opened, "Sub: 3581:&1 leaf");
}

TEST_F(ReaderMenu, AMovedMenuOrANewDisplaySizeTakesTheDisplayAgain) {
  main_with_leaves(2);
  RECT moved = {}, resized = {};
  run({[] { MoveWindow(reader_menu_window(), 10, 20, 100, 100, TRUE); },
       [&] {
         GetWindowRect(reader_menu_window(), &moved);
         displayRect = {0, 0, 200, 300};
         SendMessageW(reader_menu_window(), WM_NULL, 0, 0);
       },
       [&] {
         GetWindowRect(reader_menu_window(), &resized);
         press_left_soft_key();
       }});
  EXPECT_EQ(moved.left, 0);
  EXPECT_EQ(moved.top, 0);
  EXPECT_EQ(moved.right, 240);
  EXPECT_EQ(moved.bottom, 320);
  EXPECT_EQ(resized.right, 200);
  EXPECT_EQ(resized.bottom, 300);
}

TEST_F(ReaderMenu, TheShellsFontSizeSetsThePageSizeAndItsChangeClosesTheMenu) {
  main_with_leaves(12);
  host::set_shell_font_size(40);
  int page_size = 0;
  bool open_before_change = false;
  run({[&] {
         page_size = menu_rows_per_page;  // 294 / 6 = 49 is at least 44; 294 / 7 = 42 is not
         open_before_change = reader_menu_window() != nullptr;
         host::set_shell_font_size(13);
       }});
  host::reset_shell_font_size();
  EXPECT_EQ(page_size, 5);
  EXPECT_TRUE(open_before_change);
}

}  // namespace
