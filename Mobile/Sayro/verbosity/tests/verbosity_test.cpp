// Verbosity schemes: the state codes, the default records, the entry of an area, the scheme
// in force, completing a scheme with the defaults, and the dialogs' copies and comparisons.
#include <gtest/gtest.h>
#include <testing/device_root_fixture.h>

#include <string>
#include <vector>

#include "area.h"
#include "heap_strings.h"
#include "patterns.h"
#include "qvl_pro_s.h"
#include "reader_pools.h"
#include "reader_settings.h"
#include "settings_change_links.h"
#include "settings_schema.h"
#include "verbosity.h"

namespace {

const StateVerb* default_state(int output, int entry, DWORD code) {
  return find_state_verb(&verbosity_defaults[output][entry].states, code);
}

class Verbosity : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    pool_startup();
    init_area_type_filters();
    setup_settings_tables();
    build_default_verbosity();
  }
  static void TearDownTestSuite() { free_default_state_lists(); }

  void SetUp() override {
    settings = new ReaderSettings;
    reader_settings = settings;
  }
  void TearDown() override {
    set_current_map_links(nullptr);
    set_settings_change_links(nullptr);
    reader_settings = nullptr;
    delete settings;
  }

  ReaderSettings* settings = nullptr;
};

// The default records built while a prompt file is loaded: a state's values speak its value
// prompts (or those of the entry's own kind), never the prompt that names the state, and only
// the values that are spoken at all and have a text.
class VerbosityWithPrompts : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    pool_startup();
    init_area_type_filters();
    setup_settings_tables();
  }
  void SetUp() override {
    // The check state's value 2, "partly", has no text in this file.
    root.write_file("Lang/PRO00044.INI",
                    "states_checked = check state\r\n"
                    "states_checked_speak = not checked\r\n"
                    "states_checked_speak2 = checked\r\n"
                    "states_checkbox_checked_speak = check box not checked\r\n"
                    "states_checkbox_checked_speak2 = check box checked\r\n"
                    "states_greyed_speak = available\r\n"
                    "states_greyed_speak1 = unavailable\r\n"
                    "states_focus_speak1 = focused\r\n");
    ASSERT_GT(qvlpro_LoadPrompts(44, u"\\Lang", 0, 0), 0);
    build_default_verbosity();
  }
  void TearDown() override {
    free_default_state_lists();
    qvlpro_DeletePrompts();
  }

  static std::string prompt_text(DWORD number) {
    const WCHAR* text = qvlpro_GetPromptW(static_cast<int>(number));
    return text == nullptr ? "" : std::string(text, text + std::char_traits<char16_t>::length(text));
  }
  // The words of each value of a default speech state, "-" for a value said by nothing.
  static std::vector<std::string> spoken_values(int entry, DWORD code) {
    const StateVerb* state = default_state(0, entry, code);
    if (state == nullptr) return {"(no state)"};
    std::vector<std::string> words;
    for (DWORD value = 1; value < state->len; ++value)
      words.push_back(state->items[value].opt == 0 ? prompt_text(state->base_prompt + value - 1)
                                                   : "-");
    return words;
  }

  host::testing::TemporaryDeviceRoot root{"verbosity_prompts"};
};

TEST_F(VerbosityWithPrompts, StateValuesSpeakTheirValuePromptsNotTheStatesName) {
  const int item = verbosity_entry_index_of_type(ITEM);
  const int check_box = verbosity_entry_index_of_type(CHECKCONTROL);
  EXPECT_EQ(spoken_values(item, 0), (std::vector<std::string>{"not checked", "-", "checked"}));
  EXPECT_EQ(spoken_values(check_box, 0),
            (std::vector<std::string>{"check box not checked", "-", "check box checked"}));
  EXPECT_EQ(spoken_values(63, 0), spoken_values(check_box, 0));  // a check box in a tree
  // Only a disabled control says its availability; the focus is never said as a state.
  EXPECT_EQ(spoken_values(check_box, 1), (std::vector<std::string>{"-", "unavailable"}));
  EXPECT_EQ(spoken_values(check_box, 6), (std::vector<std::string>{"-", "-"}));
  const StateVerb* checked = default_state(0, check_box, 0);
  ASSERT_NE(checked, nullptr);
  EXPECT_EQ(checked->first_value, 1);
  EXPECT_NE(checked->order, 0);
  EXPECT_EQ(default_state(0, check_box, 6)->order, 0);
  EXPECT_EQ(default_state(0, check_box, 6)->first_value, -1);
  // Braille has its own value prompts and speaks no state bit by default.
  const StateVerb* braille = default_state(1, item, 0);
  ASSERT_NE(braille, nullptr);
  EXPECT_EQ(braille->base_prompt, state_info[0].prompts[3]);
  EXPECT_EQ(braille->order, 0);
}

TEST_F(Verbosity, StateCodesAndTheirPrompts) {
  EXPECT_EQ(verbosity_state_code(0), 250u);
  EXPECT_EQ(verbosity_state_code(44), 4096u);
  EXPECT_EQ(verbosity_state_code(45), 4097u);
  EXPECT_EQ(verbosity_state_code(46), 255u);
  EXPECT_EQ(verbosity_state_code(-1), 255u);
  int known = 0;
  for (DWORD code = 0; code < 5000; ++code) known += is_verbosity_state(code);
  EXPECT_EQ(known, VERBOSITY_STATES);
  EXPECT_FALSE(is_verbosity_state(14 + 16));  // 30 is a state bit without verbosity
  EXPECT_EQ(verbosity_state_prompt(239), 1424u);
  EXPECT_EQ(verbosity_state_prompt(250), 1407u);
  EXPECT_EQ(verbosity_state_prompt(4097), 1421u);
  EXPECT_EQ(scheme_index_of_number(0), NO_SCHEME);
  EXPECT_EQ(scheme_index_of_number(5), 4u);
}

TEST_F(Verbosity, CellDefaultsSpeakLabelsFirstAndTheirPrintAreaOnChange) {
  int cell = verbosity_entry_index_of_type(CELL);
  for (DWORD code : {250u, 251u, 252u}) {
    const StateVerb* state = default_state(0, cell, code);
    ASSERT_NE(state, nullptr) << code;
    EXPECT_EQ(state->order, 1) << code;
  }
  const StateVerb* print_area = default_state(0, cell, 25);
  ASSERT_NE(print_area, nullptr);
  EXPECT_EQ(print_area->flags & 1, 1);
  // Elsewhere the labels are not spoken.
  const StateVerb* edit_label = default_state(0, verbosity_entry_index_of_type(EDIT), 250);
  ASSERT_NE(edit_label, nullptr);
  EXPECT_EQ(edit_label->order, 0);
}

TEST_F(Verbosity, DefaultRecordsTakeTheirTypesAndContexts) {
  EXPECT_EQ(verbosity_defaults[0][0].area_type, static_cast<DWORD>(ITEM));
  EXPECT_EQ(verbosity_defaults[0][0].name_prompt, 3757u);
  EXPECT_EQ(verbosity_defaults[1][64].name_prompt, 996u);
  EXPECT_EQ(verbosity_defaults[1][64].area_type, static_cast<DWORD>(RADIOCONTROL));
  int item = verbosity_entry_index_of_type(ITEM);
  EXPECT_NE(default_state(0, item, 245), nullptr);  // description in ITEM's own entry
  EXPECT_EQ(default_state(0, 54, 245), nullptr);    // not in the tree item's
  EXPECT_NE(default_state(0, 54, 249), nullptr);
  EXPECT_EQ(default_state(0, verbosity_entry_index_of_type(MENU), 247), nullptr);
  EXPECT_NE(default_state(1, verbosity_entry_index_of_type(PANE), 239), nullptr);
  EXPECT_EQ(default_state(1, verbosity_entry_index_of_type(PANE), 239)->order, 3);
  EXPECT_EQ(default_state(0, verbosity_entry_index_of_type(TABLE), 4096), nullptr);
  EXPECT_EQ(verbosity_defaults[1][verbosity_entry_index_of_type(PANE)].enable, 0);
}

// Check boxes and radio buttons, standard or drawn with glyphs, say their check state in the
// words of their kind (from "check box ..." and "radio button ..."); other kinds in the plain
// words.
TEST_F(Verbosity, CheckBoxesAndRadioButtonsSayTheirCheckStateInTheWordsOfTheirKind) {
  const struct {
    int entry;
    DWORD first_prompt;
  } cases[] = {{verbosity_entry_index_of_type(CHECKCONTROL), 1438},
               {verbosity_entry_index_of_type(CHECKBOX), 1438},
               {verbosity_entry_index_of_type(RADIOCONTROL), 1441},
               {verbosity_entry_index_of_type(RADIO), 1441},
               {verbosity_entry_index_of_type(BUTTON), 1432},
               {0, 1435}};  // a menu item
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    const StateVerb* checked = default_state(0, c.entry, 0);
    ASSERT_NE(checked, nullptr);
    EXPECT_EQ(checked->base_prompt, c.first_prompt);
  }
}

TEST_F(Verbosity, AreasTakeTheEntryOfTheirContext) {
  Area model(0ul);
  std::vector<Area*> made;
  auto make = [&](AREA_TYPE type, Area* parent) {
    Area* area = new Area(&model, parent);
    area->SetType(type);
    made.push_back(area);
    return area;
  };
  Area* menu = make(MENU, nullptr);
  Area* menu_item = make(ITEM, menu);
  Area* tree = make(TREE, nullptr);
  Area* tree_item = make(ITEM, tree);
  Area* tree_check = make(CHECKCONTROL, tree);
  Area* link = make(TEXTLINK, nullptr);
  Area* lone_item = make(ITEM, nullptr);
  Area* hypertext = make(HYPERTEXT, nullptr);
  Area* cell = make(CELL, hypertext);
  Area* tabs = make(TABCTR, nullptr);
  tabs->states[static_cast<int>(AREA_STATE::orientation)] = 2;
  Area* tab = make(TAB, tabs);
  Area* root = make(ROOT, nullptr);
  Area* edit = make(EDIT, nullptr);
  const struct {
    Area* area;
    int entry;
  } cases[] = {{menu_item, 0},  {tree_item, 54}, {tree_check, 63}, {link, 39},
               {lone_item, 34}, {cell, 57},      {tab, 59},        {root, -1},
               {edit, 35},      {nullptr, -1}};
  for (const auto& expected : cases)
    EXPECT_EQ(verbosity_index_of_area(expected.area), expected.entry) << expected.entry;
  EXPECT_EQ(verbosity_entry_of_area(root), nullptr);
  EXPECT_EQ(verbosity_entry_of_area(tree_item), &settings->speech_schemes[3].entries[54]);
  for (auto area = made.rbegin(); area != made.rend(); ++area) delete *area;
}

TEST_F(Verbosity, SchemeInForceFallsBackFromEmptySlots) {
  settings->global.verbosity_scheme = 65535;
  EXPECT_EQ(global_scheme(), 3u);
  EXPECT_EQ(current_scheme(), 3u);
  settings->global.verbosity_scheme = 10;
  EXPECT_EQ(current_scheme(), 3u);  // slots 4..10 have no name
  SetString(&settings->speech_schemes[4].name, u"four");
  EXPECT_EQ(current_scheme(), 4u);
  SetString(&settings->speech_schemes[10].name, u"ten");
  EXPECT_EQ(current_scheme(), 10u);
  settings->global.verbosity_scheme = 104;
  EXPECT_EQ(current_scheme(), 3u);
  settings->global.verbosity_scheme = 1;
  EXPECT_EQ(current_scheme(), 1u);
}

struct Recorded {
  int settings_changed = 0;
  int map_changed = 0;
  int applied = 0;
};
Recorded recorded;
OutputSettings map_output;
OutputSettings twin_output;

GUID* no_guid(ReaderSettings*) { return nullptr; }
OutputSettings* map_record(ReaderSettings*) { return &map_output; }
OutputSettings* twin_record() { return &twin_output; }

TEST_F(Verbosity, SettingTheSchemeDropsTheApplicationsChoice) {
  static const SETTINGS_CHANGE_LINKS change_links = {
      [] { ++recorded.settings_changed; }, [] { ++recorded.map_changed; },
      [](int) { ++recorded.applied; }};
  static const CURRENT_MAP_LINKS map_links = {no_guid, map_record, twin_record};
  set_settings_change_links(&change_links);
  recorded = {};
  set_current_scheme(3);  // already the global one, and no map
  EXPECT_EQ(recorded.settings_changed, 0);

  set_current_map_links(&map_links);
  map_output.verbosity_scheme = 2;
  twin_output.verbosity_scheme = 2;
  EXPECT_EQ(current_scheme(), 2u);
  set_current_scheme(1);
  EXPECT_EQ(settings->global.verbosity_scheme, 1);
  EXPECT_EQ(map_output.verbosity_scheme, NO_SCHEME);
  EXPECT_EQ(twin_output.verbosity_scheme, NO_SCHEME);
  EXPECT_EQ(recorded.settings_changed, 1);
  EXPECT_EQ(recorded.map_changed, 1);
  EXPECT_EQ(recorded.applied, 1);
  EXPECT_EQ(current_scheme(), 1u);
}

TEST_F(Verbosity, CompletingASchemeAddsEveryDefaultStateQuietlyButInSchemeThree) {
  int pane = verbosity_entry_index_of_type(PANE);
  int cell = verbosity_entry_index_of_type(CELL);
  settings->speech_schemes[3].entries[pane].enable = 1;
  settings->speech_schemes[2].entries[pane].enable = 1;
  settings->speech_schemes[3].entries[cell].enable = 0;
  for (VerbosityScheme* scheme : {&settings->speech_schemes[2], &settings->speech_schemes[3]})
    merge_scheme_defaults(scheme);
  auto count = [](const AreaVerbosity& entry) {
    int states = 0;
    for (StateVerb* state = entry.first_state(); state; state = state->next_state()) ++states;
    return states;
  };
  const AreaVerbosity& three_pane = settings->speech_schemes[3].entries[pane];
  int defaults = 0;
  for (StateVerb* state = verbosity_defaults[0][pane].states.first_state(); state;
       state = state->next_state())
    ++defaults;
  EXPECT_EQ(count(three_pane), defaults);
  EXPECT_EQ(find_state_verb(&three_pane, 239)->order, 3);
  EXPECT_EQ(find_state_verb(&settings->speech_schemes[2].entries[pane], 239)->order, 0);
  EXPECT_EQ(find_state_verb(&settings->speech_schemes[3].entries[cell], 240)->order, 0);
  EXPECT_EQ(find_state_verb(&settings->speech_schemes[3].entries[cell], 25)->order, 0);
  // Description leads the system scheme's own item entry.
  int item = verbosity_entry_index_of_type(ITEM);
  EXPECT_EQ(settings->speech_schemes[3].entries[item].first_state()->state, 245);
  EXPECT_EQ(settings->speech_schemes[3].entries[item].first_state()->order, 1);
}

TEST_F(Verbosity, StateReadWithFewerItemsTakesTheRestFromTheDefault) {
  int edit = verbosity_entry_index_of_type(EDIT);
  const StateVerb* fallback = verbosity_defaults[0][edit].states.first_state();
  while (fallback != nullptr && fallback->len < 2) fallback = fallback->next_state();
  ASSERT_NE(fallback, nullptr);
  ASSERT_GT(fallback->len, 1u);
  AreaVerbosity& entry = settings->speech_schemes[5].entries[edit];
  StateVerb* state = new StateVerb(&entry);
  state->state = fallback->state;
  ASSERT_TRUE(state->make_items(1));
  state->items[0].opt = 2;
  SetString(&state->items[0].user, u"own");
  EXPECT_EQ(merge_state_with_default(state), 1);
  EXPECT_EQ(state->len, fallback->len);
  EXPECT_EQ(state->items[0].opt, 2);
  EXPECT_EQ(compare_string(state->items[0].user, u"own"), 1);
  for (DWORD item = 1; item < state->len; ++item)
    EXPECT_EQ(state->items[item].opt, fallback->items[item].opt);
  EXPECT_EQ(state->base_prompt, fallback->base_prompt);

  StateVerb* unknown = new StateVerb(&entry);
  unknown->state = 4096;
  EXPECT_EQ(merge_state_with_default(unknown), 0);
}

TEST_F(Verbosity, CopiesCompareEqualUntilOneChanges) {
  VerbosityScheme& from = settings->speech_schemes[7];
  SetString(&from.name, u"seven");
  merge_scheme_defaults(&from);
  SetString(&from.entries[35].user, u"field");
  VerbosityScheme& to = settings->speech_schemes[8];
  ASSERT_TRUE(copy_scheme(&to, &from));
  EXPECT_TRUE(same_scheme(&to, &from));
  to.flags |= SCHEME_CHANGED;  // file flags do not count
  EXPECT_TRUE(same_scheme(&to, &from));
  StateVerb* state = to.entries[35].first_state();
  while (state != nullptr && state->len == 0) state = state->next_state();
  ASSERT_NE(state, nullptr);
  SetString(&state->items[0].user, u"x");
  EXPECT_FALSE(same_area_verbosity(&to.entries[35], &from.entries[35]));
  EXPECT_FALSE(same_scheme(&to, &from));
  delete to.entries[35].first_state();
  EXPECT_FALSE(same_area_verbosity(&to.entries[35], &from.entries[35]));
  // Two user slots without names are equal whatever their entries hold.
  EXPECT_TRUE(same_scheme(&settings->speech_schemes[20], &settings->speech_schemes[21]));
  free_scheme(&to);
  EXPECT_EQ(to.name, nullptr);
  EXPECT_EQ(to.flags, 0u);
  EXPECT_EQ(to.number, from.number);  // kind and number stay
  EXPECT_EQ(to.entries[35].first_state(), nullptr);
}

}  // namespace
