// The reader on the phone in the message editor, whose fields the shipped map has read from the
// edit controls themselves (the edit reader) rather than from the screen.
#include "reader_on_the_phone.h"

namespace {

using phone_test::ReaderOnThePhone;

std::string shown(const std::vector<std::string>& lines) { return testing::PrintToString(lines); }

// The editor opens with the caret after "Bring the map.", the draft's last line. Up and down move
// the caret by lines in the draft and each line is said; down from the last line goes to the PIN
// field, which is said empty; digits typed there are never said, nor the line read out.
// FIXME: typed characters, the word at their end and the PIN's mask are silent on the phone:
// the synthesiser stand-in names no language parameter, so the reader loads no character set and
// speech drops every character description; their checks come with a listed character set.
TEST_F(ReaderOnThePhone, TheEditorsDraftIsReadByLinesAndThePinIsNeverSpoken) {
  std::vector<std::string> opened = after("start \\Program Files\\Messages\\messages.exe");
  ASSERT_FALSE(opened.empty());
  EXPECT_EQ(opened.front(), "New message");
  EXPECT_TRUE(holds(opened, "Bring the map.")) << shown(opened);
  EXPECT_FALSE(holds(opened, "See you at eight.")) << "the caret is not on the first line: " << shown(opened);

  EXPECT_EQ(after("key up"), std::vector<std::string>{"See you at eight."});
  std::vector<std::string> last = after("key down");
  ASSERT_EQ(last.size(), 1u) << shown(last);
  EXPECT_EQ(last[0].rfind("Bring the map", 0), 0u) << last[0];

  std::vector<std::string> pin = after("key down");
  EXPECT_EQ(pin, (std::vector<std::string>{"PIN:", "blank"}));
  for (const char* digit : {"4", "2"}) {
    std::vector<std::string> typed = after(std::string("key ") + digit);
    for (const std::string& line : typed) {
      EXPECT_EQ(line.find(digit), std::string::npos) << shown(typed);
      EXPECT_EQ(line.find(digit[0] == '4' ? "four" : "two"), std::string::npos) << shown(typed);
    }
  }
  // Back up into the draft: its last line again, the PIN's digits nowhere.
  std::vector<std::string> back = after("key up");
  EXPECT_TRUE(std::any_of(back.begin(), back.end(),
                          [](const std::string& line) { return line.rfind("Bring the map", 0) == 0; }))
      << shown(back);
  for (const std::string& line : back) EXPECT_EQ(line.find("42"), std::string::npos) << shown(back);
}

}  // namespace
