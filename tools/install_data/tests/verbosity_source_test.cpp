// The system speech schemes' source: its lines read into kinds of area, their names and their
// states' groups, rejected lines named with their numbers, and the lines applied to a scheme.
#include <gtest/gtest.h>

#include <testing/build_paths.h>
#include <testing/device_root_fixture.h>

#include <string>
#include <vector>

#include "area_types.h"
#include "boot.h"
#include "install_data.h"
#include "qvl_pro_s.h"
#include "reader_pools.h"
#include "reader_settings.h"
#include "verbosity.h"

namespace {

std::string narrow(const WCHAR* text) {
  std::string result;
  for (; text != nullptr && *text != 0; ++text) result += static_cast<char>(*text);
  return result;
}

class SchemeSource : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    pool_startup();
    init_area_type_filters();
  }
  // The lines of a source made of `text`.
  std::vector<SchemeSourceLine> read(const std::string& text, std::vector<std::string>& problems) {
    root_.write_file("schemes.txt", text);
    return read_scheme_source((root_.path() / "schemes.txt").string(), problems);
  }
  host::testing::TemporaryDeviceRoot root_{"scheme_source"};
};

TEST_F(SchemeSource, GoodLinesGiveTheirSchemesKindsNamesAndStates) {
  const int check_box = verbosity_entry_index_of_type(CHECKCONTROL);
  struct Case {
    const char* line;
    int first, last, entry;
    SchemeTypeName name;
    const char* text;
    std::vector<SchemeStateSetting> states;
  };
  const Case cases[] = {
      {"1-4 | * | - | *=0", 1, 4, SchemeSourceLine::EVERY_ENTRY, SchemeTypeName::silent, "",
       {{0, true, 0, false}}},
      {"2 | CHECKCONTROL | after |", 2, 2, check_box, SchemeTypeName::after, "", {}},
      {"3-4 | ITEM_IN_LISTBOX | before \"list item\" | checked number=3", 3, 4, 55,
       SchemeTypeName::before, "list item",
       {{0, false, SchemeStateSetting::DEFAULT_GROUP, false}, {249, false, 3, false}}},
      {"4 | TEXTLINK | | help=3!  greyed=0", 4, 4, verbosity_entry_index_of_type(TEXTLINK),
       SchemeTypeName::unchanged, "", {{247, false, 3, true}, {1, false, 0, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<std::string> problems;
    std::vector<SchemeSourceLine> lines = read(std::string("# a comment\n\n") + c.line + "\n", problems);
    EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems.front());
    ASSERT_EQ(lines.size(), 1u);
    const SchemeSourceLine& line = lines[0];
    EXPECT_EQ(line.line_number, 3);
    EXPECT_EQ(line.first_scheme, c.first);
    EXPECT_EQ(line.last_scheme, c.last);
    EXPECT_EQ(line.entry, c.entry);
    EXPECT_EQ(line.type_name, c.name);
    EXPECT_EQ(line.type_text, c.text);
    ASSERT_EQ(line.states.size(), c.states.size());
    for (size_t i = 0; i < c.states.size(); ++i) {
      if (!c.states[i].every) EXPECT_EQ(line.states[i].code, c.states[i].code) << i;
      EXPECT_EQ(line.states[i].every, c.states[i].every) << i;
      EXPECT_EQ(line.states[i].group, c.states[i].group) << i;
      EXPECT_EQ(line.states[i].only_changed, c.states[i].only_changed) << i;
    }
  }
}

TEST_F(SchemeSource, BadLinesAreNamedByTheirNumberAndLeftOut) {
  const char* bad[] = {
      "5 | CHECKCONTROL | after |",          // no scheme 5
      "3-2 | CHECKCONTROL | after |",        // a range backwards
      "x | CHECKCONTROL | after |",          // no number
      "1 | CONTAINER | after |",             // a type without a verbosity entry
      "1 | NO_SUCH_TYPE | after |",          // no such type
      "1 | CHECKCONTROL | aside |",          // neither -, before nor after
      "1 | CHECKCONTROL | - \"words\" |",    // words for a kind that is not said
      "1 | CHECKCONTROL | after \"open |",   // the words not closed
      "1 | CHECKCONTROL | after | loud=2",   // no such state
      "1 | CHECKCONTROL | after | checked=4",  // no group 4
      "1 | CHECKCONTROL | after",            // three fields
  };
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    std::vector<std::string> problems;
    std::vector<SchemeSourceLine> lines = read(std::string("1 | * | - |\n") + text + "\n", problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].rfind("line 2: ", 0), 0u) << problems[0];
    EXPECT_EQ(lines.size(), 1u) << "the good line is kept";
  }
}

// The lines applied in order to the built-in defaults of a speech scheme, built while the
// installed English prompts are loaded (a state is said only with words for its values).
class SchemeSourceApplied : public SchemeSource {
 protected:
  void SetUp() override {
    ASSERT_EQ(phone::install_installation_data(PHONE_BIN_DIR), "");
    ASSERT_GT(qvlpro_LoadPrompts(44, u"\\Windows\\Language", 0, 0), 0);
    build_default_verbosity();
    reader_settings = new ReaderSettings;
  }
  void TearDown() override {
    delete reader_settings;
    reader_settings = nullptr;
    free_default_state_lists();
    qvlpro_DeletePrompts();
  }
  static const StateVerb* state_of(const AreaVerbosity& entry, DWORD code) {
    return find_state_verb(&entry, code);
  }
};

TEST_F(SchemeSourceApplied, LinesNamingTheSchemeChangeItsEntriesInOrderAndOthersAreLeftAlone) {
  std::vector<std::string> problems;
  std::vector<SchemeSourceLine> lines = read(
      "1-4 | * | - | *=0\n"
      "2-4 | EDIT | after |\n"
      "3-4 | EDIT | | *\n"
      "4 | EDIT | before \"text field\" | help=3! greyed=1\n",
      problems);
  ASSERT_TRUE(problems.empty()) << problems.front();
  const int edit = verbosity_entry_index_of_type(EDIT);
  const AreaVerbosity& defaults = verbosity_defaults[0][edit].states;
  const StateVerb* default_greyed = state_of(defaults, 1);
  ASSERT_NE(default_greyed, nullptr);
  ASSERT_NE(default_greyed->order, 0) << "a greyed edit is said by default";
  struct Case {
    int number;
    BYTE enable, order, control;
    const char* text;
    int greyed, help, help_flags;
  };
  const Case cases[] = {
      {1, 0, 1, 0, "", 0, 0, 0},
      {2, 1, 1, 0, "", 0, 0, 0},
      {3, 1, 1, 0, "", default_greyed->order, 0, 0},
      {4, 1, 0, 1, "text field", 1, 3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    VerbosityScheme& scheme = reader_settings->speech_schemes[c.number - 1];
    init_scheme_entries(scheme.entries, 0);
    merge_scheme_defaults(&scheme);
    apply_scheme_source(lines, scheme, c.number, problems);
    EXPECT_TRUE(problems.empty());
    const AreaVerbosity& entry = scheme.entries[edit];
    EXPECT_EQ(entry.enable, c.enable);
    EXPECT_EQ(entry.order, c.order);
    EXPECT_EQ(entry.control, c.control);
    EXPECT_EQ(narrow(entry.user), c.text);
    EXPECT_EQ(state_of(entry, 1)->order, c.greyed);
    EXPECT_EQ(state_of(entry, 247)->order, c.help);
    EXPECT_EQ(state_of(entry, 247)->flags, c.help_flags);
    // A kind no line names: nothing said in any scheme.
    const AreaVerbosity& button = scheme.entries[verbosity_entry_index_of_type(BUTTON)];
    EXPECT_EQ(button.enable, 0);
    for (const StateVerb* state = button.first_state(); state; state = state->next_state())
      EXPECT_EQ(state->order, 0) << state->state;
  }
}

TEST_F(SchemeSourceApplied, AStateThatTheNamedKindDoesNotHaveIsAProblem) {
  std::vector<std::string> problems;
  // A progress bar has a position but no check state.
  std::vector<SchemeSourceLine> lines = read("1 | PROGRESS | after | checked=2\n", problems);
  ASSERT_TRUE(problems.empty());
  VerbosityScheme& scheme = reader_settings->speech_schemes[0];
  init_scheme_entries(scheme.entries, 0);
  merge_scheme_defaults(&scheme);
  apply_scheme_source(lines, scheme, 1, problems);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].rfind("line 1: ", 0), 0u) << problems[0];
  // Every kind at once takes the state only where it is.
  problems.clear();
  lines = read("1 | * | | checked=3\n", problems);
  apply_scheme_source(lines, scheme, 1, problems);
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(find_state_verb(&scheme.entries[verbosity_entry_index_of_type(CHECKCONTROL)], 0)->order, 3);
}

}  // namespace
