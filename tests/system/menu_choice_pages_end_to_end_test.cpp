// The reader menu's choice pages on the phone, reached by the guide's keys (the reader key, the
// left soft key, the rows' digits): a page opens on the choice in force, said with its title
// and its state; Down and Up move through the choices, each said with its state, Down past the
// last going round to the first; a digit or Enter chooses, said as its row with its new state,
// and the page opens on the new choice afterwards, the choice being the setting in force (the
// speed dial says it, the settings file holds the command timeout). The first page's More row
// leads to a page of one row, where Down moves nothing and the key is named. Names come from the
// shipped menu tree and prompts.
#include "installed_keys.h"
#include "reader_on_the_phone.h"
#include "settings_file_fields.h"
#include "shipped_menu.h"

namespace {

using phone_test::ShippedMenuRow;

constexpr DWORD VOICE_NODE = 1;
constexpr DWORD READING_NODE = 2;
constexpr DWORD KEYS_AND_TIMING_NODE = 3;
constexpr DWORD SYNTH_LANGUAGE_ITEM = 117;
constexpr DWORD VERBOSITY_SCHEME_ITEM = 32;
constexpr DWORD VOLUME_ITEM = 13;
constexpr DWORD SPEED_ITEM = 14;
constexpr DWORD COMMAND_TIMEOUT_ITEM = 135;
constexpr DWORD CLOSE_THE_READER_ITEM = 26;
constexpr int ROWS_PER_PAGE = 9;

// The command timeout in the reader's global settings file.
constexpr uint16_t FIELD_COMMAND_TIMEOUT = 2915;
constexpr char GLOBAL_SETTINGS_FILE[] = "Program Files/Pellor/Sayro/Settings/controls.ucp";

const std::string SELECTED = "radio button selected";
const std::string NOT_SELECTED = "radio button not selected";

std::string shown(const std::vector<std::string>& lines) { return testing::PrintToString(lines); }

// A choice page: the items that lead to it from the menu's first page (the last is the page's
// own item), the names its rows show ("" for a row that shows only its digit), the row chosen as
// the phone is installed and the row the test chooses (by its digit, or by Down and Enter).
struct ChoicePage {
  std::vector<DWORD> path;
  std::vector<std::string> choices;
  int installed;
  int chosen;
  bool by_enter;
};

std::vector<std::string> command_timeout_names() {
  std::vector<std::string> names;
  for (int value = 1; value <= 6; ++value)
    names.push_back(phone_test::shipped_prompt("S_Sayro_command_timeout" + std::to_string(value)));
  return names;
}

// Volume and speed show their nine choices by digit alone; the command timeout by its times.
const ChoicePage pages[] = {
    {{VOLUME_ITEM}, std::vector<std::string>(ROWS_PER_PAGE), 7, 3, false},
    {{SPEED_ITEM}, std::vector<std::string>(ROWS_PER_PAGE), 2, 3, true},
    {{KEYS_AND_TIMING_NODE, COMMAND_TIMEOUT_ITEM}, command_timeout_names(), 4, 6, false},
};

// The digit that opens each item of the path, from the menu's first page on.
std::vector<std::string> digits_to(const ChoicePage& page) {
  std::vector<std::string> digits;
  DWORD node = phone_test::SETTINGS_MENU_NODE;
  for (DWORD item : page.path) {
    for (const ShippedMenuRow& row : phone_test::shipped_menu_rows(node))
      if (row.id == item) digits.push_back(std::to_string(row.digit));
    node = item;
  }
  return digits;
}

std::string title_of(const ChoicePage& page) { return phone_test::shipped_menu_name(page.path.back()); }

// A row reached: its digit, its name where it shows one, its state.
std::vector<std::string> row_said(const ChoicePage& page, int row, bool selected) {
  std::vector<std::string> said{std::to_string(row)};
  if (!page.choices[row - 1].empty()) said.push_back(page.choices[row - 1]);
  said.push_back(selected ? SELECTED : NOT_SELECTED);
  return said;
}

// The page opened: its title, then the row of the choice in force.
std::vector<std::string> opening(const ChoicePage& page, int row) {
  std::vector<std::string> said{title_of(page)};
  std::vector<std::string> rest = row_said(page, row, true);
  said.insert(said.end(), rest.begin(), rest.end());
  return said;
}

// The row Down reaches from `row`: the next, and past the last the first.
int row_below(const ChoicePage& page, int row) { return row % static_cast<int>(page.choices.size()) + 1; }

class MenuChoicePages : public phone_test::ReaderOnThePhone {
 protected:
  void SetUp() override {
    ReaderOnThePhone::SetUp();
    reader_key_ = phone_test::reader_key_name(root_.path());
  }

  // The menu opened by the reader key and the left soft key, on its first page.
  void open_menu() {
    EXPECT_EQ(after("key " + reader_key_), std::vector<std::string>{"Smart keys mode."});
    after("key softleft");
  }

  // The page opened by its digits from the menu's first page; what its last digit made said.
  std::vector<std::string> open_page(const ChoicePage& page) {
    open_menu();
    std::vector<std::string> said;
    for (const std::string& digit : digits_to(page)) said = after("key " + digit);
    return said;
  }

  // The speed dial's words for the speed in force (the dial stays open until Back).
  std::vector<std::string> speed_dial_says() {
    after("key " + reader_key_);
    after("key 5");
    std::vector<std::string> said = after("key softright");
    after("key back");
    return said;
  }

  std::string reader_key_;
};

TEST_F(MenuChoicePages, EachOpensOnItsChoiceMovesThroughThemAndChoosesTheSetting) {
  ASSERT_NE(reader_key_, "") << "the installed hot-key file binds a keypad key to the reader key";
  for (const ChoicePage& page : pages) {
    std::string name = title_of(page);
    SCOPED_TRACE(name);
    ASSERT_EQ(digits_to(page).size(), page.path.size()) << "the shipped menu leads to the page";
    ASSERT_FALSE(name.empty());

    EXPECT_EQ(open_page(page), opening(page, page.installed)) << "opened on the choice in force";
    EXPECT_EQ(after("key down"), row_said(page, row_below(page, page.installed), false)) << "Down";
    EXPECT_EQ(after("key up"), row_said(page, page.installed, true)) << "Up";

    if (page.by_enter) {
      ASSERT_EQ(page.chosen, row_below(page, page.installed));
      EXPECT_EQ(after("key down"), row_said(page, page.chosen, false));
      EXPECT_EQ(after("key enter"), row_said(page, page.chosen, true)) << "Enter chooses the row reached";
    } else {
      EXPECT_EQ(after("key " + std::to_string(page.chosen)), row_said(page, page.chosen, true))
          << "the digit chooses its row";
    }
    after("key softleft");  // the menu closes

    EXPECT_EQ(open_page(page), opening(page, page.chosen)) << "opened again on the choice made";
    EXPECT_EQ(after("key down"), row_said(page, row_below(page, page.chosen), false)) << "Down from the choice";
    EXPECT_EQ(after("key up"), row_said(page, page.chosen, true)) << "Up back to it";
    after("key softleft");
  }

  // The settings in force are those chosen.
  std::vector<std::string> speed = speed_dial_says();
  EXPECT_TRUE(holds(speed, "speed") && holds(speed, "3")) << "the speed dial says the speed chosen: " << shown(speed);
  auto stored = phone_test::stored_fields(root_.path() / GLOBAL_SETTINGS_FILE, FIELD_COMMAND_TIMEOUT);
  ASSERT_TRUE(stored.has_value()) << "the reader's global settings file";
  ASSERT_EQ(stored->size(), 1u);
  EXPECT_EQ(stored->front().value, std::string(1, '\x06')) << "the command timeout saved as ten seconds";
}

// The More row's page holds one row: Down and Up move nothing and say that row again.
TEST_F(MenuChoicePages, TheMorePagesOneRowIsSaidAndDownAndUpThereSayItAgain) {
  std::vector<ShippedMenuRow> first_page = phone_test::shipped_menu_rows(phone_test::SETTINGS_MENU_NODE);
  ASSERT_EQ(first_page.size(), static_cast<size_t>(ROWS_PER_PAGE + 1)) << "one row beyond the first page";
  ASSERT_EQ(first_page.back().id, CLOSE_THE_READER_ITEM);
  open_menu();
  const std::vector<std::string> row = {"1", phone_test::shipped_menu_name(CLOSE_THE_READER_ITEM)};
  EXPECT_EQ(after("key 0"), row);
  EXPECT_EQ(after("key down"), row);
  EXPECT_EQ(after("key up"), row);
  EXPECT_EQ(after("key back"), (std::vector<std::string>{"0", "more"})) << "Back: the first page, on More";
  after("key softleft");
}

// The verbosity page offers the four schemes the verbosity dial offers, named as the dial names
// them, and opening it changes none: with "text only" chosen by the dial the page opens on it
// and the dial still says it after; Enter chooses the scheme reached.
TEST_F(MenuChoicePages, TheVerbosityPageOffersTheDialsSchemesAndOpeningItChangesNothing) {
  const std::vector<std::string> schemes = {"text only", "text and kind", "full", "standard"};
  auto dial_says = [this] {
    after("key " + reader_key_);
    after("key up");
    std::vector<std::string> said = after("key 4");
    after("key back");
    return said;
  };
  const ChoicePage page{{READING_NODE, VERBOSITY_SCHEME_ITEM}, schemes, 4, 1, false};
  EXPECT_EQ(dial_says(), (std::vector<std::string>{"verbosity", "standard"}));
  after("key " + reader_key_);
  after("key up");
  after("key 4");
  EXPECT_EQ(after("key 0"), (std::vector<std::string>{"verbosity", "text only"})) << "the dial's 0";

  std::vector<std::string> opened = open_page(page);
  EXPECT_TRUE(holds(opened, "text only")) << "opened on the scheme in force: " << shown(opened);
  EXPECT_FALSE(holds(opened, "text and kind")) << shown(opened);
  // Down through the page: every scheme of the dial, in the dial's order, then round to the first.
  for (int row = 2; row <= 5; ++row) {
    const std::string& name = schemes[(row - 1) % 4];
    std::vector<std::string> said = after("key down");
    EXPECT_TRUE(holds(said, name)) << "row " << row << ": " << shown(said);
  }
  after("key softleft");
  EXPECT_EQ(dial_says(), (std::vector<std::string>{"verbosity", "text only"})) << "opening the page changed nothing";

  // Enter chooses the scheme reached.
  open_page(page);
  after("key down");  // 2, text and kind
  after("key enter");
  after("key softleft");
  EXPECT_EQ(dial_says(), (std::vector<std::string>{"verbosity", "text and kind"})) << "Enter chose the scheme";
}

// The synthesiser language page (the voice page, then 2) names each language: no row is a bare
// number, and the languages the synthesiser gives without a name of its own are named by the
// reader's names for them.
TEST_F(MenuChoicePages, TheSynthesiserLanguagePageNamesEachLanguage) {
  ChoicePage page{{VOICE_NODE, SYNTH_LANGUAGE_ITEM}, {}, 0, 0, false};
  std::vector<std::string> opened = open_page(page);
  // The title, then the row in force: its digit and its name.
  ASSERT_GE(opened.size(), 3u) << shown(opened);
  EXPECT_EQ(opened.front(), title_of(page)) << shown(opened);
  std::vector<std::string> names{opened[2]};
  for (int moves = 0; moves < 20; ++moves) {
    std::vector<std::string> said = after("key down");
    ASSERT_GE(said.size(), 2u) << shown(said);
    if (said[0] == opened[1]) break;  // round to the row it opened on
    names.push_back(said[1]);
  }
  EXPECT_GE(names.size(), 5u) << shown(names);
  for (const std::string& name : names)
    EXPECT_NE(name.find_first_not_of("0123456789 "), std::string::npos) << "a row named by a number: " << shown(names);
  for (const char* language : {"US English", "Castilian Spanish", "French", "German"})
    EXPECT_TRUE(std::find(names.begin(), names.end(), language) != names.end()) << language << " in " << shown(names);
  after("key softleft");
}

// Enter or the digit on the choice in force chooses it again: the row is said with its state,
// as Enter and the digit say a choice they make, not the key's name or the digit alone. A digit
// past the page's rows chooses nothing and does not say the row.
TEST_F(MenuChoicePages, EnterOrTheDigitOnTheChoiceInForceSaysItWithItsState) {
  const ChoicePage in_force_pages[] = {pages[0], pages[2]};  // volume by digits, the timeout by names
  for (const ChoicePage& page : in_force_pages) {
    SCOPED_TRACE(title_of(page));
    ASSERT_EQ(open_page(page), opening(page, page.installed)) << "opened on the choice in force";
    const std::vector<std::string> row = row_said(page, page.installed, true);
    EXPECT_EQ(after("key enter"), row) << "Enter on the choice in force";
    EXPECT_EQ(after("key " + std::to_string(page.installed)), row) << "its digit";
    if (page.choices.size() < static_cast<size_t>(ROWS_PER_PAGE))
      EXPECT_NE(after("key " + std::to_string(ROWS_PER_PAGE)), row) << "a digit past the rows";
    EXPECT_EQ(after("key down"), row_said(page, row_below(page, page.installed), false)) << "the choice stays";
    after("key softleft");
  }
}

// Enter on a choice says it as the choice's digit says it: the row's digit, its name and its new
// state in the scheme in force once chosen, not the key's name. On the verbosity page the choice
// is the scheme itself: "text only" says no state, "text and kind" the kind alone. After each
// Enter the digit of the choice it replaced puts that back, and the digit of the row Enter chose,
// pressed from there, gives the words to compare.
TEST_F(MenuChoicePages, EnterOnAChoiceSaysItAsItsDigitDoes) {
  constexpr DWORD TYPING_ECHO_ITEM = 12;
  constexpr DWORD PUNCTUATION_ITEM = 30;
  struct EnterCase {
    std::vector<DWORD> path;
    int row;  // the row chosen; 0: the row below the choice in force
    std::vector<std::string> heard;  // what Enter says; {}: the row with "radio button selected"
  };
  const EnterCase cases[] = {
      {{READING_NODE, VERBOSITY_SCHEME_ITEM}, 1, {"1", "text only"}},
      {{READING_NODE, VERBOSITY_SCHEME_ITEM}, 2, {"2", "text and kind", "radio button"}},
      {{VOICE_NODE, SYNTH_LANGUAGE_ITEM}, 0, {}},
      {{SPEED_ITEM}, 0, {}},
      {{READING_NODE, TYPING_ECHO_ITEM}, 0, {}},
      {{READING_NODE, PUNCTUATION_ITEM}, 0, {}},
      {{KEYS_AND_TIMING_NODE, COMMAND_TIMEOUT_ITEM}, 0, {}},
  };
  for (const EnterCase& test : cases) {
    const ChoicePage page{test.path, {}, 0, 0, true};
    SCOPED_TRACE(title_of(page) + " row " + std::to_string(test.row));
    ASSERT_EQ(digits_to(page).size(), page.path.size()) << "the shipped menu leads to the page";
    std::vector<std::string> opened = open_page(page);
    ASSERT_GE(opened.size(), 3u) << shown(opened);
    ASSERT_EQ(opened.back(), SELECTED) << "opened on the choice in force: " << shown(opened);
    const std::string in_force = opened[1];
    std::vector<std::string> reached = after("key down");
    for (int moves = 1; test.row != 0 && moves < 10 && !reached.empty() && reached[0] != std::to_string(test.row);
         ++moves)
      reached = after("key down");
    ASSERT_GE(reached.size(), 2u) << shown(reached);
    ASSERT_TRUE(test.row == 0 || reached[0] == std::to_string(test.row)) << shown(reached);
    const std::string chosen = reached[0];
    ASSERT_NE(chosen, in_force);

    std::vector<std::string> entered = after("key enter");
    after("key " + in_force);
    std::vector<std::string> by_digit = after("key " + chosen);
    after("key " + in_force);
    after("key softleft");

    EXPECT_NE(entered, std::vector<std::string>{"Enter"}) << "the key's name in place of the choice";
    EXPECT_EQ(entered, by_digit) << "Enter says the choice as its digit does";
    if (!test.heard.empty()) EXPECT_EQ(entered, test.heard);
    if (test.heard.empty() && !entered.empty()) EXPECT_EQ(entered.back(), SELECTED) << "the new state";
    // The row's digit, then its name where the row shows one (Down said it before the state).
    EXPECT_GE(entered.size(), 2u) << shown(entered);
    if (entered.size() < 2) continue;
    EXPECT_EQ(entered[0], chosen) << shown(entered);
    if (reached.size() > 2) EXPECT_EQ(entered[1], reached[1]) << shown(entered);
  }
}

}  // namespace
