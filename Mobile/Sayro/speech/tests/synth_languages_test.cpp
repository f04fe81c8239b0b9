// The synthesiser's character sets, special codes and language pairs against a stand-in of the
// client library that lists chosen characters and special codes per language.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "list_length.h"
#include "reader_settings.h"
#include "render.h"
#include "speech_links.h"
#include "synth_languages.h"

namespace {

struct Charset {
  std::vector<WORD> kinds[3];
  std::vector<DWORD> specials;  // pairs of words
  DWORD forced_count = 0;       // non-zero: the count answered for kind 0
};

std::map<DWORD, Charset> charsets;
std::map<DWORD, std::u16string> choice_texts;
int fetches = 0;

DWORD fake_get_char_set(DWORD, DWORD kind, void* buffer, DWORD* count, DWORD language) {
  auto found = charsets.find(language);
  if (found == charsets.end()) return 1;
  const Charset& set = found->second;
  if (kind == 3) {
    *count = static_cast<DWORD>(set.specials.size() / 2);
    if (buffer != nullptr) memcpy(buffer, set.specials.data(), set.specials.size() * 4);
    return 0;
  }
  const std::vector<WORD>& codes = set.kinds[kind];
  if (buffer == nullptr)
    *count = kind == 0 && set.forced_count ? set.forced_count : static_cast<DWORD>(codes.size());
  if (buffer != nullptr) {
    // Fills the room given and answers how many it has, which may be more.
    ++fetches;
    size_t room = std::min<size_t>(*count, codes.size());
    memcpy(buffer, codes.data(), room * 2);
    *count = static_cast<DWORD>(codes.size());
  }
  return 0;
}

DWORD fake_get_lang_id(DWORD, DWORD, DWORD*) { return 1; }

WCHAR* fake_choice_text(DWORD value) {
  auto found = choice_texts.find(value);
  if (found == choice_texts.end()) return nullptr;
  WCHAR* text = new WCHAR[found->second.size() + 1];
  memcpy(text, found->second.c_str(), (found->second.size() + 1) * sizeof(WCHAR));
  return text;
}

constexpr DWORD MARK = 0x80000000;
constexpr DWORD VOICE_A = SYNTH_VOICE_LANGUAGE + 1;
constexpr DWORD VOICE_B = SYNTH_VOICE_LANGUAGE + 2;

class SynthLanguages : public ::testing::Test {
 protected:
  void SetUp() override {
    charsets.clear();
    choice_texts.clear();
    fetches = 0;
    synth_table_calls = {fake_get_char_set, fake_get_lang_id, fake_choice_text};
    reader_settings = new ReaderSettings;
    reader_settings->current_synth_user = &user;
  }
  void TearDown() override {
    free_synth_charsets();
    forget_language_pairs();
    reset_synth_table_calls();
    reset_speech_links();
    reader_settings->current_synth_user = nullptr;
    delete reader_settings;
    reader_settings = nullptr;
  }
  int adjust_count() const { return list_length(user.adjusts_head); }
  SynthUserSettings user{nullptr, nullptr};
};

TEST_F(SynthLanguages, CharacterClassesComeFromTheMergedSortedSet) {
  charsets[44].kinds[0] = {'b', 'a', 'c'};
  charsets[44].kinds[1] = {0x301};
  charsets[44].kinds[2] = {'.', '\''};
  load_synth_charset(44);
  fill_synth_language_links(&synth_links);
  fill_synth_language_links(&render_links);
  struct Case {
    DWORD code;
    DWORD char_class;
  } cases[] = {{'a', 0}, {'c', 0}, {0x301, 1}, {'.', 2}, {'\'', 2},
               {700, 2},  // the modifier-letter apostrophe is the apostrophe
               {'z', 255}, {0, 255}};
  for (const Case& c : cases) EXPECT_EQ(c.char_class, synth_links.synth_char_class(c.code)) << c.code;
}

// Classes as the server gives them (each in code order, one of them large) and a class out of
// order: every code is found with its class, and a code that two classes list keeps the class
// asked first.
TEST_F(SynthLanguages, LargeOrderedClassesAndACodeInTwoClasses) {
  std::vector<WORD>& letters = charsets[86].kinds[0];
  for (WORD code = '0'; code <= '9'; ++code) letters.push_back(code);
  for (WORD code = 'A'; code <= 'Z'; ++code) letters.push_back(code);
  for (WORD code = 0x4E00; code <= 0x9FFF; ++code) letters.push_back(code);
  letters.push_back(0xF900);
  charsets[86].kinds[1] = {' ', '\'', ',', 0x3001, 0x9FFF};  // 0x9FFF also a letter
  charsets[86].kinds[2] = {'~', '#', ',', '!'};              // out of order; ',' also a modifier
  load_synth_charset(86);
  struct Case {
    DWORD code;
    DWORD char_class;
  } cases[] = {{'0', 0},    {'Z', 0},    {0x4E00, 0}, {0x7000, 0}, {0x9FFF, 0}, {0xF900, 0},
               {' ', 1},    {'\'', 1},   {700, 1},    {',', 1},    {0x3001, 1}, {'!', 2},
               {'#', 2},    {'~', 2},    {'a', 255},  {0x4DFF, 255}, {0xA000, 255}, {0xFFFF, 255}};
  for (const Case& c : cases) EXPECT_EQ(c.char_class, synth_char_class(c.code)) << std::hex << c.code;
}

// A language without letters, or with letters alone: the classes it has are found as they are.
TEST_F(SynthLanguages, ALanguageWithoutLettersOrWithLettersAlone) {
  charsets[44].kinds[1] = {' ', ',', 0x3001};
  charsets[44].kinds[2] = {'!', ',', 0x3002};  // ',' also a modifier
  charsets[49].kinds[0] = {'a', 'b', 0x4E00};
  load_synth_charset(44);
  struct Case {
    DWORD code;
    DWORD char_class;
  } marks[] = {{' ', 1}, {',', 1}, {0x3001, 1}, {'!', 2}, {0x3002, 2}, {'a', 255}};
  for (const Case& c : marks) EXPECT_EQ(c.char_class, synth_char_class(c.code)) << std::hex << c.code;
  load_synth_charset(49);
  Case letters[] = {{'a', 0}, {'b', 0}, {0x4E00, 0}, {',', 255}, {' ', 255}};
  for (const Case& c : letters) EXPECT_EQ(c.char_class, synth_char_class(c.code)) << std::hex << c.code;
}

// Languages whose classes come the same share one set; one that differs in a code or where a
// class ends has its own; each is found again when selected, and freeing them all is sound.
TEST_F(SynthLanguages, LanguagesWithTheSameClassesShareTheirSet) {
  for (DWORD language : {44u, 49u, 33u, 86u}) {
    charsets[language].kinds[0] = {'a', 'b'};
    charsets[language].kinds[1] = {' ', ','};
    charsets[language].kinds[2] = {'!', ','};
  }
  charsets[33].kinds[0] = {'a', 0xE9};          // another letter
  charsets[86].kinds[0] = {'a', 'b', ' '};      // the same codes, a class ending elsewhere
  charsets[86].kinds[1] = {','};
  for (DWORD language : {44u, 49u, 33u, 86u}) load_synth_charset(language);
  struct Case {
    DWORD language;
    DWORD code;
    DWORD char_class;
  } cases[] = {{44, 'b', 0}, {44, ',', 1}, {44, '!', 2}, {44, 0xE9, 255}, {49, 'b', 0}, {49, ' ', 1},
               {49, '!', 2}, {33, 0xE9, 0}, {33, 'b', 255}, {33, ',', 1}, {86, ' ', 0}, {86, ',', 1},
               {86, '!', 2}};
  for (const Case& c : cases) {
    ASSERT_EQ(1, select_synth_charset(c.language));
    EXPECT_EQ(c.char_class, synth_char_class(c.code)) << c.language << " " << std::hex << c.code;
  }
}

TEST_F(SynthLanguages, OutOfRangeCountsAndEmptySetsGiveUnlisted) {
  charsets[44].kinds[0] = {'a'};
  charsets[44].forced_count = 70000;
  load_synth_charset(44);
  EXPECT_EQ(0, fetches);
  EXPECT_EQ(255u, synth_char_class('a'));
  // A second answer larger than the first is cut to the first.
  free_synth_charsets();
  charsets[44].kinds[0] = {'b', 'a'};
  charsets[44].forced_count = 1;
  load_synth_charset(44);
  EXPECT_EQ(0u, synth_char_class('b'));
  EXPECT_EQ(255u, synth_char_class('a'));
  // Nothing loaded at all: every character is unlisted.
  free_synth_charsets();
  EXPECT_EQ(255u, synth_char_class('a'));
}

// A set freed and loaded again with the same number of codes in other classes (its array may
// come back at the same address): each ASCII code has the class of the set now loaded.
TEST_F(SynthLanguages, ASetLoadedAgainGivesItsOwnClassesForASCIICodes) {
  struct Case {
    std::vector<WORD> kinds[3];
    DWORD a_class, comma_class;
  } cases[] = {{{{'a', ','}, {}, {}}, 0, 0},
               {{{}, {'a'}, {','}}, 1, 2},
               {{{','}, {}, {'a'}}, 2, 0}};
  for (const Case& c : cases) {
    free_synth_charsets();
    for (DWORD kind = 0; kind < 3; ++kind) charsets[44].kinds[kind] = c.kinds[kind];
    load_synth_charset(44);
    EXPECT_EQ(c.a_class, synth_char_class('a'));
    EXPECT_EQ(c.comma_class, synth_char_class(','));
    EXPECT_EQ(255u, synth_char_class('b'));
  }
}

TEST_F(SynthLanguages, ALanguageIsLoadedOnceAndSelectedAfter) {
  charsets[44].kinds[0] = {'a'};
  charsets[49].kinds[0] = {0xDF};
  load_synth_charset(44);
  EXPECT_EQ(0u, synth_char_class('a'));
  load_synth_charset(49);
  EXPECT_EQ(255u, synth_char_class('a'));
  EXPECT_EQ(0u, synth_char_class(0xDF));
  int fetched = fetches;
  load_synth_charset(44);
  EXPECT_EQ(fetched, fetches);
  EXPECT_EQ(0u, synth_char_class('a'));
  EXPECT_EQ(255u, synth_char_class(0xDF));
  EXPECT_EQ(1, select_synth_charset(49));
  EXPECT_EQ(0u, synth_char_class(0xDF));
}

TEST_F(SynthLanguages, MarkedSpecialCodesAreNumberedFromZero) {
  charsets[44].kinds[0] = {'a'};
  charsets[44].specials = {0x100, 0, 0x101, MARK, 0x102, 5, 0x103, MARK};
  load_synth_charset(44);
  settle_special_codes();
  EXPECT_EQ(2u, marked_special_count());
  EXPECT_TRUE(synth_has_special_code(1));
  EXPECT_FALSE(synth_has_special_code(2));
  EXPECT_EQ(0x101u, synth_special_code(0));
  EXPECT_EQ(0x103u, synth_special_code(1));
  EXPECT_EQ(0u, synth_special_code(2));
}

// The renderer reads the current language's special codes as code and value: the code is the
// first 16 bits of the pair, a value below 0x10000 a pause length; none gives no table.
TEST_F(SynthLanguages, TheRendererReadsTheSpecialCodesOfTheCurrentLanguage) {
  fill_synth_language_links(&synth_links);
  fill_synth_language_links(&render_links);
  DWORD count = 99;
  EXPECT_EQ(nullptr, render_links.special_codes(&count));
  EXPECT_EQ(0u, count);
  charsets[44].kinds[0] = {'a'};
  charsets[44].specials = {0x70100, 20, 0x101, MARK, 0x102, 100};
  load_synth_charset(44);
  settle_special_codes();
  const SynthSpecialCode* codes = render_links.special_codes(&count);
  ASSERT_EQ(3u, count);
  ASSERT_NE(nullptr, codes);
  EXPECT_EQ(0x100u, codes[0].code);
  EXPECT_EQ(20u, codes[0].value);
  EXPECT_EQ(0x101u, codes[1].code);
  EXPECT_EQ(MARK, codes[1].value);
  EXPECT_EQ(0x102u, codes[2].code);
  EXPECT_EQ(100u, codes[2].value);
  free_synth_charsets();
  EXPECT_EQ(nullptr, render_links.special_codes(&count));
  EXPECT_EQ(0u, count);
  reset_render_links();
}

TEST_F(SynthLanguages, NoSpecialCodesMeansNone) {
  charsets[44].kinds[0] = {'a'};
  load_synth_charset(44);
  settle_special_codes();
  EXPECT_FALSE(synth_has_special_code(0));
  EXPECT_EQ(0u, synth_special_code(0));
}

TEST_F(SynthLanguages, SelectingAnUncachedLanguageLowersSignalNumbersBeyondTheMarkedCodes) {
  charsets[44].specials = {0x101, MARK, 0x102, MARK, 0x103, MARK};
  load_synth_charset(44);
  settle_special_codes();
  ReaderSettings dialog;
  SynthUserSettings dialog_user(nullptr, nullptr);
  dialog.current_synth_user = &dialog_user;
  dialog_settings = &dialog;
  reader_settings->global.caps_type = 1;
  reader_settings->global.repeats_type = 3;
  user.record.caps_beep = 5;
  user.record.repeats_beep = 5;
  dialog_user.record.caps_beep = 5;
  EXPECT_EQ(0, select_synth_charset(49));
  EXPECT_EQ(0, user.record.caps_beep);
  EXPECT_EQ(2, user.record.repeats_beep);
  EXPECT_EQ(0, dialog_user.record.caps_beep);
  EXPECT_EQ(2, dialog_user.record.repeats_beep);
  // Numbers within the marked codes stay.
  user.record.caps_beep = 2;
  EXPECT_EQ(0, select_synth_charset(50));
  EXPECT_EQ(2, user.record.caps_beep);
  dialog.current_synth_user = nullptr;
  dialog_settings = nullptr;
}

TEST_F(SynthLanguages, VoiceLanguagesArePairedByTheirNames) {
  for (DWORD v : {VOICE_A, VOICE_B, SYNTH_VOICE_LANGUAGE + 3}) charsets[v].kinds[0] = {'a'};
  choice_texts[VOICE_A] = u"English";  // scores alike against U K and U S English
  choice_texts[VOICE_B] = u"German";
  load_synth_charset(44);  // not a voice language: not paired
  load_synth_charset(VOICE_A);
  load_synth_charset(VOICE_B);
  load_synth_charset(SYNTH_VOICE_LANGUAGE + 3);  // no name scores: paired with itself
  EXPECT_EQ(3u, voice_language_count());
  complete_language_pairs();
  fill_synth_language_links(&synth_links);
  fill_synth_language_links(&render_links);
  ASSERT_EQ(3u, language_pair_count());
  EXPECT_EQ(44u, synth_links.substitute_language(VOICE_A));
  EXPECT_EQ(49u, substitute_language(VOICE_B));
  EXPECT_EQ(SYNTH_VOICE_LANGUAGE + 3, substitute_language(SYNTH_VOICE_LANGUAGE + 3));
  EXPECT_EQ(7u, substitute_language(7));
  EXPECT_EQ(VOICE_B, reverse_substitute_language(49));
  EXPECT_EQ(33u, reverse_substitute_language(33));
  // Descriptions from the character table are spoken in the paired voice language.
  EXPECT_EQ(VOICE_B, render_links.reverse_substitute_language(49));
  reset_render_links();
}

TEST_F(SynthLanguages, NoVoiceLanguagesForgetThePairs) {
  charsets[VOICE_A].kinds[0] = {'a'};
  choice_texts[VOICE_A] = u"French";
  load_synth_charset(VOICE_A);
  complete_language_pairs();
  ASSERT_EQ(1u, language_pair_count());
  free_synth_charsets();
  load_synth_charset(44);
  complete_language_pairs();
  EXPECT_EQ(0u, language_pair_count());
}

TEST_F(SynthLanguages, StoredPairsKeepOneAdjustmentPerSignature) {
  const DWORD key = synth_signature(u"Engine", "ENG", nullptr, nullptr, 0);
  charsets[VOICE_A].kinds[0] = {'a'};
  choice_texts[VOICE_A] = u"French";
  for (int open = 0; open < 2; ++open) {
    take_stored_language_pairs(&user, key);
    if (open == 1) choice_texts[VOICE_A] = u"Italian";  // known pairs are kept
    load_synth_charset(VOICE_A);
    complete_language_pairs();
    store_language_pairs(&user, key);
    free_synth_charsets();
    forget_language_pairs();
  }
  ASSERT_EQ(1, adjust_count());
  const LangAdjust* adjust = static_cast<const LangAdjust*>(user.adjusts_head);
  EXPECT_EQ(key, adjust->key);
  ASSERT_EQ(1u, adjust->num_lang_adjust);
  EXPECT_EQ(VOICE_A, adjust->lang_adjust[0]);
  EXPECT_EQ(33u, adjust->lang_adjust[1]);
  // A changed signature finds no pairs and makes new ones.
  const DWORD other = synth_signature(u"Engine 2", "ENG", nullptr, nullptr, 0);
  EXPECT_NE(key, other);
  take_stored_language_pairs(&user, other);
  load_synth_charset(VOICE_A);
  complete_language_pairs();
  store_language_pairs(&user, other);
  EXPECT_EQ(39u, substitute_language(VOICE_A));
  EXPECT_EQ(2, adjust_count());
}

TEST_F(SynthLanguages, SignatureFoldsNamesAndChoices) {
  // h := h + (c xor h) over "A" (65) then the short name's signed byte 0xFF (-1).
  DWORD h = 0 + (65 ^ 0);
  h = h + (0xFFFFFFFFu ^ h);
  EXPECT_EQ(h, synth_signature(u"A", "\xFF", nullptr, nullptr, 0));
  const LONG values[] = {44};
  const WCHAR* texts[] = {u"x"};
  DWORD with = h + (44u ^ h);
  with = with + (static_cast<DWORD>('x') ^ with);
  EXPECT_EQ(with, synth_signature(u"A", "\xFF", values, texts, 1));
}

}  // namespace
