// The reader's task switcher on the phone: Alt+Tab opens it over the running programs, Tab
// moves to the next one and releasing Alt brings that one to the front, which the reader says.
#include "reader_on_the_phone.h"
#include "task_switcher_on_the_phone.h"

namespace {

using phone_test::ReaderOnThePhone;
using phone_test::task_switcher_entries;
using phone_test::task_switcher_list;
using phone_test::task_switcher_selected_row;
using Entry = phone_test::TaskSwitcherEntry;

std::string shown(const std::vector<std::string>& lines) { return testing::PrintToString(lines); }

bool lists(const std::vector<Entry>& list, const std::string& title) {
  for (const Entry& entry : list)
    if (entry.title == title) return true;
  return false;
}

TEST_F(ReaderOnThePhone, AltTabOpensTheTaskSwitcherAndReleasingAltSwitchesToTheNextProgram) {
  readers_lines(spoken());  // the start-up's speech is over
  after_opening("start \\Program Files\\Contacts\\contacts.exe");
  after_opening("start \\Program Files\\Agenda\\agenda.exe");
  after_opening("start \\Program Files\\Messages\\messages.exe");
  HWND messages = GetForegroundWindow();

  after("hold alt");
  after("key tab");
  // The switcher opens once its timer sees Tab up.
  ASSERT_TRUE(wait_until([] { return task_switcher_list() != nullptr; })) << "Alt+Tab opened the task switcher";
  HWND list = task_switcher_list();
  ASSERT_TRUE(wait_until([list] { return task_switcher_selected_row(list) >= 0; })) << "a row is chosen";
  std::vector<Entry> listed = task_switcher_entries(list);
  EXPECT_TRUE(lists(listed, "Agenda")) << listed.size();
  EXPECT_TRUE(lists(listed, "Contacts")) << listed.size();
  ASSERT_GE(listed.size(), 2u);
  EXPECT_EQ(task_switcher_selected_row(list), 1) << "the window behind the one in front comes first";

  after("key tab");
  int row = task_switcher_selected_row(list);
  EXPECT_EQ(row, listed.size() > 2 ? 2 : 0) << "Tab moved to the next one";
  ASSERT_GE(row, 0);
  Entry chosen = listed[row];

  std::vector<std::string> said = after("release alt");
  EXPECT_TRUE(wait_until([] { return task_switcher_list() == nullptr; })) << "the task switcher closed";
  EXPECT_TRUE(wait_until([&chosen] { return GetForegroundWindow() == chosen.window; })) << chosen.title;
  if (!holds(said, chosen.title)) {
    std::vector<std::string> more = readers_lines(spoken());
    said.insert(said.end(), more.begin(), more.end());
  }
  EXPECT_NE(GetForegroundWindow(), messages);
  EXPECT_TRUE(holds(said, chosen.title)) << chosen.title << " in " << shown(said);
}

}  // namespace
