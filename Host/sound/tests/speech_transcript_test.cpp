// The transcript keeps what was spoken in order, with time and language, and writes it to a
// file line by line.
#include <host/speech_transcript.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace {

class Transcript : public ::testing::Test {
 protected:
  void SetUp() override { host::take_transcript(); }
  void TearDown() override {
    host::stop_writing_transcript();
    std::filesystem::remove(path_);
  }
  std::filesystem::path path_ =
      std::filesystem::temp_directory_path() / ("transcript_" + std::to_string(getpid()) + ".txt");
};

TEST_F(Transcript, KeepsLinesInOrderWithTimeAndLanguage) {
  host::add_to_transcript(120, "en-GB", "Hello");
  host::add_to_transcript(900, "de",
                          "Gr\xC3\xBC\xC3\x9F"
                          "e");
  auto lines = host::take_transcript();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].time_ms, 120u);
  EXPECT_EQ(lines[0].language, "en-GB");
  EXPECT_EQ(lines[0].text, "Hello");
  EXPECT_EQ(lines[1].text,
            "Gr\xC3\xBC\xC3\x9F"
            "e");
  EXPECT_TRUE(host::take_transcript().empty());
}

TEST_F(Transcript, KeepsOnlyTheMostRecentLines) {
  for (size_t i = 0; i < host::transcript_line_limit + 2; ++i)
    host::add_to_transcript(static_cast<DWORD>(i), "en", std::to_string(i));
  auto lines = host::take_transcript();
  ASSERT_EQ(lines.size(), host::transcript_line_limit);
  EXPECT_EQ(lines.front().text, "2");
}

TEST_F(Transcript, FileGetsOneLineEachAsItIsSpoken) {
  ASSERT_TRUE(host::write_transcript_to(path_.string()));
  host::add_to_transcript(812, "en-GB", "Hello");
  host::add_to_transcript(1500, "fr", "Bonjour");
  std::ifstream file(path_);
  std::string text(std::istreambuf_iterator<char>(file), {});
  EXPECT_EQ(text, "     812 ms  [en-GB] Hello\n    1500 ms  [fr] Bonjour\n");
}

// The speech server ended at a restart never plays what it had queued: forgetting it leaves no
// line queued and the speech silent from then, so a wait for the next boot's speech can end.
TEST_F(Transcript, ForgettingTheQueuedSpeechLeavesNoLineQueuedAndSilenceFromThen) {
  host::note_transcript_lines_queued(2);
  host::note_speech_audible_until(9000);
  host::forget_queued_speech(1200);
  EXPECT_EQ(0, host::transcript_lines_queued());
  EXPECT_EQ(1200u, host::speech_audible_until());
  host::note_transcript_lines_queued(1);
  host::note_speech_audible_until(1500);
  EXPECT_EQ(1, host::transcript_lines_queued()) << "later speech is counted again";
  EXPECT_EQ(1500u, host::speech_audible_until());
  host::note_transcript_lines_queued(-1);
}

}  // namespace
