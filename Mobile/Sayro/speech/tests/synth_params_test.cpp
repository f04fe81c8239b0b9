// The synthesiser's parameters against a stand-in of the client library describing chosen
// parameters, and the value sets (line ends ignored) in "synths.ini" on a temporary device root.
#include <gtest/gtest.h>

#include <host/device_root.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "prompt_variables.h"
#include "qvl_pro_s.h"
#include "reader_settings.h"
#include "settings_files.h"
#include "speech_server_link.h"
#include "synth_params.h"
#include "synth_prompt_fields.h"
#include "utterance.h"
#include "testing/device_root_fixture.h"

namespace {

struct Param {
  PARAM_DESCRIPTION row;
  std::vector<LONG> choices{};
  std::map<LONG, std::u16string> texts{};
  bool fails = false;
};
std::vector<Param> params;
std::vector<LONG> voice0;

DWORD fake_query_param(DWORD, DWORD p, PARAM_DESCRIPTION* row) {
  if (p >= params.size() || params[p].fails) return 1;
  *row = params[p].row;
  return 0;
}
DWORD fake_get_voice(DWORD, DWORD, LONG* values) {
  std::copy(voice0.begin(), voice0.end(), values);
  return 0;
}
// A range answers its values 0 to count - 1; a parameter of the -1 kind answers -1 for -1.
DWORD fake_query_value(DWORD, DWORD p, DWORD choice, LONG* value) {
  if (p >= params.size()) return 1;
  const Param& param = params[p];
  if (choice == 0xFFFFFFFF && (param.row.kind & PARAM_KIND_TAKES_MINUS_ONE)) {
    *value = -1;
    return 0;
  }
  bool listed = (param.row.kind & PARAM_KIND_CHOICES) != 0;
  if (choice >= (listed ? param.choices.size() : param.row.count)) return 1;
  *value = listed ? param.choices[choice] : static_cast<LONG>(choice);
  return 0;
}
DWORD fake_query_choice(DWORD, DWORD p, LONG value, DWORD, WCHAR* text, DWORD* length) {
  if (p >= params.size()) return 1;
  auto found = params[p].texts.find(value);
  if (found == params[p].texts.end()) return 1;
  *length = static_cast<DWORD>(found->second.size() + 1);
  if (text != nullptr) memcpy(text, found->second.c_str(), *length * sizeof(WCHAR));
  return 0;
}
const WCHAR* test_folder() { return u"\\Windows"; }

PARAM_DESCRIPTION range(DWORD count, LONG minimum, WORD role) {
  return {count, minimum, 0, 0, role};
}
PARAM_DESCRIPTION choices(DWORD count, WORD role, BYTE extra = 0) {
  return {count, 0, static_cast<BYTE>(PARAM_KIND_CHOICES | extra), 0, role};
}

class SynthParams : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_root_ = host::device_root();
    root_ = std::make_unique<host::testing::TemporaryDeviceRoot>("synth_params");
    params.clear();
    voice0.clear();
    synth_param_calls = {fake_query_param, fake_get_voice, fake_query_value, fake_query_choice,
                         test_folder};
    reader_settings = new ReaderSettings;
    reader_settings->current_synth_system = &system_;
    reader_settings->current_synth_user = &user_;
    strcpy(speech_link.description.short_name, "ENG");
    speech_link.current_unit = 1;
  }
  void TearDown() override {
    free_param_table();
    free_param_values();
    reset_synth_param_calls();
    speech_link.current_unit = -1;
    speech_link.description.param_count = 0;
    reader_settings->current_synth_system = nullptr;
    reader_settings->current_synth_user = nullptr;
    delete reader_settings;
    reader_settings = nullptr;
    root_.reset();
    host::set_device_root(saved_root_);
  }
  // Opens a synthesiser with the parameters and voice 0 given.
  void open(std::vector<Param> with, std::vector<LONG> values) {
    params = std::move(with);
    voice0 = std::move(values);
    speech_link.description.param_count = static_cast<DWORD>(params.size());
    build_param_table(1);
  }
  std::string ini() const {
    std::ifstream in(root_->path() / "Windows" / "synths.ini", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string narrow;  // the file's characters without their high bytes
    for (char c : bytes)
      if (c != 0 && c != '\r') narrow += c;
    return narrow;
  }
  SynthSystemSettings system_{nullptr, nullptr};
  SynthUserSettings user_{nullptr, nullptr};
  std::filesystem::path saved_root_;
  std::unique_ptr<host::testing::TemporaryDeviceRoot> root_;
};

TEST_F(SynthParams, TheTableNamesRolesAndSetsTheirIndices) {
  Param unreadable;
  unreadable.row = range(5, 0, 1);
  unreadable.fails = true;
  open({{range(101, 0, 0)}, unreadable, {choices(2, 7)}, {choices(2, 13)}, {range(3, 0, 9)},
        {range(4, 0, 6)}, {range(9, 0, 1)}},
       {50, 0, 0, 0, 1, 2, 4});
  EXPECT_EQ(0, param_index(PARAM_VOLUME));
  EXPECT_EQ(6, param_index(PARAM_SPEED));  // the later of two counts; the unreadable one none
  EXPECT_EQ(2, param_index(PARAM_LANGUAGE));
  EXPECT_EQ(3, param_index(PARAM_VOICELANG));
  EXPECT_EQ(-1, param_index(PARAM_PITCH));
  EXPECT_EQ(std::u16string(u"treble"), param_name(4));
  EXPECT_EQ(nullptr, param_name(5));
  EXPECT_EQ(0u, param_row(1)->count);
  EXPECT_EQ(nullptr, param_row(7));
  EXPECT_EQ(50, speech_link.live_values[0]);
  EXPECT_EQ(4, speech_link.live_values[6]);
}

TEST_F(SynthParams, ChoicesAndValidity) {
  Param list{choices(3, 7)};
  list.choices = {44, 49, 33};
  Param minus{choices(3, 2, PARAM_KIND_TAKES_MINUS_ONE)};
  minus.choices = {10, 20, 30};
  open({{range(0, 0, 4)}, list, minus, {range(10, 5, 3)}}, {0, 44, 10, 0});
  // A zero parameter: index 0, valid value 0.
  EXPECT_EQ(0, value_choice_index(0, 7));
  EXPECT_EQ(0, valid_param_value(1, 0, 7));
  // A choice list: found, not found (the middle; -1 with the -1 kind), and -1 itself.
  EXPECT_EQ(2, value_choice_index(1, 33));
  EXPECT_EQ(1, value_choice_index(1, 7));
  EXPECT_EQ(-1, value_choice_index(2, 7));
  EXPECT_EQ(-1, value_choice_index(2, -1));
  // A range: values below the count are their own index.
  EXPECT_EQ(9, value_choice_index(3, 9));
  EXPECT_EQ(5, value_choice_index(3, 10));
  EXPECT_EQ(33, choice_value(1, 7));  // cut to the last choice
  EXPECT_EQ(44, choice_value(1, -3));
  EXPECT_TRUE(param_value_accepted(1, 1, 49));
  EXPECT_FALSE(param_value_accepted(1, 1, 7));
  EXPECT_EQ(5, valid_param_value(1, 3, 12));
  // The language parameter falls back on the system language, then the user's languages.
  reader_settings->global.system_language = 1;
  user_.record.prompt_language = 33;
  EXPECT_EQ(33, valid_param_value(1, 1, 7));
  user_.record.prompt_language = 2;
  EXPECT_EQ(44, valid_param_value(1, 1, 7));
  EXPECT_EQ(49, language_value_of_choice(1));
  EXPECT_EQ(2, language_choice_of_value(33));
  EXPECT_EQ(0, language_choice_of_value(99));
}

TEST_F(SynthParams, ValueTextsAreChoiceTextsElseTheShownNumber) {
  Param list{choices(2, 7)};
  list.choices = {44, 49};
  list.texts[44] = u"English";
  open({list, {range(10, 5, 3)}}, {44, 0});
  auto text = [](int p, LONG v) {
    WCHAR* t = param_value_text(p, v, 44);
    std::u16string s = t;
    delete[] t;
    return s;
  };
  EXPECT_EQ(u"English", text(0, 44));
  EXPECT_EQ(u"49", text(0, 49));
  EXPECT_EQ(u"8", text(1, 3));
}

class VolumeSteps : public SynthParams {
 protected:
  void SetUp() override {
    SynthParams::SetUp();
    open({{range(101, 0, 0)}, {range(10, 1, 1)}}, {0, 0});
    init_value_sets(true);
  }
  void at_volume(DWORD step) { speech_link.live_values[0] = 10 * static_cast<LONG>(step); }
  DWORD step_of(LONG value) {
    speech_link.live_values[0] = value;
    return volume_step();
  }
};

TEST_F(VolumeSteps, DefaultSetsAndSteps) {
  const DWORD volume10[] = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
  const DWORD volume9[] = {11, 22, 33, 44, 55, 66, 77, 88, 100};
  EXPECT_TRUE(std::equal(volume10, volume10 + 10, system_.record.volume10));
  EXPECT_TRUE(std::equal(volume9, volume9 + 9, system_.record.volume9));
  EXPECT_EQ(1u, step_of(0));
  EXPECT_EQ(1u, step_of(10));
  EXPECT_EQ(2u, step_of(11));
  EXPECT_EQ(10u, step_of(100));
  struct Case {
    DWORD from;
    int steps;
    bool wrapped;
    DWORD to;
  } cases[] = {{10, 1, true, 1}, {1, -1, true, 1}, {1, -3, false, 1}, {9, 5, false, 10},
               {4, 2, false, 6}, {4, -2, true, 2}};
  for (const Case& c : cases) {
    at_volume(c.from);
    LONG moved = c.wrapped ? param_step_wrapped(0, 0, c.steps) : param_step_clamped(0, 0, c.steps);
    EXPECT_EQ(c.to, step_of(moved)) << c.from << " by " << c.steps;
  }
}

TEST_F(VolumeSteps, OtherParametersStepByChoices) {
  Param list{choices(4, 7, PARAM_KIND_TAKES_MINUS_ONE)};
  list.choices = {44, 49, 33, 1};
  open({{range(101, 0, 0)}, list, {range(200, 0, 3)}}, {0, 44, 0});
  EXPECT_EQ(49, param_step_wrapped(1, 44, 1));
  EXPECT_EQ(-1, param_step_wrapped(1, 1, 1));  // past the end to the lowest, -1
  EXPECT_EQ(44, param_step_wrapped(1, -1, 1));
  EXPECT_EQ(1, param_step_wrapped(1, 44, -2));   // below -1: the last
  EXPECT_EQ(1, param_step_clamped(1, 44, 9));
  EXPECT_EQ(105, param_step_clamped(2, 100, 1));  // count / 40 a step
}

TEST_F(VolumeSteps, TheFileHoldsEachSetUnderItsSection) {
  std::string file = ini();
  EXPECT_NE(std::string::npos, file.find("[ENG_volume_0_100]")) << file;
  EXPECT_NE(std::string::npos, file.find("[ENG_speed_1_10]")) << file;
  EXPECT_NE(std::string::npos, file.find("1of10=10")) << file;
  EXPECT_NE(std::string::npos, file.find("9of9=100")) << file;
  // The sets load from the file at the next open, the record's own values overwritten.
  system_.record.speed9[0] = 7;
  init_value_sets(false);
  EXPECT_EQ(2u, system_.record.speed9[0]);
}

// A first start writes each set in one go; the file holds every key of every set, in order,
// each set's section once.
TEST_F(VolumeSteps, AFirstStartWritesEveryKeyOfEverySet) {
  std::string expected = "[ENG_volume_0_100]\n";
  for (int i = 1; i <= 9; ++i) expected += std::to_string(i) + "of9=" + std::to_string(100 * i / 9) + "\n";
  for (int i = 1; i <= 10; ++i) expected += std::to_string(i) + "of10=" + std::to_string(10 * i) + "\n";
  expected += "\n[ENG_speed_1_10]\n";
  for (int i = 1; i <= 9; ++i) expected += std::to_string(i) + "of9=" + std::to_string(1 + i) + "\n";
  EXPECT_EQ(expected, ini());
  // Read back whole at the next start: nothing is written again.
  init_value_sets(false);
  EXPECT_EQ(expected, ini());
  EXPECT_EQ(100u, system_.record.volume9[8]);
  EXPECT_EQ(10u, system_.record.volume10[0]);
  EXPECT_EQ(10u, system_.record.speed9[8]);
}

// Without a stand-in the value sets go to "synths.ini" in the settings' defaults folder.
TEST_F(SynthParams, TheValueSetsFileLiesInTheSettingsDefaultsFolder) {
  const WCHAR* saved = settings_folders.defaults;
  settings_folders.defaults = u"\\Windows";
  reset_synth_param_calls();
  synth_param_calls.query_param = fake_query_param;
  synth_param_calls.get_voice = fake_get_voice;
  open({{range(101, 0, 0)}}, {0});
  init_value_sets(true);
  settings_folders.defaults = saved;
  EXPECT_NE(std::string::npos, ini().find("[ENG_volume_0_100]")) << ini();
}

TEST_F(SynthParams, ASetOutOfOrderFallsBackAndIsWrittenAnew) {
  std::string bad = "[ENG_speed_1_10]\r\n";
  for (int i = 1; i <= 9; ++i)
    bad += std::to_string(i) + "of9=" + std::to_string(11 - i) + "\r\n";
  root_->write_file("Windows/synths.ini", bad);
  open({{range(10, 1, 1)}}, {0});
  // The record's own set is in order: it stays and is written.
  const DWORD own[] = {1, 2, 3, 4, 5, 6, 7, 8, 10};
  std::copy(own, own + 9, system_.record.speed9);
  init_value_sets(false);
  EXPECT_EQ(1u, system_.record.speed9[0]);
  EXPECT_NE(std::string::npos, ini().find("1of9=1\n")) << ini();
  // A new record takes the default set.
  root_->write_file("Windows/synths.ini", bad);
  init_value_sets(true);
  EXPECT_EQ(2u, system_.record.speed9[0]);
  EXPECT_EQ(10u, system_.record.speed9[8]);
  EXPECT_NE(std::string::npos, ini().find("1of9=2\n")) << ini();
}

// A stored set is taken whole when every key is there and in order; a key missing reads as -1
// and the set falls back to the default, written anew.
TEST_F(SynthParams, AStoredSetIsTakenWholeOrNotAtAll) {
  struct Case {
    const char* what;
    int missing;  // the key left out of the file, 0 for none
    DWORD first, last;
  };
  const Case cases[] = {{"every key", 0, 1, 9}, {"the fifth key missing", 5, 2, 10}};
  open({{range(10, 1, 1)}}, {0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string stored = "[ENG_speed_1_10]\r\n";
    for (int i = 1; i <= 9; ++i)
      if (i != c.missing) stored += std::to_string(i) + "of9=" + std::to_string(i) + "\r\n";
    root_->write_file("Windows/synths.ini", stored);
    init_value_sets(true);
    EXPECT_EQ(c.first, system_.record.speed9[0]);
    EXPECT_EQ(c.last, system_.record.speed9[8]);
    if (c.missing != 0) {
      EXPECT_NE(std::string::npos, ini().find("5of9=6\n")) << ini();
    }
  }
}

std::vector<DWORD> spoken_numbers;
void record_number_a(UString*, int) { spoken_numbers.push_back(prompt_number_a); }

TEST_F(VolumeSteps, TheVolumeAndSpeedFieldsSpeakTheSteps) {
  spoken_numbers.clear();
  register_synth_prompt_fields();
  register_item_kind(FIELD_NUMBER_A, record_number_a);
  UString utterance;
  at_volume(6);
  speech_link.live_values[1] = 3;  // shown as 4, the third entry of 2, 3, 4 ... 10
  CallItemKind(&utterance, FIELD_VOLUME, nullptr);
  CallItemKind(&utterance, FIELD_SPEED, nullptr);
  EXPECT_EQ((std::vector<DWORD>{6, 3}), spoken_numbers);
  for (ItemKindFunction& slot : item_kind_table) slot = nullptr;
}

TEST_F(SynthParams, TheLanguageFieldNamesTheScreenLanguage) {
  root_->write_file("Lang/PRO00044.INI", "language_1 = 00049 German\r\n");
  ASSERT_GT(qvlpro_LoadPrompts(44, u"\\Lang", 0, 0), 0);
  user_.record.screen_language = 49;
  UString utterance;
  say_language(&utterance, 0);
  WCHAR* text = utterance.plain_text(0);
  EXPECT_EQ(std::u16string(u"German"), text);
  delete[] text;
  qvlpro_DeletePrompts();
}

}  // namespace
