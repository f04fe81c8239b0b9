// The reader on the phone finding a text with the reading cursor: a part of a contact's name
// typed on a connected keyboard, and the minutes of an appointment typed on the keypad.
#include "reader_on_the_phone.h"

namespace {

using phone_test::ReaderOnThePhone;

std::string shown(const std::vector<std::string>& lines) { return testing::PrintToString(lines); }

// The line a move reached, without what is said of its list or its row after it.
std::string reached(const std::vector<std::string>& lines) { return phone_test::line_reached(lines); }

// Hash in the key-timeout mode asks for the text to find (the text found last is read); each
// key typed is said, and Enter moves the reading cursor to the next line that holds the text in
// any case ("ens" in "Ida Jensen", "45" in "18:45"), which is said; Down goes on from there.
TEST_F(ReaderOnThePhone, TheFindReachesTheLineThatHoldsTheTypedTextInAnyCase) {
  after("start \\Program Files\\Contacts\\contacts.exe");
  EXPECT_EQ(after("key home"), std::vector<std::string>{"Smart keys mode."});
  after("key enter");
  EXPECT_EQ(after("key home"), std::vector<std::string>{"Smart keys mode."});
  EXPECT_EQ(after("key hash"), std::vector<std::string>{"Find"});
  for (const char* letter : {"e", "n", "s"})
    EXPECT_EQ(after(std::string("key ") + letter), std::vector<std::string>{letter});
  std::vector<std::string> found = after("key enter");
  EXPECT_EQ(reached(found), "Ida Jensen") << shown(found);
  std::vector<std::string> next = after("key down");
  EXPECT_EQ(reached(next), "Jonas Keller") << shown(next);

  // "J" typed in lower case finds the first name after the cursor with a j in it, wrapping.
  EXPECT_EQ(after("key home"), std::vector<std::string>{"Smart keys mode."});
  EXPECT_EQ(after("key hash"), (std::vector<std::string>{"Find", "ens"}));
  EXPECT_EQ(after("key j"), std::vector<std::string>{"j"});
  found = after("key enter");
  EXPECT_EQ(reached(found), "Ida Jensen") << shown(found);

  after("key back");
  after("start \\Program Files\\Agenda\\agenda.exe");
  EXPECT_EQ(after("key home"), std::vector<std::string>{"Smart keys mode."});
  after("key enter");
  EXPECT_EQ(after("key home"), std::vector<std::string>{"Smart keys mode."});
  EXPECT_EQ(after("key hash"), (std::vector<std::string>{"Find", "j"}));
  after("key 4");
  after("key 5");
  // The line found is the appointment's row, said whole; Down goes on to the soft keys' row.
  EXPECT_EQ(reached(after("key enter")), "18:45 Train home");
  EXPECT_EQ(reached(after("key down")), "New");
}

}  // namespace
