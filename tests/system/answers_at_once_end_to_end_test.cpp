// The answer to a key comes at once on the booted phone, cutting what is being said: the history's
// keys over the reader key's "Smart keys mode.", "end of page" past a web page's last heading over
// "Extended keys mode.", the place said when Back stops continuous reading, the find's typed
// letters over the echo before them, and Enter in the elements list. Speech takes as long as the
// phone's synthesiser (80 ms a character), and the key's answer is pressed for while the words
// before it are still being said, as a user who knows the keys presses it. Each key's first word
// is timed on the phone's clock (the virtual clock: it moves only when every thread waits, so the
// figure is the fixed waits on the key's way, never the speed of the machine) and printed as
// "first word | key | ms after the key | heard". The reader key's single commands leave its mode
// (the agenda), so that the key after their answer reaches the program.
#include <host/speech_engine_test_mode.h>

#include <iostream>

#include "reader_on_the_phone.h"

namespace {

using phone_test::ReaderOnThePhone;

std::string shown(const std::vector<std::string>& lines) { return testing::PrintToString(lines); }

// As the phone's synthesiser: 80 ms a character.
constexpr int PHONE_PACE_MS = 80;
// A letter's name said alone, as long as the phone's synthesiser takes for it.
constexpr int LETTER_MS = 400;
// A key's first word comes within this time of the key on the phone's clock.
constexpr long AT_ONCE_MS = 100;

// What a key made the reader say, and the phone's milliseconds from the key to its first line
// (-1 when nothing was said).
struct Answer {
  std::vector<std::string> lines;
  long first_word_ms = -1;
};

class AnswersAtOnce : public ReaderOnThePhone {
 protected:
  void SetUp() override {
    ReaderOnThePhone::SetUp();
    if (HasFatalFailure()) return;
    host::speech_engine::set_timed_silence(PHONE_PACE_MS);
  }

  // Plays steps without waiting for their speech to end: what they say is still being said.
  void press(const std::string& steps) { play(*player_, steps + "\n"); }

  // Plays the key's steps and times its answer: the lines that started after the key.
  Answer answer_to(const std::string& key) {
    DWORD pressed = GetTickCount();
    play(*player_, key + "\n");
    Answer answer;
    for (const host::TranscriptLine& line : spoken_transcript()) {
      if (static_cast<LONG>(line.time_ms - pressed) < 0) continue;  // said before the key
      size_t first = line.text.find_first_not_of(' ');
      if (first == std::string::npos || line.text == "Zym Installed") continue;
      if (answer.lines.empty()) answer.first_word_ms = static_cast<long>(line.time_ms - pressed);
      answer.lines.push_back(line.text.substr(first));
    }
    std::cout << "first word | " << key << " | " << answer.first_word_ms << " ms | " << shown(answer.lines)
              << std::endl;
    return answer;
  }

  // The blog's page of links and headings, where the phone keeps its web pages.
  void copy_blog_pages() {
    const std::filesystem::path pages = std::filesystem::path(PHONE_SOURCE_DIR) / "data/Web/blog";
    for (const auto& entry : std::filesystem::directory_iterator(pages))
      if (entry.is_regular_file())
        root_.write_file("Web/blog/" + entry.path().filename().string(),
                         phone_test::source_file("data/Web/blog/" + entry.path().filename().string()));
  }

  void expect_at_once(const Answer& answer, const std::string& key) {
    EXPECT_FALSE(answer.lines.empty()) << key << ": nothing said";
    EXPECT_GE(answer.first_word_ms, 0) << key;
    EXPECT_LE(answer.first_word_ms, AT_ONCE_MS) << key << ": the first word " << answer.first_word_ms
                                                << " ms after the key, heard " << shown(answer.lines);
  }
};

// In the contacts list: each history key right after the reader key, while "Smart keys mode." is
// being said, says its utterance at once.
TEST_F(AnswersAtOnce, TheHistorysKeysCutTheKeyModesHelp) {
  after("start \\Program Files\\Contacts\\contacts.exe");
  EXPECT_EQ(after("key down"), phone_test::list_row_said("Ben Carter", 2, 10));
  const std::string newest = "Ben Carter 2 of 10 selected";
  for (const char* key : {"key 8", "key 7", "key 9"}) {
    SCOPED_TRACE(key);
    press("key home");
    Answer answer = answer_to(key);
    expect_at_once(answer, key);
    EXPECT_FALSE(holds(answer.lines, "Smart keys mode.")) << shown(answer.lines);
    // The history holds the list's opening before the row: 7 from the newest says the one
    // before it, 8 and 9 (at the newest) the row again.
    if (std::string(key) != "key 7") EXPECT_EQ(answer.lines, std::vector<std::string>{newest});
    after("wait 6000");  // the key mode closes by its timeouts
  }
}

// On the blog's page with the reading cursor: the extended keys' Down past the last heading says
// "end of page" at once, over "Extended keys mode.".
TEST_F(AnswersAtOnce, EndOfPagePastTheLastHeadingCutsTheExtendedKeysHelp) {
  copy_blog_pages();
  after("start \\Windows\\browser.exe http://blog/index.html\npage 30000");
  after("key home");
  after("key enter");
  Answer answer;
  for (int heading = 0; heading < 30 && !holds(answer.lines, "end of page"); ++heading) {
    after("key home");
    press("key up");
    answer = answer_to("key down");
  }
  ASSERT_TRUE(holds(answer.lines, "end of page")) << "Down past the last heading: " << shown(answer.lines);
  expect_at_once(answer, "key down (past the last heading)");
}

// Continuous reading (the reader key, then Down) stopped by Back says the place it stopped on at
// once, over the text being read: in the contacts list and the agenda.
TEST_F(AnswersAtOnce, BackStopsReadingOnAndSaysThePlaceAtOnce) {
  for (const char* program : {"\\Program Files\\Contacts\\contacts.exe", "\\Program Files\\Agenda\\agenda.exe"}) {
    SCOPED_TRACE(program);
    after(std::string("start ") + program);
    after("key home");
    press("key down\nwait 1500");
    Answer answer = answer_to("key back");
    expect_at_once(answer, std::string("key back (stopping the reading) in ") + program);
    after("wait 3000");
    after("key back");
  }
}

// The find's letters typed on a connected keyboard, 100 ms apart as a user types them: each is
// echoed at once, over the prompt and the letter before, never further behind.
TEST_F(AnswersAtOnce, TheFindsTypedLettersAreEchoedAtOnce) {
  after("start \\Program Files\\Contacts\\contacts.exe");
  // The find starts from the reading cursor, taken on the focus as its test takes it.
  after("key home");
  after("key enter");
  after("key home");
  EXPECT_EQ(after("key hash"), std::vector<std::string>{"Find"});
  // A letter takes as long as the phone's synthesiser takes to say a letter's name (about 400 ms
  // from its start); typed faster than that, each letter's echo would wait for the one before.
  host::speech_engine::set_timed_silence(LETTER_MS);
  const std::vector<std::string> letters = {"c", "l", "a", "r", "a", "d"};
  std::vector<DWORD> pressed;
  for (const std::string& letter : letters) {
    pressed.push_back(GetTickCount());
    press("key " + letter + "\nwait 150");
  }
  std::vector<host::TranscriptLine> heard = spoken_transcript();
  size_t next = 0;
  for (const host::TranscriptLine& line : heard) {
    if (next >= letters.size() || static_cast<LONG>(line.time_ms - pressed[next]) < 0) continue;
    size_t first = line.text.find_first_not_of(' ');
    if (first == std::string::npos || line.text.substr(first) != letters[next]) continue;
    long ms = static_cast<long>(line.time_ms - pressed[next]);
    std::cout << "first word | key " << letters[next] << " | " << ms << " ms | " << letters[next] << std::endl;
    EXPECT_LE(ms, AT_ONCE_MS) << "the echo of " << letters[next] << " " << ms << " ms after its key";
    ++next;
  }
  std::vector<std::string> texts;
  for (const host::TranscriptLine& line : heard) texts.push_back(line.text);
  EXPECT_EQ(next, letters.size()) << "each letter echoed after its key: " << shown(texts);
  after("key back");
}

// On the sound settings page: Enter in the elements list (Left Click on "Key clicks") says the
// box's new state at once after the list closes.
TEST_F(AnswersAtOnce, EnterInTheElementsListSaysTheNewStateAtOnce) {
  after("start \\Windows\\settings.exe");
  after("key home");
  after("key softright");
  after("key down");
  Answer answer = answer_to("key enter");
  expect_at_once(answer, "key enter (Left Click)");
  EXPECT_TRUE(holds(answer.lines, "check box checked")) << shown(answer.lines);
}

// In the agenda: the reader key's single commands 1, 2, 3 and 0 leave its mode, so that the key
// the user presses as soon as the answer is heard goes to the agenda: Down moves to the next
// appointment (not reading the screen on), Back closes the agenda (not swallowed by the mode), the
// reader key opens the mode again (not the home screen).
TEST_F(AnswersAtOnce, TheReaderKeysSingleCommandsLeaveItsModeInTheAgenda) {
  host::speech_engine::set_timed_silence(1);
  std::vector<std::string> opened = after("start \\Program Files\\Agenda\\agenda.exe");
  EXPECT_EQ(opened, (std::vector<std::string>{"Agenda", "09:00 Team meeting"}));
  EXPECT_EQ(after("key home"), std::vector<std::string>{"Smart keys mode."});
  EXPECT_EQ(after("key 2"), std::vector<std::string>{"Agenda"});
  EXPECT_EQ(after("key down"), std::vector<std::string>{"12:30 Lunch with Ben"}) << "Down after the title";

  EXPECT_EQ(after("key home"), std::vector<std::string>{"Smart keys mode."});
  std::vector<std::string> time = after("key 3");
  EXPECT_EQ(time.size(), 1u) << "the time: " << shown(time);
  EXPECT_EQ(after("key home"), std::vector<std::string>{"Smart keys mode."}) << "the reader key after the time";
  EXPECT_EQ(after("key 0"), std::vector<std::string>{"speech off"});
  EXPECT_EQ(after("key down"), std::vector<std::string>{}) << "Down with speech off moves silently";
  EXPECT_EQ(after("key home"), std::vector<std::string>{});
  EXPECT_EQ(after("key 0"), std::vector<std::string>{"speech on"});
  EXPECT_EQ(after("key up"), std::vector<std::string>{"12:30 Lunch with Ben"}) << "Up after speech on";

  EXPECT_EQ(after("key home"), std::vector<std::string>{"Smart keys mode."});
  after("key 1");  // the focus
  std::vector<std::string> closed = after("key back");
  EXPECT_TRUE(holds(closed, "Home")) << "Back after the focus closes the agenda: " << shown(closed);
}

}  // namespace
