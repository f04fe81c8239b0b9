// The reader on the phone moving its reading cursor through the contacts list and starting the
// find command from the key-timeout mode.
#include "reader_on_the_phone.h"

namespace {

using phone_test::ReaderOnThePhone;

std::string shown(const std::vector<std::string>& lines) { return testing::PrintToString(lines); }

// The line a move reached, without what is said of its list or its row after it.
std::string reached(const std::vector<std::string>& lines) { return phone_test::line_reached(lines); }

// The reader key and Enter take the reading cursor, which says the whole screen; Down and Up
// then move it by lines, each line said, and the list's names come one a line. Hash in the
// key-timeout mode asks for the text to find; a text that no line holds leaves the cursor where
// it was. (A found name and moves by characters have programs of their own: the find and the
// characters end-to-end tests.)
TEST_F(ReaderOnThePhone, TheReadingCursorMovesByLinesAndAFindThatMissesLeavesItInPlace) {
  std::vector<std::string> opened = after("start \\Program Files\\Contacts\\contacts.exe");
  EXPECT_TRUE(holds(opened, "Anna Berger")) << shown(opened);
  EXPECT_EQ(after("key home"), std::vector<std::string>{"Smart keys mode."});
  std::vector<std::string> entered = after("key enter");
  for (const char* text : {"Anna Berger", "Jonas Keller", "Call", "Menu"})
    EXPECT_TRUE(holds(entered, text)) << text << " in " << shown(entered);

  // Down until the list's first name (the soft keys may come first), then name by name.
  std::string line;
  for (int move = 0; move < 3 && line != "Anna Berger"; ++move) line = reached(after("key down"));
  ASSERT_EQ(line, "Anna Berger");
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
