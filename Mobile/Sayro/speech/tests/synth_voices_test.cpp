// The voices of a synthesiser's user record against a stand-in of the client library with
// built-in voices in two languages (optionally told apart by a voicelang parameter): a first
// open, the role voices, name patterns, a new voicelang value, a changed parameter count and
// the "No Speech" placeholders.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "synth_wiring_fixture.h"
#include "qvl_pro_s.h"
#include "list_length.h"
#include "reader_settings.h"
#include "render.h"
#include "speech_server_link.h"
#include "synth_languages.h"
#include "synth_open.h"
#include "synth_params.h"
#include "utterance.h"
#include "synth_voices.h"
#include "testing/device_root_fixture.h"

namespace {

constexpr DWORD VOLUME = 0, SPEED = 1, LANGUAGE = 2, VOICELANG = 3;

struct StandIn {
  bool with_voicelang = false;
  std::vector<LONG> voicelang_choices;
  std::vector<std::vector<LONG>> voices;  // per built-in voice: its values
  std::vector<std::u16string> voice_names;
};
StandIn synth;

DWORD params_now() { return synth.with_voicelang ? 4 : 3; }

DWORD fake_query_param(DWORD, DWORD p, PARAM_DESCRIPTION* row) {
  switch (p) {
    case VOLUME: *row = {101, 0, 0, 0, 0}; return 0;
    case SPEED: *row = {10, 0, 0, 0, 1}; return 0;
    case LANGUAGE: *row = {2, 0, PARAM_KIND_CHOICES, 0, 7}; return 0;
    default:
      *row = {static_cast<DWORD>(synth.voicelang_choices.size()), 0, PARAM_KIND_CHOICES, 0, 13};
      return 0;
  }
}
DWORD fake_get_voice(DWORD, DWORD j, LONG* values) {
  if (j >= synth.voices.size()) return 1;
  std::copy(synth.voices[j].begin(), synth.voices[j].begin() + params_now(), values);
  return 0;
}
DWORD fake_query_value(DWORD, DWORD p, DWORD choice, LONG* value) {
  const std::vector<LONG> languages = {44, 49};
  const std::vector<LONG>& list = p == LANGUAGE ? languages : synth.voicelang_choices;
  if ((p != LANGUAGE && p != VOICELANG) || choice >= list.size()) return 1;
  *value = list[choice];
  return 0;
}
// The voice list names its voices; the voicelang parameter names a value "Voice <hex>".
DWORD fake_query_choice(DWORD, DWORD p, LONG value, DWORD, WCHAR* text, DWORD* length) {
  std::u16string name;
  if (p == 0xFFFFFFFF && static_cast<size_t>(value) < synth.voice_names.size())
    name = synth.voice_names[value];
  else if (p == VOICELANG)
    name = value == (49 << 16) + 1 ? u"Greta" : value == (44 << 16) + 2 ? u"Fred" : u"Jane";
  else
    return 1;
  *length = static_cast<DWORD>(name.size() + 1);
  if (text != nullptr) memcpy(text, name.c_str(), *length * sizeof(WCHAR));
  return 0;
}
const WCHAR* folder() { return u"\\Windows"; }
DWORD fake_lang_id(DWORD, DWORD index, DWORD* language) {
  if (index > 1) return 1;
  *language = index == 0 ? 44 : 49;
  return 0;
}
DWORD fake_char_set(DWORD, DWORD, void*, DWORD* count, DWORD) {
  *count = 0;
  return 0;
}

class SynthVoices : public ::testing::Test {
 protected:
  void SetUp() override {
    synth = {};
    // Three voices without a voicelang parameter: each speaks both languages.
    synth.voices = {{50, 3, 49, 0}, {60, 4, 44, 0}, {70, 5, 44, 0}};
    synth.voice_names = {u"Anna", u"Bob", u"Carl"};
    synth_param_calls = {fake_query_param, fake_get_voice, fake_query_value, fake_query_choice,
                         folder};
    synth_table_calls.get_lang_id = fake_lang_id;
    synth_table_calls.get_char_set = fake_char_set;
    reader_settings = new ReaderSettings;
    reader_settings->default_synth_user = new SynthUserSettings(nullptr, nullptr);
    reader_settings->current_synth_user = &user;
    user.record.prompt_language = 44;
    user.record.screen_language = 49;
    wire_synth_tables();
  }
  void TearDown() override {
    speech_link.current_unit = 0;
    reset_synth_tables();
    free_param_values();
    forget_language_pairs();
    speech_link.current_unit = -1;
    speech_link.description.voice_count = 0;
    reset_synth_open_links();
    for (ItemKindFunction& slot : item_kind_table) slot = nullptr;
    reset_synth_param_calls();
    reset_synth_table_calls();
    reader_settings->current_synth_user = nullptr;
    delete reader_settings;
    reader_settings = nullptr;
    qvlpro_DeletePrompts();
  }
  // Voices told apart by their voicelang values: Jane English, Greta German.
  void use_voicelang() {
    synth.with_voicelang = true;
    synth.voicelang_choices = {(44 << 16) + 1, (49 << 16) + 1};
    synth.voices = {{50, 3, 0, (44 << 16) + 1}, {60, 4, 0, (49 << 16) + 1}};
  }
  void open(bool new_record) {
    speech_link.current_unit = 1;
    strcpy(speech_link.description.short_name, "ENG");
    speech_link.description.param_count = params_now();
    speech_link.description.language_count = 2;
    speech_link.description.voice_count = static_cast<DWORD>(synth.voices.size());
    synth_open_links.build_synth_tables(1, new_record);
    synth_open_links.choose_role_voices(nullptr);
  }
  // Each voice as "name lang#index flags".
  std::vector<std::string> voices() const {
    std::vector<std::string> shown;
    for (List2* item = user.voices_head; item != nullptr; item = item->next) {
      const SynthVoice* voice = static_cast<const SynthVoice*>(item);
      std::string name(voice->name, voice->name + std::char_traits<char16_t>::length(voice->name));
      shown.push_back(name + " " + std::to_string(voice->lang) + "#" +
                      std::to_string(voice->index) + " " + std::to_string(voice->flags));
    }
    return shown;
  }
  SynthUserSettings user{nullptr, nullptr};
};

TEST_F(SynthVoices, AFirstOpenBuildsEveryLanguagesVoicesAndSetsTheRoles) {
  open(true);
  // The prompt voice is the lowest English voice; roles 1 to 5 (bits 62) the lowest German one.
  EXPECT_EQ((std::vector<std::string>{"Anna 44#0 1", "Bob 44#1 0", "Carl 44#2 0", "Anna 49#0 62",
                                      "Bob 49#1 0", "Carl 49#2 0"}),
            voices());
  const SynthVoice* german = nth_voice_of_language(0);
  ASSERT_NE(nullptr, german);
  ASSERT_EQ(3u, german->len);
  EXPECT_EQ(49u, german->vblock[LANGUAGE]);
  EXPECT_EQ(german, role_voice(role_of_voice_code(4)));
  EXPECT_EQ(0u, current_voice_number());
  LONG value = 0;
  EXPECT_EQ(1, get_voice_param(SPEED, &value, 1));
  EXPECT_EQ(3, value);
}

// The renderer speaks a block with its role's voice: prompts (code 1) with the English
// prompt voice, text (4), navigation (7) and any other code with the German screen voice; a
// voice that does not hold a value for every parameter is not handed over.
TEST_F(SynthVoices, TheRendererGetsTheValuesOfABlocksRoleVoice) {
  open(true);
  ASSERT_NE(nullptr, render_links.role_voice);
  const struct {
    DWORD code;
    DWORD language;
  } cases[] = {{1, 44}, {4, 49}, {7, 49}, {0, 49}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    LONG* values = render_links.role_voice(c.code);
    ASSERT_NE(nullptr, values);
    EXPECT_EQ(static_cast<LONG>(c.language), values[LANGUAGE]);
    EXPECT_EQ(reinterpret_cast<LONG*>(role_voice(role_of_voice_code(c.code))->vblock), values);
  }
  SynthVoice* prompt_voice = role_voice(0);
  --prompt_voice->len;
  EXPECT_EQ(nullptr, render_links.role_voice(1));
  ++prompt_voice->len;
  reset_render_links();
}

TEST_F(SynthVoices, EqualLanguagesPutSeveralRoleBitsOnOneVoice) {
  user.record.screen_language = 44;
  open(true);
  EXPECT_EQ("Anna 44#0 63", voices()[0]);
  EXPECT_EQ("Anna 49#0 0", voices()[3]);
}

TEST_F(SynthVoices, APatternThatMatchesOnlyAScreenVoiceFallsBackOnTheRules) {
  use_voicelang();
  open(true);
  EXPECT_EQ((std::vector<std::string>{"Jane 44#0 1", "Greta 49#0 62"}), voices());
  static_cast<SynthVoice*>(user.voices_head)->flags = 0;
  EXPECT_EQ(0, synth_open_links.choose_role_voices(u"Gre*"));
  EXPECT_EQ((std::vector<std::string>{"Jane 44#0 1", "Greta 49#0 62"}), voices());
  user.record.screen_language = 44;
  EXPECT_EQ(1, synth_open_links.choose_role_voices(u"J*"));
  EXPECT_EQ("Jane 44#0 63", voices()[0]);
}

TEST_F(SynthVoices, VolumeAndSpeedAreSetInEveryVoice) {
  open(true);
  // A voice of another length (not yet thinned) is left alone.
  SynthVoice* short_voice = new SynthVoice(&user.voices_head, &user.voices_tail);
  short_voice->len = 1;
  short_voice->vblock = new DWORD[1]{7};
  EXPECT_EQ(0, set_param_value(VOLUME, 33));
  EXPECT_EQ(1, set_param_value(LANGUAGE, 49));
  EXPECT_EQ(7u, short_voice->vblock[0]);
  delete short_voice;
  for (List2* item = user.voices_head; item != nullptr; item = item->next)
    EXPECT_EQ(33u, static_cast<SynthVoice*>(item)->vblock[VOLUME]);
  EXPECT_EQ(33, speech_link.live_values[VOLUME]);
  EXPECT_EQ(0, set_param_value(-1, 0));
}

TEST_F(SynthVoices, ANewVoicelangValueAddsOneVoiceWithTheNextFreeNumber) {
  use_voicelang();
  open(true);
  synth_open_links.reset_synth_tables();
  synth.voicelang_choices.push_back((44 << 16) + 2);
  synth.voices.push_back({70, 5, 0, (44 << 16) + 2});
  open(false);
  EXPECT_EQ((std::vector<std::string>{"Jane 44#0 1", "Greta 49#0 62", "Fred 44#1 0"}), voices());
  ASSERT_EQ(3u, user.num_voicelangs);
  EXPECT_EQ(static_cast<DWORD>((44 << 16) + 2), user.voicelangs[2]);
}

TEST_F(SynthVoices, AChangedParameterCountBuildsTheVoicesAgain) {
  open(true);
  static_cast<SynthVoice*>(user.voices_head)->flags = 0;
  synth_open_links.reset_synth_tables();
  synth.with_voicelang = true;
  synth.voicelang_choices = {(44 << 16) + 1};
  synth.voices = {{50, 3, 0, (44 << 16) + 1}};
  open(false);
  synth_open_links.settle_voices();
  // German has no voice now: a placeholder keeps the language usable.
  ASSERT_EQ(2u, voices().size());
  EXPECT_EQ("Jane 44#0 1", voices()[0]);
  const SynthVoice* german = static_cast<const SynthVoice*>(user.voices_tail);
  EXPECT_EQ(49u, german->lang);
  EXPECT_EQ(4u, german->len);
}

TEST_F(SynthVoices, NoSpeechGivesPlaceholdersNamedByTheirPrompt) {
  host::testing::TemporaryDeviceRoot root{"synth_voices"};
  root.write_file("Lang/PRO00044.INI", "NO_SPEECH_VOICE = Silent voice\r\n");
  ASSERT_GT(qvlpro_LoadPrompts(44, u"\\Lang", 0, 0), 0);
  reader_settings->global.system_language = 1;
  user.record.screen_language = 1;
  rebuild_voices(reader_settings, true);
  EXPECT_EQ((std::vector<std::string>{"Silent voice 1#0 62", "Silent voice 44#0 1"}), voices());
  EXPECT_EQ(1u, static_cast<SynthVoice*>(user.voices_head)->len);
}

TEST_F(SynthVoices, DialogSettingsGetTheSameVoices) {
  open(true);
  ReaderSettings dialog;
  SynthUserSettings dialog_user(nullptr, nullptr);
  dialog.current_synth_user = &dialog_user;
  dialog_settings = &dialog;
  synth_open_links.settle_voices();
  EXPECT_EQ(user.record.screen_language, dialog_user.record.screen_language);
  EXPECT_EQ(6, list_length(dialog_user.voices_head));
  EXPECT_EQ(62u, static_cast<SynthVoice*>(dialog_user.voices_head->next->next->next)->flags);
  dialog.current_synth_user = nullptr;
  dialog_settings = nullptr;
}

}  // namespace
