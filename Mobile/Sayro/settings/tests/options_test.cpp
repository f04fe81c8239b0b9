// The option operations: for each kind of option, the values in force after get, set, step and
// toggle, what is marked and applied, and the words announced through a prompt file in which
// each prompt says its own label.
#include "options_fixture.h"
#include "settings_menu.h"

namespace {

struct PunctuationCaseEchoRow {
  const char* name;
  DWORD option;
  LONG value;
  bool special_codes;
  const char* state;  // punctuation of the five kinds, echo type, capitals bits and caps_type
  const char* calls;
};

}  // namespace

class Options : public OptionsTest {
 protected:
  std::string state() {
    const OutputSettings& r = record();
    auto caps_bit = [](WORD word) { return (word & 0x20) != 0 ? "1" : "0"; };
    return "punc " + std::to_string(r.text_punc) + std::to_string(r.label_punc) +
           std::to_string(r.menu_punc) + std::to_string(r.docread_punc) +
           std::to_string(r.vf_punc) + " echo " + std::to_string(r.echo_type) + " caps " +
           caps_bit(r.text_attrs_low_word) + caps_bit(r.vf_attrs_low_word) + " type " +
           std::to_string(reader_settings->global.caps_type);
  }
  void start_state() {
    OutputSettings& r = record();
    r.text_punc = r.label_punc = r.menu_punc = r.docread_punc = r.vf_punc = 2;
    r.echo_type = 1;
    r.text_attrs_low_word = r.vf_attrs_low_word = 0;
    reader_settings->global.caps_type = 1;
  }
};

TEST_F(Options, PunctuationEchoAndCapsAreStoredWithinTheirRanges) {
  const PunctuationCaseEchoRow rows[] = {
      {"punctuation above the levels", 31, 7, false, "punc 44444 echo 1 caps 00 type 1",
       "map changed, menu, apply"},
      {"punctuation below zero", 31, -3, false, "punc 00000 echo 1 caps 00 type 1",
       "map changed, menu, apply"},
      {"punctuation unchanged", 31, 2, false, "punc 22222 echo 1 caps 00 type 1", ""},
      {"echo below zero", 1124, -1, false, "punc 22222 echo 3 caps 00 type 1", "map changed"},
      {"echo above three", 1124, 4, false, "punc 22222 echo 0 caps 00 type 1", "map changed"},
      {"echo unchanged", 1124, 1, false, "punc 22222 echo 1 caps 00 type 1", ""},
      {"caps beeps without special codes", 32, 2, false, "punc 22222 echo 1 caps 11 type 0",
       "map changed, settings changed, apply"},
      {"caps beeps with special codes", 32, 2, true, "punc 22222 echo 1 caps 11 type 1",
       "map changed, settings changed, apply"},
      {"caps off keeps the type", 32, 0, false, "punc 22222 echo 1 caps 00 type 1",
       "map changed, apply"},
      {"caps above the kinds", 32, 9, true, "punc 22222 echo 1 caps 11 type 1",
       "map changed, settings changed, apply"},
  };
  for (const PunctuationCaseEchoRow& row : rows) {
    SCOPED_TRACE(row.name);
    start_state();
    free_synth_charsets();
    if (row.special_codes) give_special_codes();
    calls();
    set_option(row.option, row.value, 0, 0);
    EXPECT_EQ(row.state, state());
    EXPECT_EQ(row.calls, calls());
  }
}

TEST_F(Options, ChangesOfTheRecordReachItsTwinAndRefreshTheMenu) {
  OutputSettings& twin = make_twin();
  set_option(OPTION_PUNCTUATION, 1, 0, 0);
  EXPECT_EQ(1, twin.text_punc);
  EXPECT_EQ(1, twin.vf_punc);
  set_option(OPTION_CHAR_ECHO, 3, 0, 0);
  EXPECT_EQ(3, twin.echo_type);
  record().monitor_markers = 0;
  calls();
  set_option(OPTION_CAPS, 1, 0, 0);
  EXPECT_NE(0, twin.text_attrs_low_word & 0x20);
  EXPECT_NE(0, twin.vf_attrs_low_word & 0x20);
  EXPECT_EQ("map changed, settings changed, menu, apply", calls());
  set_option(OPTION_MONITOR_MARKERS, 1, 0, 0);
  EXPECT_EQ(1, twin.monitor_markers);
  EXPECT_EQ("map changed, apply", calls());
}

TEST_F(Options, StepsOfTheCapitalsIndication) {
  struct Row {
    const char* name;
    bool special_codes;
    bool forward;
    std::vector<LONG> values;
  } rows[] = {
      {"forward with special codes", true, true, {0, 1, 2, 0}},
      {"forward without", false, true, {0, 1, 0}},
      {"backward with special codes", true, false, {0, 2, 1, 0}},
      {"backward without", false, false, {0, 1, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    free_synth_charsets();
    if (row.special_codes) give_special_codes();
    set_option(OPTION_CAPS, 0, 0, 0);
    std::vector<LONG> seen = {value_of(OPTION_CAPS)};
    for (size_t step = 1; step < row.values.size(); ++step) {
      if (row.forward)
        next_option_value(OPTION_CAPS, 0, 0);
      else
        previous_option_value(OPTION_CAPS, 0, 0);
      seen.push_back(value_of(OPTION_CAPS));
    }
    EXPECT_EQ(row.values, seen);
  }
}

TEST_F(Options, PunctuationAndEchoStepRoundTheirLists) {
  set_option(OPTION_PUNCTUATION, 4, 0, 0);
  next_option_value(OPTION_PUNCTUATION, 0, 0);
  EXPECT_EQ(0, value_of(OPTION_PUNCTUATION));
  previous_option_value(OPTION_PUNCTUATION, 0, 0);
  EXPECT_EQ(4, value_of(OPTION_PUNCTUATION));
  // The setting is named before its level, as the other dials' settings are; stepped, the level
  // alone.
  EXPECT_EQ("OP_PARAM_PUNCTUATION spell_7", announced(OPTION_PUNCTUATION));
  OptionCalls::value_only = 1;
  EXPECT_EQ("spell_7", announced(OPTION_PUNCTUATION));
  OptionCalls::value_only = 0;
  set_option(OPTION_CHAR_ECHO, 3, 0, 0);
  next_option_value(OPTION_CHAR_ECHO, 0, 0);
  EXPECT_EQ(0, value_of(OPTION_CHAR_ECHO));
  previous_option_value(OPTION_CHAR_ECHO, 0, 0);
  EXPECT_EQ(3, value_of(OPTION_CHAR_ECHO));
  EXPECT_EQ("OP_PARAM_CHAR_ECHO IDC_ECHOBOTH", announced(OPTION_CHAR_ECHO));
}

TEST_F(Options, CapsAreAnnouncedByTheirValue) {
  give_special_codes();
  set_option(OPTION_CAPS, 2, 0, 0);
  EXPECT_EQ("OP_PARAM_CAPS S_CAPS_BEEPS", announced(OPTION_CAPS));
  set_option(OPTION_CAPS, 1, 0, 0);
  EXPECT_EQ("OP_PARAM_CAPS rp_bitse", announced(OPTION_CAPS));
  set_option(OPTION_CAPS, 0, 0, 0);
  EXPECT_EQ("OP_PARAM_CAPS rp_bitsf", announced(OPTION_CAPS));
}

TEST_F(Options, AKeyModeAnnouncesTheValueAlone) {
  OptionCalls::value_only = 1;
  set_option(OPTION_CHAR_ECHO, 0, 0, 0);
  EXPECT_EQ("IDC_ECHOCHAR", announced(OPTION_CHAR_ECHO));
}

// ---- Speech on ----

TEST_F(Options, SpeechOnIsIgnoredWhileNoSynthesiserIsOpen) {
  speech_link.handle = 0;
  record().voice_on = 1;
  set_option(OPTION_SPEECH_ON, 0, 0, 0);
  EXPECT_TRUE(speech_link.speech_on);
  EXPECT_EQ(1, record().voice_on);
  EXPECT_EQ("", calls());
  EXPECT_EQ(NO_VALUE, value_of(OPTION_SPEECH_ON));
}

TEST_F(Options, SpeechOnSetsTheFlagTheRecordAndItsTwin) {
  OutputSettings& twin = make_twin();
  int resumed = 0;
  CURRENT_FOCUS_VIEW focus = {};
  focus.speech_resumed = &resumed;
  OptionCalls::focus = &focus;
  toggle_option(OPTION_SPEECH_ON, 0, 0);
  EXPECT_FALSE(speech_link.speech_on);
  EXPECT_EQ(0, record().voice_on);
  EXPECT_EQ(0, twin.voice_on);
  EXPECT_EQ(0, resumed);
  EXPECT_EQ("map changed, menu, apply", calls());
  set_option(OPTION_SPEECH_ON, 0, 0, 0);
  EXPECT_EQ("", calls());
  set_option(OPTION_SPEECH_ON, 5, 0, 0);
  EXPECT_EQ(1, value_of(OPTION_SPEECH_ON));
  EXPECT_EQ(1, twin.voice_on);
  EXPECT_EQ(1, resumed);
}

TEST_F(Options, AnnouncingSpeechOffSpeaksItAndLeavesSpeechOff) {
  speech_link.speech_on = false;
  UString u;
  announce_option(OPTION_SPEECH_ON, &u, 0, 0);
  ASSERT_EQ(1u, appended.size());
  EXPECT_EQ(u" speech_off", appended[0]);
  EXPECT_EQ(0u, u.block_count);
  EXPECT_FALSE(speech_link.speech_on);
}

TEST_F(Options, AnnouncingSpeechOnAddsItToTheUtterance) {
  EXPECT_EQ("speech_on", announced(OPTION_SPEECH_ON));
  EXPECT_TRUE(appended.empty());
}

// ---- Attributes ----

TEST_F(Options, AnAttributeIsWrittenIntoTheFiveWordsOfBothRecords) {
  OutputSettings& twin = make_twin();
  set_option(OPTION_ATTRIBUTE, 1, 2, 7);  // the link attribute of labels
  for (const OutputSettings* r : {&record(), &twin}) {
    EXPECT_EQ(0x80u, read_attribute_word(&r->text_attrs_low_word) & 0x80);
    EXPECT_EQ(0x80u, read_attribute_word(&r->label_attrs_low_word) & 0x80);
    EXPECT_EQ(0x80u, read_attribute_word(&r->menu_attrs_low_word) & 0x80);
    EXPECT_EQ(0x80u, read_attribute_word(&r->docread_attrs_low_word) & 0x80);
    EXPECT_EQ(0x80u, read_attribute_word(&r->vf_attrs_low_word) & 0x80);
  }
  EXPECT_EQ("", calls());  // nothing marked, nothing applied
  EXPECT_EQ(1, value_of(OPTION_ATTRIBUTE, 2, 7));
  EXPECT_EQ("PARAM_STYLE_LIST2 IDC_LINK OP_VALUE_OFF_ON1", announced(OPTION_ATTRIBUTE, 2, 7));
  toggle_option(OPTION_ATTRIBUTE, 2, 7);
  EXPECT_EQ(0, value_of(OPTION_ATTRIBUTE, 2, 7));
  EXPECT_EQ(0u, read_attribute_word(&twin.menu_attrs_low_word) & 0x80);
}

TEST_F(Options, TheCapitalsAttributeStaysOutOfLabelMenuAndDocumentWords) {
  OutputSettings& r = record();
  r.label_attrs_low_word = r.menu_attrs_low_word = r.docread_attrs_low_word = 0;
  set_option(OPTION_ATTRIBUTE, 1, 1, 5);
  EXPECT_EQ(0x20, r.text_attrs_low_word & 0x20);
  EXPECT_EQ(0x20, r.vf_attrs_low_word & 0x20);
  EXPECT_EQ(0, r.label_attrs_low_word & 0x20);
  EXPECT_EQ(0, r.menu_attrs_low_word & 0x20);
  EXPECT_EQ(0, r.docread_attrs_low_word & 0x20);
}

TEST_F(Options, AttributeWordsOutsideThePartsAndBitsHaveNoMask) {
  struct Row {
    DWORD part, bit, mask;
  } rows[] = {{1, 1, 2}, {5, 19, 1u << 19}, {6, 1, 0}, {1, 0, 0}, {1, 20, 0}, {0xFFFFFFFF, 3, 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.part) + "/" + std::to_string(row.bit));
    EXPECT_EQ(row.mask, attribute_word(row.part, row.bit).mask);
  }
  EXPECT_EQ(NO_VALUE, value_of(OPTION_ATTRIBUTE, 6, 1));
  EXPECT_EQ("", announced(OPTION_ATTRIBUTE, 6, 0));
  EXPECT_EQ(nullptr, attribute_word(1, 1).twin);
  OutputSettings& twin = make_twin();
  EXPECT_EQ(&twin.vf_attrs_low_word, attribute_word(5, 1).twin);
}

TEST_F(Options, PartZeroIsThePartOfTheFocus) {
  // No current situation: the label part.
  EXPECT_EQ(&record().label_attrs_low_word, attribute_word(0, 3).word);
  CURRENT_FOCUS_VIEW focus = {};
  focus.kind = 1;
  OptionCalls::focus = &focus;
  EXPECT_EQ(&record().vf_attrs_low_word, attribute_word(0, 3).word);
}

// ---- Options of the virtual focus ----

TEST_F(Options, VirtualFocusFlagsOfTheRecord) {
  struct Row {
    DWORD option;
    DWORD flag;
    const char* announced_set;
    const char* announced_clear;
  } rows[] = {
      {OPTION_VF_AUTO_SWITCH, 4, "vf_auto_switch_off", "vf_auto_switch_on"},
      {OPTION_VF_AUTO_SCROLL, 8, "vf_auto_scroll_off", "vf_auto_scroll_on"},
      {OPTION_VF_STICKY_INTERACTIVE, 16, "vf_sticky_interactive_on", "vf_sticky_interactive_off"},
  };
  OutputSettings& twin = make_twin();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.option);
    record().vf_flags = twin.vf_flags = 0;
    calls();
    set_option(row.option, 1, 0, 0);
    EXPECT_EQ(row.flag, record().vf_flags);
    EXPECT_EQ(row.flag, twin.vf_flags);
    EXPECT_EQ("map changed, apply", calls());
    EXPECT_EQ(row.announced_set, announced(row.option));
    set_option(row.option, 1, 0, 0);
    EXPECT_EQ("", calls());
    toggle_option(row.option, 0, 0);
    EXPECT_EQ(0u, record().vf_flags);
    EXPECT_EQ(row.announced_clear, announced(row.option));
  }
}

TEST_F(Options, RememberingThePositionNeedsAVirtualFocus) {
  EXPECT_EQ(NO_VALUE, value_of(OPTION_VF_REMEMBER));
  EXPECT_EQ("", announced(OPTION_VF_REMEMBER));
  toggle_option(OPTION_VF_REMEMBER, 0, 0);  // nothing to toggle
  DWORD flags = 0;
  CURRENT_FOCUS_VIEW focus = {};
  focus.vf_flags = &flags;
  OptionCalls::focus = &focus;
  set_option(OPTION_VF_REMEMBER, 3, 0, 0);
  EXPECT_EQ(VF_REMEMBER_POSITION, flags);
  EXPECT_EQ("vf_remember_on", announced(OPTION_VF_REMEMBER));
  toggle_option(OPTION_VF_REMEMBER, 0, 0);
  EXPECT_EQ(0u, flags);
  flags = VF_BLOCKS_REMEMBER;
  toggle_option(OPTION_VF_REMEMBER, 0, 0);
  EXPECT_EQ(VF_BLOCKS_REMEMBER, flags);
  EXPECT_EQ("vf_remember_off", announced(OPTION_VF_REMEMBER));
}

TEST_F(Options, ReaderWordsOfTheLockTheModeChangeAndTheSelection) {
  set_option(OPTION_VF_LOCK, 7, 0, 0);
  EXPECT_EQ(7, vf_lock_flag);
  EXPECT_EQ("vf_lock_on", announced(OPTION_VF_LOCK));
  toggle_option(OPTION_VF_LOCK, 0, 0);
  EXPECT_EQ(0, value_of(OPTION_VF_LOCK));
  EXPECT_EQ("vf_lock_off", announced(OPTION_VF_LOCK));
  set_option(OPTION_SPEAK_MODE, 3, 0, 0);
  EXPECT_EQ(1, mode_change_flag);
  set_option(OPTION_SPEAK_MODE, 0, 0, 0);
  EXPECT_EQ(0, mode_change_flag);
  set_option(OPTION_VF_SELECT, 1, 0, 0);
  EXPECT_EQ("", calls());  // no virtual focus in the engine
  EXPECT_EQ("OP_VALUE_OFF_ON", announced(OPTION_VF_SELECT));
  vf_available_flag = 1;
  set_option(OPTION_VF_SELECT, 1, 0, 0);
  set_option(OPTION_VF_SELECT, 0, 0, 0);
  EXPECT_EQ("begin selection 706, end selection", calls());
  text_selection_flag = 1;
  EXPECT_EQ("OP_PARAM_VF_SELECT OP_VALUE_OFF_ON1", announced(OPTION_VF_SELECT));
}

TEST_F(Options, TheModeOfTheFocusIsAnnounced) {
  EXPECT_EQ("", announced(OPTION_MODE));
  CURRENT_FOCUS_VIEW focus = {};
  focus.kind = 2;
  focus.state_flags = 2;
  OptionCalls::focus = &focus;
  EXPECT_EQ("OP_VALUE_MODE5", announced(OPTION_MODE));
}

// ---- Bytes of the record and the global settings ----

TEST_F(Options, ColumnsRefreshTheSituationAndTheFocus) {
  OutputSettings& twin = make_twin();
  record().columns = 0;
  set_option(OPTION_COLUMNS, 1, 0, 0);
  EXPECT_EQ(1, twin.columns);
  EXPECT_EQ("map changed, refresh situation, focus update 3, apply", calls());
  EXPECT_EQ("column_mode", announced(OPTION_COLUMNS));
  toggle_option(OPTION_COLUMNS, 0, 0);
  EXPECT_EQ(0, record().columns);
  EXPECT_EQ("row_mode", announced(OPTION_COLUMNS));
}

TEST_F(Options, MonitorMarkersToggleAndAnnounce) {
  record().monitor_markers = 0;
  toggle_option(OPTION_MONITOR_MARKERS, 0, 0);
  EXPECT_EQ(1, value_of(OPTION_MONITOR_MARKERS));
  EXPECT_EQ("OP_PARAM_MONITOR_MARKERS OP_VALUE_OFF_ON1", announced(OPTION_MONITOR_MARKERS));
}

TEST_F(Options, GlobalSwitchesAreMarkedAndApplied) {
  struct Row {
    DWORD option;
    BYTE GlobalSettings::*field;
    const char* announced_on;
  } rows[] = {
      {OPTION_SPEECH_WHEN_PHONE_LOCKED, &GlobalSettings::speech_when_phone_locked,
       "OP_PARAM_SPEECH_WHEN_PHONE_LOCKED OP_VALUE_OFF_ON1"},
      {OPTION_VERBOSE_ALPHABET, &GlobalSettings::verbose_alphabet,
       "OP_PARAM_VERBOSE_ALPHABET OP_VALUE_OFF_ON1"},
      // Option 2916 has no row: it is named as the unknown option, by the unknown values.
      {OPTION_AUTO_SPEECH, &GlobalSettings::auto_speech, "OP_PARAM_UNKNOWN null"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.option);
    reader_settings->global.*row.field = 0;
    set_option(row.option, 9, 0, 0);
    EXPECT_EQ(1, reader_settings->global.*row.field);
    EXPECT_EQ("settings changed, apply", calls());
    EXPECT_EQ(row.announced_on, announced(row.option));
  }
  set_option(OPTION_AUTO_SPEECH, 0, 0, 0);
  EXPECT_EQ("OP_PARAM_UNKNOWN OP_VALUE_UNDEFINED", announced(OPTION_AUTO_SPEECH));
  toggle_option(OPTION_VERBOSE_ALPHABET, 0, 0);
  EXPECT_EQ(0, reader_settings->global.verbose_alphabet);
}

// The magnifier's switch (option 3) is bit 26 of the global mag_flags: a change is kept in the
// settings file and the magnifier updated, which switches the display; the other bits stay.
std::vector<DWORD> magnifier_updates;
int note_magnifier_update(DWORD bits) {
  magnifier_updates.push_back(bits);
  return 0;
}

TEST_F(Options, TheMagnifierSwitchIsBit26OfMagFlagsKeptAndTheMagnifierUpdated) {
  magnifier_updates.clear();
  settings_menu_calls.magnifier_update = note_magnifier_update;
  reader_settings->global.mag_flags = 0x1102;
  EXPECT_EQ(0, value_of(OPTION_MAGNIFY_ON));
  EXPECT_EQ("OP_PARAM_MAGNIFY_ON OP_VALUE_OFF_ON", announced(OPTION_MAGNIFY_ON));
  toggle_option(OPTION_MAGNIFY_ON, 0, 0);
  EXPECT_EQ(0x1102u | 0x4000000u, reader_settings->global.mag_flags) << "bit 26 alone";
  EXPECT_EQ(1, value_of(OPTION_MAGNIFY_ON));
  EXPECT_EQ("OP_PARAM_MAGNIFY_ON OP_VALUE_OFF_ON1", announced(OPTION_MAGNIFY_ON));
  EXPECT_EQ("settings changed", calls());
  EXPECT_EQ(magnifier_updates, std::vector<DWORD>{0});
  set_option(OPTION_MAGNIFY_ON, 5, 0, 0);
  EXPECT_EQ("", calls()) << "already on: nothing";
  EXPECT_EQ(magnifier_updates.size(), 1u);
  toggle_option(OPTION_MAGNIFY_ON, 0, 0);
  EXPECT_EQ(0x1102u, reader_settings->global.mag_flags);
  EXPECT_EQ("settings changed", calls());
  EXPECT_EQ(magnifier_updates.size(), 2u);
  reset_settings_menu_calls();
}

TEST_F(Options, UnknownOptionsDoNothing) {
  OutputSettings before = record();
  for (DWORD option : {0u, 11u, 29u, 1841u, 5000u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(option);
    set_option(option, 1, 1, 1);
    next_option_value(option, 1, 1);
    previous_option_value(option, 1, 1);
    toggle_option(option, 1, 1);
    EXPECT_EQ(NO_VALUE, value_of(option, 1, 1));
    EXPECT_EQ("", announced(option, 1, 1));
  }
  EXPECT_EQ(0, memcmp(&before, &record(), sizeof before));
  EXPECT_EQ("", calls());
  EXPECT_TRUE(cycles.empty());
}

// ---- Verbosity schemes ----

TEST_F(Options, SchemesAreSetByNumberAndSteppedThroughTheQualifyingOnes) {
  set_option(OPTION_VERBOSITY, 3, 0, 0);  // the scheme of index 2
  EXPECT_EQ(3, value_of(OPTION_VERBOSITY));
  EXPECT_EQ("OP_PARAM_VERBOSITY IDC_VERBOSITY_SCHEME2", announced(OPTION_VERBOSITY));
  next_option_value(OPTION_VERBOSITY, 0, 0);  // from index 2 it moves on
  EXPECT_EQ(4, value_of(OPTION_VERBOSITY));
  VerbosityScheme& user_scheme = reader_settings->speech_schemes[7];
  SetString(&user_scheme.name, u"Mine");
  user_scheme.flags |= 1;
  next_option_value(OPTION_VERBOSITY, 0, 0);
  EXPECT_EQ(8, value_of(OPTION_VERBOSITY));
  EXPECT_EQ("OP_PARAM_VERBOSITY Mine", announced(OPTION_VERBOSITY));
  next_option_value(OPTION_VERBOSITY, 0, 0);
  EXPECT_EQ(1, value_of(OPTION_VERBOSITY));
  previous_option_value(OPTION_VERBOSITY, 0, 0);
  EXPECT_EQ(1, value_of(OPTION_VERBOSITY));
}

TEST_F(Options, AUserSchemeWithoutANameIsAnnouncedByItsNumber) {
  VerbosityScheme& scheme = reader_settings->speech_schemes[6];
  scheme.kind = 0;  // not an empty user slot, yet without a name
  set_option(OPTION_VERBOSITY, 7, 0, 0);
  EXPECT_EQ(7, value_of(OPTION_VERBOSITY));
  EXPECT_EQ("OP_PARAM_VERBOSITY A=2", announced(OPTION_VERBOSITY));
}

TEST_F(Options, ASingleQualifyingSchemeStaysCurrent) {
  for (VerbosityScheme& scheme : reader_settings->speech_schemes) scheme.flags &= ~1u;
  reader_settings->speech_schemes[1].flags |= 1;
  set_option(OPTION_VERBOSITY, 2, 0, 0);
  next_option_value(OPTION_VERBOSITY, 0, 0);
  EXPECT_EQ(2, value_of(OPTION_VERBOSITY));
}

// ---- The synthesiser's parameters ----

class SynthOptions : public Options {
 protected:
  void SetUp() override {
    Options::SetUp();
    reader_settings->current_synth_system = &system;
    open_synth_with({{{10, 5, 0, 0, ROLE_VOLUME}, {}},
                     {{20, 0, 0, 0, ROLE_SPEED}, {}},
                     {{3, 0, PARAM_KIND_CHOICES, 0, ROLE_LANGUAGE}, {44, 101, 149}}},
                    {6, 12, 44});
  }
  void TearDown() override {
    reader_settings->current_synth_system = nullptr;
    Options::TearDown();
  }
  SynthSystemSettings system{nullptr, nullptr};
};

TEST_F(SynthOptions, VolumeAndSpeedAreTheLiveValues) {
  EXPECT_EQ(6, value_of(OPTION_VOLUME));
  EXPECT_EQ(12, value_of(OPTION_SPEED));
  set_option(OPTION_SPEED, 15, 0, 0);
  EXPECT_EQ(15, value_of(OPTION_SPEED));
  EXPECT_EQ("apply", calls());
  speech_link.param_index[PARAM_SPEED] = -1;
  EXPECT_EQ(NO_VALUE, value_of(OPTION_SPEED));
  set_option(OPTION_SPEED, 3, 0, 0);
  EXPECT_EQ("", calls());
}

TEST_F(SynthOptions, VolumeStepsMoveTheLiveValue) {
  init_value_sets(true);
  LONG before = value_of(OPTION_VOLUME);
  next_option_value(OPTION_VOLUME, 0, 0);
  LONG up = value_of(OPTION_VOLUME);
  EXPECT_GT(up, before);
  EXPECT_EQ("apply", calls());
  previous_option_value(OPTION_VOLUME, 0, 0);
  EXPECT_LT(value_of(OPTION_VOLUME), up);
}

TEST_F(SynthOptions, VolumeIsAnnouncedByItsStep) {
  init_value_sets(true);  // volume steps 5, 6, ... 14: the live 6 stands for 11, step 7
  EXPECT_EQ("OP_PARAM_VOLUME A=7", announced(OPTION_VOLUME));
  OptionCalls::value_only = 1;
  EXPECT_EQ("A=7", announced(OPTION_VOLUME));
}

TEST_F(Options, OptionsWithoutASettingsObjectChangeOnlyTheReaderWords) {
  delete reader_settings;
  reader_settings = nullptr;
  for (DWORD option : {OPTION_PUNCTUATION, OPTION_CAPS, OPTION_VERBOSE_ALPHABET, OPTION_VERBOSITY,
                       OPTION_LANGUAGE, OPTION_COLUMNS}) {
    SCOPED_TRACE(option);
    set_option(option, 1, 0, 0);
    next_option_value(option, 0, 0);
    toggle_option(option, 0, 0);
    announce_option(option, nullptr, 0, 0);
  }
  EXPECT_EQ("", calls());
  set_option(OPTION_VF_LOCK, 1, 0, 0);
  EXPECT_EQ(1, vf_lock_flag);
  reader_settings = new ReaderSettings;
}

TEST_F(SynthOptions, TheLanguageIsChosenStoredInBothObjectsAndStepped) {
  make_twin();
  EXPECT_EQ(44, value_of(OPTION_LANGUAGE));
  EXPECT_EQ("OP_PARAM_LANG Language44", announced(OPTION_LANGUAGE));
  set_option(OPTION_LANGUAGE, 149, 0, 0);
  EXPECT_EQ(149u, user.record.screen_language);
  EXPECT_EQ(149u, dialog_user.record.screen_language);
  ASSERT_FALSE(OptionCalls::calls.empty());
  EXPECT_EQ("menu", OptionCalls::calls.back());
  next_option_value(OPTION_LANGUAGE, 0, 0);  // wraps to the first choice
  EXPECT_EQ(44, value_of(OPTION_LANGUAGE));
  previous_option_value(OPTION_LANGUAGE, 0, 0);
  EXPECT_EQ(149, value_of(OPTION_LANGUAGE));
}

TEST_F(SynthOptions, TheSynthesiserIndexCyclesTheSynthesisers) {
  next_option_value(OPTION_SYNTH_INDEX, 0, 0);
  previous_option_value(OPTION_SYNTH_INDEX, 0, 0);
  EXPECT_EQ((std::vector<std::string>{"forward", "backward"}), cycles);
}

// ---- The phone's status ----

TEST_F(Options, StatusValuesAndTheirAnnouncements) {
  QVL_SYSTEMINFO& info = qvl_systeminfo;
  info.volume_left_percent = 40;
  info.volume_right_percent = 61;
  EXPECT_EQ(50, value_of(OPTION_VOLUME_PERCENT));
  EXPECT_EQ("SYSTEM_VOLUME_PERCENT_LR A=40 B=61", announced(OPTION_VOLUME_PERCENT));
  info.volume_right_percent = 40;
  EXPECT_EQ(40, value_of(OPTION_VOLUME_PERCENT));
  EXPECT_EQ("SYSTEM_VOLUME_PERCENT A=40 B=-1", announced(OPTION_VOLUME_PERCENT));
  info.ac_line = 1;
  EXPECT_EQ(1, value_of(OPTION_EXTERNAL_POWER));
  EXPECT_EQ("SYSTEM_EXTERNAL_POWER OP_VALUE_OFF_ON1", announced(OPTION_EXTERNAL_POWER));
  info.ac_line = -1;
  EXPECT_EQ(NO_VALUE, value_of(OPTION_EXTERNAL_POWER));
  EXPECT_EQ("", announced(OPTION_EXTERNAL_POWER));
  info.free_storage = 5u << 20;
  EXPECT_EQ(5, value_of(OPTION_STORAGE_AVAILABLE));
  info.battery_hours = 3;
  info.battery_minutes = 7;
  info.battery_time_text[0] = 0;
  EXPECT_EQ("", announced(OPTION_BATTERY_LIFETIME));
  info.battery_time_text[0] = u'3';
  EXPECT_EQ("SYSTEM_BATTERY_LIFETIME A=3 B=7", announced(OPTION_BATTERY_LIFETIME));
  EXPECT_EQ(NO_VALUE, value_of(OPTION_BATTERY_LIFETIME));  // no value to read, only to say
}

TEST_F(Options, AStatusAnnouncementIsAnItemOfItsOwn) {
  qvl_systeminfo.main_battery_percent = 80;
  UString u;
  u.add_text(u"before", 0);
  announce_option(OPTION_BATTERY_PERCENT, &u, 0, 0);
  u.add_text(u"after", 0);
  u.flush();
  ASSERT_GE(u.block_count, 3u);
  EXPECT_EQ(END_OF_PHRASE, u.block(1)->first_code());
  EXPECT_EQ(END_OF_PHRASE, u.block(u.block_count - 1)->first_code());
  EXPECT_EQ("before SYSTEM_BATTERY_PERCENT A=80 B=-1 after", spoken(u));

  qvl_systeminfo.main_battery_percent = -1;
  UString quiet;
  quiet.add_text(u"before", 0);
  announce_option(OPTION_BATTERY_PERCENT, &quiet, 0, 0);
  quiet.add_text(u"after", 0);
  quiet.flush();
  ASSERT_EQ(2u, quiet.block_count);
  EXPECT_NE(END_OF_PHRASE, quiet.block(1)->first_code());
}
