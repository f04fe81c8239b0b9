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

// The list's rows shown whole down to `bottom` (the client area's bottom when -1), as the
// model's lines give them ("> " on the selected row).
std::vector<std::string> rows_in_view(HWND list, int bottom = -1) {
  RECT client{};
  GetClientRect(list, &client);
  if (bottom >= 0) client.bottom = bottom;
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

// A blank window over the list's client area from `from_y` down, shown without taking the focus.
HWND cover_list_below(HWND list, int from_y) {
  WNDCLASSW cover_class{};
  cover_class.lpfnWndProc = DefWindowProcW;
  cover_class.lpszClassName = u"ListRepaintCover";
  cover_class.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  RegisterClassW(&cover_class);
  RECT client{};
  GetClientRect(list, &client);
  POINT corner{0, from_y};
  ClientToScreen(list, &corner);
  HWND cover = CreateWindowExW(0, u"ListRepaintCover", u"", WS_POPUP, corner.x, corner.y, client.right,
                               client.bottom - from_y, nullptr, nullptr, nullptr, nullptr);
  SetWindowPos(cover, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  UpdateWindow(cover);
  return cover;
}

// With another window over the list's lower rows, a Down that scrolls the list cannot copy the
// rows it moves up from under that window: the rows above it are painted afresh, and the model
// holds each of them whole and in order.
TEST_F(ReaderOnThePhone, AScrollUnderACoveringWindowLeavesTheRowsAboveItWhole) {
  ASSERT_EQ("", phone::start_library_model_view());
  std::vector<std::string> opened = after("start \\Program Files\\Contacts\\contacts.exe names 30");
  ASSERT_TRUE(holds(opened, "Anna Berger")) << testing::PrintToString(opened);
  HWND list = contacts_list();
  ASSERT_NE(nullptr, list);
  int height = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
  HWND cover = cover_list_below(list, 4 * height);
  ASSERT_NE(nullptr, cover);
  int top_before = static_cast<int>(SendMessageW(list, LB_GETTOPINDEX, 0, 0));
  for (int selected = 1; selected <= 14; ++selected) {
    SCOPED_TRACE("down to row " + std::to_string(selected + 1));
    after("key down");
    ASSERT_EQ(selected, SendMessageW(list, LB_GETCURSEL, 0, 0));
    std::vector<std::string> lines = phone::model_lines();
    std::vector<std::string> expected = rows_in_view(list, 4 * height);
    ASSERT_EQ(4u, expected.size());
    EXPECT_TRUE(holds_in_order(lines, expected))
        << "model " << testing::PrintToString(lines) << "\nexpected " << testing::PrintToString(expected);
  }
  EXPECT_GT(SendMessageW(list, LB_GETTOPINDEX, 0, 0), top_before) << "the Downs scrolled the list";
  DestroyWindow(cover);
  phone::stop_model_view();
}

}  // namespace
