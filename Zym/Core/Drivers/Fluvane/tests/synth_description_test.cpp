// The unit's description: its parameters, languages, voices and names, from the built-in
// tables, the engine and the settings files beside the driver.
#include "fluvane_fixture.h"

#include <host/debug_sink.h>
#include <string.h>

#include <filesystem>

#include <testing/build_paths.h>

namespace fluvane_test {
namespace {

std::u16string choice_name(SynthContext& unit, LONG parameter, LONG value, DWORD language, DWORD* answer = nullptr) {
  WCHAR text[128] = {};
  DWORD length = 0;
  DWORD result = unit.QueryParamChoice(parameter, value, language, text, &length);
  if (answer != nullptr) *answer = result;
  return result == DRIVER_OK ? std::u16string(text) : u"";
}

std::u16string parameter_name(SynthContext& unit, DWORD parameter, DWORD language) {
  WCHAR text[128] = {};
  DWORD length = 0;
  if (unit.QueryParamDesc(parameter, language, text, &length) != DRIVER_OK) return u"(failed)";
  EXPECT_EQ(length, wcslen(text) + 1);
  return text;
}

std::vector<LONG> language_choices(SynthContext& unit) {
  PARAM_DESCRIPTION description{};
  EXPECT_EQ(unit.QueryParam(8, &description), DRIVER_OK);
  std::vector<LONG> values;
  for (DWORD i = 0; i < description.count; ++i) {
    LONG value = 0;
    EXPECT_EQ(unit.QueryParamValue(8, i, &value), DRIVER_OK);
    values.push_back(value);
  }
  return values;
}

TEST_F(FluvaneTest, TheUnitDescribesItselfAsFluvaneWithNineParametersAndEightVoices) {
  start_device();
  ASSERT_NE(unit(), nullptr);
  SYNTH_DESCRIPTION description;
  memset(&description, 0xCC, sizeof(description));
  ASSERT_EQ(unit()->QuerySynth(&description, 44), DRIVER_OK);
  EXPECT_EQ(std::u16string(description.name), u"Fluvane");
  EXPECT_STREQ(description.short_name, "Fluvane");
  EXPECT_EQ(description.param_count, 9u);
  EXPECT_EQ(description.capabilities, 2348u);
  EXPECT_EQ(description.language_count, 1u);
  EXPECT_EQ(description.voice_count, 8u);
  EXPECT_EQ(unit()->mode_mask(), 10u);
  EXPECT_EQ(unit()->QuerySynth(&description, 33), DRIVER_NO_LANGUAGE);
  EXPECT_EQ(device_->Control(2, 0), 1u);
}

TEST_F(FluvaneTest, TheInformationLineNamesTheUnitAndTheEngineVersion) {
  start_device();
  WCHAR version[64] = {};
  device_->engine()->VersionText(version, 64);
  WCHAR line[128] = {};
  unit()->information_line(line, 128);
  EXPECT_EQ(std::u16string(line), u"Fluvane " + std::u16string(version) + u"\r\n");
}

TEST_F(FluvaneTest, TheParameterTableIsExact) {
  test_mode::offer_languages({0x10001, 0x40000});
  start_device();
  struct Row {
    DWORD count;
    LONG minimum;
    BYTE kind;
    WORD role;
    const char16_t* name;
  };
  const Row rows[] = {
      {101, 0, 0x41, 0, u"Volume"},        {251, 0, 0x41, 1, u"Speed"},     {101, 0, 0x41, 2, u"Pitch"},
      {101, 0, 0x41, 3, u"Prosody"},       {101, 0, 0x41, 0xFFFF, u"Roughness"},
      {101, 0, 0x41, 0xFFFF, u"Breathiness"}, {101, 0, 0x41, 0xFFFF, u"Head size"},
      {2, 0, 0x42, 0xFFFF, u"Gender"},     {2, 0, 0x43, 7, u"Language"},
  };
  for (DWORD p = 0; p < 9; ++p) {
    SCOPED_TRACE(p);
    PARAM_DESCRIPTION description;
    memset(&description, 0xCC, sizeof(description));
    ASSERT_EQ(unit()->QueryParam(p, &description), DRIVER_OK);
    EXPECT_EQ(description.count, rows[p].count);
    EXPECT_EQ(description.minimum, rows[p].minimum);
    EXPECT_EQ(description.kind, rows[p].kind);
    EXPECT_EQ(description.kind_high, 0);
    EXPECT_EQ(description.role, rows[p].role);
    EXPECT_EQ(parameter_name(*unit(), p, 44), rows[p].name);
  }
  EXPECT_EQ(unit()->QueryParam(9, nullptr), DRIVER_NO_PARAMETER);
  EXPECT_EQ(unit()->language_parameter(), 8);
  LONG value = 0;
  EXPECT_EQ(unit()->QueryParamValue(1, 250, &value), DRIVER_OK);
  EXPECT_EQ(value, 250);
  EXPECT_EQ(unit()->QueryParamValue(1, 251, &value), DRIVER_NO_ENTRY);
  EXPECT_EQ(choice_name(*unit(), 1, 17, 44), u"17");
  EXPECT_EQ(choice_name(*unit(), -1, 7, 44), u"7");
  DWORD answer = 0;
  choice_name(*unit(), -1, 8, 44, &answer);
  EXPECT_EQ(answer, DRIVER_NO_ENTRY);
  choice_name(*unit(), 9, 0, 44, &answer);
  EXPECT_EQ(answer, DRIVER_NO_PARAMETER);
}

TEST_F(FluvaneTest, TheEngineLanguageMapIsLookedUpBothWays) {
  const std::pair<int, DWORD> rows[] = {{0x10000, 1},  {0x10001, 44}, {0x20000, 34}, {0x20001, 52}, {0x30000, 33},
                                        {0x40000, 49}, {0x50000, 39}, {0x60000, 86}, {0x70000, 55}, {0x80000, 81},
                                        {0x90000, 358}, {0xA0000, 82}};
  for (const auto& [code, number] : rows) {
    SCOPED_TRACE(code);
    EXPECT_EQ(engine_code_to_language(code), number);
    EXPECT_EQ(language_to_engine_code(number), code);
  }
  EXPECT_EQ(engine_code_to_language(0x30001), 33u);
  EXPECT_EQ(engine_code_to_language(0xB0000), 0u);
  EXPECT_EQ(language_to_engine_code(7), 0);
  EXPECT_EQ(speech_code_page(44), 1252u);
  EXPECT_EQ(speech_code_page(12345), 1252u);
}

TEST_F(FluvaneTest, EngineLanguagesOfOneNumberGiveOneChoiceAndTheDefaultIs44ElseTheFirst) {
  struct Case {
    std::vector<int> offered;
    std::vector<LONG> choices;
    std::string language_set;
  };
  const Case cases[] = {
      {{0x30000, 0x30001, 0x10001}, {33, 44}, "eciSetParam(#I, 9, 65537)"},
      {{0x20000, 0x40000}, {34, 49}, "eciSetParam(#I, 9, 131072)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language_set);
    test_mode::offer_languages(c.offered);
    test_mode::record_calls(true);
    start_device();
    ASSERT_NE(unit(), nullptr);
    EXPECT_EQ(language_choices(*unit()), c.choices);
    Calls calls = take_calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), c.language_set), calls.end());
    device_.reset();
    FreeLibrary(driver_module);
    driver_module = nullptr;
  }
}

TEST_F(FluvaneTest, ASecondInitialisationKeepsTheOneUnit) {
  start_device();
  SynthContext* first = unit();
  device_->Initialise(fluvane_key_path, 0);
  EXPECT_EQ(unit(), first);
  EXPECT_EQ(device_->Control(2, 0), 1u);
  EXPECT_EQ(device_->Control(1, 0), 1u);
  EXPECT_EQ(device_->Control(2, 0), 1u);
  EXPECT_NE(unit(), nullptr);
}

TEST_F(FluvaneTest, AnEngineWithoutLanguagesGivesNoUnit) {
  test_mode::fail_call("eciGetAvailableLanguages", 0);
  start_device();
  EXPECT_EQ(unit(), nullptr);
  EXPECT_EQ(device_->Control(2, 0), 0u);
}

TEST_F(FluvaneTest, LanguagesThatAreGoneByTheSecondAskingGiveNoUnitAndTheUnitSaysSo) {
  test_mode::fail_call("eciGetAvailableLanguages", 2);
  start_device();
  EXPECT_EQ(unit(), nullptr);
  EXPECT_EQ(device_->Control(2, 0), 0u);
  EXPECT_NE(host::debug_sink::contents().find(u"Fluvane: the engine offers no language: no unit\n"),
            std::u16string::npos);
}

TEST_F(FluvaneTest, TheBuiltInVoicesComeFromTheEngineVoices) {
  test_mode::record_calls(true);
  start_device();
  Calls calls = take_calls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "eciGetVoiceParam(#I, 8, 0)"), calls.end());
  LONG values[9];
  memset(values, 0xCC, sizeof(values));
  ASSERT_EQ(unit()->GetVoice(7, values), DRIVER_OK);
  EciHandle instance = device_->engine()->instance();
  const int engine_parameters[] = {7, 6, 2, 3, 4, 5, 1, 0};
  for (int p = 0; p < 8; ++p)
    EXPECT_EQ(values[p], device_->engine()->functions().eciGetVoiceParam(instance, 8, engine_parameters[p])) << p;
  EXPECT_EQ(values[8], -1);
  EXPECT_EQ(unit()->GetVoice(8, values), DRIVER_NO_VOICE);
}

TEST_F(FluvaneTest, SettingsFilesAddLanguagesWithTheirNamesAnd44IsNotCountedTwice) {
  test_mode::offer_languages({0x10001, 0x30000});
  write_driver_file("Fvn00044.ini", "[Parameters]\r\nHead_size=Head\r\n");
  write_driver_file("Fvn00033.ini",
                    "[Parameters]\r\nHead_size=Taille de t\\00eate\r\n[Gender]\r\n0=Homme\r\n[Language]\r\n"
                    "33=Fran\\00e7ais\r\n");
  write_driver_file("Fvn0abc1.ini", "");
  write_driver_file("Fvn00000.ini", "");
  start_device();
  ASSERT_NE(unit(), nullptr);
  EXPECT_EQ(unit()->language_count(), 2);
  DWORD language = 0;
  EXPECT_EQ(unit()->GetLangId(0, &language), DRIVER_OK);
  EXPECT_EQ(language, 44u);
  EXPECT_EQ(unit()->GetLangId(1, &language), DRIVER_OK);
  EXPECT_EQ(language, 33u);
  EXPECT_EQ(unit()->GetLangId(2, &language), DRIVER_NO_ENTRY);
  EXPECT_EQ(parameter_name(*unit(), 6, 44), u"Head");
  EXPECT_EQ(parameter_name(*unit(), 6, 33), u"Taille de t\u00eate");
  EXPECT_EQ(parameter_name(*unit(), 5, 33), u"Breathiness");
  EXPECT_EQ(choice_name(*unit(), 7, 0, 33), u"Homme");
  EXPECT_EQ(choice_name(*unit(), 7, 1, 33), u"1");
  EXPECT_EQ(choice_name(*unit(), 8, 33, 33), u"Fran\u00e7ais");
  EXPECT_EQ(choice_name(*unit(), 8, 44, 44), u"44");
  DWORD answer = 0;
  choice_name(*unit(), 8, 34, 33, &answer);
  EXPECT_EQ(answer, DRIVER_NO_ENTRY);
  choice_name(*unit(), 7, 0, 49, &answer);
  EXPECT_EQ(answer, DRIVER_NO_LANGUAGE);
}

TEST_F(FluvaneTest, AFaultInsideAnEntryPointAnswers1) {
  start_device();
  auto* bad = reinterpret_cast<SYNTH_DESCRIPTION*>(static_cast<uintptr_t>(16));
  EXPECT_EQ(unit()->QuerySynth(bad, 44), DRIVER_FAULT);
  EXPECT_EQ(unit()->GetLangId(0, reinterpret_cast<DWORD*>(static_cast<uintptr_t>(16))), DRIVER_FAULT);
  SYNTH_DESCRIPTION description{};
  EXPECT_EQ(unit()->QuerySynth(&description, 44), DRIVER_OK);
}

}  // namespace
}  // namespace fluvane_test

namespace fluvane_test {
namespace {

// The characters of a class below U+0100, in order.
std::u16string latin_one_part(const CharacterClass& character_class) {
  std::u16string part;
  for (int at = 0; at < character_class.length; ++at)
    if (character_class.characters[at] < 0x100) part += character_class.characters[at];
  return part;
}

std::u16string unit_range(char16_t first, char16_t last) {
  std::u16string range;
  for (char16_t c = first; c <= last; ++c) range += c;
  return range;
}

// The settings files that the phone's installation puts beside the driver: every language keeps
// the letters of Latin-1, Latin Extended, Greek, Cyrillic and Japanese, and its classes of ASCII and Latin-1 are
// the same in every language (so that no voice names a letter or pauses where another does not).
TEST_F(FluvaneTest, TheInstalledSettingsFilesGiveEveryEngineLanguageItsLettersAndThoseOfLatinGreekCyrillicAndJapanese) {
  std::filesystem::path installed = std::filesystem::path(PHONE_SOURCE_DIR) / "data" / driver_folder;
  for (const auto& entry : std::filesystem::directory_iterator(installed))
    std::filesystem::copy_file(entry.path(), root_->path() / driver_folder / entry.path().filename());
  test_mode::offer_installed_languages();
  start_device();
  ASSERT_NE(unit(), nullptr);
  const std::pair<DWORD, char16_t> letters[] = {{44, u'a'},      {1, u'z'},      {33, u'\u00e9'}, {49, u'\u00df'},
                                                {34, u'\u00f1'}, {52, u'\u00f1'}, {39, u'\u00e8'}, {55, u'\u00e3'},
                                                {358, u'\u00e4'}, {86, u'\u4e2d'}, {81, u'\u3042'}, {82, u'\ud55c'}};
  const std::u16string latin_one_letters = unit_range(u'0', u'9') + unit_range(u'A', u'Z') + unit_range(u'a', u'z') +
                                           u"\u00aa\u00b5\u00ba" + unit_range(0xC0, 0xD6) + unit_range(0xD8, 0xF6) +
                                           unit_range(0xF8, 0xFF);
  const std::u16string latin_one_modifiers = u" !',.:;?\u00a0";
  const std::u16string punctuation = u"\"#$%&()*+-/<=>@[\\]^_`{|}~";
  PARAM_DESCRIPTION description{};
  ASSERT_EQ(unit()->QueryParam(8, &description), DRIVER_OK);
  EXPECT_GT(description.count, 0u);
  for (DWORD index = 0; index < description.count; ++index) {
    LONG number = 0;
    ASSERT_EQ(unit()->QueryParamValue(8, index, &number), DRIVER_OK);
    SCOPED_TRACE(number);
    SynthLanguage* language = unit()->language_record(static_cast<DWORD>(number));
    ASSERT_NE(language, nullptr);
    const CharacterClass& alphabetic = language->classes[CLASS_ALPHABETIC];
    auto listed = [&](char16_t letter) {
      return std::find(alphabetic.characters, alphabetic.characters + alphabetic.length, letter) !=
             alphabetic.characters + alphabetic.length;
    };
    for (const auto& [with, letter] : letters)
      if (with == static_cast<DWORD>(number)) EXPECT_TRUE(listed(letter)) << static_cast<int>(letter);
    // Latin-1 and Latin Extended (French, German, Czech, Maori, Romanian, Vietnamese), Greek
    // (with its accented letters, the final sigma and the polytonic letters), Cyrillic (Russian,
    // Ukrainian, Serbian) and Japanese (kana, kanji, the iteration mark, the long vowel mark,
    // half-width katakana), so that a page in another language loses none of its letters
    // whichever voice reads it.
    for (char16_t letter : std::u16string(u"\u00e9\u00df\u00d8\u017d\u011b\u0159\u016f\u0101\u0219\u01a1\u1ea1"
                                          u"\u0391\u03a9\u03b1\u03c9\u03ac\u03ce\u0386\u038f\u03c2\u03ca\u1f00\u1ff6"
                                          u"\u0410\u042f\u0430\u044f\u0401\u0451\u0404\u0457\u0490\u0491\u0409\u045f"
                                          u"\u3042\u30a2\u30fc\u65e5\u3005\uff76\uff21"))
      EXPECT_TRUE(listed(letter)) << static_cast<int>(letter);
    // The signs between Greek words stay signs: the ano teleia and the Greek question mark are
    // no letters.
    for (char16_t sign : std::u16string(u"\u0387\u037e")) EXPECT_FALSE(listed(sign)) << static_cast<int>(sign);
    const CharacterClass& modifiers = language->classes[CLASS_MODIFIER];
    for (char16_t mark : std::u16string(u"\u3000\u3001\u3002\u30fb"))
      EXPECT_NE(std::find(modifiers.characters, modifiers.characters + modifiers.length, mark),
                modifiers.characters + modifiers.length)
          << static_cast<int>(mark);
    EXPECT_EQ(latin_one_part(alphabetic), latin_one_letters);
    EXPECT_EQ(latin_one_part(modifiers), latin_one_modifiers);
    EXPECT_EQ(latin_one_part(language->classes[CLASS_PUNCTUATION]), punctuation);
  }
}

}  // namespace
}  // namespace fluvane_test
