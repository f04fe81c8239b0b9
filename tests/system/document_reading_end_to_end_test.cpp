// Continuous reading on the booted phone with the installation data, heard in the speech
// transcript: the viewer's page and the message editor's draft.
#include <gtest/gtest.h>

#include <host/speech_engine_test_mode.h>
#include <host/speech_transcript.h>

#include <algorithm>
#include <string>
#include <vector>

#include "booted_phone.h"
#include "reader_program.h"

namespace {

class ReadingOnThePhone : public phone_test::BootedPhone {
 protected:
  void SetUp() override {
    BootedPhone::SetUp();
    if (HasFatalFailure()) return;
    constexpr char driver_file[] = "Program Files/Quorvel/Zym/Fluvane/Fluvane.sdi";
    std::filesystem::create_directories((root_.path() / driver_file).parent_path());
    root_.write_file(driver_file, phone_test::source_file(std::string("data/") + driver_file));
    host::speech_engine::set_timed_silence(1);
    auto log = [this](const std::string& line) { log_.push_back(line); };
    ASSERT_TRUE(phone::start_speech_server(log).ok());
    ASSERT_EQ(phone::start_reader(log), "");
  }
  void TearDown() override {
    phone::stop_reader();
    host::speech_engine::reset_test_mode();
    BootedPhone::TearDown();
  }

  // The reader's lines heard within `steps` steps of 100 ms of the virtual clock, ending early
  // once the speech settled for `quiet` steps.
  static std::vector<std::string> heard(int steps, int quiet, DWORD step_ms = 100) {
    std::vector<std::string> lines;
    int silent = 0;
    for (int step = 0; step < steps && silent < quiet; ++step) {
      Sleep(step_ms);
      std::vector<host::TranscriptLine> more = host::take_transcript();
      silent = more.empty() && !lines.empty() ? silent + 1 : 0;
      for (const host::TranscriptLine& line : more) {
        size_t first = line.text.find_first_not_of(' ');
        if (first != std::string::npos && line.text != "Zym Installed") lines.push_back(line.text.substr(first));
      }
    }
    return lines;
  }
};

// The viewer's sentences, in the order of its lines; each drawn line is cut at the view's edge.
const char* const viewer_sentences[] = {
    "The river rose slowly in", "Nobody in the village ha", "By morning the bridge w",
    "The baker opened his sh", "Children watched the bo", "The mayor called for sa",
};

// The sentences heard, each checked against the viewer's order from its first line (or from
// the line whose sentence is `first`): the index of the first one out of order, or the count
// when all follow one another.
size_t in_viewer_order(const std::vector<std::string>& sentences, size_t first = 0) {
  for (size_t i = 0; i < sentences.size(); ++i)
    if (sentences[i].rfind(std::string(". ") + viewer_sentences[(first + i) % 6], 0) != 0) return i;
  return sentences.size();
}

// Which of the six sentences a heard one is (6 when none).
size_t sentence_index(const std::string& sentence) {
  size_t i = 0;
  while (i < 6 && sentence.rfind(std::string(". ") + viewer_sentences[i], 0) != 0) ++i;
  return i;
}

std::vector<std::string> sentences_of(const std::vector<std::string>& lines) {
  std::vector<std::string> sentences;
  for (const std::string& line : lines)
    if (line.rfind(". ", 0) == 0) sentences.push_back(line);
  return sentences;
}

size_t count_starting(const std::vector<std::string>& lines, const std::string& start) {
  return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
    return line.rfind(start, 0) == 0;
  }));
}

// The line numbers heard: the viewer's "Line n." reaches the engine as "Line ", the number
// spelled on its own and the sentence from its full stop; the number after each "Line ".
std::vector<std::string> line_numbers(const std::vector<std::string>& lines) {
  std::vector<std::string> numbers;
  for (size_t i = 0; i + 1 < lines.size(); ++i)
    if (lines[i] == "Line ") numbers.push_back(lines[i + 1]);
  return numbers;
}

std::vector<std::string> counted_to(size_t last) {
  std::vector<std::string> numbers;
  for (size_t n = 1; n <= last; ++n) numbers.push_back(std::to_string(n));
  return numbers;
}

size_t count_of(const std::vector<std::string>& lines, const std::string& text) {
  return static_cast<size_t>(std::count(lines.begin(), lines.end(), text));
}

// The reader starts once in a program, so the whole road runs in one test. In the viewer the
// reading key (the reader key, then down) reads the view line after line, in order and each
// line once, paging it on to its last line and the end prompt (the paging itself:
// viewer_paging_end_to_end_test.cpp); the back key leaves the reading, and again closes the
// viewer. Opened again, read (slower) from the reading cursor's place and stopped by the back
// key while the third line is spoken, nothing after that line is heard. A third reading is still on when the
// message editor opens: the reading stops without a key and the editor's opening is said as
// without a reading (its name and its caret's line, not the whole screen as a document), and up
// moves the editor's caret again. There the reading key reads the draft line by line from the
// caret's word to the end prompt; the reading then ends by itself and says the focus it comes
// back to, the editor with its caret's line.
TEST_F(ReadingOnThePhone, ReadsTheViewerAndTheDraftToTheirEndsAndStopsAtAKeyOrAnotherWindow) {
  phone::Player player = make_player();
  play(player, "start \\Program Files\\Viewer\\viewer.exe\n");
  heard(40, 3);
  play(player, "key home\nkey down\n");
  std::vector<std::string> page = heard(3000, 100);
  ASSERT_GE(page.size(), 2u);
  EXPECT_EQ(page[0], "Smart keys mode.");
  EXPECT_EQ(page[1], "Line ");
  std::vector<std::string> sentences = sentences_of(page);
  EXPECT_GE(sentences.size(), 12u) << testing::PrintToString(page);
  EXPECT_EQ(in_viewer_order(sentences), sentences.size()) << testing::PrintToString(page);
  EXPECT_EQ(count_starting(page, "Line"), sentences.size()) << testing::PrintToString(page);
  EXPECT_EQ(line_numbers(page), counted_to(sentences.size())) << testing::PrintToString(page);
  EXPECT_EQ(page.back(), "end of document") << testing::PrintToString(page);
  // The reading's scope is the view: the title band and the soft keys are not in it.
  for (const char* outside : {"Flood report", "Close", "Menu"})
    EXPECT_EQ(count_of(page, outside), 0u) << testing::PrintToString(page);
  play(player, "key back\n");
  heard(40, 3);
  play(player, "key back\nstart \\Program Files\\Viewer\\viewer.exe\n");
  heard(40, 3);

  // Slower speech, so that the key comes while the third line is spoken.
  host::speech_engine::set_timed_silence(20);
  play(player, "key home\nkey down\n");
  std::vector<std::string> before_key;
  for (int step = 0; step < 2000 && sentences_of(before_key).size() < 3; ++step) {
    std::vector<std::string> more = heard(1, 1, 5);
    before_key.insert(before_key.end(), more.begin(), more.end());
  }
  ASSERT_EQ(sentences_of(before_key).size(), 3u) << testing::PrintToString(before_key);
  play(player, "key back\n");
  std::vector<std::string> after_key = heard(100, 10);
  // The reopened viewer's reading starts at the reading cursor's place, which need not be the
  // first line; the lines heard follow one another from there.
  std::vector<std::string> heard_before = sentences_of(before_key);
  EXPECT_EQ(in_viewer_order(heard_before, sentence_index(heard_before[0])), 3u)
      << testing::PrintToString(before_key);
  // Nothing after the line being spoken: no further line, soft key or end prompt.
  EXPECT_TRUE(sentences_of(after_key).empty()) << testing::PrintToString(after_key);
  EXPECT_EQ(count_starting(after_key, "Line"), 0u) << testing::PrintToString(after_key);
  for (const char* never : {"Close", "end of document"})
    EXPECT_EQ(count_of(after_key, never), 0u) << testing::PrintToString(after_key);

  host::speech_engine::set_timed_silence(1);
  play(player, "key home\nkey down\n");
  heard(900, 30);
  play(player, "start \\Program Files\\Messages\\Messages.exe\n");
  std::vector<std::string> editor = heard(40, 3);
  ASSERT_FALSE(editor.empty());
  EXPECT_EQ(editor.front(), "New message");
  EXPECT_EQ(count_of(editor, "Bring the map."), 1u) << testing::PrintToString(editor);
  EXPECT_EQ(count_of(editor, "PIN:"), 0u) << "the whole screen was read: " << testing::PrintToString(editor);
  play(player, "key up\n");
  EXPECT_EQ(heard(40, 3), std::vector<std::string>{"See you at eight."});

  play(player, "key home\nkey down\n");
  std::vector<std::string> draft = heard(900, 30);
  EXPECT_EQ(draft, (std::vector<std::string>{"Smart keys mode.", "eight.", "Bring the map.", "end of document",
                                              "New message", "See you at eight."}));
}

}  // namespace
