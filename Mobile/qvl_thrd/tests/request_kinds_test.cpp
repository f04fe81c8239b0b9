// The requests that read scroll bars and the input method, and the input mode read from the
// mode escape of an input context.
#include "request_kinds.h"

#include "list_box_rows.h"

#include <host/input_method.h>
#include <imm.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

TEST(InputMode, EscapeValuesMapToTheSevenModes) {
  struct Case {
    DWORD value;
    LONG mode;
  };
  const Case cases[] = {
      {0x00000000, 1}, {0x01000000, 2}, {0x02000000, 3}, {0x00000001, 4}, {0x01000001, 5},
      {0x02000001, 6}, {0x03000000, 0}, {0x03000004, 7}, {0x00000002, 7}, {0x00000010, 0},
      {0x02000007, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(c.mode, input_mode_from_escape(c.value));
  }
}

}  // namespace

namespace {

// A request block with room for `data_size` bytes of data, for a window of this thread.
class RequestOnWindow : public testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSW type{};
    type.lpfnWndProc = DefWindowProcW;
    type.lpszClassName = u"RequestTarget";
    RegisterClassW(&type);
    window_ = CreateWindowExW(0, u"RequestTarget", u"", WS_VSCROLL, 0, 0, 100, 100, nullptr, nullptr,
                              nullptr, nullptr);
    ASSERT_NE(nullptr, window_);
  }
  void TearDown() override { DestroyWindow(window_); }

  RequestBlock* block(DWORD kind, DWORD wparam_size, DWORD lparam_size) {
    mapped_ = request_head_size + wparam_size + lparam_size;
    // Room for the whole structure even when the block carries no data.
    memory_.assign(std::max<size_t>(mapped_, sizeof(RequestBlock)), 0xCC);
    auto* b = reinterpret_cast<RequestBlock*>(memory_.data());
    std::memset(b, 0, request_head_size);
    b->kind = kind;
    b->window = static_cast<DWORD>(reinterpret_cast<uintptr_t>(window_));
    b->wparam_size = wparam_size;
    b->lparam_size = lparam_size;
    b->result = -99;
    return b;
  }
  DWORD mapped() const { return mapped_; }

  HWND window_ = nullptr;
  std::vector<BYTE> memory_;
  DWORD mapped_ = 0;
};

TEST_F(RequestOnWindow, ScrollInformationOfTheNamedBarFillsTheRecordInTheData) {
  SCROLLINFO set{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 40, 0};
  SetScrollInfo(window_, SB_VERT, &set, FALSE);
  RequestBlock* b = block(1, sizeof(SCROLLINFO), 0);
  b->message = SB_VERT;
  auto* info = reinterpret_cast<SCROLLINFO*>(b->data);
  *info = SCROLLINFO{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
  ASSERT_TRUE(execute_request(b, mapped()));
  EXPECT_EQ(1, b->result);
  EXPECT_EQ(99, info->nMax);
  EXPECT_EQ(10u, info->nPage);
  EXPECT_EQ(40, info->nPos);

  RequestBlock* short_data = block(1, 8, 0);
  short_data->message = SB_VERT;
  ASSERT_TRUE(execute_request(short_data, mapped()));
  EXPECT_EQ(0, short_data->result);
}

TEST_F(RequestOnWindow, CompositionStringFitsOrTellsTheCharactersItNeeds) {
  ASSERT_TRUE(host::set_composition(window_, u"abc", 2, 1));
  struct Case {
    DWORD lparam_size;
    LONG result;
  };
  const Case cases[] = {{4, 4}, {6, 4}, {8, 1}, {16, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lparam_size);
    RequestBlock* b = block(13, 8, c.lparam_size);
    ASSERT_TRUE(execute_request(b, mapped()));
    EXPECT_EQ(c.result, b->result);
    auto* words = reinterpret_cast<DWORD*>(b->data);
    EXPECT_EQ(2u, words[0]);
    EXPECT_EQ(1u, words[1]);
    if (c.result == 1) {
      EXPECT_EQ(std::u16string(u"abc"), std::u16string(reinterpret_cast<char16_t*>(b->data + 8)));
    }
  }
}

TEST_F(RequestOnWindow, CompositionRequestWithoutBothBuffersOrInputAnswersZeroOrTheError) {
  ASSERT_TRUE(host::set_composition(window_, u"abc", 0, 0));
  RequestBlock* no_positions = block(13, 4, 16);
  ASSERT_TRUE(execute_request(no_positions, mapped()));
  EXPECT_EQ(0, no_positions->result);
  RequestBlock* no_text = block(13, 8, 0);
  ASSERT_TRUE(execute_request(no_text, mapped()));
  EXPECT_EQ(0, no_text->result);

  HWND idle = CreateWindowExW(0, u"RequestTarget", u"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  RequestBlock* nothing_typed = block(13, 8, 16);
  nothing_typed->window = static_cast<DWORD>(reinterpret_cast<uintptr_t>(idle));
  ASSERT_TRUE(execute_request(nothing_typed, mapped()));
  EXPECT_EQ(IMM_ERROR_NODATA, nothing_typed->result);
  DestroyWindow(idle);
}

TEST_F(RequestOnWindow, InputModeComesFromTheTargetsModeEscape) {
  ASSERT_TRUE(host::set_input_mode(window_, 0x01000001));
  RequestBlock* b = block(14, 0, 0);
  ASSERT_TRUE(execute_request(b, mapped()));
  EXPECT_EQ(5, b->result);
}

// The rows of a list box from a first index in one request: each row's length and its text
// while they fit, a row whose text does not fit left for the requester to ask alone, and the
// answer ending at a row that is not there.
TEST_F(RequestOnWindow, ListBoxRowsComeWithTheirLengthsAndTextsWhileTheyFit) {
  HWND list = CreateWindowExW(0, u"listbox", u"", WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(nullptr, list);
  const std::u16string long_text(40, u'x');
  for (const std::u16string& text : {std::u16string(u"Anna"), std::u16string(u"Ben"), long_text, std::u16string(u"")})
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  struct Expected {
    DWORD length;
    DWORD state;
    std::u16string text;
  };
  struct Case {
    const char* what;
    DWORD first, rows, room;
    LONG result;
    std::vector<Expected> answer;
  };
  const DWORD head = sizeof(ListBoxRow);
  const Case cases[] = {
      {"all fit", 0, 4, 400, 4, {{4, 0, u"Anna"}, {3, 0, u"Ben"}, {40, 0, long_text}, {0, 0, u""}}},
      {"the long row is left to ask alone", 1, 3, 3 * head + 8 + 2 + 20, 3,
       {{3, 0, u"Ben"}, {40, 2, u""}, {0, 0, u""}}},
      {"past the last row", 2, 4, 400, 3, {{40, 0, long_text}, {0, 0, u""}, {static_cast<DWORD>(LB_ERR), 1, u""}}},
      {"no room for a head", 0, 2, head - 1, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RequestBlock* b = block(15, 0, c.room);
    b->window = static_cast<DWORD>(reinterpret_cast<uintptr_t>(list));
    b->wparam = c.first;
    b->message = c.rows;
    ASSERT_TRUE(execute_request(b, mapped()));
    ASSERT_EQ(c.result, b->result);
    const BYTE* at = b->data;
    for (const Expected& e : c.answer) {
      ListBoxRow row;
      std::memcpy(&row, at, sizeof row);
      at += sizeof row;
      EXPECT_EQ(e.length, row.length);
      ASSERT_EQ(e.state, row.state);
      if (row.state != LIST_BOX_ROW_TEXT) continue;
      ASSERT_EQ(e.text.size(), row.characters);
      std::u16string text(row.characters + 1, u'?');
      std::memcpy(text.data(), at, text.size() * sizeof(char16_t));
      EXPECT_EQ(e.text + u'\0', text);
      at += text.size() * sizeof(char16_t);
    }
  }
  DestroyWindow(list);
}

// The view request: the box's count, top, caret and selection, its top row's rectangle, and the
// texts of the rows that meet the view (at most as many as asked), laid out as the rows request
// lays them out; the selection and the rows only when asked for.
TEST_F(RequestOnWindow, ListBoxViewAnswersTheQuestionsAndTheRowsInView) {
  HWND list = CreateWindowExW(0, u"listbox", u"", WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(nullptr, list);
  const std::vector<std::u16string> texts = {u"Anna", u"Ben", u"Cleo", u"Dan"};
  for (const std::u16string& text : texts) SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  SendMessageW(list, LB_SETCURSEL, 1, 0);
  RECT first = {};
  ASSERT_NE(LB_ERR, SendMessageW(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first)));
  const LONG height = first.bottom - first.top;
  ASSERT_GT(height, 0);
  struct Case {
    const char* what;
    DWORD flags;
    RECT view;
    DWORD most;
    DWORD selection;
    DWORD rows;
  };
  const DWORD both = LIST_BOX_VIEW_SELECTION | LIST_BOX_VIEW_ROWS;
  const Case cases[] = {
      {"two rows in view", both, {0, 0, 100, 2 * height}, 32, 1, 2},
      {"a row partly in view counts", both, {0, height - 1, 100, height + 1}, 32, 1, 2},
      {"all rows, the view taller than the list", both, {0, 0, 100, 10 * height}, 32, 1, 4},
      {"at most as many as asked", both, {0, 0, 100, 10 * height}, 1, 1, 1},
      {"no rows asked", LIST_BOX_VIEW_SELECTION, {0, 0, 100, 10 * height}, 32, 1, 0},
      {"no selection asked", LIST_BOX_VIEW_ROWS, {0, 0, 100, 2 * height}, 32, static_cast<DWORD>(LB_ERR), 2},
      {"a view beside the box", both, {200, 0, 300, 100}, 32, 1, 0},
  };
  const DWORD room = sizeof(ListBoxView) + 400;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RequestBlock* b = block(REQUEST_LIST_BOX_VIEW_KIND, sizeof(ListBoxViewQuestion), room);
    b->window = static_cast<DWORD>(reinterpret_cast<uintptr_t>(list));
    ListBoxViewQuestion question = {c.flags, c.view, c.most};
    std::memcpy(b->data, &question, sizeof question);
    ASSERT_TRUE(execute_request(b, mapped()));
    ASSERT_EQ(1, b->result);
    ListBoxView view;
    const BYTE* at = b->data + sizeof question;
    std::memcpy(&view, at, sizeof view);
    at += sizeof view;
    EXPECT_EQ(4u, view.count);
    EXPECT_EQ(0u, view.top);
    EXPECT_EQ(static_cast<DWORD>(SendMessageW(list, LB_GETCARETINDEX, 0, 0)), view.caret);
    EXPECT_EQ(c.selection, view.selection);
    EXPECT_NE(static_cast<DWORD>(LB_ERR), view.rectangle);
    EXPECT_TRUE(EqualRect(&first, &view.top_row));
    ASSERT_EQ(c.rows, view.rows);
    for (DWORD i = 0; i < view.rows; ++i) {
      ListBoxRow row;
      std::memcpy(&row, at, sizeof row);
      at += sizeof row;
      ASSERT_EQ(static_cast<DWORD>(LIST_BOX_ROW_TEXT), row.state);
      EXPECT_EQ(texts[i].size(), row.length);
      std::u16string text(row.characters + 1, u'?');
      std::memcpy(text.data(), at, text.size() * sizeof(char16_t));
      EXPECT_EQ(texts[i] + u'\0', text);
      at += text.size() * sizeof(char16_t);
    }
  }
  // A question or a room for the head too small gets no answer.
  for (DWORD question_size : {DWORD{0}, static_cast<DWORD>(sizeof(ListBoxViewQuestion) - 1)}) {
    RequestBlock* b = block(REQUEST_LIST_BOX_VIEW_KIND, question_size, room);
    b->window = static_cast<DWORD>(reinterpret_cast<uintptr_t>(list));
    ASSERT_TRUE(execute_request(b, mapped()));
    EXPECT_EQ(0, b->result) << question_size;
  }
  RequestBlock* b = block(REQUEST_LIST_BOX_VIEW_KIND, sizeof(ListBoxViewQuestion), sizeof(ListBoxView) - 1);
  b->window = static_cast<DWORD>(reinterpret_cast<uintptr_t>(list));
  ASSERT_TRUE(execute_request(b, mapped()));
  EXPECT_EQ(0, b->result);
  DestroyWindow(list);
}

}  // namespace
