// The phone's log names each voice the speech engine lacks, once, when the speech server has
// started; without any voice no synthesiser unit is made and nothing is spoken.
#include "booted_phone.h"

#include <host/speech_transcript.h>
#include <testing/voice_folder.h>

#include <algorithm>

namespace {

class SpeechEngineLog : public phone_test::BootedPhone {
 protected:
  SpeechEngineLog() : BootedPhone(true) {}
};

TEST_F(SpeechEngineLog, EveryMissingVoiceIsNamedOnceWhenTheSpeechServerHasStarted) {
  constexpr char driver_file[] = "Program Files/Quorvel/Zym/Fluvane/Fluvane.sdi";
  root_.write_file(driver_file, phone_test::source_file(std::string("data/") + driver_file));
  host::testing::TemporaryVoiceFolder voices;  // no voice file in it
  host::take_transcript();
  phone::BootResult speech = phone::start_speech_server([this](const std::string& line) { log_.push_back(line); });
  ASSERT_TRUE(speech.ok()) << speech.problem;

  auto started = std::find(log_.begin(), log_.end(), "speech server started");
  ASSERT_NE(started, log_.end());
  std::vector<std::string> missing(started + 1, log_.end());
  ASSERT_EQ(missing.size(), 13u) << "one line a language";
  EXPECT_EQ(missing[0], "speech engine: no voice for en-US: " + voices.file("lang/gmw/en-US") + " is missing");
  EXPECT_EQ(missing[1], "speech engine: no voice for en-GB: " + voices.file("lang/gmw/en") + " is missing");
  EXPECT_EQ(missing[12], "speech engine: no voice for ko-KR: " + voices.file("lang/ko") + " is missing");
  EXPECT_EQ(phone::speech_engine_log_lines(), std::vector<std::string>{}) << "each named once";

  host::clock::advance(2000);
  EXPECT_TRUE(host::take_transcript().empty()) << "no other voice speaks instead";
}

}  // namespace
