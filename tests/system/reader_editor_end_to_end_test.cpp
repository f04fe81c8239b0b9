// The reader on the phone in the message editor, whose fields the shipped map has read from the
// edit controls themselves (the edit reader) rather than from the screen.
#include "reader_on_the_phone.h"

namespace {

using phone_test::ReaderOnThePhone;

std::string shown(const std::vector<std::string>& lines) { return testing::PrintToString(lines); }

// The editor opens with the caret after "Bring the map.", the draft's last line. A move by
// characters says the character reached and a typed character is said. Up and down move the
// caret by lines in the draft and each line is said; down from the last line goes to the PIN
// field, which is said empty; digits typed there are said as the field's mask, never as
// themselves, nor the line read out. Each typed character is said alone, also right after
// another one.
// FIXME: the word at the end of typed characters is not checked: the keypad gives the editor no
// blank.
TEST_F(ReaderOnThePhone, TheEditorsDraftIsReadByLinesAndThePinIsNeverSpoken) {
  std::vector<std::string> opened = after_opening("start \\Program Files\\Messages\\messages.exe");
  ASSERT_FALSE(opened.empty());
  EXPECT_EQ(opened.front(), "New message");
  EXPECT_TRUE(holds(opened, "Bring the map.")) << shown(opened);
  EXPECT_FALSE(holds(opened, "See you at eight.")) << "the caret is not on the first line: " << shown(opened);

  EXPECT_EQ(after("key left"), std::vector<std::string>{"dot"});
  EXPECT_EQ(after("key left"), std::vector<std::string>{"p"});
  EXPECT_EQ(after("key right"), std::vector<std::string>{"dot"});
  after("key right");
  EXPECT_EQ(after("key 2"), std::vector<std::string>{"2"});
  EXPECT_EQ(after("key 7"), std::vector<std::string>{"7"});

  EXPECT_EQ(after("key up"), std::vector<std::string>{"See you at eight."});
  // The last line now ends in ".27", which is read as a number after the words.
  std::vector<std::string> last = after("key down");
  ASSERT_FALSE(last.empty());
  EXPECT_EQ(last[0].rfind("Bring the map", 0), 0u) << last[0];

  std::vector<std::string> pin = after("key down");
  // The PIN field says it is a password field.
  EXPECT_EQ(pin, (std::vector<std::string>{"PIN:", "blank", "password"}));
  EXPECT_EQ(after("key 4"), std::vector<std::string>{"*"});
  // Each digit after another is said as one mask alone.
  for (const char* digit : {"2", "7"})
    EXPECT_EQ(after(std::string("key ") + digit), std::vector<std::string>{"*"}) << digit;
  // Back up into the draft: its last line again, the PIN's digits nowhere.
  std::vector<std::string> back = after("key up");
  EXPECT_TRUE(std::any_of(back.begin(), back.end(),
                          [](const std::string& line) { return line.rfind("Bring the map", 0) == 0; }))
      << shown(back);
  for (const std::string& line : back) EXPECT_EQ(line.find("427"), std::string::npos) << shown(back);
}

}  // namespace
