// The reader on the phone moving its reading cursor through the contacts list and starting the
// find command from the key-timeout mode.
#include "reader_on_the_phone.h"

namespace {

using phone_test::ReaderOnThePhone;

std::string shown(const std::vector<std::string>& lines) { return testing::PrintToString(lines); }

// The line a move reached, without what is said of its list or its row after it.
std::string reached(const std::vector<std::string>& lines) { return phone_test::line_reached(lines); }

// The reader key and Enter take the reading cursor on the focus, the list's highlighted row,
// which it says; Down and Up then move it by lines from there, each line said, and the list's
// names come one a line. Hash in the key-timeout mode asks for the text to find; a text that no
// line holds leaves the cursor where it was. (A found name and moves by characters have programs
// of their own: the find and the characters end-to-end tests.)
TEST_F(ReaderOnThePhone, TheReadingCursorMovesByLinesAndAFindThatMissesLeavesItInPlace) {
  std::vector<std::string> opened = after("start \\Program Files\\Contacts\\contacts.exe");
  EXPECT_TRUE(holds(opened, "Anna Berger")) << shown(opened);
  EXPECT_EQ(after("key home"), std::vector<std::string>{"Smart keys mode."});
  std::vector<std::string> entered = after("key enter");
  ASSERT_FALSE(entered.empty());
  EXPECT_EQ(entered.front(), "reading cursor");
  EXPECT_EQ(reached(entered), "Anna Berger") << shown(entered);
  for (const char* elsewhere : {"Contacts", "Jonas Keller", "Call", "Menu"})
    EXPECT_FALSE(holds(entered, elsewhere)) << "only the focus, not the screen: " << shown(entered);

  // Down from the focus, name by name.
  for (const char* next : {"Ben Carter", "Clara Dunn"}) {
    std::vector<std::string> said = after("key down");
    EXPECT_EQ(reached(said), next) << shown(said);
    EXPECT_FALSE(holds(said, "Anna Berger")) << shown(said);
  }
  EXPECT_EQ(reached(after("key up")), "Ben Carter");

  EXPECT_EQ(after("key home"), std::vector<std::string>{"Smart keys mode."});
  EXPECT_EQ(after("key hash"), std::vector<std::string>{"Find"});
  after("key 3");
  std::vector<std::string> missed = after("key enter");
  EXPECT_TRUE(missed.empty() || reached(missed) == "Ben Carter") << shown(missed);
  EXPECT_EQ(reached(after("key down")), "Clara Dunn");
}

}  // namespace
