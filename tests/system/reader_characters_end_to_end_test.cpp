// The reader on the phone moving its reading cursor by characters over the agenda's date line.
#include "reader_on_the_phone.h"

namespace {

using phone_test::ReaderOnThePhone;

std::string shown(const std::vector<std::string>& lines) { return testing::PrintToString(lines); }

// On the line "Monday 14 December", Right and Left say the character reached and not the line;
// a blank says "space" (the table's blanks are described even though the synthesiser could
// say them, as silence); at the line's last character Right says the line ends, and Down then
// reads the next line (the first appointment's time, whole). The cursor is taken on the focus,
// the first appointment's time; Up reaches the date line above it.
TEST_F(ReaderOnThePhone, MovesByCharacterSayTheCharacterReachedAndTheLinesEnd) {
  after("start \\Program Files\\Agenda\\agenda.exe");
  EXPECT_EQ(after("key home"), std::vector<std::string>{"Smart keys mode."});
  after("key enter");
  std::vector<std::string> line = after("key up");
  ASSERT_GE(line.size(), 3u) << shown(line);
  ASSERT_EQ(std::vector<std::string>(line.end() - 3, line.end()),
            (std::vector<std::string>{"Monday ", "14", "December"}));

  EXPECT_EQ(after("key right"), std::vector<std::string>{"M"});
  EXPECT_EQ(after("key right"), std::vector<std::string>{"o"});
  EXPECT_EQ(after("key left"), std::vector<std::string>{"M"});
  EXPECT_EQ(after("key left"), std::vector<std::string>{"start of line"});
  std::vector<std::string> walked;
  for (int move = 0; move < 20 && (walked.empty() || walked.back() != "end of line"); ++move) {
    std::vector<std::string> said = after("key right");
    EXPECT_LE(said.size(), 1u) << shown(said);
    walked.push_back(said.empty() ? "" : said.front());
  }
  EXPECT_EQ(walked, (std::vector<std::string>{"o", "n", "d", "a", "y", "space", "1", "4", "space", "D", "e",
                                              "c", "e", "m", "b", "e", "r", "end of line"}))
      << shown(walked);
  std::vector<std::string> next = after("key down");
  EXPECT_FALSE(next.empty()) << "the next line is read whole";
  EXPECT_EQ(next.back(), "09:00 Team meeting") << "the appointment's row: " << shown(next);
}

}  // namespace
