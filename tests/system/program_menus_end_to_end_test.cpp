// The programs' Menu on the phone as the run command installs it: the right soft key, shown as
// "Menu" over the contacts list, the agenda, the message editor and the browser, opens the
// program's menu, whose items the reader says as a list's rows as each is highlighted; Back
// leaves the menu for the program, an item chosen acts, Close closes the program. The last
// caller, whom the key once said, is said by the extended keys' 3 after a missed call.
#include "installed_phone.h"
#include "reader_on_the_phone.h"

#include <tlhelp32.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using phone_test::running;

using phone_test::list_row_said;

std::string shown(const std::vector<std::string>& lines) { return testing::PrintToString(lines); }

std::string window_text(HWND window) {
  WCHAR text[128] = {};
  if (window != nullptr) GetWindowTextW(window, text, 128);
  return phone_test::narrow(text);
}

// Whether `tail` ends `lines`.
bool ends_with(const std::vector<std::string>& lines, const std::vector<std::string>& tail) {
  return lines.size() >= tail.size() && std::equal(tail.begin(), tail.end(), lines.end() - static_cast<long>(tail.size()));
}

class ProgramMenus : public phone_test::InstalledPhone {
 public:
  using InstalledPhone::heard;
  using InstalledPhone::holds;
};

struct ProgramMenu {
  const char* name;
  const char16_t* program;  // its file name
  const char16_t* window_class;
  std::string opening;      // the steps that open it
  std::vector<std::string> items;
  // The steps to its first item's choice from the menu opened on it, and what then holds.
  std::function<void(ProgramMenus&)> first_item_chosen;
};

class EachProgramsMenu : public ProgramMenus, public testing::WithParamInterface<ProgramMenu> {};

// Opens the program, then its menu by the right soft key: each item is said as Down reaches it,
// Back leaves the menu with the program in front, the first item does what it says, and Close
// (the last) closes the program, the home screen then said.
TEST_P(EachProgramsMenu, TheRightSoftKeyOpensTheMenuWhoseItemsAreSaidAndAct) {
  const ProgramMenu& menu = GetParam();
  const int count = static_cast<int>(menu.items.size());
  heard("wait 3000\n" + menu.opening);
  ASSERT_TRUE(running(menu.program));

  std::vector<std::string> opened = heard("key softright");
  EXPECT_TRUE(ends_with(opened, list_row_said(menu.items[0], 1, count))) << "the first item: " << shown(opened);
  EXPECT_FALSE(holds(opened, "last caller")) << shown(opened);
  for (int index = 1; index < count; ++index)
    EXPECT_EQ(heard("key down"), list_row_said(menu.items[static_cast<size_t>(index)], index + 1, count));
  std::vector<std::string> left = heard("key back");
  EXPECT_FALSE(left.empty()) << "the program is said again as the menu closes";
  EXPECT_NE(FindWindowW(menu.window_class, nullptr), nullptr);
  EXPECT_TRUE(running(menu.program)) << "Back leaves the menu, not the program";

  {
    SCOPED_TRACE("the first item chosen");
    menu.first_item_chosen(*this);
  }
  if (HasFailure()) return;

  ASSERT_NE(FindWindowW(menu.window_class, nullptr), nullptr) << "the program stays after its first item";
  heard("key softright");
  for (int index = 1; index < count; ++index) heard("key down");
  std::vector<std::string> closed = heard("key enter");
  EXPECT_FALSE(running(menu.program)) << "Close closes the program";
  EXPECT_TRUE(holds(closed, "Home")) << "the home screen is said: " << shown(closed);
}

const std::string CONTACTS_OPENING = "start \\Program Files\\Contacts\\contacts.exe\nsaid 10000";

INSTANTIATE_TEST_SUITE_P(
    Programs, EachProgramsMenu,
    testing::Values(
        // Send message opens the message editor addressed to the name highlighted.
        ProgramMenu{"Contacts", u"contacts.exe", u"ContactsList", CONTACTS_OPENING,
                    {"Send message", "Delete contact", "Close"},
                    [](ProgramMenus& test) {
                      test.heard("key down");  // Ben Carter
                      test.heard("key softright");
                      std::vector<std::string> said = test.heard("key enter");
                      EXPECT_TRUE(ProgramMenus::holds(said, "New message")) << shown(said);
                      HWND editor = FindWindowW(u"MessageEditor", nullptr);
                      ASSERT_NE(editor, nullptr);
                      EXPECT_EQ(window_text(GetDlgItem(editor, 200)), "Ben Carter");
                      // The editor closed by its own menu's Close: the contacts list again.
                      test.heard("key softright");
                      test.heard("key down");
                      std::vector<std::string> back = test.heard("key enter");
                      EXPECT_EQ(FindWindowW(u"MessageEditor", nullptr), nullptr);
                      EXPECT_TRUE(ProgramMenus::holds(back, "Ben Carter")) << shown(back);
                    }},
        // Delete appointment takes the highlighted row away; the next one is highlighted.
        ProgramMenu{"Agenda", u"agenda.exe", u"Agenda", "start \\Program Files\\Agenda\\agenda.exe\nsaid 10000",
                    {"Delete appointment", "Close"},
                    [](ProgramMenus& test) {
                      test.heard("key softright");
                      std::vector<std::string> said = test.heard("key enter");
                      EXPECT_TRUE(ProgramMenus::holds(said, "12:30 Lunch with Ben")) << shown(said);
                      EXPECT_FALSE(ProgramMenus::holds(test.heard("key up"), "09:00 Team meeting"));
                    }},
        // Clear text empties the message's text, the focus on it: what is typed next is the text.
        ProgramMenu{"MessageEditor", u"messages.exe", u"MessageEditor",
                    "start \\Program Files\\Messages\\messages.exe\nsaid 10000",
                    {"Clear text", "Close"},
                    [](ProgramMenus& test) {
                      test.heard("key softright");
                      test.heard("key enter");
                      HWND editor = FindWindowW(u"MessageEditor", nullptr);
                      ASSERT_NE(editor, nullptr);
                      EXPECT_EQ(window_text(GetDlgItem(editor, 201)), "");
                      test.heard("type Hi");
                      EXPECT_EQ(window_text(GetDlgItem(editor, 201)), "Hi");
                    }},
        // Refresh loads the page again: its title is said again.
        ProgramMenu{"Browser", u"browser.exe", u"BrowserFrame",
                    "start \\Windows\\browser.exe http://news/weather.html\npage 30000\nsaid 10000",
                    {"Refresh", "Close"},
                    [](ProgramMenus& test) {
                      test.heard("key softright");
                      std::vector<std::string> said = test.heard("key enter\npage 30000");
                      EXPECT_TRUE(ProgramMenus::holds(said, "Weather")) << shown(said);
                    }}),
    [](const testing::TestParamInfo<ProgramMenu>& info) { return std::string(info.param.name); });

// After a call that was not answered, the extended keys' 3 says the last caller's number and
// name; the right soft key, the call's key before, opens the contacts list's menu.
TEST_F(ProgramMenus, AfterAMissedCallTheExtendedKeys3SaysTheLastCaller) {
  heard("wait 3000\n" + CONTACTS_OPENING);
  heard("call +15550123 Ada Lovelace\nwait 1000\nhangup\nwait 1000");
  EXPECT_EQ(heard("key home"), std::vector<std::string>{"Smart keys mode."});
  EXPECT_EQ(heard("key up"), std::vector<std::string>{"Extended keys mode."});
  EXPECT_EQ(heard("key 3"), (std::vector<std::string>{"last caller number", "15550123", "last caller", "Ada Lovelace"}));
  std::vector<std::string> menu = heard("key softright");
  EXPECT_TRUE(ends_with(menu, list_row_said("Send message", 1, 3))) << shown(menu);
  EXPECT_FALSE(holds(menu, "last caller")) << shown(menu);
}

}  // namespace

