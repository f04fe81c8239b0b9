// The scenario menu.txt played on the phone: the reader key (the key the installed hot-key file
// binds to it) and the left soft key open the reader menu on the shipped tree's first row, Down
// says the second, the reading node's digit opens it and its first check box's digit changes
// the option, Back goes up and then closes the menu on the home screen. After the reader has
// ended with "-q" the settings file holds the option as the menu left it.
#include <fstream>
#include <iterator>

#include "installed_keys.h"
#include "scenario_file_checks.h"
#include "shipped_menu.h"

namespace {

using phone_test::ScenarioCheck;
using phone_test::ShippedMenuRow;

// The values of the text blank-lines field (1122, one byte) in a tagged settings file: the
// field's id, its size and its byte, in every record of the file.
std::vector<int> blank_lines_values(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string file(std::istreambuf_iterator<char>(in), {});
  const std::string field("\x62\x04\x01", 3);
  std::vector<int> values;
  for (size_t at = file.find(field); at != std::string::npos && at + 3 < file.size(); at = file.find(field, at + 1))
    values.push_back(static_cast<unsigned char>(file[at + 3]));
  return values;
}

// The shipped row of that id among the rows, or a row of digit 0.
ShippedMenuRow row_of(const std::vector<ShippedMenuRow>& rows, DWORD id) {
  for (const ShippedMenuRow& row : rows)
    if (row.id == id) return row;
  return {};
}

ShippedMenuRow first_check_box(const std::vector<ShippedMenuRow>& rows) {
  for (const ShippedMenuRow& row : rows)
    if (row.flags == phone_test::MENU_ITEM_CHECK_BOX) return row;
  return {};
}

class MenuScenario : public phone_test::ScenarioFileOnThePhone {
 protected:
  // Plays menu.txt, its checks made from the installed reader key and the shipped tree; with
  // `check_box_row_alone` the check box's digit must say that row and its new state only.
  void play_the_menu(bool check_box_row_alone) {
    readers_lines(spoken());
    ASSERT_EQ(blank_lines_values(settings_file()), std::vector<int>{1}) << "blank lines are said at first";

    std::string reader_key = phone_test::reader_key_name();
    ASSERT_NE(reader_key, "") << "the installed hot-key file binds a keypad key to the reader key";
    std::vector<ShippedMenuRow> top = phone_test::shipped_menu_rows(phone_test::SETTINGS_MENU_NODE);
    ASSERT_GE(top.size(), 2u);
    constexpr DWORD READING_NODE = 2;
    ShippedMenuRow reading = row_of(top, READING_NODE);
    ASSERT_NE(reading.digit, 0) << "the shipped menu has the reading node";
    std::vector<ShippedMenuRow> reading_rows = phone_test::shipped_menu_rows(READING_NODE);
    ASSERT_FALSE(reading_rows.empty());
    ShippedMenuRow blank_lines = first_check_box(reading_rows);
    ASSERT_EQ(phone_test::shipped_menu_name(blank_lines.id), "blank lines") << "the reading node's first check box";
    auto digit = [](const ShippedMenuRow& row) { return std::to_string(row.digit); };
    auto name = [](const ShippedMenuRow& row) { return phone_test::shipped_menu_name(row.id); };

    using phone_test::and_wait;
    const std::vector<ScenarioCheck> checks = {
        {"wait 3000", {}},  // the home screen was said already
        {and_wait("key " + reader_key), {"Smart keys mode."}},
        {and_wait("key softleft"), {"Screen reader", "1", name(top[0])}},
        {and_wait("key down"), {"2", name(top[1])}},
        {and_wait("key " + digit(reading)), {"1", name(reading_rows[0])}},
        {and_wait("key " + digit(blank_lines)), {digit(blank_lines), "blank lines", "check box not checked"},
         check_box_row_alone},
        {and_wait("key back"), {digit(reading), name(reading)}},
        {and_wait("key back"), {"Home", "Running applications:", "none"}},
    };
    std::vector<std::vector<std::string>> heard = play_file("menu.txt", checks);
    ASSERT_EQ(heard.size(), checks.size());

    phone::stop_reader();  // a second start with "-q"
    EXPECT_FALSE(phone::reader_window_shown());
    EXPECT_EQ(blank_lines_values(settings_file()), std::vector<int>{0}) << "the option as the menu left it";
  }

  std::filesystem::path settings_file() const {
    return root_.path() / "Program Files/Pellor/Sayro/Settings/Default Application.atl";
  }
};

// The check box's digit: the row and its new state are among what the reader says.
TEST_F(MenuScenario, OpensMovesChangesACheckBoxClosesAndTheOptionIsSavedAfterTheReaderEnds) {
  play_the_menu(false);
}

// FIXME: the check box's digit has the reader say the page's rows before and after the row and
// its new state. The row is detected as a CHECKCONTROL with no CHECKBOX area below it (no check
// box shape is found in the drawn box), so the chain stays a CHECKCONTROL focus inside the rows'
// containers, and the reader menu's rule that keeps the chain quiet holds only for a BUTTON or
// CHECKBOX focus. Run alone (the reader starts once in a program) with
// --gtest_also_run_disabled_tests.
TEST_F(MenuScenario, DISABLED_TheCheckBoxsDigitSaysOnlyThatRowAndItsNewState) { play_the_menu(true); }

}  // namespace
