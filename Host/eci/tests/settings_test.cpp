// Settings, voices, languages and errors as the driver uses them.
#include "engine_binding.h"

#include <host/speech_engine_settings.h>

#include <cstring>
#include <set>

namespace eci_test {
namespace {

constexpr char phrase[] = "Seven silver swans swam south";

class Settings : public EngineTest {};

TEST_F(Settings, VoiceParametersChangeTheSpeechAndRefuseValuesOutOfRange) {
  struct Case {
    const char* what;
    int parameter, low, high;
  };
  const Case cases[] = {
      {"speed", eci_voice_speed, 30, 200},
      {"volume", eci_voice_volume, 20, 90},
      {"pitch base", eci_voice_pitch_base, 10, 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EciHandle instance = make_instance();
    ASSERT_GE(engine_.eciSetVoiceParam(instance, 0, c.parameter, c.low), 0);
    PlayedAudio low = speak(instance, phrase);
    ASSERT_GE(engine_.eciSetVoiceParam(instance, 0, c.parameter, c.high), 0);
    EXPECT_EQ(engine_.eciGetVoiceParam(instance, 0, c.parameter), c.high);
    PlayedAudio high = speak(instance, phrase);
    if (c.parameter == eci_voice_speed) {
      EXPECT_LT(high.seconds(), low.seconds() * 0.6);
    } else if (c.parameter == eci_voice_volume) {
      EXPECT_GT(high.rms(), low.rms() * 2);
    } else {
      EXPECT_NE(high.samples, low.samples);
    }
  }

  struct Refused {
    int voice, parameter, value;
  };
  EciHandle instance = make_instance();
  for (Refused r : {Refused{0, eci_voice_speed, 251},
                    {0, eci_voice_volume, 101},
                    {0, eci_voice_gender, 2},
                    {0, eci_voice_pitch_base, -1},
                    {0, 8, 0},
                    {9, eci_voice_speed, 50}}) {
    SCOPED_TRACE(std::to_string(r.voice) + "/" + std::to_string(r.parameter) + "=" +
                 std::to_string(r.value));
    EXPECT_LT(engine_.eciSetVoiceParam(instance, r.voice, r.parameter, r.value), 0);
    EXPECT_NE(engine_.eciProgStatus(instance) & eci_status_parameter, 0);
    engine_.eciClearErrors(instance);
  }
  EXPECT_EQ(engine_.eciGetVoiceParam(instance, 0, eci_voice_speed),
            engine_.eciGetVoiceParam(instance, 1, eci_voice_speed))
      << "a refused value changes nothing";
}

TEST_F(Settings, GenderAndHeadSizeAreKeptAndTheFemaleVoiceSoundsDifferent) {
  EciHandle instance = make_instance();
  ASSERT_GE(engine_.eciSetVoiceParam(instance, 0, eci_voice_gender, 0), 0);
  PlayedAudio male = speak(instance, phrase);
  ASSERT_GE(engine_.eciSetVoiceParam(instance, 0, eci_voice_gender, 1), 0);
  ASSERT_GE(engine_.eciSetVoiceParam(instance, 0, eci_voice_head_size, 77), 0);
  PlayedAudio female = speak(instance, phrase);
  EXPECT_NE(male.samples, female.samples);
  EXPECT_EQ(engine_.eciGetVoiceParam(instance, 0, eci_voice_gender), 1);
  EXPECT_EQ(engine_.eciGetVoiceParam(instance, 0, eci_voice_head_size), 77);
}

TEST_F(Settings, EightBuiltInVoicesDifferAndCopyingOneMakesItCurrent) {
  EciHandle instance = make_instance();
  std::set<std::vector<int>> voices;
  for (int voice = 1; voice <= 8; ++voice) {
    std::vector<int> values;
    for (int parameter = 0; parameter < 8; ++parameter)
      values.push_back(engine_.eciGetVoiceParam(instance, voice, parameter));
    EXPECT_TRUE(std::none_of(values.begin(), values.end(), [](int v) { return v < 0; }));
    voices.insert(values);
  }
  EXPECT_EQ(voices.size(), 8u);

  ASSERT_NE(engine_.eciCopyVoice(instance, 3, 0), 0);
  for (int parameter = 0; parameter < 8; ++parameter)
    EXPECT_EQ(engine_.eciGetVoiceParam(instance, 0, parameter),
              engine_.eciGetVoiceParam(instance, 3, parameter));
  EXPECT_EQ(engine_.eciCopyVoice(instance, 9, 0), 0);
}

TEST_F(Settings, ParametersAreKeptOrRefused) {
  EciHandle instance = make_instance();
  struct Case {
    int parameter, value;
    bool taken;
  };
  const Case cases[] = {
      {eci_param_synth_mode, 1, true},  {eci_param_input_type, 1, true},
      {eci_param_text_mode, 3, true},   {eci_param_sample_rate, 0, true},
      {eci_param_text_mode, 1, false},  {eci_param_sample_rate, 2, false},
      {eci_param_synth_mode, 7, false}, {4, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.parameter) + "=" + std::to_string(c.value));
    int before = engine_.eciGetParam(instance, c.parameter);
    int answer = engine_.eciSetParam(instance, c.parameter, c.value);
    if (c.taken) {
      EXPECT_EQ(answer, before) << "the previous value";
      EXPECT_EQ(engine_.eciGetParam(instance, c.parameter), c.value);
    } else {
      EXPECT_LT(answer, 0);
      EXPECT_EQ(engine_.eciGetParam(instance, c.parameter), before);
    }
  }
}

TEST_F(Settings, LanguageSwitchesBySettingNineOnlyToAnOfferedLanguage) {
  int codes[16];
  int count = engine_.eciGetAvailableLanguages(codes, 16);
  ASSERT_EQ(count, 13) << "every language's voice is installed";
  EXPECT_EQ(codes[0], 0x10000);
  EXPECT_EQ(engine_.eciGetAvailableLanguages(nullptr, 0), 13);

  host::speech_engine::offer_languages({0x10001, 0x30000, 0x123456});
  EXPECT_EQ(engine_.eciGetAvailableLanguages(codes, 1), 2) << "the unknown code is left out";
  EXPECT_EQ(codes[0], 0x10001);

  EciHandle instance = make_instance();
  EXPECT_EQ(engine_.eciGetParam(instance, eci_param_language), 0x10001);
  EXPECT_EQ(engine_.eciSetParam(instance, eci_param_language, 0x30000), 0x10001);
  speak(instance, "Bonjour");
  auto transcript = host::take_transcript();
  ASSERT_EQ(transcript.size(), 1u);
  EXPECT_EQ(transcript[0].language, "fr-FR");

  EXPECT_LT(engine_.eciSetParam(instance, eci_param_language, 0x40000), 0) << "not offered";
  EXPECT_LT(engine_.eciSetParam(instance, eci_param_language, 0x123456), 0) << "not known";
  EXPECT_EQ(engine_.eciGetParam(instance, eci_param_language), 0x30000);
}

TEST_F(Settings, ErrorsDescribeTheLastFailureUntilCleared) {
  EciHandle instance = make_instance();
  EXPECT_EQ(engine_.eciProgStatus(instance), 0);
  EXPECT_LT(engine_.eciSetParam(instance, eci_param_language, 0x7777), 0);
  EXPECT_EQ(engine_.eciProgStatus(instance), eci_status_parameter);
  char message[eci_error_message_size];
  std::memset(message, 'x', sizeof(message));
  engine_.eciErrorMessage(instance, message);
  EXPECT_STREQ(message, "eciSetParam: setting 9 cannot take 30583");

  engine_.eciClearErrors(instance);
  EXPECT_EQ(engine_.eciProgStatus(instance), 0);
  engine_.eciErrorMessage(instance, message);
  EXPECT_STREQ(message, "");
}

TEST_F(Settings, VersionFitsItsBuffer) {
  char version[32];
  std::memset(version, 'x', sizeof(version));
  engine_.eciVersion(version);
  EXPECT_LT(std::strlen(version), size_t{eci_version_size});
  EXPECT_EQ(std::string(version).rfind("espeak-ng 1.", 0), 0u) << version;
  EXPECT_EQ(version[eci_version_size], 'x') << "nothing written past 20 bytes";
}

TEST_F(Settings, AHandleThatIsNoInstanceIsRefused) {
  int not_an_instance = 0;
  EciHandle stranger = &not_an_instance;
  EXPECT_EQ(engine_.eciAddText(stranger, "x"), 0);
  EXPECT_EQ(engine_.eciSynthesize(stranger), 0);
  EXPECT_LT(engine_.eciSetParam(stranger, eci_param_text_mode, 0), 0);
  EXPECT_EQ(engine_.eciNewDict(stranger), nullptr);
  EXPECT_EQ(engine_.eciDelete(stranger), stranger);
  EciHandle gone = engine_.eciNew();
  ASSERT_EQ(engine_.eciDelete(gone), nullptr);
  EXPECT_EQ(engine_.eciSpeaking(gone), 0);
  EXPECT_EQ(engine_.eciDelete(gone), gone) << "deleting twice is refused";
}

}  // namespace
}  // namespace eci_test
