// The reader on the phone while text is typed into the message editor, and its spoken history.
#include "reader_on_the_phone.h"

namespace {

using phone_test::ReaderOnThePhone;

std::string shown(const std::vector<std::string>& lines) { return testing::PrintToString(lines); }

// Each character typed into the editor is said alone, as the shipped echo setting (characters)
// asks. The reader key then 8 replays the newest utterance of the spoken history: the last
// typed character, not the key mode's own prompt. In the key mode 7 then says the utterance
// before it and 9 the one after it; at the newest, 9 says it again. The walk stays among the
// typed characters: what the history holds before them depends on when the editor's agent came
// up (a late agent's situation reads the draft's line once more).
// The word echo, after the echo type is switched to words through the external settings
// interface, is heard in second_boot_end_to_end_test.cpp.
TEST_F(ReaderOnThePhone, TypedCharactersAreEchoedAndTheHistoryReplaysTheNewestUtterance) {
  spoken();  // what the reader says of the home screen as it starts, when it is quick enough
  after_opening("start \\Program Files\\Messages\\messages.exe");
  EXPECT_EQ(after("type g"), std::vector<std::string>{"g"});
  EXPECT_EQ(after("type o"), std::vector<std::string>{"o"});
  EXPECT_EQ(after("type a"), std::vector<std::string>{"a"});
  EXPECT_EQ(after("key home"), std::vector<std::string>{"Smart keys mode."});
  std::vector<std::string> replayed = after("key 8");
  EXPECT_EQ(replayed, std::vector<std::string>{"a"}) << shown(replayed);
  EXPECT_EQ(after("key 7"), std::vector<std::string>{"o"});
  EXPECT_EQ(after("key 7"), std::vector<std::string>{"g"});
  EXPECT_EQ(after("key 9"), std::vector<std::string>{"o"});
  EXPECT_EQ(after("key 8"), std::vector<std::string>{"o"});
  EXPECT_EQ(after("key 9"), std::vector<std::string>{"a"});
  EXPECT_EQ(after("key 9"), std::vector<std::string>{"a"});
}

}  // namespace
