// Every page of the reader menu that a user reaches on the phone, walked with Down: the menu is
// opened with the reader key and the left soft key, a page is reached with its digits (a
// submenu's row, 0 for the More row), and each Down says the row it highlights, as the shipped
// menu tree and the English prompts name it, a check box with its state. A failure names the
// page, the step, the words expected and the words said.
#include <algorithm>

#include "installed_keys.h"
#include "reader_on_the_phone.h"
#include "shipped_menu.h"

namespace {

using phone_test::ShippedMenuRow;

std::string shown(const std::vector<std::string>& lines) { return testing::PrintToString(lines); }

constexpr int ROWS_PER_PAGE = 9;

// A page of the menu: the node whose rows it shows, its page (0 the first), the digits that
// reach it from the menu's first page, the check boxes' states as the phone starts, and the
// items the menu does not show there.
struct MenuPage {
  const char* name;
  DWORD node;
  int page;
  std::vector<std::string> digits;
  std::vector<std::pair<DWORD, bool>> check_boxes;  // item id, checked
  std::vector<DWORD> hidden = {};
};

// The maintenance link's switch shows only while the reader was started for the link.
constexpr DWORD MAINTENANCE_LINK_ITEM = 112;

const MenuPage pages[] = {
    {"the settings, page 1", phone_test::SETTINGS_MENU_NODE, 0, {}, {}},
    {"voice settings", 1, 0, {"4"}, {}},
    // Its button rows above its check boxes are read as the headings of a vertical group.
    {"reading, page 1", 2, 0, {"5"}, {{123, true}, {124, false}}},
    {"reading, page 2", 2, 1, {"5", "0"}, {}},
    {"keys and timing", 3, 0, {"6"}, {}},
    {"tools", 4, 0, {"8"}, {{113, true}}, {MAINTENANCE_LINK_ITEM}},
};

// The shipped rows of the page's node that the menu shows, numbered from 1.
std::vector<ShippedMenuRow> shown_rows(const MenuPage& page) {
  std::vector<ShippedMenuRow> rows;
  for (ShippedMenuRow row : phone_test::shipped_menu_rows(page.node)) {
    if (std::find(page.hidden.begin(), page.hidden.end(), row.id) != page.hidden.end()) continue;
    row.digit = static_cast<int>(rows.size()) + 1;
    rows.push_back(row);
  }
  return rows;
}

// The shipped row that the page shows first.
ShippedMenuRow first_row(const MenuPage& page) {
  std::vector<ShippedMenuRow> rows = shown_rows(page);
  size_t first = static_cast<size_t>(page.page) * ROWS_PER_PAGE;
  return first < rows.size() ? rows[first] : ShippedMenuRow{};
}

// What the reader says as a row is highlighted: its digit and name, a check box's state.
std::vector<std::string> row_said(const MenuPage& page, const ShippedMenuRow& row, int digit) {
  std::vector<std::string> said{std::to_string(digit), phone_test::shipped_menu_name(row.id)};
  if (row.flags == phone_test::MENU_ITEM_CHECK_BOX) {
    bool checked = false;
    for (const auto& [id, on] : page.check_boxes)
      if (id == row.id) checked = on;
    said.push_back(checked ? "check box checked" : "check box not checked");
  }
  return said;
}

// The words each Down says on the page, from its first row: its other rows, then the More row
// when more rows follow.
std::vector<std::vector<std::string>> downs_on(const MenuPage& page) {
  std::vector<ShippedMenuRow> rows = shown_rows(page);
  std::vector<std::vector<std::string>> downs;
  size_t first = static_cast<size_t>(page.page) * ROWS_PER_PAGE;
  size_t end = std::min(rows.size(), first + ROWS_PER_PAGE);
  for (size_t at = first + 1; at < end; ++at) downs.push_back(row_said(page, rows[at], static_cast<int>(at - first) + 1));
  if (rows.size() > end) downs.push_back({"0", "more"});
  return downs;
}

// The row said is the row expected. A name wider than the row is said as far as the row shows
// it (the reader reads what the screen shows): the beginning of the name, most of it.
constexpr size_t SHOWN_NAME_LEAST = 24;
bool same_row(const std::vector<std::string>& said, const std::vector<std::string>& expected) {
  if (said.size() != expected.size()) return false;
  for (size_t at = 0; at < said.size(); ++at) {
    bool cut_name = at == 1 && said[at].size() >= SHOWN_NAME_LEAST && expected[at].rfind(said[at], 0) == 0;
    if (said[at] != expected[at] && !cut_name) return false;
  }
  return true;
}

class MenuPages : public phone_test::ReaderOnThePhone {};

TEST_F(MenuPages, EachDownOnEveryPageSaysTheRowItHighlights) {
  readers_lines(spoken());
  std::string reader_key = phone_test::reader_key_name(root_.path());
  ASSERT_NE(reader_key, "") << "the installed hot-key file binds a keypad key to the reader key";
  for (const MenuPage& page : pages) {
    SCOPED_TRACE(page.name);
    std::vector<std::vector<std::string>> downs = downs_on(page);
    ASSERT_FALSE(downs.empty()) << "the page has more than one row";
    EXPECT_EQ(after("key " + reader_key), std::vector<std::string>{"Smart keys mode."});
    std::vector<std::string> reached = after("key softleft");
    for (const std::string& digit : page.digits) reached = after("key " + digit);
    std::string first = phone_test::shipped_menu_name(first_row(page).id);
    EXPECT_TRUE(holds(reached, first)) << page.name << ": its first row said as it opened: " << shown(reached);
    for (size_t step = 0; step < downs.size(); ++step) {
      std::vector<std::string> said = after("key down");
      EXPECT_TRUE(same_row(said, downs[step]))
          << page.name << ", Down " << step + 1 << ": expected " << shown(downs[step]) << ", said " << shown(said);
    }
    after("key softleft");  // the menu closes
  }
}

}  // namespace
