// The installation data as the phone installs it: the prompt file, the character table and the
// system verbosity schemes read back through the reader's own readers, and a fresh device
// root on which the settings start finds all of them.
#include <gtest/gtest.h>

#include <testing/build_paths.h>
#include <testing/device_root_fixture.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "area.h"
#include "boot.h"
#include "char_tables.h"
#include "install_data.h"
#include "kernel/internal/clock.h"
#include "language_prompts.h"
#include "levels.h"
#include "qvl_pro_s.h"
#include "prompt_formats.h"
#include "reader_pools.h"
#include "reader_settings.h"
#include "settings_files.h"
#include "settings_lifecycle.h"
#include "settings_schema.h"
#include "speech_item.h"
#include "verbosity.h"
#include "verbosity_files.h"

namespace {

constexpr const WCHAR* LANGUAGE_FOLDER = u"\\Windows\\Language";
constexpr const WCHAR* DEFAULTS_FOLDER = u"\\Windows\\Defaults";

std::string source(const std::string& name) {
  return std::string(PHONE_SOURCE_DIR) + "/tools/install_data/" + name;
}

std::string narrow(const WCHAR* text) {
  std::string result;
  for (; text != nullptr && *text != 0; ++text) result += static_cast<char>(*text);
  return result;
}

std::string prompt_of(const std::string& label) {
  int number = prompt_number_of_label(label);
  return number < 0 ? "(no such label)" : narrow(qvlpro_GetPromptW(number));
}

// A fresh device root with the installation data where the phone's boot puts it.
class InstalledData : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    pool_startup();
    init_area_type_filters();
  }
  void SetUp() override { ASSERT_EQ(phone::install_installation_data(PHONE_BIN_DIR), ""); }
  void TearDown() override { qvlpro_DeletePrompts(); }

  host::testing::TemporaryDeviceRoot root_{"install_data"};
};

TEST_F(InstalledData, EveryLineOfThePromptSourceSetsItsPrompt) {
  std::vector<std::string> problems;
  std::vector<PromptSourceLine> lines = read_prompt_source(source("english_prompts.txt"), problems);
  ASSERT_TRUE(problems.empty()) << problems.front();
  ASSERT_GT(lines.size(), 1000u);
  EXPECT_EQ(qvlpro_IsUnicode(44, LANGUAGE_FOLDER, 0), 0);  // 8-bit text in code page 1252
  EXPECT_EQ(qvlpro_LoadPrompts(44, LANGUAGE_FOLDER, 0, 0), static_cast<int>(lines.size()));
  EXPECT_EQ(loaded_prompt_language, NO_PROMPT_LANGUAGE);  // only the reader's own load sets it
  for (const PromptSourceLine& line : lines) {
    SCOPED_TRACE(line.label);
    // Plain texts come back as written; markup comes back by name, never empty.
    if (line.text.find_first_of("![(\\") == std::string::npos)
      EXPECT_EQ(prompt_of(line.label), line.text);
    else
      EXPECT_NE(prompt_of(line.label), "");
  }
}

TEST_F(InstalledData, EveryPromptTheReaderUsesHasAText) {
  std::vector<std::string> problems;
  std::vector<int> numbers = read_reader_prompt_list(source("reader_prompts.txt"), problems);
  ASSERT_TRUE(problems.empty()) << problems.front();
  ASSERT_GT(qvlpro_LoadPrompts(44, LANGUAGE_FOLDER, 0, 0), 0);
  ASSERT_GT(numbers.size(), 700u);
  std::string empty;
  for (int number : numbers)
    if (*qvlpro_GetPromptW(number) == 0) empty += narrow(qvlpro_GetPromptLabelW(number)) + " ";
  EXPECT_EQ(empty, "");
}

TEST_F(InstalledData, FormatPromptsHoldExactlyTheConversionsTheirCallersPass) {
  ASSERT_GT(qvlpro_LoadPrompts(44, LANGUAGE_FOLDER, 0, 0), 0);
  const struct {
    const char* label;
    const char* conversions;
  } cases[] = {{"ERROR_NOT_LOADED6", "s"},  {"FILE_ERROR", "ss"},  {"FILE_ERROR1", "ss"},
               {"FILE_ERROR2", "ss"},       {"SETTINGS_FAIL", "sss"}, {"scan_code", "X"},
               {"S_PAGE", "d"},             {"S_choose_map", "s"}, {"REMOTE_TRAIN_ERROR", "dX"},
               {"REMOTE_TRAIN_ERROR_TIMEOUT", "d"}, {"based_on_map", ""},
               {"PDA_STATUS_BATTERY", "d"}, {"PDA_STATUS_BATTERY_TIME", "dd"}, {"PDA_STATUS_PROG_MEMORY", "uu"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    std::u16string text = utf8_to_utf16(prompt_of(c.label));
    EXPECT_EQ(prompt_format_fits(text.c_str(), c.conversions), 1) << prompt_of(c.label);
  }
  EXPECT_EQ(prompt_of("SETTINGS_FAIL"), "Failed to load %s%s%s");
}

// The reader shows one of these when its start fails at that step, or when the display driver
// does not work: each names its cause, or what follows (a restart only when the user accepts).
TEST_F(InstalledData, StartMessagesNameWhatFailedAndWhatFollows) {
  ASSERT_GT(qvlpro_LoadPrompts(44, LANGUAGE_FOLDER, 0, 0), 0);
  const struct {
    const char* label;
    const char* cause;
  } cases[] = {{"ERROR_UDT1", "character table"}, {"ERROR_UDT23", "character table"},
               {"ERROR_UDT4", "character table"}, {"ERROR_OSM", "detection"},
               {"ERROR_READER33", "keyboard hook"}, {"interceptor_fail_smartphone", "restarts"},
               {"interceptor_fail_pocket", "missing or too old"}};
  for (const auto& c : cases)
    EXPECT_NE(prompt_of(c.label).find(c.cause), std::string::npos) << c.label << ": " << prompt_of(c.label);
  // The missing or old driver's message comes with no restart.
  EXPECT_EQ(prompt_of("interceptor_fail_pocket").find("restart"), std::string::npos);
}

TEST_F(InstalledData, PromptsWithVariablesNameTheirFields) {
  ASSERT_GT(qvlpro_LoadPrompts(44, LANGUAGE_FOLDER, 0, 0), 0);
  const struct {
    const char* label;
    std::vector<const char*> fields;
  } cases[] = {{"n_of_n", {"[number_a]", "[number_b]"}},
               {"text_repeated_count", {"[number_a]"}},
               {"cell_position", {"[number_a]", "[number_b]"}},
               {"SYSTEM_SIGNAL_STRENGTH", {"[number_a]"}},
               {"text_attributes_change",
                {"[style_change]", "[font_change]", "[pointsize_change]", "[colour_change]",
                 "[bcolour_change]", "[hilight_change]", "[link_change]", "[meaning_change]"}}};
  for (const auto& c : cases)
    for (const char* field : c.fields)
      EXPECT_NE(prompt_of(c.label).find(field), std::string::npos) << c.label << " " << field;
  // The 32-bit form of prompt 18 is fields only: every code is a prompt field.
  const DWORD* codes = qvlpro_GetPromptD(18);
  ASSERT_NE(*codes, 0u);
  for (; *codes != 0; ++codes) EXPECT_GE(*codes, 0x10120u);
}

TEST_F(InstalledData, LanguageNamePromptsCarryTheirNumberAndName) {
  ASSERT_GT(load_prompts_for_language(44, LANGUAGE_FOLDER), 0);
  EXPECT_EQ(loaded_prompt_language, 44u);
  std::set<long> numbers;
  for (int number = FIRST_LANGUAGE_NAME_PROMPT; number <= LAST_LANGUAGE_NAME_PROMPT; ++number) {
    std::string text = narrow(qvlpro_GetPromptW(number));
    SCOPED_TRACE(text);
    ASSERT_GE(text.size(), 7u);
    EXPECT_EQ(text.find_first_not_of("0123456789"), 5u);
    EXPECT_NE(text[6], ' ');
    numbers.insert(std::stol(text.substr(0, 5)));
  }
  EXPECT_EQ(numbers.size(), 53u);
  const struct {
    DWORD language;
    const char* name;
  } cases[] = {{44, "UK English"}, {1, "US English"}, {10086, "Chinese Cantonese"},
               {12345, "unknown language"}};
  for (const auto& c : cases) {
    WCHAR* name = language_name(c.language);
    EXPECT_EQ(narrow(name), c.name);
    DeleteString(&name);
  }
}

// The character table through the reader's set.
class InstalledCharTable : public InstalledData {
 protected:
  CharTableSet set_{LANGUAGE_FOLDER, nullptr};

  // The class and the description of the given kind of a code.
  DWORD class_of(DWORD code) {
    SpeechItem item;
    return set_.fill_item(code, 0, &item) == 0 ? item.char_class : 0xFFFF;
  }
  std::string description(DWORD code, DWORD kind) {
    SpeechItem item;
    if (set_.fill_item(code, kind, &item) != 0) return "(not filled)";
    return narrow(item.own_text);
  }
};

TEST_F(InstalledCharTable, VerifiesAndGivesTheEnglishSeparators) {
  EXPECT_EQ(set_.select(44), 0u);
  EXPECT_EQ(set_.decimal_separator, u'.');
  EXPECT_EQ(set_.group_separator, u',');
  EXPECT_EQ(set_.negative_sign, u'-');
}

TEST_F(InstalledCharTable, EveryPrintableAsciiCharacterHasTwoDescriptions) {
  ASSERT_EQ(set_.select(44), 0u);
  for (DWORD code = 0x20; code <= 0x7E; ++code) {
    SCOPED_TRACE(code);
    EXPECT_NE(description(code, READ_FIRST_DESCRIPTION), "");
    EXPECT_NE(description(code, READ_SECOND_DESCRIPTION), "");
    EXPECT_NE(description(code, READ_FIRST_DESCRIPTION), "(not filled)");
  }
  const struct {
    DWORD code;
    BYTE attribute;
    DWORD char_class;
    const char* first;
    const char* second;
  } cases[] = {{u'A', 1, 2, "a", "alfa"},          {u'z', 2, 2, "z", "zulu"},
               {u'7', 0, 3, "seven", "digit seven"}, {u',', 0, 4, "comma", "comma"},
               {u' ', 4, 10, "space", "space"},     {0xC9, 1, 2, "e acute", "e with acute accent"},
               {0xA0, 4, 10, "space", "no-break space"},
               // The blanks the reader makes: between two drawn texts, and a wide space.
               {0x10004, 0, 10, "space", "narrow space"}, {0x10013, 0, 10, "space", "wide space"},
               {0x2212, 0, 8, "minus", "minus sign"}, {0x02BC, 0, 6, "apostrophe", "modifier letter apostrophe"},
               {0x10005, 0, 3, "point", "decimal point"}, {0x10008, 0, 5, "dot", "dot"},
               {0x1000F, 0, 13, "graphic", "unlabelled graphic"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    SpeechItem item;
    ASSERT_EQ(set_.fill_item(c.code, READ_FIRST_DESCRIPTION, &item), 0);
    EXPECT_EQ(item.attribute, c.attribute);
    EXPECT_EQ(item.char_class, c.char_class);
    EXPECT_EQ(narrow(item.own_text), c.first);
    EXPECT_EQ(description(c.code, READ_SECOND_DESCRIPTION), c.second);
  }
  // A character of a large range is described by its representative, underscores spoken.
  EXPECT_EQ(description(0x4E00, READ_SECOND_DESCRIPTION), "CJK ideograph");
}

TEST_F(InstalledCharTable, HigherPunctuationLevelsSpeakMoreSymbolsAndTheFirstTwoAlike) {
  ASSERT_EQ(set_.select(44), 0u);
  const std::u16string line = u"Mr. Smith's e-mail (home): j_smith@b.com; cost $5 #1!";
  const char* spoken_by_level[] = {"@$#", "@$#", "_@$#", "'()_@$#", ".'-():_@.;$#!"};
  LevelTable table;
  std::string spoken_below;
  for (DWORD level = 0; level < 5; ++level) {
    SCOPED_TRACE(level);
    ASSERT_EQ(table.select_row(level_row_for_setting(level)), 0);
    std::string spoken;
    for (char16_t c : line)
      if (table.reading_kind(class_of(c)) == READ_FIRST_DESCRIPTION)
        spoken += static_cast<char>(c);
    EXPECT_EQ(spoken, spoken_by_level[level]);
    // From level 1 on every level names more of the line than the one below it.
    if (level >= 2) {
      EXPECT_GT(spoken.size(), spoken_below.size());
    }
    spoken_below = spoken;
  }
}

// A formula's signs are named at every level, as the other mathematical signs are: a voice
// that has no word for them would leave them out.
TEST_F(InstalledCharTable, EveryLevelNamesTheMathematicalSignsOfAFormula) {
  ASSERT_EQ(set_.select(44), 0u);
  const struct {
    char16_t sign;
    const char* name;
  } signs[] = {{0x2202, "partial"},  {0x2207, "nabla"},         {0x2260, "not equal"}, {0x2211, "sum"},
               {0x221A, "square root"}, {0x221E, "infinity"}, {0x222B, "integral"},  {0x2264, "less than or equal"},
               {0x2265, "greater than or equal"}, {0x2248, "almost equal"}, {0x2208, "element of"},
               {0x22C5, "dot"}};
  LevelTable table;
  for (const auto& sign : signs) {
    SCOPED_TRACE(sign.name);
    EXPECT_EQ(description(sign.sign, READ_FIRST_DESCRIPTION), sign.name);
    for (DWORD level = 0; level < 5; ++level) {
      ASSERT_EQ(table.select_row(level_row_for_setting(level)), 0);
      EXPECT_EQ(table.reading_kind(class_of(sign.sign)), READ_FIRST_DESCRIPTION) << "level " << level;
    }
  }
}

// The marks that join names, addresses and codes are what level 2 adds to level 1.
TEST_F(InstalledCharTable, Level2NamesTheJoiningMarksThatLevel1LeavesOut) {
  ASSERT_EQ(set_.select(44), 0u);
  LevelTable table;
  for (char16_t mark : std::u16string(u"_~|^`\u00A6")) {
    SCOPED_TRACE(static_cast<int>(mark));
    ASSERT_EQ(table.select_row(level_row_for_setting(1)), 0);
    EXPECT_NE(table.reading_kind(class_of(mark)), READ_FIRST_DESCRIPTION);
    ASSERT_EQ(table.select_row(level_row_for_setting(2)), 0);
    EXPECT_EQ(table.reading_kind(class_of(mark)), READ_FIRST_DESCRIPTION);
  }
  EXPECT_EQ(description(u'_', READ_FIRST_DESCRIPTION), "underline");
  EXPECT_EQ(description(u'~', READ_FIRST_DESCRIPTION), "tilde");
}

// The system schemes of the defaults folder through the reader's scheme loader, beside the
// built-in defaults built, as the generator builds them, while the English prompts are loaded.
class InstalledSchemes : public InstalledData {
 protected:
  static void SetUpTestSuite() {
    InstalledData::SetUpTestSuite();
    setup_settings_tables();
  }
  void SetUp() override {
    InstalledData::SetUp();
    ASSERT_GT(qvlpro_LoadPrompts(44, LANGUAGE_FOLDER, 0, 0), 0);
    build_default_verbosity();
    CreateDirectoryW(u"\\Empty", nullptr);
    reader_settings = new ReaderSettings;
    reader_settings->global.system_language = 44;
  }
  void TearDown() override {
    delete reader_settings;
    reader_settings = nullptr;
    settings_folders = {nullptr, nullptr, 0, 0, 0};
    free_default_state_lists();
    InstalledData::TearDown();
  }
};

// A scheme as text: every entry's fields and states with their items.
std::string scheme_text(const VerbosityScheme& scheme) {
  std::string text;
  for (const AreaVerbosity& entry : scheme.entries) {
    text += std::to_string(entry.index) + ":" + std::to_string(entry.enable) + "," +
            std::to_string(entry.order) + "," + std::to_string(entry.tree_order) + "," +
            std::to_string(entry.control) + "," + std::to_string(entry.edge_enable) + "," +
            std::to_string(entry.braille) + "," + std::to_string(entry.on_exit) + "," +
            narrow(entry.user);
    for (const StateVerb* state = entry.first_state(); state; state = state->next_state()) {
      text += " " + std::to_string(state->state) + "/" + std::to_string(state->order) + "/" +
              std::to_string(state->flags) + "/";
      for (DWORD item = 0; item < state->len && state->items != nullptr; ++item)
        text += std::to_string(state->items[item].opt) + narrow(state->items[item].user);
    }
    text += "\n";
  }
  return text;
}

// The installed speech schemes are the built-in defaults changed by the source's lines, and the
// Braille schemes the built-in defaults themselves.
TEST_F(InstalledSchemes, TheSpeechSchemesReadBackAsTheSourceMakesThemAndTheBrailleSchemesAsTheDefaults) {
  std::vector<std::string> problems;
  std::vector<SchemeSourceLine> lines = read_scheme_source(source("verbosity_schemes.txt"), problems);
  ASSERT_TRUE(problems.empty()) << problems.front();
  for (int output = 0; output < 2; ++output) {
    for (DWORD index = 0; index < SYSTEM_SCHEMES; ++index) {
      SCOPED_TRACE(std::to_string(output) + "/" + std::to_string(index));
      VerbosityScheme* scheme = output ? &reader_settings->braille_schemes[index]
                                       : &reader_settings->speech_schemes[index];
      settings_folders = {u"\\Empty", DEFAULTS_FOLDER, 0, 1, 0};
      ASSERT_EQ(load_scheme(index, output, 44), 1);
      EXPECT_EQ(scheme->flags & SCHEME_CHANGED, 0u);
      EXPECT_NE(scheme->flags & SCHEME_FROM_DEFAULTS_FOLDER, 0u);
      std::string installed = scheme_text(*scheme);
      settings_folders = {u"\\Empty", u"\\Empty", 0, 1, 0};
      ASSERT_EQ(load_scheme(index, output, 44), 0);  // the built-in defaults alone
      if (output == 0) apply_scheme_source(lines, *scheme, static_cast<int>(index) + 1, problems);
      EXPECT_TRUE(problems.empty());
      EXPECT_EQ(installed, scheme_text(*scheme));
    }
  }
}

// What the installed speech schemes 1 to 3 say of a check box and of a list's row: from scheme
// to scheme the kind is named, then the states, the position and the help are said too.
// Scheme 4, the one the reader starts with, is the built-in defaults with a button's kind named
// after its caption: no other line changes it.
TEST_F(InstalledSchemes, SchemesOneToThreeSayMoreOfACheckBoxAndOfAListRowAndSchemeFourIsTheDefaults) {
  const int check_box = verbosity_entry_index_of_type(CHECKCONTROL);
  const int list_row = 55;  // an item in a list box
  struct Said {
    int entry;
    DWORD scheme;
    bool kind;
    const char* kind_text;  // the entry's own words for its kind, or empty
    std::vector<std::pair<DWORD, BYTE>> states;  // state code and group; the rest say nothing
  };
  const Said cases[] = {
      {check_box, 0, false, "", {}},
      {check_box, 1, true, "", {}},
      // checked, greyed, order, password: the states whose values have words; the help, the
      // shortcut, the position.
      {check_box, 2, false, "", {{0, 2}, {1, 2}, {12, 2}, {23, 2}, {247, 3}, {248, 3}, {249, 2}}},
      {list_row, 0, false, "", {}},
      {list_row, 1, true, "list item", {}},
      {list_row, 2, true, "list item",
       {{0, 2}, {1, 2}, {10, 2}, {12, 2}, {13, 2}, {15, 2}, {19, 2}, {23, 2}, {247, 3}, {248, 3}, {249, 2}}},
  };
  for (const Said& c : cases) {
    SCOPED_TRACE("entry " + std::to_string(c.entry) + ", scheme " + std::to_string(c.scheme + 1));
    settings_folders = {u"\\Empty", DEFAULTS_FOLDER, 0, 1, 0};
    ASSERT_EQ(load_scheme(c.scheme, 0, 44), 1);
    const AreaVerbosity& entry = reader_settings->speech_schemes[c.scheme].entries[c.entry];
    EXPECT_EQ(entry.enable, c.kind ? 1 : 0);
    EXPECT_EQ(entry.order, 1) << "the kind and the middle states after the text";
    EXPECT_EQ(narrow(entry.user), c.kind_text);
    EXPECT_EQ(entry.control, entry.user != nullptr ? 1 : 0);
    std::vector<std::pair<DWORD, BYTE>> spoken;
    for (const StateVerb* state = entry.first_state(); state; state = state->next_state())
      if (state->order != 0) spoken.push_back({state->state, state->order});
    std::sort(spoken.begin(), spoken.end());
    EXPECT_EQ(spoken, c.states);
  }

  // Scheme 4 as installed is the scheme built from the defaults alone, but for the button's kind
  // said after its caption.
  const int button = verbosity_entry_index_of_type(BUTTON);
  settings_folders = {u"\\Empty", DEFAULTS_FOLDER, 0, 1, 0};
  ASSERT_EQ(load_scheme(3, 0, 44), 1);
  std::string installed = scheme_text(reader_settings->speech_schemes[3]);
  const AreaVerbosity& installed_button = reader_settings->speech_schemes[3].entries[button];
  EXPECT_EQ(installed_button.enable, 1) << "a button's kind is named";
  EXPECT_EQ(installed_button.order, 1) << "after its caption";
  settings_folders = {u"\\Empty", u"\\Empty", 0, 1, 0};
  ASSERT_EQ(load_scheme(3, 0, 44), 0);
  EXPECT_EQ(reader_settings->speech_schemes[3].entries[button].enable, 0) << "the defaults name no button";
  reader_settings->speech_schemes[3].entries[button].enable = 1;
  EXPECT_EQ(installed, scheme_text(reader_settings->speech_schemes[3]));
}

// A check box's state speaks its own value prompts, which name its kind, in every system
// scheme, not the prompt that names the state; schemes 3 and 4 say it.
TEST_F(InstalledSchemes, TheCheckStateOfACheckBoxSaysCheckedOrNotChecked) {
  const int check_control = verbosity_entry_index_of_type(CHECKCONTROL);
  for (DWORD index = 0; index < SYSTEM_SCHEMES; ++index) {
    SCOPED_TRACE(index);
    settings_folders = {u"\\Empty", DEFAULTS_FOLDER, 0, 1, 0};
    ASSERT_EQ(load_scheme(index, 0, 44), 1);
    const StateVerb* checked =
        find_state_verb(&reader_settings->speech_schemes[index].entries[check_control], 0);
    ASSERT_NE(checked, nullptr);
    ASSERT_EQ(checked->len, 4u);  // detection's values 1 not checked, 2 partly, 3 checked
    EXPECT_EQ(checked->order, index >= 2 ? 2 : 0);
    EXPECT_EQ(narrow(qvlpro_GetPromptW(static_cast<int>(checked->base_prompt))),
              "check box not checked");
    EXPECT_EQ(narrow(qvlpro_GetPromptW(static_cast<int>(checked->base_prompt + 2))),
              "check box checked");
    EXPECT_EQ(checked->items[1].opt, 0);
    EXPECT_EQ(checked->items[3].opt, 0);
  }
}

// The settings start on a fresh device root with nothing but the installation.
class FreshDeviceRoot : public InstalledSchemes {
 protected:
  void SetUp() override {
    InstalledSchemes::SetUp();
    delete reader_settings;
    reader_settings = nullptr;
    host::clock::use_virtual(true);
    CreateDirectoryW(u"\\Windows\\Settings", nullptr);
    settings_folders = {u"\\Windows\\Settings", DEFAULTS_FOLDER, 1, 1, 0};
    settings_start = {44, LANGUAGE_FOLDER};
    synth_choice_calls = {[](int) { return 0; },
                          [](bool, const WCHAR*, const char*) { return 1; }};
  }
  void TearDown() override {
    if (reader_settings != nullptr) settings_shutdown();
    reset_synth_choice_calls();
    host::clock::use_virtual(false);
    InstalledSchemes::TearDown();
  }
};

TEST_F(FreshDeviceRoot, LoadSettingsFindsThePromptsTheCharacterTableAndTheSystemSchemes) {
  loaded_prompt_language = NO_PROMPT_LANGUAGE;
  ASSERT_EQ(load_settings(), 0);
  ASSERT_NE(reader_settings, nullptr);
  EXPECT_EQ(loaded_prompt_language, 44u);
  EXPECT_EQ(prompt_of("AREA_SPEAKc"), "button");  // the spoken name of stored index 12
  // Each area type is said by its own name, the prompt of its index in the area-type table.
  const std::pair<AREA_TYPE, const char*> type_names[] = {
      {PANE, "pane"},         {EDIT, "edit"},     {BUTTON, "button"},   {CHECKCONTROL, "check box"},
      {HEADING, "heading"},   {WINDOW, "window"}, {TEXTLINK, "link"},   {HYPERTEXT, "web page"}};
  for (const auto& [type, name] : type_names)
    EXPECT_EQ(narrow(qvlpro_GetPromptW(static_cast<int>(prompt_number_of_label("AREA_SPEAK") +
                                                         area_type_name_index(type)))),
              name)
        << area_data[type].name;
  CharTableSet set(LANGUAGE_FOLDER, choose_reading_kind);
  EXPECT_EQ(set.select(loaded_prompt_language), 0u);
  for (DWORD index = 0; index < SYSTEM_SCHEMES; ++index) {
    SCOPED_TRACE(index);
    EXPECT_EQ(reader_settings->speech_schemes[index].flags & SCHEME_CHANGED, 0u);
    EXPECT_EQ(reader_settings->braille_schemes[index].flags & SCHEME_CHANGED, 0u);
    EXPECT_NE(reader_settings->speech_schemes[index].flags & SCHEME_FROM_DEFAULTS_FOLDER, 0u);
  }
}

}  // namespace

namespace {

// The generator's own checks, which fail the build on a source it cannot install whole.
class GeneratorChecks : public ::testing::Test {
 protected:
  void TearDown() override { qvlpro_DeletePrompts(); }
  host::testing::TemporaryDeviceRoot root_{"install_data_generator"};
};

TEST_F(GeneratorChecks, ARejectedOrUnknownPromptLineIsNamed) {
  root_.write_file("source.txt", "# comment\n\nn_of_n = [number_a] of [number_b]\n"
                                 "n_item  = two blanks\nno_equals_sign\n");
  std::vector<std::string> problems;
  std::vector<PromptSourceLine> lines =
      read_prompt_source((root_.path() / "source.txt").string(), problems);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(problems.size(), 2u);
  const struct {
    const char* label;
    const char* text;
    bool loads;
  } cases[] = {{"n_of_n", "[number_a] of [number_b]", true},
               {"NO_SUCH_LABEL", "text", false},
               {"n_items", "[no_such_field]", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    std::vector<PromptSourceLine> one = {{7, c.label, c.text}};
    ASSERT_EQ(write_prompt_file(one, (root_.path() / "Windows").string()), "");
    std::string problem = check_prompt_file(one, u"\\Windows");
    EXPECT_EQ(problem.empty(), c.loads) << problem;
    if (!c.loads) {
      EXPECT_NE(problem.find("line 7"), std::string::npos);
    }
  }
}

TEST_F(GeneratorChecks, PromptTextsGoToCodePage1252) {
  std::string bytes;
  EXPECT_TRUE(to_code_page_1252("caf\xC3\xA9 \xE2\x82\xAC", bytes));  // "café €"
  EXPECT_EQ(bytes, "caf\xE9 \x80");
  EXPECT_FALSE(to_code_page_1252("\xE2\x88\x92", bytes));  // U+2212 has no place there
  std::vector<PromptSourceLine> minus = {{3, "n_item", "\xE2\x88\x92"}};
  EXPECT_NE(write_prompt_file(minus, root_.path().string()), "");
}

}  // namespace

namespace {

TEST(CharacterSource, LinesOfAnotherShapeAreNamedAndLeftOut) {
  host::testing::TemporaryDeviceRoot root("install_data_characters");
  root.write_file("chars.txt",
                  "# comment\n"
                  "0041 | 1 | 2 | a | alfa\n"
                  "0042 | 1 | 2 | b\n"            // four fields
                  "00X3 | 0 | 4 | x | x\n"        // not hexadecimal
                  "0044 | 0 | 14 | d | delta\n"   // a class beyond the level rows
                  "0045 | one | 2 | e | echo\n"   // not a number
                  "0046 | 2 | 2 |  | foxtrot\n"); // no first description
  std::vector<std::string> problems;
  std::vector<CharTableSourceEntry> entries =
      read_char_source((root.path() / "chars.txt").string(), problems);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].code, 0x41u);
  EXPECT_EQ(entries[0].second_description, u"alfa");
  ASSERT_EQ(problems.size(), 5u);
  EXPECT_NE(problems[0].find("chars.txt:3:"), std::string::npos);
}

}  // namespace
