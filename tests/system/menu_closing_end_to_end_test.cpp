// The reader menu opened over the contacts list and closed: the keys go back to the list under
// it, so Down moves the list and the reader says the new row (the menu dialog has no owner; the
// phone makes the window below it the foreground window). The reading mode's word: over a list
// read by its focus the menu opens without one; over the list read with the reading cursor the
// menu, another program, ends that cursor and the reader says "application" first, once.
#include "installed_keys.h"
#include "reader_on_the_phone.h"

namespace {

using MenuClosing = phone_test::ReaderOnThePhone;

TEST_F(MenuClosing, DownAfterTheMenuClosesMovesTheListUnderItAndIsSaid) {
  readers_lines(spoken());
  after_opening("start \\Program Files\\Contacts\\contacts.exe");
  std::string reader_key = phone_test::reader_key_name(root_.path());
  ASSERT_NE(reader_key, "");
  std::vector<std::string> heard = after("key " + reader_key + "\nsaid 10000");
  EXPECT_TRUE(holds(heard, "Smart keys mode.")) << testing::PrintToString(heard);
  heard = after("key softleft\nsaid 10000");
  ASSERT_TRUE(holds(heard, "Screen reader")) << "the menu opened: " << testing::PrintToString(heard);
  after("key back\nsaid 10000");  // the first page of the top: the menu closes
  EXPECT_EQ(FindWindowW(u"ContactsList", nullptr), GetForegroundWindow()) << "the list's window has the keys";
  heard = after("key down\nsaid 10000");
  EXPECT_TRUE(holds(heard, "Ben Carter")) << "Down moved the list: " << testing::PrintToString(heard);
  EXPECT_FALSE(holds(heard, "Down")) << "not only echoed";
}

// Words said one after the other, as one list.
std::vector<std::string> then(std::vector<std::string> first, const std::vector<std::string>& next) {
  first.insert(first.end(), next.begin(), next.end());
  return first;
}

TEST_F(MenuClosing, TheMenuSaysApplicationFirstOnlyWhenItEndsTheReadingCursor) {
  readers_lines(spoken());
  after_opening("start \\Program Files\\Contacts\\contacts.exe");
  std::string reader_key = phone_test::reader_key_name(root_.path());
  ASSERT_NE(reader_key, "");
  const std::vector<std::string> menu = {"Screen reader", "1", "speech"};
  const std::vector<std::string> first_row = phone_test::list_row_said("Anna Berger", 1, 10);
  const struct Step {
    std::string keys;
    std::vector<std::string> said;
  } steps[] = {
      // The list is read by its focus, as the menu is: the reading mode stays.
      {"key " + reader_key, {"Smart keys mode."}},
      {"key softleft", menu},
      {"key back", then({"Contacts"}, first_row)},
      {"key " + reader_key, {"Smart keys mode."}},
      {"key enter", then({"reading cursor"}, first_row)},
      // The menu is another program: the reading cursor taken in the list ends there.
      {"key " + reader_key, {"Smart keys mode."}},
      {"key softleft", then({"application"}, menu)},
      // The list behind the menu is read by its focus again, without a word of the mode.
      {"key back", then({"Contacts"}, first_row)},
      {"key " + reader_key, {"Smart keys mode."}},
      {"key softleft", menu},
  };
  for (const Step& step : steps) EXPECT_EQ(after(step.keys + "\nsaid 10000"), step.said) << "after " << step.keys;
}

}  // namespace
