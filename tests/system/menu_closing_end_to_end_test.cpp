// The reader menu opened over the contacts list and closed: the keys go back to the list under
// it, so Down moves the list and the reader says the new row (the menu dialog has no owner; the
// phone makes the window below it the foreground window).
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

}  // namespace
