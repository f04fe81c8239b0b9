// The contacts list repaints only the rows a move of its highlight changes; the screen the
// reader reads stays whole. On a list of 30 names, longer than the screen, Downs, an Up and Downs
// that scroll the list: after each the reader says the row reached, and the off-screen model
// holds every name in view, top to bottom, with the selected name alone highlighted.
#include "model_view.h"
#include "reader_on_the_phone.h"

namespace {

using phone_test::list_row_said;
using phone_test::ReaderOnThePhone;

HWND contacts_list() { return GetDlgItem(FindWindowW(u"ContactsList", nullptr), 100); }

std::string name_at(HWND list, int index) {
  WCHAR text[64] = {};
  SendMessageW(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text));
  return phone_test::narrow(text);
}

// The list's rows shown whole, as the model's lines give them ("> " on the selected row).
std::vector<std::string> rows_in_view(HWND list) {
  RECT client{};
  GetClientRect(list, &client);
  int height = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
  int top = static_cast<int>(SendMessageW(list, LB_GETTOPINDEX, 0, 0));
  int count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
  int selected = static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0));
  std::vector<std::string> rows;
  for (int index = top; index < count && (index - top + 1) * height <= client.bottom; ++index)
    rows.push_back((index == selected ? "> " : "  ") + name_at(list, index));
  return rows;
}

bool holds_in_order(const std::vector<std::string>& lines, const std::vector<std::string>& block) {
  return std::search(lines.begin(), lines.end(), block.begin(), block.end()) != lines.end();
}

long highlighted_count(const std::vector<std::string>& lines) {
  return std::count_if(lines.begin(), lines.end(), [](const std::string& line) { return line.rfind("> ", 0) == 0; });
}

TEST_F(ReaderOnThePhone, TheContactsListShowsEveryRowWholeAsItsHighlightMovesAndScrolls) {
  ASSERT_EQ("", phone::start_library_model_view());
  std::vector<std::string> opened = after("start \\Program Files\\Contacts\\contacts.exe names 30");
  ASSERT_TRUE(holds(opened, "Anna Berger")) << testing::PrintToString(opened);
  HWND list = contacts_list();
  ASSERT_NE(nullptr, list);
  struct Step {
    const char* key;
    int selected;  // the row reached, from 0
  } steps[] = {{"down", 1}, {"down", 2}, {"up", 1}, {"down", 2}, {"down", 3}, {"down", 4}, {"down", 5},
               {"down", 6}, {"down", 7}, {"down", 8}, {"down", 9}, {"down", 10}, {"down", 11},
               {"down", 12}, {"down", 13}, {"down", 14}, {"up", 13}};
  int top_before = static_cast<int>(SendMessageW(list, LB_GETTOPINDEX, 0, 0));
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string(step.key) + " to row " + std::to_string(step.selected + 1));
    std::vector<std::string> said = after(std::string("key ") + step.key);
    EXPECT_EQ(said, list_row_said(name_at(list, step.selected), step.selected + 1, 30));
    std::vector<std::string> lines = phone::model_lines();
    std::vector<std::string> expected = rows_in_view(list);
    EXPECT_TRUE(holds_in_order(lines, expected))
        << "model " << testing::PrintToString(lines) << "\nexpected " << testing::PrintToString(expected);
    EXPECT_EQ(1, highlighted_count(lines)) << testing::PrintToString(lines);
  }
  EXPECT_GT(SendMessageW(list, LB_GETTOPINDEX, 0, 0), top_before) << "the Downs scrolled the list";
  phone::stop_model_view();
}

}  // namespace
