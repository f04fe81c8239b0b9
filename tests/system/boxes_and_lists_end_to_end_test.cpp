// The reader's own windows in front of a program on the phone: the reader menu's About is a
// message box drawn on the screen, said by its title, its text and its focused button, and
// closed by Enter or Back, the menu then said again; the elements list covers the program with its own
// background, its sort box does not stand open over its buttons, and asked again while in front
// it says its title and focus; the menu's application information closes with Back.
#include "reader_on_the_phone.h"

#include <algorithm>

namespace {

using phone_test::narrow;
using phone_test::ReaderOnThePhone;

std::string shown(const std::vector<std::string>& lines) { return testing::PrintToString(lines); }

std::string text_of(HWND window) {
  WCHAR text[256] = {};
  GetWindowTextW(window, text, 256);
  return narrow(text);
}

// The texts of the visible children of `window`, in their order.
std::vector<std::string> child_texts(HWND window) {
  std::vector<std::string> texts;
  for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
    if (IsWindowVisible(child)) texts.push_back(text_of(child));
  return texts;
}

TEST_F(ReaderOnThePhone, AboutIsABoxOnTheScreenAndTheElementsListCoversTheProgramAndIsSaidAgain) {
  readers_lines(spoken());
  EXPECT_EQ(after("key home"), std::vector<std::string>{"Smart keys mode."});
  EXPECT_EQ(after("key softleft"), (std::vector<std::string>{"Screen reader", "1", "speech"}));
  EXPECT_EQ(after("key softright"), phone_test::list_row_said("about", 1, 2));
  // About: the box comes to the front with the reader's name and version and its OK button, and
  // is said whole: its title, its text and its focused button with its kind, and nothing of the
  // menu behind it.
  std::vector<std::string> about = after("key enter");
  ASSERT_FALSE(about.empty());
  EXPECT_EQ(about.front(), "About the screen reader") << shown(about);
  EXPECT_EQ(std::count(about.begin(), about.end(), "About the screen reader"), 1) << shown(about);
  for (const char* text : {"Sayro", "Version ", "Powered by Quorvel.", "Copyright"})
    EXPECT_TRUE(holds(about, text)) << text << " in " << shown(about);
  const std::vector<std::string> ok = {"OK", "default", "button"};
  ASSERT_GE(about.size(), ok.size());
  EXPECT_EQ(std::vector<std::string>(about.end() - static_cast<long>(ok.size()), about.end()), ok)
      << "its focused button, last: " << shown(about);
  for (const char* behind : {"speech", "about", "voice settings"})
    EXPECT_FALSE(holds(about, behind)) << "the menu behind the box: " << shown(about);
  HWND box = GetForegroundWindow();
  EXPECT_EQ(text_of(box), "About the screen reader");
  std::vector<std::string> texts = child_texts(box);
  ASSERT_EQ(texts.size(), 2u) << shown(texts);
  EXPECT_EQ(texts[0].rfind("Sayro\r\nVersion", 0), 0u) << texts[0];
  EXPECT_EQ(texts[1], "OK");
  // Enter closes it: the menu is in front again and says its row.
  EXPECT_EQ(after("key enter"), (std::vector<std::string>{"Screen reader", "1", "speech"}));
  EXPECT_FALSE(IsWindow(box));
  EXPECT_EQ(text_of(GetForegroundWindow()), "Screen reader");
  // Back closes it as well, said whole again when it opens.
  EXPECT_EQ(after("key softright"), phone_test::list_row_said("about", 1, 2));
  about = after("key enter");
  EXPECT_TRUE(holds(about, "Sayro")) << shown(about);
  box = GetForegroundWindow();
  EXPECT_EQ(after("key back"), (std::vector<std::string>{"Screen reader", "1", "speech"}));
  EXPECT_FALSE(IsWindow(box));
  after("key softleft");  // the menu closes

  EXPECT_TRUE(holds(after("start \\Windows\\settings.exe"), "Vibrate"));
  EXPECT_EQ(after("key home"), std::vector<std::string>{"Smart keys mode."});
  std::vector<std::string> opened = after("key softright");
  EXPECT_TRUE(holds(opened, "Elements list")) << shown(opened);
  HWND list = GetForegroundWindow();
  ASSERT_EQ(text_of(list), "Elements list");
  // It covers the whole screen, so nothing of the program behind shows.
  RECT whole{};
  GetWindowRect(list, &whole);
  EXPECT_EQ(whole.left, 0);
  EXPECT_EQ(whole.top, 0);
  EXPECT_EQ(whole.right, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(whole.bottom, GetSystemMetrics(SM_CYSCREEN));
  // Its sort box shows its closed field only, above the buttons under it.
  RECT sort{}, help{}, left_click{};
  GetWindowRect(GetDlgItem(list, 3080), &sort);
  GetWindowRect(GetDlgItem(list, 3083), &help);
  GetWindowRect(GetDlgItem(list, 3084), &left_click);
  EXPECT_LE(sort.bottom, left_click.top) << "the sort box stands over the buttons";
  EXPECT_LE(sort.bottom, help.top);
  // Asked again while in front, it says its title and focus.
  EXPECT_EQ(after("key home"), std::vector<std::string>{"Smart keys mode."});
  EXPECT_EQ(after("key softright"), (std::vector<std::string>{"Elements list", "Vibrate"}));
  EXPECT_EQ(GetForegroundWindow(), list) << "the same list, none started";
  EXPECT_TRUE(holds(after("key back"), "Sound")) << "Back closes it";

  // The menu's application information: a window of its own, said by its title; Back closes it.
  after("key home");
  after("key softleft");
  after("key 8");
  std::vector<std::string> information = after("key 4");
  EXPECT_TRUE(holds(information, "Application information")) << shown(information);
  EXPECT_EQ(text_of(GetForegroundWindow()), "Application information");
  std::vector<std::string> back = after("key back");
  EXPECT_NE(text_of(GetForegroundWindow()), "Application information") << "Back closes it: " << shown(back);
  EXPECT_FALSE(holds(back, "Escape")) << shown(back);
}

}  // namespace
