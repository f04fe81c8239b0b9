// The settings object: what a new one holds, and that its destructor releases everything it
// owns once (the sanitizers catch a release twice or after free; what stays is counted).
#include <gtest/gtest.h>

#include <string.h>

#include "heap_strings.h"
#include "reader_pools.h"
#include "reader_settings.h"
#include "verbosity.h"

namespace {

// Entries of each kind that count how many of them are alive.
int live_entries = 0;

template <class Entry>
class Counted : public Entry {
 public:
  Counted(List2** head, List2** tail) : Entry(head, tail) { ++live_entries; }
  ~Counted() override { --live_entries; }
};

class CountedMenuItem : public SimpleGuiItem {
 public:
  explicit CountedMenuItem(SimpleGuiItem* parent) : SimpleGuiItem(nullptr, u"item", parent) {
    ++live_entries;
  }
  ~CountedMenuItem() override { --live_entries; }
};

DWORD statevers_in_use() {
  POOL pool = reader_pools().pool(POOL_STATEVERB);
  return pool.count - pool.free_count;
}

class ReaderSettingsObject : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    pool_startup();
    setup_settings_tables();
    build_default_verbosity();
  }
  static void TearDownTestSuite() { free_default_state_lists(); }
};

TEST_F(ReaderSettingsObject, NewObjectHoldsTheBuiltInDefaults) {
  ReaderSettings* settings = new ReaderSettings;
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->global.verbosity_scheme, 3);
  EXPECT_EQ(settings->global.braille_verbosity_scheme, 2);
  EXPECT_EQ(settings->global.mag_flags, 0x1102u);
  EXPECT_EQ(settings->global.auto_map_update_type, 255);
  EXPECT_EQ(settings->file_version, 1u);
  EXPECT_EQ(settings->CurrentSynth, nullptr);
  EXPECT_EQ(settings->current_map, nullptr);
  EXPECT_EQ(settings->settings_menu_root, nullptr);
  for (Action* action : settings->user_action_table) EXPECT_EQ(action, nullptr);
  for (const ColourScheme& scheme : settings->colour_schemes)
    EXPECT_EQ(memcmp(&scheme, &sayro::colour_scheme_defaults, sizeof(scheme)), 0);
  EXPECT_EQ(settings->colour_schemes[22].tint1a, 0xE04040u);
  EXPECT_EQ(settings->colour_schemes[22].replacement[15], 15);
  delete settings;
}

TEST_F(ReaderSettingsObject, SchemesAreNumberedWithinTheirKind) {
  ReaderSettings* settings = new ReaderSettings;
  for (int index = 0; index < SCHEMES_PER_OUTPUT; ++index) {
    for (const VerbosityScheme* scheme :
         {&settings->speech_schemes[index], &settings->braille_schemes[index]}) {
      bool system = index < 4;
      EXPECT_EQ(scheme->kind, system ? 0u : 1u) << index;
      EXPECT_EQ(scheme->number, system ? DWORD(index) : DWORD(index - 4)) << index;
      EXPECT_EQ(scheme->flags, system ? 1u : 0u) << index;
      EXPECT_EQ(scheme->name, nullptr);
      EXPECT_EQ(scheme->entries[64].index, 64u);
      EXPECT_EQ(scheme->entries[0].first_state(), nullptr);
    }
    EXPECT_EQ(settings->speech_schemes[index].entries[10].braille, 0);
    EXPECT_EQ(settings->braille_schemes[index].entries[10].braille, 1);
  }
  delete settings;
}

TEST_F(ReaderSettingsObject, LabelScanRulesStartFromTheBuiltInSet) {
  ReaderSettings* settings = new ReaderSettings;
  const WORD first_rule[13] = {11, 5, 3, 0, 5, 5, 0, 5, 0, 10, 85, 0, 11};
  for (int document = 0; document < sayro::LABEL_DOCUMENT_KINDS; ++document) {
    const label_info* rules = settings->label_scan[document][0];
    EXPECT_EQ(memcmp(&rules[0], first_rule, sizeof(first_rule)), 0) << document;
    const WORD* second = reinterpret_cast<const WORD*>(&rules[1]);
    for (int place = 0; place < 20; ++place)
      EXPECT_EQ(second[place], place == 2 || place == 12 ? 1 : 0) << place;
    const WORD* third = reinterpret_cast<const WORD*>(&rules[2]);
    for (int place = 0; place < 20; ++place) EXPECT_EQ(third[place], place == 12 ? 1 : 0);
  }
  EXPECT_EQ(settings->label_scan[10][5][0].control_point, 5);  // an edit's label to its left
  delete settings;
}

TEST_F(ReaderSettingsObject, DestructorReleasesEverythingItOwns) {
  DWORD states_before = statevers_in_use();
  ReaderSettings* settings = new ReaderSettings;
  live_entries = 0;
  new Counted<DetectFilterCPItem>(&settings->filter_bindings_head, &settings->filter_bindings_tail);
  new Counted<Action>(&settings->default_actions_head, &settings->default_actions_tail);
  new Counted<Action>(&settings->user_actions_head, &settings->user_actions_tail);
  auto* synth = new Counted<SynthUserSettings>(&settings->synth_users_head,
                                               &settings->synth_users_tail);
  new Counted<SynthVoice>(&synth->voices_head, &synth->voices_tail);
  new Counted<LangAdjust>(&synth->adjusts_head, &synth->adjusts_tail);
  new Counted<SynthSystemSettings>(&settings->synth_systems_head, &settings->synth_systems_tail);
  settings->default_synth_user = new Counted<SynthUserSettings>(nullptr, nullptr);
  settings->default_synth_system = new Counted<SynthSystemSettings>(nullptr, nullptr);
  settings->current_synth_user = settings->default_synth_user;
  new Counted<BrailleUserSettings>(&settings->braille_users_head, &settings->braille_users_tail);
  new Counted<BrailleSystemSettings>(&settings->braille_systems_head,
                                     &settings->braille_systems_tail);
  settings->settings_menu_root = new CountedMenuItem(nullptr);
  new CountedMenuItem(new CountedMenuItem(settings->settings_menu_root));
  SetString(&settings->CurrentSynth, u"synth");
  SetString(&settings->speech_schemes[50].name, u"mine");
  SetString(&settings->braille_schemes[2].entries[3].user, u"text");
  merge_scheme_defaults(&settings->speech_schemes[3]);
  merge_scheme_defaults(&settings->braille_schemes[60]);
  EXPECT_EQ(live_entries, 14);
  EXPECT_GT(statevers_in_use(), states_before);

  delete settings;
  EXPECT_EQ(live_entries, 0);
  EXPECT_EQ(statevers_in_use(), states_before);
}

TEST_F(ReaderSettingsObject, NextVoiceNumberIsTheFirstFreeCandidate) {
  SynthUserSettings entry(nullptr, nullptr);
  EXPECT_EQ(entry.next_free_voice_number(1), 0u);
  const struct {
    DWORD lang, index;
  } voices[] = {{1, 0}, {1, 1}, {2, 2}, {1, 5}};
  for (const auto& given : voices) {
    auto* voice = new SynthVoice(&entry.voices_head, &entry.voices_tail);
    voice->lang = given.lang;
    voice->index = given.index;
  }
  EXPECT_EQ(entry.next_free_voice_number(1), 2u);  // 0, 1 taken: 2 (one past voice 1)
  EXPECT_EQ(entry.next_free_voice_number(2), 0u);
  EXPECT_EQ(entry.next_free_voice_number(3), 0u);
  EXPECT_EQ(entry.find_voice(5, 1), static_cast<SynthVoice*>(entry.voices_tail));
  EXPECT_EQ(entry.find_voice(5, 2), nullptr);
}

TEST_F(ReaderSettingsObject, FilterBindingIsFoundByAllThreeKeysOrDefaults) {
  ReaderSettings* settings = new ReaderSettings;
  const GUID map = {1, 2, 3, {4}};
  const GUID other = {9, 2, 3, {4}};
  auto* binding = new DetectFilterCPItem(&settings->filter_bindings_head,
                                         &settings->filter_bindings_tail);
  binding->record = {map, 7, 300, 0, {}};
  EXPECT_EQ(find_detect_filter_binding(settings, &map, 7, 300), &binding->record);
  for (const DETECTFILTER_BINDING* missing :
       {find_detect_filter_binding(settings, &other, 7, 300),
        find_detect_filter_binding(settings, &map, 8, 300),
        find_detect_filter_binding(settings, &map, 7, 301)}) {
    EXPECT_EQ(missing->action, 1);
    EXPECT_EQ(missing->action_id, 0u);
  }
  delete settings;
}

}  // namespace
