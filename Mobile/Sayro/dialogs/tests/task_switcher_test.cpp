// The task switcher: which windows it lists, where a switch goes, and the Alt+Tab run: Tab
// moves the selection (Shift+Tab back, wrapping), releasing Alt switches.
#include <gtest/gtest.h>

#include <commctrl.h>

#include <testing/device_root_fixture.h>

#include <string>
#include <vector>

#include "reader_dialog_resources.h"
#include "information_dialog.h"
#include "qvl_pro_s.h"
#include "reader_resource_ids.h"
#include "task_switcher.h"

namespace {

HWND top_window(const char16_t* title, DWORD style = WS_POPUP | WS_VISIBLE, DWORD extended = 0, HWND owner = nullptr) {
  return CreateWindowExW(extended, u"static", title, style, 0, 0, 40, 40, owner, nullptr, nullptr, nullptr);
}

TEST(TaskSwitcherList, OnlyVisibleUnownedWindowsWithATitleAreListed) {
  HWND owner = top_window(u"Owner");
  std::u16string long_title(300, u'x');
  const struct {
    const char* name;
    HWND window;
    int listed;
    size_t title_length;
  } cases[] = {
      {"plain", top_window(u"Mail"), 1, 4},
      {"owned", top_window(u"Owned", WS_POPUP | WS_VISIBLE, 0, owner), 0, 0},
      {"child", CreateWindowExW(0, u"static", u"Child", WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, owner, nullptr, nullptr,
                                nullptr),
       0, 0},
      {"invisible", top_window(u"Hidden", WS_POPUP), 0, 0},
      {"tool window", top_window(u"Tool", WS_POPUP | WS_VISIBLE, WS_EX_TOOLWINDOW), 0, 0},
      {"extended bit 0x4", top_window(u"Marked", WS_POPUP | WS_VISIBLE, 0x4), 0, 0},
      {"empty title", top_window(u""), 0, 0},
      {"long title", top_window(long_title.c_str()), 1, 255},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WCHAR title[TASK_SWITCHER_TITLE_LENGTH + 1];
    EXPECT_EQ(task_switcher_lists(c.window, title), c.listed);
    EXPECT_EQ(std::u16string(title).size(), c.title_length);
  }
  for (const auto& c : cases) DestroyWindow(c.window);
  DestroyWindow(owner);
}

TEST(TaskSwitcherList, ASwitchGoesToTheTopmostPopUpOfTheOwnedChain) {
  HWND selected = top_window(u"Selected");
  EXPECT_EQ(task_switch_target(selected), selected);
  HWND dialog = top_window(u"Dialog", WS_POPUP | WS_VISIBLE, 0, selected);
  HWND tool = top_window(u"Tool", WS_POPUP | WS_VISIBLE, WS_EX_TOOLWINDOW, dialog);
  HWND question = top_window(u"Question", WS_POPUP | WS_VISIBLE, 0, dialog);
  EXPECT_EQ(task_switch_target(selected), question) << "the chain of owned pop-ups, tool windows passed";
  HWND foreign = top_window(u"Foreign");
  HWND late = top_window(u"Late", WS_POPUP | WS_VISIBLE, 0, question);
  EXPECT_EQ(task_switch_target(selected), question) << "the walk stops at another program's pop-up";
  ShowWindow(question, SW_HIDE);
  EXPECT_EQ(task_switch_target(selected), dialog);
  for (HWND window : {late, foreign, question, tool, dialog, selected}) DestroyWindow(window);
}

class TaskSwitcher : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(resources_.load(root_, "IDD_ALTTAB = Running programs\r\n"));
  }
  void TearDown() override {
    resources_.release();
  }

  host::testing::TemporaryDeviceRoot root_{"task_switcher"};
  ReaderDialogResources resources_;
};

struct Seen {
  std::u16string title;
  std::vector<std::u16string> rows;
  std::vector<int> images;      // each row's image
  int image_count = 0;
  std::vector<int> selections;  // after each step
  int tab_down_changed = -1;
};
Seen seen;

std::u16string row_text(HWND list, int row) {
  WCHAR text[64] = {};
  LVITEMW item = {};
  item.pszText = text;
  item.cchTextMax = 64;
  SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
  return text;
}

int selected_row(HWND list) {
  return static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

void key(BYTE code, bool up) { keybd_event(code, 0, up ? KEYEVENTF_KEYUP : 0, 0); }

LRESULT CALLBACK alt_tab_script(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message != WM_APP) return DefWindowProcW(window, message, wparam, lparam);
  HWND dialog = task_switcher_window();
  HWND list = GetDlgItem(dialog, TASK_SWITCHER_LIST);
  WCHAR title[64] = {};
  GetWindowTextW(dialog, title, 64);
  seen.title = title;
  int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  for (int row = 0; row < count; ++row) {
    seen.rows.push_back(row_text(list, row));
    LVITEMW item = {};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    seen.images.push_back(item.iImage);
  }
  auto images = reinterpret_cast<HIMAGELIST>(SendMessageW(list, LVM_GETIMAGELIST, LVSIL_SMALL, 0));
  seen.image_count = ImageList_GetImageCount(images);
  seen.selections.push_back(selected_row(list));
  SendMessageW(dialog, WM_TIMER, TASK_SWITCHER_TIMER, 0);  // Tab is up, Alt still held
  bool system_key = false;  // with Alt held a key comes as a system key: every other one here
  auto tab_up = [&] {
    SendMessageW(list, system_key ? WM_SYSKEYUP : WM_KEYUP, VK_TAB, 0);
    system_key = !system_key;
    seen.selections.push_back(selected_row(list));
  };
  tab_up();
  tab_up();
  key(VK_SHIFT, false);
  tab_up();
  tab_up();
  key(VK_SHIFT, true);
  int before = selected_row(list);
  SendMessageW(list, WM_KEYDOWN, VK_TAB, 0);
  seen.tab_down_changed = selected_row(list) != before;
  show_task_switcher(1);  // a second open does nothing
  tab_up();
  key(VK_MENU, true);
  SendMessageW(dialog, WM_TIMER, TASK_SWITCHER_TIMER, 0);
  return 0;
}

TEST_F(TaskSwitcher, AltTabMovesWithTabAndSwitchesWhenAltIsReleased) {
  WNDCLASSW script_class = {};
  script_class.lpfnWndProc = alt_tab_script;
  script_class.lpszClassName = u"AltTabScript";
  RegisterClassW(&script_class);
  HWND script = CreateWindowExW(0, u"AltTabScript", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  HWND first = top_window(u"First");
  HWND second = top_window(u"Second");
  HWND third = top_window(u"Third");
  SetForegroundWindow(third);
  seen = Seen{};
  key(VK_MENU, false);
  PostMessageW(script, WM_APP, 0, 0);
  show_task_switcher(1);
  key(VK_MENU, true);

  EXPECT_EQ(seen.title, u"Running programs");
  EXPECT_EQ(seen.rows, (std::vector<std::u16string>{u"Third", u"Second", u"First"}));
  EXPECT_EQ(seen.images, (std::vector<int>{0, 1, 2})) << "each entry shows an icon";
  EXPECT_EQ(seen.image_count, 3);
  // Entry 1 at first; Tab down, down again wrapping to the top; Shift+Tab back wrapping to the
  // bottom, back once more; Tab down once.
  EXPECT_EQ(seen.selections, (std::vector<int>{1, 2, 0, 2, 1, 2}));
  EXPECT_EQ(seen.tab_down_changed, 0) << "a Tab key-down is swallowed";
  EXPECT_EQ(task_switcher_window(), nullptr);
  EXPECT_EQ(GetForegroundWindow(), first) << "releasing Alt switched to the selection";
  for (HWND window : {first, second, third, script}) DestroyWindow(window);
}

LRESULT CALLBACK menu_script(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message != WM_APP) return DefWindowProcW(window, message, wparam, lparam);
  HWND list = GetDlgItem(task_switcher_window(), TASK_SWITCHER_LIST);
  SendMessageW(list, WM_KEYUP, VK_TAB, 0);  // outside Alt+Tab mode Tab moves at once
  SendMessageW(list, WM_KEYDOWN, VK_RETURN, 0);
  return 0;
}

TEST_F(TaskSwitcher, FromTheMenuEnterSwitchesToTheSelectionsOwnedPopUp) {
  WNDCLASSW script_class = {};
  script_class.lpfnWndProc = menu_script;
  script_class.lpszClassName = u"MenuTaskScript";
  RegisterClassW(&script_class);
  HWND script = CreateWindowExW(0, u"MenuTaskScript", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  HWND mail = top_window(u"Mail");
  HWND question = top_window(u"Delete?", WS_POPUP | WS_VISIBLE, 0, mail);
  HWND notes = top_window(u"Notes");
  HWND calendar = top_window(u"Calendar");
  SetForegroundWindow(calendar);
  // Listed: Calendar, Notes, Mail; entry 1 (Notes) first, Tab moves to Mail.
  PostMessageW(script, WM_APP, 0, 0);
  show_task_switcher(0);
  EXPECT_EQ(task_switcher_window(), nullptr);
  EXPECT_EQ(GetForegroundWindow(), question) << "the owned pop-up comes forward, not its owner";
  for (HWND window : {calendar, notes, question, mail, script}) DestroyWindow(window);
}

}  // namespace
