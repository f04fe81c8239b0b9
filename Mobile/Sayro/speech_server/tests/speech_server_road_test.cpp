// The speech link on the booted phone: a reader-like program that links the client library by
// import, as the reader does, attaches its window, opens the synthesiser that Fluvane offers
// over the outside engine, speaks and replays a text, restarts the server and, after the reopen
// that notification 7 makes, speaks again. The transcript holds what it said.
#include "speech_on_phone.h"

namespace {

class SpeechLinkOnThePhone : public SpeechOnThePhone {
 protected:
  SpeechLinkOnThePhone() : SpeechOnThePhone("speech_link_probe.exe") {}
};

TEST_F(SpeechLinkOnThePhone, SpeaksReplaysAndSpeaksAgainAfterTheServerRestarted) {
  EXPECT_EQ(0u, host::testing::run_program_to_end(u"\\Windows\\speech_link_probe.exe", nullptr,
                                                  120000));
  std::string heard;
  for (const host::TranscriptLine& line : host::take_transcript()) heard += line.text + "|";
  size_t first = heard.find("Hello there");
  ASSERT_NE(first, std::string::npos) << heard;
  // Spoken once and replayed once from the history.
  EXPECT_NE(heard.find("Hello there", first + 1), std::string::npos) << heard;
  EXPECT_NE(heard.find("Again"), std::string::npos) << heard;
}

}  // namespace
