// The engine finds each language's voice by its file. Where folders cannot be listed (as a
// 32-bit readdir fails under qemu on ext4) every language is still offered and speaks in its
// own voice; a language whose voice file is missing is refused with the file named, for the
// driver and for the phone's log, and the engine never speaks it with another voice.
#include "directory_listing.h"
#include "engine_binding.h"

#include <host/speech_engine_settings.h>
#include <host/speech_engine_voices.h>
#include <testing/voice_folder.h>

#include <espeak-ng/speak_lib.h>

#include <cstring>
#include <iterator>

namespace eci_test {
namespace {

namespace test_mode = host::speech_engine;

struct LanguageVoice {
  int code;
  const char* tag;
  const char* voice_file;  // in espeak-ng's data folder
  const char* voice_name;  // the name the voice file gives
};

constexpr LanguageVoice language_voices[] = {
    {0x10000, "en-US", "lang/gmw/en-US", "English (America)"},
    {0x10001, "en-GB", "lang/gmw/en", "English (Great Britain)"},
    {0x20000, "es-ES", "lang/roa/es", "Spanish (Spain)"},
    {0x20001, "es-MX", "lang/roa/es-419", "Spanish (Latin America)"},
    {0x30000, "fr-FR", "lang/roa/fr", "French (France)"},
    {0x30001, "fr-CA", "lang/roa/fr", "French (France)"},
    {0x40000, "de-DE", "lang/gmw/de", "German"},
    {0x50000, "it-IT", "lang/roa/it", "Italian"},
    {0x60000, "zh-CN", "lang/sit/cmn", "Chinese (Mandarin, latin as English)"},
    {0x70000, "pt-BR", "lang/roa/pt-BR", "Portuguese (Brazil)"},
    {0x80000, "ja-JP", "lang/jpx/ja", "Japanese"},
    {0x90000, "fi-FI", "lang/urj/fi", "Finnish"},
    {0xA0000, "ko-KR", "lang/ko", "Korean"},
};

class VoiceLookup : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    char version[eci_version_size];
    engine_.eciVersion(version);  // the engine starts espeak-ng
    test_mode::take_missing_voices();
  }
  void TearDown() override {
    relist_espeak_voices();  // listing works again: espeak-ng's list as it was
    EngineTest::TearDown();
  }

  // espeak-ng makes its voice list again by listing its folders: the voices it finds.
  static int relist_espeak_voices() {
    const espeak_VOICE** voices = espeak_ListVoices(nullptr);
    int count = 0;
    while (voices != nullptr && voices[count] != nullptr) ++count;
    return count;
  }
  // The voice espeak-ng spoke with last.
  static std::string espeak_voice_name() { return espeak_GetCurrentVoice()->name; }
  static std::string espeak_voice_identifier() { return espeak_GetCurrentVoice()->identifier; }

  std::string error_message(EciHandle instance) {
    char message[eci_error_message_size];
    std::memset(message, 'x', sizeof(message));
    engine_.eciErrorMessage(instance, message);
    return message;
  }
};

TEST_F(VoiceLookup, WithFoldersThatCannotBeListedEveryLanguageIsOfferedAndSpeaksInItsOwnVoice) {
  DirectoryListingFails listing_fails;
  ASSERT_EQ(relist_espeak_voices(), 0) << "espeak-ng's own voice list is empty, as under qemu";
  ASSERT_NE(espeak_SetVoiceByName("en"), EE_OK) << "no voice can be found by its name";

  int codes[16] = {};
  ASSERT_EQ(engine_.eciGetAvailableLanguages(codes, 16), 13);
  for (size_t i = 0; i < std::size(language_voices); ++i) {
    const LanguageVoice& expected = language_voices[i];
    SCOPED_TRACE(expected.tag);
    EXPECT_EQ(codes[i], expected.code);
    EciHandle instance = make_instance();
    ASSERT_GE(engine_.eciSetParam(instance, eci_param_language, expected.code), 0);
    PlayedAudio said = speak(instance, "12345");
    EXPECT_GT(said.rms(), 300.0) << "speech, not silence";
    EXPECT_EQ(espeak_voice_name(), expected.voice_name);
    auto transcript = host::take_transcript();
    ASSERT_EQ(transcript.size(), 1u);
    EXPECT_EQ(transcript[0].language, expected.tag);

    // Spelled (through espeak-ng's markup) by the female variant of the same voice.
    ASSERT_GE(engine_.eciSetParam(instance, eci_param_text_mode, 2), 0);
    ASSERT_GE(engine_.eciSetVoiceParam(instance, 0, eci_voice_gender, 1), 0);
    PlayedAudio spelled = speak(instance, "ab");
    EXPECT_GT(spelled.rms(), 300.0);
    ASSERT_EQ(engine_.eciSetParam(instance, eci_param_text_mode, 0), 2);
    speak(instance, "1");
    EXPECT_EQ(espeak_voice_name(), expected.voice_name);
    EXPECT_TRUE(espeak_voice_identifier().ends_with("+f3")) << espeak_voice_identifier();
    host::take_transcript();
  }
  EXPECT_EQ(test_mode::take_missing_voices(), std::vector<std::string>{});
}

TEST_F(VoiceLookup, ALanguageWhoseVoiceFileIsMissingIsRefusedNamingTheFileAndTheLanguageStays) {
  host::testing::TemporaryVoiceFolder folder;
  folder.write_voice("lang/gmw/en", "Test English", "en-gb");
  int codes[16] = {};
  ASSERT_EQ(engine_.eciGetAvailableLanguages(codes, 16), 1) << "only the voice that is there";
  EXPECT_EQ(codes[0], 0x10001);
  // Each missing voice is noted once for the phone's log, in the order of the languages.
  std::vector<std::string> missing;
  for (const LanguageVoice& language : language_voices)
    if (language.code != 0x10001)
      missing.push_back(std::string("no voice for ") + language.tag + ": " +
                        folder.file(language.voice_file) + " is missing");
  EXPECT_EQ(test_mode::take_missing_voices(), missing);

  EciHandle instance = make_instance();
  ASSERT_EQ(engine_.eciGetParam(instance, eci_param_language), 0x10001);
  EXPECT_LT(engine_.eciSetParam(instance, eci_param_language, 0x40000), 0);
  EXPECT_EQ(engine_.eciProgStatus(instance), eci_status_parameter);
  EXPECT_EQ(error_message(instance),
            "eciSetParam: no voice for de-DE: " + folder.file("lang/gmw/de") + " is missing");
  EXPECT_EQ(engine_.eciGetParam(instance, eci_param_language), 0x10001) << "no switch";
  EXPECT_EQ(test_mode::take_missing_voices(), std::vector<std::string>{}) << "noted once";

  PlayedAudio said = speak(instance, "Hello");
  EXPECT_GT(said.rms(), 300.0);
  EXPECT_EQ(espeak_voice_name(), "Test English") << "the voice file of the folder";
  auto transcript = host::take_transcript();
  ASSERT_EQ(transcript.size(), 1u);
  EXPECT_EQ(transcript[0].language, "en-GB");
}

TEST_F(VoiceLookup, AnOfferedLanguageWhoseVoiceIsMissingSpeaksNothingAndSaysWhichVoice) {
  host::testing::TemporaryVoiceFolder folder;
  folder.write_voice("lang/gmw/en", "Test English", "en-gb");
  test_mode::offer_languages({0x40000, 0x10001});
  EciHandle instance = make_instance();
  ASSERT_EQ(engine_.eciGetParam(instance, eci_param_language), 0x40000);
  ASSERT_NE(engine_.eciAddText(instance, "Guten Morgen"), 0);
  EXPECT_EQ(engine_.eciSynthesize(instance), 0);
  EXPECT_EQ(engine_.eciProgStatus(instance), eci_status_synthesis);
  std::string no_german = "no voice for de-DE: " + folder.file("lang/gmw/de") + " is missing";
  EXPECT_EQ(error_message(instance), "eciSynthesize: " + no_german);
  play_to_end(instance);
  EXPECT_TRUE(take_played().samples.empty()) << "not spoken by any other voice";
  EXPECT_TRUE(host::take_transcript().empty());
  EXPECT_EQ(test_mode::take_missing_voices(), std::vector<std::string>{no_german});

  EXPECT_EQ(engine_.eciSpeakText("Guten Morgen", 0), 0) << "a text spoken at once, too";
  EXPECT_TRUE(take_played().samples.empty());
  engine_.eciClearErrors(instance);
  ASSERT_EQ(engine_.eciSetParam(instance, eci_param_language, 0x10001), 0x40000);
  EXPECT_GT(speak(instance, "Good morning").rms(), 300.0);
  EXPECT_EQ(espeak_voice_name(), "Test English");
}

}  // namespace
}  // namespace eci_test
