// The synthesiser tables on the booted phone: a reader-like program opens the synthesiser that
// Fluvane offers over the outside engine with English prompts and German screen text; the
// prompt voice and the text voice each speak in their language.
#include "speech_on_phone.h"

namespace {

class SynthTablesOnThePhone : public SpeechOnThePhone {
 protected:
  SynthTablesOnThePhone() : SpeechOnThePhone("synth_tables_probe.exe") {}
};

TEST_F(SynthTablesOnThePhone, ThePromptAndTextVoicesSpeakInTheirLanguages) {
  EXPECT_EQ(0u, host::testing::run_program_to_end(u"\\Windows\\synth_tables_probe.exe", nullptr,
                                                  120000));
  std::string heard;
  std::string english, german;
  for (const host::TranscriptLine& line : host::take_transcript()) {
    heard += line.language + ":" + line.text + "|";
    if (line.text.find("Good morning") != std::string::npos) english = line.language;
    if (line.text.find("Guten Morgen") != std::string::npos) german = line.language;
  }
  // What was heard, for a failure message; each text once, in its voice's language.
  EXPECT_EQ("en-GB", english) << heard;
  EXPECT_EQ(0u, german.rfind("de", 0)) << heard;
}

}  // namespace
