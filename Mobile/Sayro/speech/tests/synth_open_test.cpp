// An open and a close of a synthesiser through the installed table work, against a stand-in of
// the client library with a language parameter of voice languages: the pairs found, kept in
// one adjustment per synthesiser, and the text language.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "synth_wiring_fixture.h"
#include "list_length.h"
#include "reader_settings.h"
#include "speech_links.h"
#include "speech_server_link.h"
#include "synth_languages.h"
#include "synth_open.h"
#include "synth_params.h"
#include "utterance.h"

namespace {

constexpr LONG UK_VOICE = 0x40000001;
constexpr LONG DE_VOICE = 0x40000002;

std::vector<LONG> language_choices;
std::map<LONG, std::u16string> choice_texts;
std::vector<DWORD> listed_languages;

DWORD fake_query_param(DWORD, DWORD p, PARAM_DESCRIPTION* row) {
  if (p == 0) *row = {101, 0, 0, 0, 0};
  else *row = {static_cast<DWORD>(language_choices.size()), 0, PARAM_KIND_CHOICES, 0, 7};
  return 0;
}
DWORD fake_get_voice(DWORD, DWORD, LONG* values) {
  values[0] = 50;
  values[1] = language_choices[0];
  return 0;
}
DWORD fake_query_value(DWORD, DWORD p, DWORD choice, LONG* value) {
  if (p != 1 || choice >= language_choices.size()) return 1;
  *value = language_choices[choice];
  return 0;
}
DWORD fake_query_choice(DWORD, DWORD p, LONG value, DWORD, WCHAR* text, DWORD* length) {
  auto found = choice_texts.find(value);
  if (p != 1 || found == choice_texts.end()) return 1;
  *length = static_cast<DWORD>(found->second.size() + 1);
  if (text != nullptr) memcpy(text, found->second.c_str(), *length * sizeof(WCHAR));
  return 0;
}
const WCHAR* no_folder() { return u"\\Windows"; }

DWORD fake_char_set(DWORD, DWORD kind, void* buffer, DWORD* count, DWORD language) {
  *count = kind == 0 ? 1 : 0;
  if (buffer != nullptr && kind == 0) *static_cast<WORD*>(buffer) = language == 44 ? 'a' : 'b';
  return 0;
}
DWORD fake_lang_id(DWORD unit, DWORD index, DWORD* language) {
  if (unit != 1 || index >= listed_languages.size()) return 1;
  *language = listed_languages[index];
  return 0;
}
DWORD fake_query_synth(DWORD unit, SYNTH_DESCRIPTION* description, DWORD) {
  if (unit != 2) return 1;
  description->language_count = 0;
  return 0;
}

class SynthOpen : public ::testing::Test {
 protected:
  void SetUp() override {
    language_choices = {UK_VOICE, DE_VOICE};
    choice_texts = {{UK_VOICE, u"English"}, {DE_VOICE, u"German"}};
    listed_languages = {44};
    synth_param_calls = {fake_query_param, fake_get_voice, fake_query_value, fake_query_choice,
                         no_folder};
    synth_table_calls.get_char_set = fake_char_set;
    synth_table_calls.get_lang_id = fake_lang_id;
    zym_calls.query_synth = fake_query_synth;
    reader_settings = new ReaderSettings;
    reader_settings->current_synth_user = &user;
    wire_synth_tables();
  }
  void TearDown() override {
    speech_link.current_unit = 0;
    reset_synth_tables();
    forget_language_pairs();
    speech_link.current_unit = -1;
    reset_synth_open_links();
    for (ItemKindFunction& slot : item_kind_table) slot = nullptr;
    reset_speech_links();
    reset_synth_param_calls();
    reset_synth_table_calls();
    reset_zym_calls();
    reader_settings->current_synth_user = nullptr;
    delete reader_settings;
    reader_settings = nullptr;
  }
  void open() {
    speech_link.current_unit = 1;
    memcpy(speech_link.description.name, u"Engine", 14);
    strcpy(speech_link.description.short_name, "ENG");
    speech_link.description.param_count = 2;
    speech_link.description.language_count = static_cast<DWORD>(listed_languages.size());
    synth_open_links.build_synth_tables(1, false);
  }
  void close() {
    synth_open_links.reset_synth_tables();
    synth_open_links.forget_language_pairs();
  }
  int adjusts() const { return list_length(user.adjusts_head); }
  SynthUserSettings user{nullptr, nullptr};
};

TEST_F(SynthOpen, AnOpenPairsVoiceLanguagesAndLoadsTheirCharacterSets) {
  open();
  EXPECT_EQ(44u, synth_links.substitute_language(UK_VOICE));
  EXPECT_EQ(49u, synth_links.substitute_language(DE_VOICE));
  EXPECT_EQ(2u, voice_language_count());
  EXPECT_EQ(0u, synth_links.synth_char_class('b'));  // the last language loaded is current
  EXPECT_EQ(1, synth_links.select_synth_charset(44));
  EXPECT_EQ(0u, synth_links.synth_char_class('a'));
  EXPECT_EQ(0, param_index(PARAM_VOLUME));
  EXPECT_EQ(1, param_index(PARAM_LANGUAGE));
  EXPECT_EQ(50, speech_link.live_values[0]);
  EXPECT_EQ(50u, voice_links.volume());  // the snapshot's volume; no speed parameter: 0
  EXPECT_EQ(0u, voice_links.speed());
}

TEST_F(SynthOpen, OpeningTwiceKeepsOneAdjustmentWithTheLastPairs) {
  open();
  close();
  EXPECT_EQ(-1, param_index(PARAM_LANGUAGE));
  EXPECT_EQ(255u, synth_links.synth_char_class('a'));
  EXPECT_EQ(0u, voice_links.volume());
  EXPECT_EQ(UK_VOICE, static_cast<LONG>(substitute_language(UK_VOICE)));
  open();
  close();
  ASSERT_EQ(1, adjusts());
  const LangAdjust* adjust = static_cast<const LangAdjust*>(user.adjusts_head);
  ASSERT_EQ(2u, adjust->num_lang_adjust);
  EXPECT_EQ(static_cast<DWORD>(UK_VOICE), adjust->lang_adjust[0]);
  EXPECT_EQ(44u, adjust->lang_adjust[1]);
  EXPECT_EQ(49u, adjust->lang_adjust[3]);
}

TEST_F(SynthOpen, AChangedLanguageGivesANewSignatureAndNewPairs) {
  open();
  close();
  choice_texts[DE_VOICE] = u"French";
  open();
  EXPECT_EQ(33u, substitute_language(DE_VOICE));
  close();
  EXPECT_EQ(2, adjusts());
}

TEST_F(SynthOpen, TheTextLanguageIsTheUnitsLanguageNearestTheWantedOne) {
  listed_languages = {33, 44};
  open();
  reader_settings->global.system_language = 44;
  select_voice_language(1, 33);
  EXPECT_EQ(0, select_voice_language(1, 33));
  EXPECT_EQ(1, select_voice_language(1, 0));  // the system language
  EXPECT_EQ(44u, text_language());
  EXPECT_EQ(1, select_voice_language(1, 7));  // not there: the first
  EXPECT_EQ(33u, text_language());
  EXPECT_EQ(1, select_voice_language(2, 33));  // a unit without languages
  EXPECT_EQ(44u, text_language());
}

// An open makes the user record's languages (and the dialogs' copy of them) languages the
// synthesiser takes: a language it has stays, any other gives way to the system language when
// the synthesiser has that, else to its first language.
TEST_F(SynthOpen, AnOpenMakesTheUserRecordsLanguagesOnesTheSynthesiserTakes) {
  struct Case {
    DWORD system, prompt, screen, want_prompt, want_screen;
  };
  const Case cases[] = {
      {44, 0, 0, 44, 44},   // a record that names no language
      {44, 33, 7, 33, 44},  // one language taken, one not
      {49, 0, 0, 33, 33},   // the system's language is not taken either
  };
  language_choices = {33, 44};
  choice_texts = {{33, u"French"}, {44, u"English"}};
  ReaderSettings dialogs;
  SynthUserSettings dialog_user{nullptr, nullptr};
  dialogs.current_synth_user = &dialog_user;
  dialog_settings = &dialogs;
  for (const Case& c : cases) {
    reader_settings->global.system_language = c.system;
    user.record.prompt_language = dialog_user.record.prompt_language = c.prompt;
    user.record.screen_language = dialog_user.record.screen_language = c.screen;
    open();
    for (const SynthUserSettings* record : {&user, &dialog_user}) {
      EXPECT_EQ(c.want_prompt, record->record.prompt_language) << c.prompt;
      EXPECT_EQ(c.want_screen, record->record.screen_language) << c.screen;
    }
    close();
  }
  dialogs.current_synth_user = nullptr;
  dialog_settings = nullptr;
}

// A reader language becomes the synthesiser's own value of it through the stored pairs, and
// the text language becomes the synthesiser's language nearest the system's.
TEST_F(SynthOpen, AnOpenGivesTheRecordTheSynthesisersOwnValueAndChoosesTheTextLanguage) {
  select_voice_language(2, 0);  // a unit without languages: 44
  listed_languages = {33, 44};
  reader_settings->global.system_language = 33;
  user.record.prompt_language = 44;
  user.record.screen_language = 49;
  open();
  EXPECT_EQ(static_cast<DWORD>(UK_VOICE), user.record.prompt_language);
  EXPECT_EQ(static_cast<DWORD>(DE_VOICE), user.record.screen_language);
  EXPECT_EQ(33u, text_language());
}

}  // namespace
