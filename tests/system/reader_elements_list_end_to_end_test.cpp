// The elements list on the phone's sound settings page: in the key-timeout mode the right soft
// key lists the page's check boxes, Down past the last goes on to the Sort box and Up comes back,
// and Left Click on the second one ticks it in the page.
#include <host/input_log.h>

#include "reader_contract.h"
#include "reader_on_the_phone.h"

namespace {

using phone_test::ReaderOnThePhone;

std::string shown(const std::vector<std::string>& lines) { return testing::PrintToString(lines); }

// The lines as one text: a number is said as an item of its own, on a line of its own.
std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : " ") + line;
  return text;
}

constexpr int KEY_CLICKS_BOX = 302;

HWND elements_list_dialog() { return FindWindowW(nullptr, u"Elements list"); }

std::vector<std::string> list_entries(HWND dialog) {
  std::vector<std::string> result;
  HWND list = GetDlgItem(dialog, 3078);
  int count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    WCHAR text[256] = {};
    SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
    std::string entry;
    for (const WCHAR* c = text; *c != 0; ++c) entry += static_cast<char>(*c);
    result.push_back(entry);
  }
  return result;
}

TEST_F(ReaderOnThePhone, TheRightSoftKeyListsTheCheckBoxesAndLeftClickTicksTheChosenOne) {
  after("start \\Windows\\settings.exe");
  HWND page = FindWindowW(u"SoundSettings", nullptr);
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(SendDlgItemMessageW(page, KEY_CLICKS_BOX, BM_GETCHECK, 0, 0), BST_UNCHECKED);

  EXPECT_EQ(after("key home"), std::vector<std::string>{"Smart keys mode."});
  std::vector<std::string> opened = after("key softright");
  HWND dialog = elements_list_dialog();
  ASSERT_NE(dialog, nullptr) << shown(opened);
  EXPECT_EQ(list_entries(dialog), (std::vector<std::string>{"Vibrate", "Key clicks"}));
  EXPECT_NE(joined(opened).find("Elements list 2 elements in Sound"), std::string::npos) << shown(opened);

  EXPECT_EQ(GetForegroundWindow(), dialog) << "the keys go to the list";
  after("key down");
  EXPECT_EQ(SendDlgItemMessageW(dialog, 3078, LB_GETCURSEL, 0, 0), 1);
  // Past the last element Down goes on to the Sort box, and Up on its first choice comes back.
  std::vector<std::string> sort_box = after("key down");
  EXPECT_TRUE(holds(sort_box, "Screen order")) << shown(sort_box);
  std::vector<std::string> back_in_list = after("key up");
  EXPECT_TRUE(holds(back_in_list, "Key clicks")) << shown(back_in_list);
  EXPECT_EQ(SendDlgItemMessageW(dialog, 3078, LB_GETCURSEL, 0, 0), 1) << "the element left is still chosen";
  host::take_pointer_log();
  std::vector<std::string> clicked = after("key enter");  // the default button, Left Click
  // The list closes, then the reader clicks the box and says it.
  EXPECT_TRUE(wait_until([] { return elements_list_dialog() == nullptr; }));
  EXPECT_TRUE(wait_until([page] { return SendDlgItemMessageW(page, KEY_CLICKS_BOX, BM_GETCHECK, 0, 0) == BST_CHECKED; }));
  if (!holds(clicked, "check box checked")) {
    std::vector<std::string> more = readers_lines(spoken());
    clicked.insert(clicked.end(), more.begin(), more.end());
  }
  RECT box = {};
  GetWindowRect(GetDlgItem(page, KEY_CLICKS_BOX), &box);
  bool reader_clicked = false;
  for (const host::PointerLogEntry& event : host::take_pointer_log())
    reader_clicked |= (event.flags & MOUSEEVENTF_LEFTDOWN) && event.extra_information == READER_POINTER_MARKER &&
                      PtInRect(&box, event.point);
  EXPECT_TRUE(reader_clicked) << "the reader's click on the box";
  EXPECT_EQ(SendDlgItemMessageW(page, KEY_CLICKS_BOX, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_TRUE(holds(clicked, "check box checked")) << shown(clicked);
}

}  // namespace
