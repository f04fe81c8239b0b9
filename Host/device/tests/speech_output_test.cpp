// The phone installs the speech engine beside its synthesiser driver, and its run writes what
// was spoken into the output folder: the transcript and the WAV file.
#include "booted_phone.h"
#include "../speech_output.h"

#include <host/audio_output.h>
#include <host/speech_transcript.h>
#include <outside_speech_engine.h>

#include <iterator>

namespace {

namespace fs = std::filesystem;
using phone_test::BootedPhone;

std::string read_bytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

TEST(SpeechOutput, RunWritesTheTranscriptAndTheSpeechIntoItsOutputFolder) {
  host::testing::TemporaryDeviceRoot out("speech_output");
  ASSERT_EQ(phone::start_speech_output(out.path().string()), "");
  host::add_to_transcript(40, "en-GB", "Good morning");
  const int16_t samples[] = {1, 2, 3, 4};
  host::play_audio(11025, samples, 4);
  phone::stop_speech_output();
  host::take_transcript();
  host::take_audio_output();

  EXPECT_EQ(read_bytes(out.path() / phone::transcript_file_name),
            "      40 ms  [en-GB] Good morning\n");
  std::string wave = read_bytes(out.path() / phone::speech_file_name);
  EXPECT_EQ(wave.substr(0, 4), "RIFF");
  EXPECT_EQ(wave.size(), 44u + 8u);

  EXPECT_NE(phone::start_speech_output((out.path() / "missing").string()), "");
}

TEST_F(BootedPhone, SynthesiserDriverIsInstalledAndLoads) {
  HMODULE driver = LoadLibraryW(u"\\Program Files\\Quorvel\\Zym\\Fluvane\\Fluvane.dll");
  ASSERT_NE(driver, nullptr);
  EXPECT_NE(GetProcAddressA(driver, "SyndInitialise"), nullptr);
  EXPECT_NE(GetProcAddressA(driver, "SyndControl"), nullptr);
  FreeLibrary(driver);
}

TEST_F(BootedPhone, SpeechEngineIsInstalledBesideTheSynthesiserDriverAndSpeaks) {
  HMODULE engine = LoadLibraryW(u"\\Program Files\\Quorvel\\Zym\\Fluvane\\eci.dll");
  ASSERT_NE(engine, nullptr);
  auto speak_text = reinterpret_cast<decltype(&eciSpeakText)>(
      reinterpret_cast<void*>(GetProcAddressA(engine, "eciSpeakText")));
  ASSERT_NE(speak_text, nullptr);
  host::take_transcript();
  host::keep_played_audio(true);
  host::take_audio_output();

  EXPECT_NE(speak_text("Hello", 0), 0);
  auto transcript = host::take_transcript();
  ASSERT_EQ(transcript.size(), 1u);
  EXPECT_EQ(transcript[0].text, "Hello");
  EXPECT_FALSE(host::take_audio_output().empty());
  FreeLibrary(engine);
}

}  // namespace
