// The reader menu scenario (Host/device/scenarios/menu.txt) played on the phone a step at a
// time: the reader key (the key the installed hot-key file binds to it) and the left soft key
// open the menu on the shipped tree's first row, Down says the second, the reading node's digit
// opens it and its first check box's digit changes the option, Back goes up and then closes the
// menu on the home screen. After the reader has ended with "-q" the settings file holds the
// option as the menu left it.
#include "installed_keys.h"
#include "scenario_checks.h"
#include "settings_file_fields.h"
#include "shipped_menu.h"

namespace {

using phone_test::Heard;
using phone_test::ShippedMenuRow;

constexpr uint16_t FIELD_TEXT_BLANK_LINES = 1122;
constexpr DWORD READING_NODE = 2;

// The blank-lines option in every record of the application's settings file.
std::vector<int> blank_lines_values(const std::filesystem::path& file) {
  std::vector<int> values;
  auto fields = phone_test::stored_fields(file, FIELD_TEXT_BLANK_LINES);
  if (!fields) return {-1};
  for (const phone_test::StoredField& field : *fields)
    values.push_back(field.value.size() == 1 ? static_cast<unsigned char>(field.value[0]) : -1);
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

std::string digit(const ShippedMenuRow& row) { return std::to_string(row.digit); }
std::string name(const ShippedMenuRow& row) { return phone_test::shipped_menu_name(row.id); }

class MenuScenario : public phone_test::ScenarioOnThePhone {
 protected:
  // Plays menu.txt, its checks made from the installed reader key and the shipped tree.
  void play_the_menu() {
    ASSERT_EQ(blank_lines_values(settings_file()), std::vector<int>{1}) << "blank lines are said at first";
    std::string reader_key = phone_test::reader_key_name(root_.path());
    ASSERT_NE(reader_key, "") << "the installed hot-key file binds a keypad key to the reader key";
    std::vector<ShippedMenuRow> top = phone_test::shipped_menu_rows(phone_test::SETTINGS_MENU_NODE);
    ASSERT_GE(top.size(), 2u);
    ShippedMenuRow reading = row_of(top, READING_NODE);
    ASSERT_NE(reading.digit, 0) << "the shipped menu has the reading node";
    std::vector<ShippedMenuRow> reading_rows = phone_test::shipped_menu_rows(READING_NODE);
    ASSERT_FALSE(reading_rows.empty());
    ShippedMenuRow blank_lines = first_check_box(reading_rows);
    ASSERT_EQ(name(blank_lines), "blank lines") << "the reading node's first check box";

    play_checked("menu.txt",
                 {
                     {"said 10000", Heard::exactly, {}},
                     {"key " + reader_key + "\nsaid 10000", Heard::exactly, {"Smart keys mode."}},
                     {"key softleft\nsaid 10000", Heard::exactly, {"Screen reader", "1", name(top[0])}},
                     {"key down\nsaid 10000", Heard::exactly, {"2", name(top[1])}},
                     {"key " + digit(reading) + "\nsaid 10000", Heard::exactly, {"1", name(reading_rows[0])}},
                     {"key " + digit(blank_lines) + "\nsaid 10000", Heard::exactly,
                      {digit(blank_lines), name(blank_lines), "check box not checked"}},
                     {"key back\nsaid 10000", Heard::exactly, {digit(reading), name(reading)}},
                     {"key back\nsaid 10000", Heard::exactly, {"Home", "Running applications:", "none"}},
                     {"end", Heard::exactly, {}},
                 });

    phone::stop_reader();  // a second start with "-q"
    EXPECT_FALSE(phone::reader_window_shown());
    EXPECT_EQ(blank_lines_values(settings_file()), std::vector<int>{0}) << "the option as the menu left it";
  }

  std::filesystem::path settings_file() const {
    return root_.path() / "Program Files/Pellor/Sayro/Settings/Default Application.atl";
  }
};

// The menu opened, moved through, a check box changed by its digit (its row and its new state
// alone, the rows before it unsaid), closed with Back, and the option saved when the reader ends.
TEST_F(MenuScenario, OpensMovesChangesACheckBoxClosesAndTheOptionIsSavedAfterTheReaderEnds) { play_the_menu(); }

}  // namespace
