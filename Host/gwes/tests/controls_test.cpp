// The standard controls answer their messages and keys.
#include "gwes_test_support.h"
#include "pumped_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace gwes_test;

namespace {

std::vector<WPARAM> commands;
std::vector<WPARAM> key_offers;
LRESULT key_answer = -1;

LRESULT parent_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) commands.push_back(wParam);
  if (message == WM_VKEYTOITEM) {
    key_offers.push_back(wParam);
    return key_answer;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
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

TEST_F(Controls, AListBoxWantingKeysOffersThemToItsParentFirst) {
  struct Case {
    LRESULT answer;
    int selection_after;
    const char* meaning;
  } cases[] = {
      {-1, 2, "the list box moves down itself"},
      {-2, 1, "the parent handled it"},
      {0, 0, "the parent chose the first item"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.meaning);
    HWND list = child(u"listbox", LBS_WANTKEYBOARDINPUT);
    for (const char16_t* text : {u"one", u"two", u"three"})
      SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    SendMessageW(list, LB_SETCURSEL, 1, 0);
    SetFocus(list);
    key_offers.clear();
    key_answer = c.answer;
    press(VK_DOWN);
    EXPECT_EQ((std::vector<WPARAM>{MAKEWPARAM(VK_DOWN, 1)}), key_offers);
    EXPECT_EQ(c.selection_after, SendMessageW(list, LB_GETCURSEL, 0, 0));
    DestroyWindow(list);
  }
  key_answer = -1;
  HWND plain = child(u"listbox", 0);
  SendMessageW(plain, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"one"));
  SetFocus(plain);
  key_offers.clear();
  press(VK_DOWN);
  EXPECT_TRUE(key_offers.empty()) << "without the style the parent is not asked";
}

TEST_F(Controls, AListBoxKeepsTheHorizontalExtentGiven) {
  HWND list = child(u"listbox", WS_HSCROLL);
  EXPECT_EQ(0, SendMessageW(list, LB_GETHORIZONTALEXTENT, 0, 0));
  SendMessageW(list, LB_SETHORIZONTALEXTENT, 375, 0);
  EXPECT_EQ(375, SendMessageW(list, LB_GETHORIZONTALEXTENT, 0, 0));
}

// A list box of 200 by 100 pixels shows six rows of 16 pixels; a move of the selection asks for
// the rows whose look changed (the host keeps the area to paint as one rectangle), a move that
// scrolls the view asks for all of it.
TEST_F(Controls, AListBoxRepaintsOnlyTheRowsItsSelectionChanged) {
  struct Case {
    DWORD style;
    int selected_first;
    int also_selected;  // a second selection in a list of several, -1 for none
    UINT message;
    WPARAM argument;
    RECT asked;
    const char* meaning;
  } cases[] = {
      {0, 1, -1, WM_KEYDOWN, VK_DOWN, {0, 16, 200, 48}, "Down repaints the old and the new row"},
      {0, 3, -1, WM_KEYDOWN, VK_UP, {0, 32, 200, 64}, "Up repaints the old and the new row"},
      {0, 1, -1, LB_SETCURSEL, 4, {0, 16, 200, 80}, "a jump in view repaints from the old to the new row"},
      {0, 5, -1, WM_KEYDOWN, VK_END, {0, 0, 200, 100}, "a move out of view repaints the whole view"},
      {0, 5, -1, WM_KEYDOWN, VK_DOWN, {0, 0, 200, 100}, "a Down that scrolls repaints the whole view"},
      {0, 2, -1, LB_SETCURSEL, 2, {0, 32, 200, 48}, "the same item again repaints its row"},
      {LBS_MULTIPLESEL, 3, 0, WM_KEYDOWN, VK_DOWN, {0, 0, 200, 80}, "an item that lost its selection too"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.meaning);
    HWND list = child(u"listbox", c.style);
    SendMessageW(list, LB_SETITEMHEIGHT, 0, MAKELPARAM(16, 0));
    for (int i = 0; i < 20; ++i) {
      std::u16string text = u"item " + std::u16string(1, static_cast<char16_t>(u'A' + i));
      SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    if (c.style & LBS_MULTIPLESEL) {
      SendMessageW(list, LB_SETSEL, TRUE, c.also_selected);
      SendMessageW(list, LB_SETSEL, TRUE, c.selected_first);
    } else {
      SendMessageW(list, LB_SETCURSEL, c.selected_first, 0);
    }
    SetFocus(list);
    pump();
    ASSERT_FALSE(GetUpdateRect(list, nullptr, FALSE)) << "painted before the move";
    SendMessageW(list, c.message, c.argument, 0);
    RECT asked = {};
    EXPECT_TRUE(GetUpdateRect(list, &asked, FALSE));
    EXPECT_EQ(c.asked.left, asked.left);
    EXPECT_EQ(c.asked.top, asked.top);
    EXPECT_EQ(c.asked.right, asked.right);
    EXPECT_EQ(c.asked.bottom, asked.bottom);
    DestroyWindow(list);
  }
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

namespace {

TEST_F(Controls, AutomaticRadioButtonsKeepOneCheckedPerGroup) {
  HWND first = child(u"button", BS_AUTORADIOBUTTON | WS_GROUP, u"One", 1);
  HWND second = child(u"button", BS_AUTORADIOBUTTON, u"Two", 2);
  HWND other_group = child(u"button", BS_AUTORADIOBUTTON | WS_GROUP, u"Other", 3);
  SendMessageW(other_group, BM_SETCHECK, BST_CHECKED, 0);
  SendMessageW(first, BM_CLICK, 0, 0);
  SendMessageW(second, BM_CLICK, 0, 0);
  EXPECT_EQ(BST_UNCHECKED, SendMessageW(first, BM_GETCHECK, 0, 0));
  EXPECT_EQ(BST_CHECKED, SendMessageW(second, BM_GETCHECK, 0, 0));
  EXPECT_EQ(BST_CHECKED, SendMessageW(other_group, BM_GETCHECK, 0, 0));
  EXPECT_EQ((std::vector<WPARAM>{MAKEWPARAM(1, BN_CLICKED), MAKEWPARAM(2, BN_CLICKED)}), commands);
}

TEST_F(Controls, ACheckBoxTogglesOnTheSpaceKeyAndTellsItsDialogCode) {
  HWND box = child(u"button", BS_AUTOCHECKBOX, u"Check", 5);
  HWND push = child(u"button", BS_DEFPUSHBUTTON, u"OK", 6);
  SetFocus(box);
  press(VK_SPACE);
  EXPECT_EQ(BST_CHECKED | BST_FOCUS, SendMessageW(box, BM_GETSTATE, 0, 0));
  press(VK_SPACE);
  EXPECT_EQ(BST_UNCHECKED, SendMessageW(box, BM_GETCHECK, 0, 0));
  EXPECT_EQ(DLGC_BUTTON | DLGC_DEFPUSHBUTTON, SendMessageW(push, WM_GETDLGCODE, 0, 0));
}

TEST_F(Controls, EveryKindOfButtonIsDrawnAgainWhenItsTextChanges) {
  for (DWORD kind : {DWORD(BS_PUSHBUTTON), DWORD(BS_OWNERDRAW), DWORD(BS_AUTOCHECKBOX), DWORD(BS_RADIOBUTTON)}) {
    SCOPED_TRACE(kind);
    HWND button = child(u"button", kind, u"&3 speed", 7);
    pump();
    RECT left = {};
    ASSERT_FALSE(GetUpdateRect(button, &left, FALSE)) << "drawn once shown";
    SetWindowTextW(button, u"&3 punctuation");
    RECT update = {};
    EXPECT_TRUE(GetUpdateRect(button, &update, FALSE));
    RECT face = {};
    GetClientRect(button, &face);
    EXPECT_TRUE(EqualRect(&face, &update));
    DestroyWindow(button);
  }
}

TEST_F(Controls, AnEditTakesTypedTextAndReportsCaretAndSelection) {
  HWND edit = child(u"edit", ES_AUTOHSCROLL, u"", 9);
  SetFocus(edit);
  commands.clear();
  press('H');
  press('I');
  press(VK_BACK);
  press('O');
  WCHAR text[16];
  GetWindowTextW(edit, text, 16);
  EXPECT_EQ(std::u16string(u"ho"), std::u16string(text));
  DWORD start = 9, end = 9;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(2u, start);
  EXPECT_EQ(2u, end);
  press(VK_HOME);
  keybd_event(VK_SHIFT, 0x2A, 0, 0);
  press(VK_RIGHT);
  keybd_event(VK_SHIFT, 0x2A, KEYEVENTF_KEYUP, 0);
  pump();
  EXPECT_EQ(MAKELONG(0, 1), SendMessageW(edit, EM_GETSEL, 0, 0));
  SendMessageW(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(u"Wh"));
  GetWindowTextW(edit, text, 16);
  EXPECT_EQ(std::u16string(u"Who"), std::u16string(text));
  EXPECT_TRUE(SendMessageW(edit, EM_GETMODIFY, 0, 0));
  GUITHREADINFO info{};
  info.cbSize = sizeof(info);
  ASSERT_TRUE(GetGUIThreadInfo(GetCurrentThreadId(), &info));
  EXPECT_EQ(edit, info.hwndCaret);
  int changes = 0;
  for (WPARAM c : commands) changes += HIWORD(c) == EN_CHANGE;
  EXPECT_EQ(5, changes);
}

TEST_F(Controls, ThePhonesBackKeyDeletesBeforeTheCaretExceptInAReadOnlyEdit) {
  HWND edit = child(u"edit", ES_AUTOHSCROLL, u"abc", 9);
  HWND locked = child(u"edit", ES_READONLY, u"abc", 10);
  for (HWND field : {edit, locked}) {
    SetFocus(field);
    SendMessageW(field, EM_SETSEL, 2, 2);
    press(VK_ESCAPE);
    press(VK_ESCAPE);
    press(VK_ESCAPE);
  }
  WCHAR text[16];
  GetWindowTextW(edit, text, 16);
  EXPECT_EQ(std::u16string(u"c"), std::u16string(text)) << "two deleted, then nothing before the caret";
  GetWindowTextW(locked, text, 16);
  EXPECT_EQ(std::u16string(u"abc"), std::u16string(text));
}

TEST_F(Controls, AMultiLineEditAnswersItsLineQueries) {
  HWND edit = child(u"edit", ES_MULTILINE, u"ab\r\ncde\r\n", 9);
  EXPECT_EQ(3, SendMessageW(edit, EM_GETLINECOUNT, 0, 0));
  EXPECT_EQ(4, SendMessageW(edit, EM_LINEINDEX, 1, 0));
  EXPECT_EQ(-1, SendMessageW(edit, EM_LINEINDEX, 3, 0));
  EXPECT_EQ(3, SendMessageW(edit, EM_LINELENGTH, 5, 0));
  EXPECT_EQ(0, SendMessageW(edit, EM_LINELENGTH, static_cast<WPARAM>(-5), 0)) << "no character before the text";
  EXPECT_EQ(1, SendMessageW(edit, EM_LINEFROMCHAR, 6, 0));
  WCHAR line[8] = {};
  *reinterpret_cast<WORD*>(line) = 7;
  EXPECT_EQ(3, SendMessageW(edit, EM_GETLINE, 1, reinterpret_cast<LPARAM>(line)));
  EXPECT_EQ(std::u16string(u"cde"), std::u16string(line, 3));
  SendMessageW(edit, EM_SETSEL, 4, -1);
  EXPECT_EQ(MAKELONG(4, 9), SendMessageW(edit, EM_GETSEL, 0, 0));
  SendMessageW(edit, EM_LIMITTEXT, 6, 0);
  SendMessageW(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(u"xyz"));
  EXPECT_EQ(6, GetWindowTextLengthW(edit));
}

// The line queries follow every change of the text: typing, a new line typed, undo and a new
// window text.
TEST_F(Controls, AMultiLineEditsLineQueriesFollowItsChanges) {
  HWND edit = child(u"edit", ES_MULTILINE, u"ab\r\ncd", 9);
  EXPECT_EQ(2, SendMessageW(edit, EM_GETLINECOUNT, 0, 0));
  SendMessageW(edit, EM_SETSEL, 1, 1);
  SendMessageW(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(u"x\r\ny"));
  EXPECT_EQ(3, SendMessageW(edit, EM_GETLINECOUNT, 0, 0));
  EXPECT_EQ(4, SendMessageW(edit, EM_LINEINDEX, 1, 0));
  EXPECT_EQ(8, SendMessageW(edit, EM_LINEINDEX, 2, 0));
  EXPECT_EQ(2, SendMessageW(edit, EM_LINELENGTH, 4, 0));
  EXPECT_EQ(1, SendMessageW(edit, EM_LINEFROMCHAR, 5, 0));
  EXPECT_NE(-1, SendMessageW(edit, EM_POSFROMCHAR, 8, 0));
  EXPECT_EQ(TRUE, SendMessageW(edit, EM_UNDO, 0, 0));
  EXPECT_EQ(2, SendMessageW(edit, EM_GETLINECOUNT, 0, 0));
  EXPECT_EQ(4, SendMessageW(edit, EM_LINEINDEX, 1, 0));
  EXPECT_EQ(-1, SendMessageW(edit, EM_POSFROMCHAR, 6, 0));
  SetWindowTextW(edit, u"one\r\ntwo\r\nthree");
  EXPECT_EQ(3, SendMessageW(edit, EM_GETLINECOUNT, 0, 0));
  EXPECT_EQ(10, SendMessageW(edit, EM_LINEINDEX, 2, 0));
  WCHAR line[8] = {};
  *reinterpret_cast<WORD*>(line) = 7;
  EXPECT_EQ(5, SendMessageW(edit, EM_GETLINE, 2, reinterpret_cast<LPARAM>(line)));
  EXPECT_EQ(std::u16string(u"three"), std::u16string(line, 5));
}

}  // namespace

namespace {

// A drop-down box made with the height of its dropped list shows its closed field only, so
// that it does not stand over the controls under it; a simple box keeps its height.
TEST_F(Controls, ADropDownBoxGivenItsListsHeightKeepsTheHeightOfItsClosedField) {
  struct Case {
    DWORD style;
    bool closed;
  } cases[] = {{CBS_DROPDOWNLIST, true}, {CBS_DROPDOWN, true}, {CBS_SIMPLE, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    HWND combo = child(u"combobox", c.style, u"", 22);
    RECT r{};
    GetWindowRect(combo, &r);
    if (c.closed) {
      EXPECT_LT(r.bottom - r.top, 40) << "the field's line, not the 100 pixels asked";
      EXPECT_GT(r.bottom - r.top, 8);
    } else {
      EXPECT_EQ(r.bottom - r.top, 100);
    }
    EXPECT_EQ(r.right - r.left, 200) << "the width as asked";
    DestroyWindow(combo);
  }
}

TEST_F(Controls, ADropDownListSelectsWithKeysAndShowsTheSelectionAsItsText) {
  HWND combo = child(u"combobox", CBS_DROPDOWNLIST | CBS_SORT, u"", 20);
  SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"Red"));
  SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"Blue"));
  EXPECT_EQ(2, SendMessageW(combo, CB_GETCOUNT, 0, 0));
  EXPECT_EQ(0, SendMessageW(combo, CB_SETCURSEL, 0, 0));
  SetFocus(combo);
  commands.clear();
  press(VK_DOWN);
  EXPECT_EQ(1, SendMessageW(combo, CB_GETCURSEL, 0, 0));
  EXPECT_EQ(u"Red", list_text(combo, 1, CB_GETLBTEXT));
  WCHAR text[16];
  GetWindowTextW(combo, text, 16);
  EXPECT_EQ(std::u16string(u"Red"), std::u16string(text));
  EXPECT_EQ((std::vector<WPARAM>{MAKEWPARAM(20, CBN_SELENDOK), MAKEWPARAM(20, CBN_SELCHANGE)}), commands);
  EXPECT_EQ(CB_ERR, SendMessageW(combo, CB_SETCURSEL, 5, 0));
  EXPECT_EQ(CB_ERR, SendMessageW(combo, CB_GETCURSEL, 0, 0));
}

TEST_F(Controls, ADropDownComboEditsItsTextInAnEditChild) {
  HWND combo = child(u"combobox", CBS_DROPDOWN, u"", 21);
  SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"alpha"));
  SendMessageW(combo, CB_SETCURSEL, 0, 0);
  HWND edit = GetWindow(combo, GW_CHILD);
  ASSERT_NE(nullptr, edit);
  EXPECT_EQ(5, GetWindowTextLengthW(combo));
  SetFocus(combo);
  EXPECT_EQ(edit, GetFocus());
  press(VK_END);
  press('S');
  WCHAR text[16];
  GetWindowTextW(combo, text, 16);
  EXPECT_EQ(std::u16string(u"alphas"), std::u16string(text));
}

TEST_F(Controls, AComboBoxTakesTheFocusWhenClicked) {
  struct Case {
    DWORD style;
    bool edit_takes_focus;
  };
  const Case cases[] = {{CBS_DROPDOWNLIST, false}, {CBS_DROPDOWN, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    HWND other = child(u"button", BS_PUSHBUTTON, u"Other", 30);
    HWND combo = child(u"combobox", c.style, u"", 31);
    SetFocus(other);
    commands.clear();
    SendMessageW(combo, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageW(combo, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    HWND expected = c.edit_takes_focus ? GetWindow(combo, GW_CHILD) : combo;
    ASSERT_NE(nullptr, expected);
    EXPECT_EQ(expected, GetFocus());
    EXPECT_NE(commands.end(), std::find(commands.begin(), commands.end(), MAKEWPARAM(31, CBN_SETFOCUS)));
    DestroyWindow(combo);
    DestroyWindow(other);
  }
}

}  // namespace

namespace {

HFONT make_font(const char16_t* face, LONG height) {
  LOGFONTW logical{};
  logical.lfHeight = height;
  std::char_traits<char16_t>::copy(logical.lfFaceName, face, std::char_traits<char16_t>::length(face));
  return CreateFontIndirectW(&logical);
}

}  // namespace

TEST_F(Controls, EveryStandardControlAnswersTheFontItWasGiven) {
  HFONT font = make_font(u"Phone Mono", 20);
  const LPCWSTR classes[] = {u"static", u"button", u"edit", u"listbox", u"combobox"};
  for (LPCWSTR class_name : classes) {
    SCOPED_TRACE(std::u16string(class_name).size());
    HWND control = child(class_name, class_name == std::u16string(u"combobox") ? CBS_DROPDOWN : 0);
    ASSERT_NE(nullptr, control);
    EXPECT_EQ(0, SendMessageW(control, WM_GETFONT, 0, 0)) << "no font given: the system font";
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    EXPECT_EQ(reinterpret_cast<LRESULT>(font), SendMessageW(control, WM_GETFONT, 0, 0));
    DestroyWindow(control);
  }
  DeleteObject(font);
}

TEST_F(Controls, AComboHandsItsFontToItsEdit) {
  HFONT tall = make_font(u"Phone Sans", 24);
  HWND combo = child(u"combobox", CBS_DROPDOWN, u"", 101);
  SendMessageW(combo, WM_SETFONT, reinterpret_cast<WPARAM>(tall), FALSE);
  HWND edit = GetWindow(combo, GW_CHILD);
  ASSERT_NE(nullptr, edit);
  EXPECT_EQ(reinterpret_cast<LRESULT>(tall), SendMessageW(edit, WM_GETFONT, 0, 0));
  DestroyWindow(combo);
  DeleteObject(tall);
}
