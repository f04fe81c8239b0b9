// The unit's character classes, its command queue and the engine calls that working it off
// makes, read back through the engine's recording mode.
#include "fluvane_fixture.h"

#include "kernel/internal/clock.h"
#include "kernel/internal/unicode_text.h"
#include "testing/voice_folder.h"

#include <testing/build_paths.h>

#include <host/audio_output.h>
#include <host/debug_sink.h>
#include <host/speech_transcript.h>

#include <stdlib.h>

#include <filesystem>

void parse_character_class(const WCHAR* list, CharacterClass& target);

namespace fluvane_test {
namespace {

std::u16string class_text(const CharacterClass& character_class) {
  return std::u16string(character_class.characters, character_class.characters + character_class.length);
}

TEST(CharacterClasses, ListsRangesAndHyphensGiveTheSortedCharacters) {
  struct Case {
    const char16_t* list;
    const char16_t* characters;
  };
  const Case cases[] = {
      {u"dcba", u"abcd"},     {u"a-d", u"abcd"},  {u"-ab", u"-ab"},   {u"ab-", u"-ab"},  {u"+-/", u"+-/"},
      {u"d-a", u"d"},         {u"a-c-e", u"abcde"}, {u"aa", u"aa"},   {u"0-2x", u"012x"}, {u"", u""},
      {u"\u00e0-\u00e2", u"\u00e0\u00e1\u00e2"},
      // runs out of order but apart, and runs that share characters (kept twice)
      {u"x-za-c", u"abcxyz"}, {u"0a-c5", u"05abc"}, {u"c-ea-d", u"abccdde"}, {u"b-da-bz", u"abbcdz"},
      {u"\uff10-\uff12\u3131-\u3132\u00e0", u"\u00e0\u3131\u3132\uff10\uff11\uff12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.list, c.list + std::char_traits<char16_t>::length(c.list)));
    CharacterClass parsed{};
    parse_character_class(c.list, parsed);
    EXPECT_EQ(class_text(parsed), c.characters);
    free(parsed.characters);
  }
}

std::u16string char_set(SynthContext& unit, DWORD kind, DWORD language, DWORD* answer = nullptr) {
  DWORD count = 0;
  DWORD result = unit.GetCharSet(kind, nullptr, &count, language);
  if (answer != nullptr) *answer = result;
  if (result != DRIVER_OK) return u"(failed)";
  std::u16string text(count, u'?');
  EXPECT_EQ(unit.GetCharSet(kind, text.data(), &count, language), DRIVER_OK);
  return text;
}

TEST_F(FluvaneTest, TheDefaultClassesHoldTheModifierU02BCAnd25PunctuationCharacters) {
  start_device();
  EXPECT_EQ(char_set(*unit(), 0, 44).size(), 62u);
  EXPECT_EQ(char_set(*unit(), 1, 44), u" !',.:;?\u02bc");
  std::u16string punctuation = char_set(*unit(), 2, 44);
  EXPECT_EQ(punctuation, u"\"#$%&()*+-/<=>@[\\]^_`{|}~");
  EXPECT_EQ(punctuation.size(), 25u);
  DWORD count = 5;
  EXPECT_EQ(unit()->GetCharSet(3, nullptr, &count, 44), DRIVER_OK);
  EXPECT_EQ(count, 0u);
  DWORD answer = 0;
  char_set(*unit(), 4, 44, &answer);
  EXPECT_EQ(answer, DRIVER_NO_ENTRY);
  char_set(*unit(), 0, 33, &answer);
  EXPECT_EQ(answer, DRIVER_NO_LANGUAGE);
}

TEST_F(FluvaneTest, ASettingsFileGivesTheClassesAndSpecialPairsInHexadecimal) {
  write_driver_file("Fvn00044.ini", "[Charset]\r\nAlphabetic=a-c\\00e9\r\nModifier=-\r\nPunctuation=.\r\n"
                                    "Special41=42\r\nSPECIAL2d=ff\r\nOther=1\r\n");
  start_device();
  EXPECT_EQ(char_set(*unit(), 0, 44), u"abc\u00e9");
  EXPECT_EQ(char_set(*unit(), 1, 44), u"-");
  EXPECT_EQ(char_set(*unit(), 2, 44), u".");
  DWORD pairs[4] = {};
  DWORD count = 0;
  ASSERT_EQ(unit()->GetCharSet(3, reinterpret_cast<WCHAR*>(pairs), &count, 44), DRIVER_OK);
  ASSERT_EQ(count, 2u);
  EXPECT_EQ(pairs[0], 0x41u);
  EXPECT_EQ(pairs[1], 0x42u);
  EXPECT_EQ(pairs[2], 0x2Du);
  EXPECT_EQ(pairs[3], 0xFFu);
}

TEST_F(FluvaneTest, OpeningQueuesTheFirstVoiceAndTheNextWorkingOffGivesItToTheEngine) {
  start_device();
  test_mode::record_calls(true);
  ASSERT_EQ(unit()->OpenSynth(device_.get(), 0), DRIVER_OK);
  EXPECT_EQ(unit()->OpenSynth(device_.get(), 0), DRIVER_ALREADY_OPEN);
  EXPECT_EQ(take_calls(), Calls{});
  DWORD mark = 9, speaking = 9;
  ASSERT_EQ(unit()->Index(&mark, &speaking), DRIVER_OK);
  Calls calls = take_calls();
  ASSERT_EQ(calls.size(), 8u);
  EXPECT_EQ(calls[0].rfind("eciSetVoiceParam(#I, 0, 7, ", 0), 0u) << calls[0];
  EXPECT_EQ(calls[7].rfind("eciSetVoiceParam(#I, 0, 0, ", 0), 0u) << calls[7];
  EXPECT_EQ(mark, 0u);
  EXPECT_EQ(speaking, 0u);
  EXPECT_EQ(unit()->CloseSynth(device_.get(), 0), DRIVER_OK);
  EXPECT_EQ(take_calls(), Calls{"eciStop(#I)"});
  EXPECT_EQ(unit()->CloseSynth(device_.get(), 0), DRIVER_NOT_OPEN);
}

constexpr const char* spelling_file =
    "[Charset]\r\nPunctuation=.,\r\nModifier= !\r\nspellreplace0=.dot\r\nspellreplace1=,comma\r\nspellreplace2=\r\nspellreplace3=!bang\r\n";

TEST_F(FluvaneTest, AppendQueuesTheCommandsThatTheTextAndFlagsAskFor) {
  write_driver_file("Fvn00044.ini", spelling_file);
  struct Case {
    const char16_t* text;
    DWORD flags;
    Calls calls;
  };
  const Case cases[] = {
      {u"Hello world", 0, {"eciInsertIndex(#I, 5)", "eciAddText(#I, \"Hello world\")"}},
      {u"a.b", 0,
       {"eciInsertIndex(#I, 5)", "eciAddText(#I, \"a\")", "eciAddText(#I, \" dot \")", "eciAddText(#I, \"b\")"}},
      {u"a\x01\u00e9b\tc", 0, {"eciInsertIndex(#I, 5)", "eciAddText(#I, \"abc\")"}},
      // Punctuation, symbols and blanks that no class lists go to the engine (as annotations where
      // the code page lacks them); unlisted letters, controls and the soft hyphen do not.
      {u"a\u2013b\u2014c\u2026 \u201cd\u201d \u2022 5\u20ac \u00bfe\u2009f\u00a0g", 0,
       {"eciInsertIndex(#I, 5)", "eciAddText(#I, \"a\x96" "b\x97" "c\x85 \x93" "d\x94 \x95 5\x80 \xbf" "e`u2009f\xa0g\")"}},
      {u"h\u00adi\u0416j\u200bk\r\nl", 0, {"eciInsertIndex(#I, 5)", "eciAddText(#I, \"hijkl\")"}},
      {u"a,b!", 0, {"eciInsertIndex(#I, 5)", "eciAddText(#I, \"a\")", "eciAddText(#I, \" comma \")",
                    "eciAddText(#I, \"b!\")"}},
      {u"a.", 2,
       {"eciSetParam(#I, 2, 2)", "eciInsertIndex(#I, 5)", "eciAddText(#I, \"a\")", "eciSetParam(#I, 2, 0)",
        "eciAddText(#I, \" dot \")", "eciSetParam(#I, 2, 2)"}},
      {u"a.", 10,
       {"eciSetParam(#I, 2, 3)", "eciInsertIndex(#I, 5)", "eciAddText(#I, \"a\")", "eciSetParam(#I, 2, 0)",
        "eciAddText(#I, \" dot \")", "eciSetParam(#I, 2, 3)"}},
      {u"x", 1, {"eciInsertIndex(#I, 5)", "eciAddText(#I, \"x\")"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.calls.back());
    open_unit();
    EXPECT_EQ(unit()->Append(c.text, 0, 5, nullptr, c.flags), DRIVER_OK);
    EXPECT_EQ(take_calls(), c.calls);
    device_.reset();
    FreeLibrary(driver_module);
    driver_module = nullptr;
  }
}

TEST_F(FluvaneTest, AppendQueuesOnlyTheVoiceValuesThatChangeAndABadOneChangesNothing) {
  SynthContext& unit = open_unit();
  LONG values[9];
  for (LONG& value : values) value = -1;
  values[0] = unit.current_values()[0] == 40 ? 41 : 40;
  values[8] = 44;
  ASSERT_EQ(unit.Append(u"a", 1, 1, values, 0), DRIVER_OK);
  Calls expected = {"eciSetVoiceParam(#I, 0, 7, " + std::to_string(values[0]) + ")", "eciSetParam(#I, 9, 65537)",
                    "eciInsertIndex(#I, 1)", "eciAddText(#I, \"a\")"};
  EXPECT_EQ(take_calls(), expected);
  struct Bad {
    int parameter;
    LONG value;
  };
  for (const Bad& bad : {Bad{1, 251}, Bad{7, 2}, Bad{8, 33}, Bad{2, -5}}) {
    SCOPED_TRACE(bad.parameter);
    LONG changed[9];
    for (LONG& value : changed) value = -1;
    changed[0] = values[0] + 1;
    changed[bad.parameter] = bad.value;
    EXPECT_EQ(unit.Append(u"b", 1, 2, changed, 0), DRIVER_OUT_OF_RANGE);
    EXPECT_EQ(take_calls(), Calls{});
    EXPECT_EQ(unit.current_values()[0], values[0]);
  }
}

TEST_F(FluvaneTest, AFailingEngineCallStaysAtTheFrontAndIsDroppedAfterThreeTries) {
  SynthContext& unit = open_unit();
  host::debug_sink::clear();
  test_mode::fail_call("eciAddText", 0);
  ASSERT_EQ(unit.Append(u"one", 0, 1, nullptr, 0), DRIVER_OK);
  EXPECT_EQ(take_calls(), (Calls{"eciInsertIndex(#I, 1)", "eciAddText(#I, \"one\")", "eciProgStatus(#I)",
                                 "eciErrorMessage(#I, buffer)", "eciClearErrors(#I)"}));
  DWORD mark = 0, speaking = 0;
  unit.Index(&mark, &speaking);
  EXPECT_EQ(take_calls().front(), "eciAddText(#I, \"one\")");
  test_mode::reset_test_mode();
  test_mode::offer_languages({0x10001});
  test_mode::record_calls(true);
  test_mode::fail_call("eciAddText", 0);
  unit.Index(&mark, &speaking);
  take_calls();
  EXPECT_NE(host::debug_sink::take().find(u"Fluvane: command 0 dropped after 3 failed attempts\n"),
            std::u16string::npos);
  test_mode::reset_test_mode();
  test_mode::offer_languages({0x10001});
  test_mode::record_calls(true);
  unit.Index(&mark, &speaking);
  EXPECT_EQ(take_calls(), Calls{});
  ASSERT_EQ(unit.Append(u"two", 0, 2, nullptr, 0), DRIVER_OK);
  EXPECT_EQ(take_calls(), (Calls{"eciInsertIndex(#I, 2)", "eciAddText(#I, \"two\")"}));
}

TEST_F(FluvaneTest, ALanguageTheEngineHasNoVoiceForIsLoggedWithTheVoiceAndTextsKeepTheSpokenLanguage) {
  host::testing::TemporaryVoiceFolder voices;
  voices.write_voice("lang/gmw/en", "Test English", "en-gb");
  test_mode::offer_languages({0x10001, 0x80000});
  write_driver_file("Fvn00044.ini", "[Charset]\r\nAlphabetic=a-z\\00e9\r\n");
  SynthContext& unit = open_unit();
  host::debug_sink::clear();
  LONG values[9];
  for (LONG& value : values) value = -1;
  values[8] = 81;  // Japanese, whose texts would be in code page 932
  ASSERT_EQ(unit.Append(u"\u00e9t\u00e9", 0, 1, values, 0), DRIVER_OK);
  EXPECT_EQ(take_calls(), (Calls{"eciSetParam(#I, 9, 524288)", "eciProgStatus(#I)", "eciErrorMessage(#I, buffer)",
                                 "eciClearErrors(#I)"}));
  std::string refusal = "Fluvane: eciSetParam: status 00000001, error: \"eciSetParam: no voice for ja-JP: " +
                        voices.file("lang/jpx/ja") + " is missing\"\n";
  EXPECT_EQ(host::text::utf8_from_utf16(host::debug_sink::take()), refusal);

  // Tried again at the next two polls, then dropped: the text follows in the code page of the
  // language the engine still speaks.
  DWORD mark = 0, speaking = 0;
  unit.Index(&mark, &speaking);
  unit.Index(&mark, &speaking);
  Calls calls = take_calls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back(), "eciAddText(#I, \"\xE9t\xE9\")");
  EXPECT_EQ(device_->engine()->functions().eciGetParam(device_->engine()->instance(), eci_param_language), 0x10001);
  EXPECT_NE(host::text::utf8_from_utf16(host::debug_sink::take()).find(refusal + refusal + "Fluvane: command 1 dropped"),
            std::string::npos);
}

TEST_F(FluvaneTest, MuteDropsTheQueueAndPutsTheCurrentValuesBackToTheAppliedOnes) {
  SynthContext& unit = open_unit();
  LONG applied_volume = unit.applied_values()[0];
  LONG values[9];
  for (LONG& value : values) value = -1;
  values[0] = applied_volume == 40 ? 41 : 40;
  test_mode::fail_call("eciSetVoiceParam", 0);
  ASSERT_EQ(unit.Append(u"text", 0, 3, values, 0), DRIVER_OK);
  EXPECT_EQ(unit.current_values()[0], values[0]);
  test_mode::reset_test_mode();
  test_mode::offer_languages({0x10001});
  test_mode::record_calls(true);
  take_calls();
  ASSERT_EQ(unit.Mute(device_.get(), 0), DRIVER_OK);
  EXPECT_EQ(take_calls(), Calls{"eciStop(#I)"});
  EXPECT_EQ(unit.current_values()[0], applied_volume);
  ASSERT_EQ(unit.Append(u"again", 0, 4, values, 0), DRIVER_OK);
  EXPECT_EQ(take_calls(), (Calls{"eciSetVoiceParam(#I, 0, 7, " + std::to_string(values[0]) + ")",
                                 "eciInsertIndex(#I, 4)", "eciAddText(#I, \"again\")"}));
  ASSERT_EQ(unit.Mute(device_.get(), 0), DRIVER_OK);
  take_calls();
  ASSERT_EQ(unit.Append(u"same", 0, 5, values, 0), DRIVER_OK);
  EXPECT_EQ(take_calls(), (Calls{"eciInsertIndex(#I, 5)", "eciAddText(#I, \"same\")"}));
}

TEST_F(FluvaneTest, ThePollingTimerWorksTheQueueOffWhileTheUnitIsOpen) {
  host::clock::use_virtual(true);
  start_device();
  ASSERT_NE(device_->timer(), 0u);
  test_mode::record_calls(true);
  ASSERT_EQ(unit()->OpenSynth(device_.get(), 0), DRIVER_OK);
  auto tick = [] {
    host::clock::advance(DRIVER_TIMER_PERIOD_MS);
    MSG message;
    for (int i = 0; i < 100 && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE); ++i) DispatchMessageW(&message);
  };
  tick();
  EXPECT_EQ(take_calls().size(), 8u);
  EXPECT_EQ(unit()->CloseSynth(device_.get(), 0), DRIVER_OK);
  take_calls();
  tick();
  host::clock::use_virtual(false);
  EXPECT_EQ(test_mode::take_calls(), Calls{});
}

TEST_F(FluvaneTest, SpeakPutsTheMarkAndSynthesisAfterWhatIsQueued) {
  SynthContext& unit = open_unit();
  test_mode::set_timed_silence(10);
  ASSERT_EQ(unit.Speak(7, 0), DRIVER_OK);
  EXPECT_EQ(take_calls(), (Calls{"eciInsertIndex(#I, 7)", "eciSynthesize(#I)"}));
}

TEST_F(FluvaneTest, WithoutAReadyEngineRequestsAnswer17AndOpening13) {
  test_mode::fail_call("eciNew");
  start_device();
  EXPECT_EQ(unit(), nullptr);
  EciEngine engine(device_.get(), nullptr);
  SynthContext lone(device_.get(), &engine, 0, u"Fvn", u"Fluvane", "Fluvane", 9, 2348, 8);
  EXPECT_EQ(lone.OpenSynth(device_.get(), 0), DRIVER_FAILED);
  EXPECT_EQ(lone.Append(u"a", 0, 1, nullptr, 0), DRIVER_NOT_OPEN);
  EXPECT_EQ(lone.Mute(device_.get(), 0), DRIVER_NOT_OPEN);
  EXPECT_EQ(lone.Speak(1, 0), DRIVER_NOT_OPEN);
}

TEST_F(FluvaneTest, AStoredSampleRateReachesTheEngine) {
  set_registry_value(u"Sample Rate", 0);
  test_mode::record_calls(true);
  start_device();
  EXPECT_EQ(device_->sample_rate(), 0u);
  EXPECT_EQ(device_->engine()->functions().eciGetParam(device_->engine()->instance(), 5), 0);
}

TEST_F(FluvaneTest, DestroyingTheDeviceClosesItsOpenUnitBeforeTheEngineGoes) {
  open_unit();
  device_.reset();
  EXPECT_EQ(take_calls(), (Calls{"eciStop(#I)", "eciDelete(#I)"}));
}

// The driver library as the server meets it, over the real engine.
TEST_F(FluvaneTest, TheDriverLibrarySpeaksTheTextAndReportsTheMarksInOrder) {
  HMODULE driver = LoadLibraryW(u"\\Program Files\\Quorvel\\Zym\\Fluvane\\Fluvane.dll");
  ASSERT_NE(driver, nullptr);
  auto entry = [driver](const char* name) { return reinterpret_cast<void*>(GetProcAddressA(driver, name)); };
  auto initialise = reinterpret_cast<DWORD (*)(const WCHAR*, DWORD)>(entry("SyndInitialise"));
  auto open = reinterpret_cast<DWORD (*)(DWORD)>(entry("SyndOpenSynth"));
  auto append = reinterpret_cast<DWORD (*)(DWORD, const WCHAR*, DWORD, DWORD, const LONG*, DWORD)>(entry("SyndAppend"));
  auto speak = reinterpret_cast<DWORD (*)(DWORD, DWORD, DWORD)>(entry("SyndSpeak"));
  auto index = reinterpret_cast<DWORD (*)(DWORD, DWORD*, DWORD*)>(entry("SyndIndex"));
  ASSERT_EQ(initialise(fluvane_key_path, 0), DRIVER_OK);
  ASSERT_EQ(open(1), DRIVER_OK);
  host::take_transcript();
  host::keep_played_audio(true);
  host::take_audio_output();
  host::clock::use_virtual(true);
  ASSERT_EQ(append(1, u"Hello", 0, 1, nullptr, 0), DRIVER_OK);
  ASSERT_EQ(append(1, u" world", 0, 2, nullptr, 0), DRIVER_OK);
  ASSERT_EQ(speak(1, 3, 0), DRIVER_OK);
  std::vector<DWORD> marks;
  DWORD mark = 0, speaking = 1;
  for (int step = 0; step < 2000 && speaking; ++step) {
    ASSERT_EQ(index(1, &mark, &speaking), DRIVER_OK);
    if (marks.empty() || marks.back() != mark) marks.push_back(mark);
    host::clock::advance(10);
  }
  host::clock::use_virtual(false);
  EXPECT_EQ(speaking, 0u);
  EXPECT_EQ(marks, (std::vector<DWORD>{1, 2, 3}));
  std::string spoken;
  for (const auto& line : host::take_transcript()) spoken += line.text;
  EXPECT_NE(spoken.find("Hello"), std::string::npos);
  EXPECT_NE(spoken.find("world"), std::string::npos);
  bool sound = false;
  for (const host::AudioBuffer& buffer : host::take_audio_output())
    for (int16_t sample : buffer.samples) sound = sound || sample > 100 || sample < -100;
  EXPECT_TRUE(sound);
  FreeLibrary(driver);
}

}  // namespace
}  // namespace fluvane_test

namespace fluvane_test {
namespace {

std::string in_code_page(const std::u16string& text, UINT code_page) {
  int size = WideCharToMultiByte(code_page, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string bytes(size > 0 ? static_cast<size_t>(size) : 0u, '\0');
  WideCharToMultiByte(code_page, 0, text.c_str(), -1, bytes.data(), size, nullptr, nullptr);
  if (!bytes.empty()) bytes.pop_back();
  return bytes;
}

// With the installed settings files, each text goes to the engine in its language's code
// page, every letter and every punctuation mark kept: under the English, French and German
// voices as under the Japanese, characters that the code page lacks (and the backquote) go as
// the engine's annotations. What the engine hands its synthesiser (the transcript) is the text
// as written.
TEST_F(FluvaneTest, LettersOfLatinOneLatinExtendedAndJapaneseAndPunctuationReachTheEngineUnderEveryVoice) {
  host::testing::TemporaryVoiceFolder voices;
  voices.write_voice("lang/gmw/en", "Test English", "en-gb");
  voices.write_voice("lang/roa/fr", "Test French", "fr");
  voices.write_voice("lang/gmw/de", "Test German", "de");
  voices.write_voice("lang/jpx/ja", "Test Japanese", "ja");
  test_mode::offer_languages({0x10001, 0x30000, 0x40000, 0x80000});
  std::filesystem::path installed = std::filesystem::path(PHONE_SOURCE_DIR) / "data" / driver_folder;
  for (const auto& entry : std::filesystem::directory_iterator(installed))
    std::filesystem::copy_file(entry.path(), root_->path() / driver_folder / entry.path().filename(),
                               std::filesystem::copy_options::overwrite_existing);
  test_mode::set_timed_silence(1);
  struct Case {
    std::vector<LONG> languages;  // the voices that read it
    std::u16string text;
    std::string engine_text;  // as the engine gets it; empty: not compared
    std::u16string heard = {};  // what the engine says; empty: the text
  };
  const std::vector<LONG> latin_voices = {44, 33, 49};
  const std::u16string japanese = u"\u65e5\u672c\u8a9e\u306e\u30c6\u30ad\u30b9\u30c8\u3002\uff21\uff22 \uff76\uff85";
  const std::u16string punctuation =
      u"Zpr\u00e1vy \u2013 \u017dena \u2014 \u201eUvozovky\u201c \u2018a\u2019 \u00abb\u00bb \u2026 \u2022 5\u00a0\u20ac";
  const Case cases[] = {
      {latin_voices, u"T\u00e9l\u00e9rama Soci\u00e9t\u00e9", "T\xe9l\xe9rama Soci\xe9t\xe9"},
      {latin_voices, u"f\u00fcr Stra\u00dfe \u00c0 \u00f1 \u00f8", "f\xfcr Stra\xdf" "e \xc0 \xf1 \xf8"},
      {latin_voices, u"\u017dena \u0160um \u0152uvre \u0178", "\x8e" "ena \x8aum \x8cuvre \x9f"},
      {latin_voices, u"\u017dena zm\u011bnila \u010deskou v\u011bdu, \u0159\u016f\u017ee",
       "\x8e" "ena zm`u011Bnila `u010Deskou v`u011Bdu, `u0159`u016F\x9e" "e"},
      {latin_voices, u"M\u0101ori \u010capek \u0141\u00f3d\u017a \u021aara \u01a1 \u1ea1",
       "M`u0101ori `u010Capek `u0141\xf3" "d`u017A `u021Aara `u01A1 `u1EA1"},
      {latin_voices, u"John\u00a0Gruber don\u2019t", "John\xa0Gruber don\x92t"},
      {latin_voices, u"\u65e5\u672c\u8a9e\u306e\u30c6\u30ad\u30b9\u30c8\u3002 \uff76\uff85",
       "`u65E5`u672C`u8A9E`u306E`u30C6`u30AD`u30B9`u30C8`u3002 `uFF76`uFF85"},
      {latin_voices, punctuation,
       "Zpr\xe1vy \x96 \x8e" "ena \x97 \x84Uvozovky\x93 \x91" "a\x92 \xab" "b\xbb \x85 \x95 5\xa0\x80"},
      {latin_voices, u"10\u202f000 \u00bfQu\u00e9? \u00a1S\u00ed! 3\u00d7" "4 \u00a7 2 \u00b0C",
       "10`u202F000 \xbfQu\xe9? \xa1S\xed! 3\xd7" "4 \xa7 2 \xb0" "C"},
      {latin_voices, u"\u300c\u6771\u4eac\u300d\u306f\u6674\u308c\uff01\uff08\u672c\u5f53\uff1f\uff09",
       "`u300C`u6771`u4EAC`u300D`u306F`u6674`u308C`uFF01`uFF08`u672C`u5F53`uFF1F`uFF09"},
      {latin_voices, u"a`b", "a`u0060b"},
      // Letters stored with combining marks reach the engine composed.
      {latin_voices, u"Kopfho\u0308rer Te\u0301le\u0301rama Z\u030Cena",
       "Kopfh\xf6rer T\xe9l\xe9rama \x8e" "ena", u"Kopfh\u00f6rer T\u00e9l\u00e9rama \u017dena"},
      {{81}, japanese, in_code_page(japanese, 932)},
      {{81}, u"Caf\u00e9 \u017dena", "Caf`u00E9 `u017Dena"},
      {{81}, punctuation, ""},
      {{81}, u"\u300c\u6771\u4eac\u300d\u306f\u6674\u308c\uff01\uff08\u672c\u5f53\uff1f\uff09", ""},
  };
  SynthContext& unit = open_unit();
  for (const Case& c : cases) {
    for (LONG language : c.languages) {
      SCOPED_TRACE(host::text::utf8_from_utf16(c.text) + " under language " + std::to_string(language));
      LONG values[9];
      for (LONG& value : values) value = -1;
      values[8] = language;
      ASSERT_EQ(unit.Append(c.text.c_str(), 0, 1, values, 0), DRIVER_OK);
      ASSERT_EQ(unit.Speak(2, 0), DRIVER_OK);
      std::string added;
      for (const std::string& call : take_calls())
        if (call.rfind("eciAddText(", 0) == 0) added += call.substr(call.find('"'), call.rfind('"') - call.find('"') + 1);
      if (!c.engine_text.empty()) {
        EXPECT_EQ(added, "\"" + c.engine_text + "\"");
      }
      std::string heard;
      DWORD mark = 0, speaking = 1;
      host::clock::use_virtual(true);
      for (int step = 0; step < 2000 && (speaking || heard.empty()); ++step) {
        ASSERT_EQ(unit.Index(&mark, &speaking), DRIVER_OK);
        for (const auto& line : host::take_transcript()) heard += line.text;
        host::clock::advance(10);
      }
      host::clock::use_virtual(false);
      EXPECT_EQ(heard, host::text::utf8_from_utf16(c.heard.empty() ? c.text : c.heard));
    }
  }
}

}  // namespace
}  // namespace fluvane_test
