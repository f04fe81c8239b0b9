// The speech link on the booted phone: a reader-like program that links the client library by
// import, as the reader does, attaches its window, opens the synthesiser that Fluvane offers
// over the outside engine, speaks and replays a text, restarts the server and, after the reopen
// that notification 7 makes, speaks again. The transcript holds what it said.
#include "speech_phone_fixture.h"

namespace {

class SpeechLinkOnThePhone : public SpeechOnThePhone {
 protected:
  SpeechLinkOnThePhone() : SpeechOnThePhone("speech_link_probe.exe") {}
};

TEST_F(SpeechLinkOnThePhone, SpeaksReplaysAndSpeaksAgainAfterTheServerRestarted) {
  EXPECT_EQ(0u, run_probe());
  std::string spoken = heard();
  size_t first = spoken.find("Hello there");
  ASSERT_NE(first, std::string::npos) << spoken;
  // Spoken once and replayed once from the history.
  EXPECT_NE(spoken.find("Hello there", first + 1), std::string::npos) << spoken;
  EXPECT_NE(spoken.find("Again"), std::string::npos) << spoken;
}

}  // namespace
