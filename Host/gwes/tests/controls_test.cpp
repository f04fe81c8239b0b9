// The standard controls answer their messages and keys.
#include "gwes_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace gwes_test;

namespace {

std::vector<WPARAM> commands;

LRESULT parent_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) commands.push_back(wParam);
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

void pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

void press(BYTE key) {
  keybd_event(key, static_cast<BYTE>(MapVirtualKeyW(key, 0)), 0, 0);
  keybd_event(key, static_cast<BYTE>(MapVirtualKeyW(key, 0)), KEYEVENTF_KEYUP, 0);
  pump();
}

class Controls : public ::testing::Test {
 protected:
  void SetUp() override {
    static bool registered = [] {
      WNDCLASSW wc{};
      wc.lpfnWndProc = parent_proc;
      wc.lpszClassName = u"GwesControlParent";
      return RegisterClassW(&wc) != 0;
    }();
    (void)registered;
    parent = CreateWindowExW(0, u"GwesControlParent", u"", WS_VISIBLE, 0, 0, 240, 320, nullptr, nullptr,
                             nullptr, nullptr);
    pump();
    commands.clear();
  }
  void TearDown() override {
    DestroyWindow(parent);
    pump();
  }
  HWND child(LPCWSTR class_name, DWORD style, LPCWSTR text = u"", int id = 100) {
    return CreateWindowExW(0, class_name, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 200, 100, parent,
                           reinterpret_cast<HMENU>(id), nullptr, nullptr);
  }
  HWND parent = nullptr;
};

std::u16string list_text(HWND list, int index, UINT get_message = LB_GETTEXT) {
  WCHAR text[64] = {};
  SendMessageW(list, get_message, index, reinterpret_cast<LPARAM>(text));
  return text;
}

TEST_F(Controls, AListBoxAnswersCountTextAndSelectionAfterKeysMoveIt) {
  HWND list = child(u"listbox", LBS_NOTIFY | LBS_SORT);
  ASSERT_NE(nullptr, list);
  SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"Cherry"));
  SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"apple"));
  EXPECT_EQ(1, SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"Banana")));
  EXPECT_EQ(3, SendMessageW(list, LB_GETCOUNT, 0, 0));
  EXPECT_EQ(LB_ERR, SendMessageW(list, LB_GETCURSEL, 0, 0));
  SetFocus(list);
  press(VK_DOWN);  // the first key selects the first item
  press(VK_DOWN);
  EXPECT_EQ(1, SendMessageW(list, LB_GETCURSEL, 0, 0));
  EXPECT_EQ(u"Banana", list_text(list, 1));
  EXPECT_EQ(6, SendMessageW(list, LB_GETTEXTLEN, 1, 0));
  press(VK_END);
  EXPECT_EQ(2, SendMessageW(list, LB_GETCURSEL, 0, 0));
  press(VK_DOWN);  // stays on the last item
  EXPECT_EQ(2, SendMessageW(list, LB_GETCURSEL, 0, 0));
  EXPECT_EQ((std::vector<WPARAM>{MAKEWPARAM(100, LBN_SETFOCUS), MAKEWPARAM(100, LBN_SELCHANGE),
                                 MAKEWPARAM(100, LBN_SELCHANGE), MAKEWPARAM(100, LBN_SELCHANGE)}),
            commands);
  press('A');  // typing selects by first letter
  EXPECT_EQ(0, SendMessageW(list, LB_GETCURSEL, 0, 0));
}

TEST_F(Controls, AListBoxRejectsIndexesOutOfRange) {
  HWND list = child(u"listbox", 0);
  SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"one"));
  WCHAR text[8];
  EXPECT_EQ(LB_ERR, SendMessageW(list, LB_GETTEXT, 5, reinterpret_cast<LPARAM>(text)));
  EXPECT_EQ(LB_ERR, SendMessageW(list, LB_SETCURSEL, 7, 0));
  EXPECT_EQ(LB_ERR, SendMessageW(list, LB_GETCURSEL, 0, 0));
  EXPECT_EQ(LB_ERR, SendMessageW(list, LB_DELETESTRING, 3, 0));
  EXPECT_EQ(0, SendMessageW(list, LB_FINDSTRINGEXACT, -1, reinterpret_cast<LPARAM>(u"ONE")));
  EXPECT_EQ(LB_ERR, SendMessageW(list, LB_FINDSTRING, -1, reinterpret_cast<LPARAM>(u"two")));
  EXPECT_EQ(0, SendMessageW(list, LB_DELETESTRING, 0, 0));
}

}  // namespace
