// Reading a control's state: scripted windows of the controls' class names answer the readers'
// messages from each test's script; the readers write the window record and its part records.
#include <gtest/gtest.h>

#include <commctrl.h>

#include <testing/scripted_controls.h>

#include <algorithm>
#include <string>
#include <vector>

#include "control_messages.h"
#include "control_readers.h"
#include "control_state.h"
#include "heap_strings.h"
#include "list_box_rows.h"
#include "window_kinds.h"
#include "wininfo.h"

namespace {

using host::testing::ControlScript;
using Script = ControlScript;
using host::testing::scripted_messages;

// Requests that a failing sender refused.
std::vector<DWORD>* refused = new std::vector<DWORD>;

BYTE state_of(const WININFO* record, AREA_STATE which) {
  return record->values.states[static_cast<int>(which)];
}

std::u16string text_of(const WININFO* record) {
  return record->window_text != nullptr ? record->window_text : u"";
}

std::vector<WININFO*> parts_of(const WININFO* record) {
  std::vector<WININFO*> parts;
  for (WININFO* part = record->first_child_window(); part; part = part->next_window())
    parts.push_back(part);
  return parts;
}

void fail_every_request(CONTROL_REQUEST* request, int) {
  refused->push_back(request->message);
  request->done = 0;
}

const RECT client = {0, 0, 100, 60};

class ControlState : public ::testing::Test {
 protected:
  void SetUp() override {
    init_window_kinds();
    refused->clear();
    host::testing::clear_scripted_messages();
  }
  void TearDown() override {
    set_control_message_sender(nullptr);
    for (WININFO* record : records_) delete record;
    host::testing::destroy_scripted_controls();
  }

  // A scripted control of the class, and its window record (kind from class and styles).
  WININFO* control(const WCHAR* class_name, DWORD style, Script script, const WCHAR* text = u"",
                   DWORD ex_style = 0) {
    HWND window =
        host::testing::create_scripted_control(class_name, style, std::move(script), text, ex_style);
    EXPECT_NE(window, nullptr);
    auto* record = new WININFO(nullptr, 1);
    record->window_flags = WIN_REAL;
    record->window = window;
    record->style = style;
    record->ex_style = ex_style;
    NewString_CopyNULL(&record->class_name, class_name);
    NewString_CopyNULL(&record->window_text, text);
    record->window_kind = window_style_set(record);
    records_.push_back(record);
    return record;
  }
  std::vector<WININFO*> records_;
};

constexpr DWORD CHILD = WS_VISIBLE;

LRESULT answer(LRESULT value) { return value; }

TEST_F(ControlState, ButtonsReadTheirCheckStateByType) {
  struct Case {
    DWORD style;
    LRESULT check;
    BYTE checked;
    BYTE default_control;
  } cases[] = {
      {2, BST_UNCHECKED, 1, 0}, {3, BST_CHECKED, 3, 0},     {5, BST_INDETERMINATE, 2, 0},
      {6, 7, 0, 0},             {9, BST_CHECKED, 3, 0},     {4, BST_UNCHECKED, 1, 0},
      {0, BST_CHECKED, 0, 0},   {1, BST_CHECKED, 0, 1},     {11 | BS_PUSHLIKE, BST_CHECKED, 3, 0},
  };
  for (const Case& c : cases) {
    WININFO* button = control(u"Button", CHILD | c.style, [&](UINT, WPARAM, LPARAM) {
      return answer(c.check);
    });
    read_control_state(button, &client);
    EXPECT_EQ(state_of(button, AREA_STATE::checked), c.checked) << c.style;
    EXPECT_EQ(state_of(button, AREA_STATE::default_control), c.default_control) << c.style;
    EXPECT_EQ(button->window_flags & WIN_STATE_UNANSWERED, 0u) << c.style;
  }
}

TEST_F(ControlState, AGroupBoxReadsNoCheckState) {
  WININFO* group = control(u"Button", CHILD | 7, [](UINT, WPARAM, LPARAM) { return answer(1); });
  read_control_state(group, &client);
  EXPECT_TRUE(scripted_messages().empty());
  EXPECT_EQ(state_of(group, AREA_STATE::checked), 0);
  EXPECT_EQ(record_default_area_type(group), GROUP);
}

TEST_F(ControlState, EnabledAndScrollStyles) {
  WININFO* both = control(u"Static", CHILD | WS_VSCROLL | WS_HSCROLL, [](UINT, WPARAM, LPARAM) {
    return answer(0);
  });
  EnableWindow(both->window, FALSE);
  WININFO* none = control(u"Static", CHILD, [](UINT, WPARAM, LPARAM) { return answer(0); });
  WININFO* vertical = control(u"Static", CHILD | WS_VSCROLL, [](UINT, WPARAM, LPARAM) {
    return answer(0);
  });
  for (WININFO* r : {both, none, vertical}) read_control_state(r, &client);
  EXPECT_EQ(state_of(both, AREA_STATE::greyed), 2);
  EXPECT_EQ(state_of(both, AREA_STATE::scroll), 6);
  EXPECT_EQ(state_of(none, AREA_STATE::greyed), 1);
  EXPECT_EQ(state_of(none, AREA_STATE::scroll), 1);
  EXPECT_EQ(state_of(vertical, AREA_STATE::scroll), 2);
}

TEST_F(ControlState, ScrollBarInformationGoesIntoWordsOneToThree) {
  struct Case {
    int min, max, page, pos;
    DWORD top;
  } cases[] = {{0, 100, 10, 30, 90}, {5, 8, 10, 6, 5}};
  for (const Case& c : cases) {
    WININFO* bar = control(u"ScrollBar", CHILD | SBS_VERT, [&](UINT, WPARAM, LPARAM lparam) {
      auto* info = reinterpret_cast<SCROLLINFO*>(lparam);
      info->nMin = c.min;
      info->nMax = c.max;
      info->nPage = c.page;
      info->nPos = c.pos;
      return answer(1);
    });
    read_control_state(bar, &client);
    EXPECT_EQ(state_of(bar, AREA_STATE::orientation), 2);
    EXPECT_EQ(bar->values.value_struct[1], static_cast<DWORD>(c.pos));
    EXPECT_EQ(bar->values.value_struct[2], static_cast<DWORD>(c.min));
    EXPECT_EQ(bar->values.value_struct[3], c.top);
  }
}

const Script trackbar_script = host::testing::answers_from({{TBM_GETRANGEMIN, 10},
                                                           {TBM_GETRANGEMAX, 90},
                                                           {TBM_GETPOS, 40},
                                                           {TBM_GETSELSTART, 20},
                                                           {TBM_GETSELEND, 60}});

TEST_F(ControlState, TrackbarRangePositionAndSelection) {
  WININFO* plain = control(u"msctls_trackbar32", CHILD, trackbar_script);
  WININFO* selecting = control(u"msctls_trackbar32", CHILD | TBS_VERT | TBS_ENABLESELRANGE,
                               trackbar_script);
  read_control_state(plain, &client);
  read_control_state(selecting, &client);
  EXPECT_EQ(state_of(plain, AREA_STATE::orientation), 1);
  EXPECT_EQ(plain->values.value_struct[1], 40u);
  EXPECT_EQ(plain->values.value_struct[2], 10u);
  EXPECT_EQ(plain->values.value_struct[3], 90u);
  EXPECT_EQ(plain->values.value_struct[4], 0u);
  EXPECT_EQ(state_of(selecting, AREA_STATE::orientation), 2);
  EXPECT_EQ(selecting->values.value_struct[4], 20u);
  EXPECT_EQ(selecting->values.value_struct[5], 60u);
}

TEST_F(ControlState, AFailingReaderLeavesItsFieldsAsTheyWere) {
  WININFO* trackbar = control(u"msctls_trackbar32", CHILD | TBS_ENABLESELRANGE, trackbar_script);
  WININFO* list = control(u"ListBox", CHILD, trackbar_script);
  for (WININFO* r : {trackbar, list})
    for (DWORD& word : r->values.value_struct) word = 77;
  set_control_message_sender(fail_every_request);
  read_control_state(trackbar, &client);
  read_control_state(list, &client);
  EXPECT_FALSE(refused->empty());
  EXPECT_TRUE(scripted_messages().empty());
  for (WININFO* r : {trackbar, list}) {
    for (DWORD word : r->values.value_struct) EXPECT_EQ(word, 77u);
    EXPECT_EQ(r->first_child, nullptr);
    // Unread, the record is not one to keep for the next situation.
    EXPECT_NE(r->window_flags & WIN_STATE_UNANSWERED, 0u);
  }
}

// Ten items of 20 pixels; the client area shows 60 pixels from item `top`. Item 3 is the
// selection of a box that selects one (LB_GETCURSEL, `selection`), items 2 and 4 are the
// selected ones of a box that selects several (LB_GETSEL, `several`).
Script list_box_script(int top, int caret, int selection = 3, bool several = false) {
  return [=](UINT message, WPARAM wparam, LPARAM lparam) -> LRESULT {
    int index = static_cast<int>(wparam);
    switch (message) {
      case LB_GETCOUNT: return 10;
      case LB_GETTOPINDEX: return top;
      case LB_GETCARETINDEX: return caret;
      case LB_GETITEMRECT:
        *reinterpret_cast<RECT*>(lparam) = {0, (index - top) * 20, 100, (index - top + 1) * 20};
        return 1;
      case LB_GETTEXTLEN: return 6;
      case LB_GETTEXT: {
        std::u16string text = u"Item " + std::u16string(1, u'0' + index);
        memcpy(reinterpret_cast<WCHAR*>(lparam), text.c_str(), (text.size() + 1) * 2);
        return static_cast<LRESULT>(text.size());
      }
      case LB_GETCURSEL: return selection;
      case LB_GETSEL:
        if (several) return index == 2 || index == 4 ? 1 : 0;
        return index == selection ? 1 : 0;
      default: return 0;
    }
  };
}

TEST_F(ControlState, AListBoxGivesItsItemsInViewWithTextsSelectionAndCaret) {
  WININFO* list = control(u"ListBox", CHILD | LBS_SORT | LBS_NOTIFY, list_box_script(2, 3));
  list->window_flags |= WIN_FOCUS;
  read_control_state(list, &client);
  EXPECT_EQ(list->values.value_struct[1], 10u);
  auto parts = parts_of(list);
  ASSERT_EQ(parts.size(), 3u);
  const char16_t* texts[] = {u"Item 2", u"Item 3", u"Item 4"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(parts[i]->part_kind(), PART_LIST_ITEM);
    EXPECT_EQ(text_of(parts[i]), texts[i]);
    EXPECT_EQ(parts[i]->values.value_struct[0], static_cast<DWORD>(i + 2));
    EXPECT_EQ(parts[i]->values.value_struct[1], static_cast<DWORD>(i + 3)) << "its position, 1 the first row";
    EXPECT_EQ(std::u16string(parts[i]->class_name), u"Quorvel List Item");
    EXPECT_EQ(state_of(parts[i], AREA_STATE::selected), i == 1 ? 2 : 1);
    EXPECT_EQ(state_of(parts[i], AREA_STATE::focus), i == 1 ? 2 : 1);
  }
  EXPECT_EQ(parts[1]->window_flags & (WIN_PART_SELECTED | WIN_PART_FOCUSED),
            WIN_PART_SELECTED | WIN_PART_FOCUSED);
}

// A box that selects one item is asked for its selection once; one that selects several is
// asked item by item. Each question is a round trip to the box's process.
TEST_F(ControlState, AListBoxIsAskedForItsSelectionOnceOrItemByItem) {
  struct Case {
    const char* what;
    DWORD style;
    int selection;
    BYTE selected[3];  // of items 2, 3, 4
    size_t selection_questions, item_questions;
  };
  const Case cases[] = {
      {"one selected", CHILD, 3, {1, 2, 1}, 1, 0},
      {"none selected", CHILD, LB_ERR, {1, 1, 1}, 1, 0},
      {"selection out of view", CHILD, 8, {1, 1, 1}, 1, 0},
      {"several, multiple", CHILD | LBS_MULTIPLESEL, 3, {2, 1, 2}, 0, 3},
      {"several, extended", CHILD | LBS_EXTENDEDSEL, 3, {2, 1, 2}, 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host::testing::clear_scripted_messages();
    bool several = (c.style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
    WININFO* list = control(u"ListBox", c.style, list_box_script(2, 3, c.selection, several));
    read_control_state(list, &client);
    auto parts = parts_of(list);
    ASSERT_EQ(parts.size(), 3u);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(text_of(parts[i]), u"Item " + std::u16string(1, u'2' + i));
      EXPECT_EQ(state_of(parts[i], AREA_STATE::selected), c.selected[i]) << "item " << i + 2;
    }
    const auto& asked = scripted_messages();
    EXPECT_EQ(static_cast<size_t>(std::count(asked.begin(), asked.end(), LB_GETCURSEL)), c.selection_questions);
    EXPECT_EQ(static_cast<size_t>(std::count(asked.begin(), asked.end(), LB_GETSEL)), c.item_questions);
  }
}

// A box whose process does not know the view request (kind 16) is asked question by question:
// the rows' texts come in one request to the box's process (request kind 15) for the rows in
// view; when that request is not answered, or its answer does not hold together, or it leaves a
// row to be asked alone, those rows are asked with LB_GETTEXTLEN and LB_GETTEXT as before. The
// texts are the same every way.
enum class RowsAnswer { AS_THE_BOX_GIVES, UNKNOWN_KIND, TOO_LONG_A_TEXT, MIDDLE_ROW_LEFT };
RowsAnswer rows_answer = RowsAnswer::AS_THE_BOX_GIVES;
std::vector<CONTROL_REQUEST>* rows_requests = new std::vector<CONTROL_REQUEST>;

void answer_rows_request(CONTROL_REQUEST* request, int flags) {
  rows_requests->push_back(*request);
  if (request->kind == REQUEST_LIST_BOX_VIEW) {
    request->done = 1;  // not known: the result stays as it was
    return;
  }
  if (request->kind != REQUEST_LIST_BOX_ROWS || rows_answer == RowsAnswer::AS_THE_BOX_GIVES) {
    send_control_message_directly(request, flags);
    return;
  }
  request->done = 1;  // an agent that does not know the kind leaves the result as it was
  if (rows_answer == RowsAnswer::UNKNOWN_KIND) return;
  send_control_message_directly(request, flags);
  auto* data = static_cast<BYTE*>(request->lparam_data);
  ListBoxRow row;
  memcpy(&row, data, sizeof row);
  if (rows_answer == RowsAnswer::TOO_LONG_A_TEXT) {
    row.characters = 5000;
    memcpy(data, &row, sizeof row);
    return;
  }
  // The middle row (after the first row's head and text) becomes one to ask alone, its text
  // dropped and the last row moved up behind it.
  DWORD second = sizeof row + (row.characters + 1) * sizeof(WCHAR);
  ListBoxRow middle;
  memcpy(&middle, data + second, sizeof middle);
  DWORD third = second + sizeof middle + (middle.characters + 1) * sizeof(WCHAR);
  middle.state = LIST_BOX_ROW_ASK;
  middle.characters = 0;
  memcpy(data + second, &middle, sizeof middle);
  memmove(data + second + sizeof middle, data + third, request->lparam_size - third);
}

TEST_F(ControlState, AListBoxsRowTextsComeInOneRequestOrRowByRow) {
  struct Case {
    const char* what;
    RowsAnswer answer;
    std::vector<DWORD> asked_alone;  // the rows asked with LB_GETTEXTLEN and LB_GETTEXT
  };
  const Case cases[] = {
      {"answered", RowsAnswer::AS_THE_BOX_GIVES, {}},
      {"a kind the agent does not know", RowsAnswer::UNKNOWN_KIND, {2, 3, 4}},
      {"an answer that does not hold together", RowsAnswer::TOO_LONG_A_TEXT, {2, 3, 4}},
      {"a row left to ask alone", RowsAnswer::MIDDLE_ROW_LEFT, {3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rows_answer = c.answer;
    rows_requests->clear();
    set_control_message_sender(answer_rows_request);
    WININFO* list = control(u"ListBox", CHILD, list_box_script(2, 3));
    read_control_state(list, &client);
    auto parts = parts_of(list);
    ASSERT_EQ(parts.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(text_of(parts[i]), u"Item " + std::u16string(1, u'2' + i));
    std::vector<DWORD> rows_asked, lengths_asked, texts_asked;
    ASSERT_FALSE(rows_requests->empty());
    EXPECT_EQ(rows_requests->front().kind, static_cast<DWORD>(REQUEST_LIST_BOX_VIEW)) << "the view asked first";
    for (const CONTROL_REQUEST& request : *rows_requests) {
      if (request.kind == REQUEST_LIST_BOX_ROWS) {
        rows_asked.push_back(request.message);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(request.wparam_data), 2u) << "from the top row";
      } else if (request.message == LB_GETTEXTLEN) {
        lengths_asked.push_back(static_cast<DWORD>(reinterpret_cast<uintptr_t>(request.wparam_data)));
      } else if (request.message == LB_GETTEXT) {
        texts_asked.push_back(static_cast<DWORD>(reinterpret_cast<uintptr_t>(request.wparam_data)));
      }
    }
    EXPECT_EQ(rows_asked, std::vector<DWORD>{3}) << "one request for the three rows in view";
    EXPECT_EQ(lengths_asked, c.asked_alone);
    EXPECT_EQ(texts_asked, c.asked_alone);
  }
  rows_answer = RowsAnswer::AS_THE_BOX_GIVES;
}

// A box's view (count, top, caret, selection, the top row's rectangle) comes in one request to
// its process with the texts of the rows in view; what it leaves out is asked as before: the
// selection of a box that selects several item by item, the rows of a box of variable heights
// row by row. A process that does not carry the view request out ends the reading, as a first
// question it did not carry out would; the items are the same every way.
std::vector<CONTROL_REQUEST>* view_requests = new std::vector<CONTROL_REQUEST>;
bool carry_view_out = true;

void answer_view_request(CONTROL_REQUEST* request, int flags) {
  view_requests->push_back(*request);
  if (request->kind == REQUEST_LIST_BOX_VIEW && !carry_view_out) {
    request->done = 0;
    return;
  }
  send_control_message_directly(request, flags);
}

TEST_F(ControlState, AListBoxsViewComesInOneRequest) {
  struct Case {
    const char* what;
    DWORD style;
    bool carried_out;
    size_t parts;
    std::vector<DWORD> messages_asked;  // the requests besides the view, by message
  };
  const Case cases[] = {
      {"one selected, one height", CHILD, true, 3, {}},
      {"several selected", CHILD | LBS_MULTIPLESEL, true, 3, {LB_GETSEL, LB_GETSEL, LB_GETSEL}},
      {"variable heights",
       CHILD | 0x20 | LBS_HASSTRINGS,
       true,
       3,
       {LB_GETTEXTLEN, LB_GETTEXT, LB_GETITEMRECT, LB_GETTEXTLEN, LB_GETTEXT, LB_GETITEMRECT, LB_GETTEXTLEN,
        LB_GETTEXT, LB_GETITEMRECT}},
      {"not carried out", CHILD, false, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    view_requests->clear();
    carry_view_out = c.carried_out;
    set_control_message_sender(answer_view_request);
    bool several = (c.style & LBS_MULTIPLESEL) != 0;
    WININFO* list = control(u"ListBox", c.style, list_box_script(2, 3, 3, several));
    list->window_flags |= WIN_FOCUS;
    read_control_state(list, &client);
    auto parts = parts_of(list);
    ASSERT_EQ(parts.size(), c.parts);
    for (size_t i = 0; i < parts.size(); ++i) {
      EXPECT_EQ(text_of(parts[i]), u"Item " + std::u16string(1, static_cast<char16_t>(u'2' + i)));
      RECT expected = {0, static_cast<LONG>(i) * 20, 100, static_cast<LONG>(i + 1) * 20};
      EXPECT_TRUE(EqualRect(&parts[i]->window_rect, &expected)) << "item " << i + 2;
      BYTE selected = several ? (i != 1 ? 2 : 1) : (i == 1 ? 2 : 1);
      EXPECT_EQ(state_of(parts[i], AREA_STATE::selected), selected) << "item " << i + 2;
      EXPECT_EQ(state_of(parts[i], AREA_STATE::focus), i == 1 ? 2 : 1) << "item " << i + 2;
    }
    if (c.carried_out) {
      EXPECT_EQ(list->values.value_struct[1], 10u);
    }
    ASSERT_FALSE(view_requests->empty());
    EXPECT_EQ(view_requests->front().kind, static_cast<DWORD>(REQUEST_LIST_BOX_VIEW));
    std::vector<DWORD> others;
    for (size_t i = 1; i < view_requests->size(); ++i) others.push_back((*view_requests)[i].message);
    EXPECT_EQ(others, c.messages_asked);
  }
  carry_view_out = true;
}

// A box whose items are all one height is asked for its top item's rectangle alone, the rows
// below following it; a box of variable heights or in columns is asked item by item. The
// items' rectangles are the same either way.
TEST_F(ControlState, AListBoxOfOneHeightIsAskedForItsTopItemsRectangleAlone) {
  struct Case {
    const char* what;
    DWORD style;
    size_t rectangle_questions;
  };
  const Case cases[] = {
      {"one height", CHILD, 1},
      {"one height, owner-drawn", CHILD | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, 1},
      {"variable heights", CHILD | 0x20 | LBS_HASSTRINGS, 4},
      {"in columns", CHILD | LBS_MULTICOLUMN, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host::testing::clear_scripted_messages();
    WININFO* list = control(u"ListBox", c.style, list_box_script(2, 3));
    read_control_state(list, &client);
    auto parts = parts_of(list);
    ASSERT_EQ(parts.size(), 3u);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(text_of(parts[i]), u"Item " + std::u16string(1, u'2' + i));
      RECT expected = {0, i * 20, 100, (i + 1) * 20};
      EXPECT_TRUE(EqualRect(&parts[i]->window_rect, &expected)) << "item " << i + 2;
    }
    const auto& asked = scripted_messages();
    EXPECT_EQ(static_cast<size_t>(std::count(asked.begin(), asked.end(), LB_GETITEMRECT)), c.rectangle_questions);
  }
}

// An item that is gone when its text is asked (removed after the count was read) ends the
// reading, as a failed rectangle question did.
TEST_F(ControlState, AListBoxItemGoneWhileReadEndsTheReading) {
  Script rows = list_box_script(2, 3);
  WININFO* list = control(u"ListBox", CHILD, [rows](UINT message, WPARAM wparam, LPARAM lparam) -> LRESULT {
    if (message == LB_GETTEXTLEN && wparam >= 4) return LB_ERR;
    return rows(message, wparam, lparam);
  });
  read_control_state(list, &client);
  auto parts = parts_of(list);
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(text_of(parts[1]), u"Item 3");
}

TEST_F(ControlState, TheCaretItemIsFocusedOnlyWhenTheBoxHasTheFocus) {
  WININFO* list = control(u"ListBox", CHILD, list_box_script(0, 1));
  read_control_state(list, &client);
  auto parts = parts_of(list);
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_EQ(state_of(parts[1], AREA_STATE::focus), 1);
}

// Forty items of 20 pixels scrolled by 200 pixels: items 10 to 12 are in view; no item is
// focused and the top index is not known. Item 11 has a checked state image.
Script list_view_script(DWORD extended) {
  return [=](UINT message, WPARAM wparam, LPARAM lparam) -> LRESULT {
    int index = static_cast<int>(wparam);
    switch (message) {
      case LVM_GETITEMCOUNT: return 40;
      case LVM_GETNEXTITEM: return -1;
      case LVM_GETTOPINDEX: return -1;
      case LVM_GETEXTENDEDLISTVIEWSTYLE: return extended;
      case LVM_GETITEMRECT:
        if (index < 0 || index >= 40) return 0;
        *reinterpret_cast<RECT*>(lparam) = {0, index * 20 - 200, 100, index * 20 - 180};
        return 1;
      case LVM_GETITEMTEXTW: {
        auto* item = reinterpret_cast<LVITEMW*>(lparam);
        std::u16string text = u"Row " + std::u16string(1, u'A' + index - 10);
        memcpy(item->pszText, text.c_str(), (text.size() + 1) * 2);
        return static_cast<LRESULT>(text.size());
      }
      case LVM_GETITEMSTATE:
        return (index == 11 ? 0x2000 | LVIS_SELECTED : 0x1000) & lparam;
      default: return 0;
    }
  };
}

TEST_F(ControlState, AListViewWithoutFocusedOrTopItemFindsAVisibleItemByHalving) {
  WININFO* view = control(u"SysListView32", CHILD | 1, list_view_script(0));
  read_control_state(view, &client);
  EXPECT_EQ(view->values.value_struct[1], 40u);
  EXPECT_EQ(state_of(view, AREA_STATE::sort), 2);
  auto parts = parts_of(view);
  ASSERT_EQ(parts.size(), 3u);
  const char16_t* texts[] = {u"Row A", u"Row B", u"Row C"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(parts[i]->part_kind(), PART_LIST_ITEM);
    EXPECT_EQ(text_of(parts[i]), texts[i]);
    EXPECT_EQ(parts[i]->values.value_struct[0], static_cast<DWORD>(10 + i));
    EXPECT_EQ(parts[i]->values.value_struct[1], static_cast<DWORD>(11 + i)) << "its position, 1 the first row";
  }
  EXPECT_EQ(state_of(parts[1], AREA_STATE::selected), 2);
  int rectangles_asked = 0;
  for (UINT message : scripted_messages()) rectangles_asked += message == LVM_GETITEMRECT;
  EXPECT_LT(rectangles_asked, 20);  // halving, not a walk from the first item
}

TEST_F(ControlState, ListViewCheckBoxesComeFromTheStateImage) {
  WININFO* view = control(u"SysListView32", CHILD, list_view_script(LVS_EX_CHECKBOXES));
  read_control_state(view, &client);
  auto parts = parts_of(view);
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_EQ(state_of(view, AREA_STATE::sort), 1);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(parts[i]->part_kind(), PART_CHECKBOX);
    EXPECT_EQ(state_of(parts[i], AREA_STATE::checked), i == 1 ? 3 : 1);
  }
  EXPECT_EQ(record_default_area_type(parts[0]), CHECKCONTROL);
}

// A tree: root (expanded) > child (collapsed, with children), and a second root without
// children, each 20 pixels high; the child is selected. A fourth visible item lies outside.
TEST_F(ControlState, TreeItemsWithDepthAndExpandedState) {
  WININFO* tree = control(u"SysTreeView32", CHILD, [&](UINT message, WPARAM wparam,
                                                       LPARAM lparam) -> LRESULT {
    auto n = static_cast<int>(reinterpret_cast<uintptr_t>(reinterpret_cast<HTREEITEM>(lparam)));
    switch (message) {
      case TVM_GETCOUNT: return 4;
      case TVM_GETNEXTITEM:
        if (wparam == TVGN_FIRSTVISIBLE) return 1;
        if (wparam == TVGN_NEXTVISIBLE) return n < 4 ? n + 1 : 0;
        if (wparam == TVGN_PARENT) return n == 2 ? 1 : 0;
        return 0;
      case TVM_GETITEMRECT: {
        auto* r = reinterpret_cast<RECT*>(lparam);
        int k = static_cast<int>(reinterpret_cast<uintptr_t>(*reinterpret_cast<HTREEITEM*>(r)));
        *r = {0, (k - 1) * 20, 100, k * 20};
        return 1;
      }
      case TVM_GETITEMW: {
        auto* data = reinterpret_cast<TVITEMW*>(lparam);
        int k = static_cast<int>(reinterpret_cast<uintptr_t>(data->hItem));
        data->state = (k == 1 ? TVIS_EXPANDED : 0) | (k == 2 ? TVIS_SELECTED : 0);
        data->cChildren = k == 3 ? 0 : 1;
        return 1;
      }
      default: return 0;
    }
  });
  tree->window_flags |= WIN_FOCUS;
  read_control_state(tree, &client);
  EXPECT_EQ(tree->values.value_struct[1], 4u);
  auto parts = parts_of(tree);
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_EQ(parts[0]->values.value_struct[1], 0u);  // depth
  EXPECT_EQ(parts[1]->values.value_struct[1], 1u);
  EXPECT_EQ(state_of(parts[0], AREA_STATE::expanded), 2);
  EXPECT_EQ(state_of(parts[1], AREA_STATE::expanded), 1);
  EXPECT_EQ(state_of(parts[2], AREA_STATE::expanded), 0);
  EXPECT_EQ(state_of(parts[1], AREA_STATE::focus), 2);
  EXPECT_EQ(state_of(parts[0], AREA_STATE::focus), 1);
  for (WININFO* part : parts) EXPECT_EQ(part->part_kind(), PART_TREE_ITEM);
}

TEST_F(ControlState, TheSelectedTabAndItsPage) {
  WININFO* tabs = control(u"SysTabControl32", CHILD, [](UINT message, WPARAM, LPARAM lparam)
                                                         -> LRESULT {
    if (message == TCM_GETCURSEL) return 1;
    if (message != TCM_GETITEMRECT) return 0;
    *reinterpret_cast<RECT*>(lparam) = {30, 2, 60, 20};
    return 1;
  });
  read_control_state(tabs, &client);
  EXPECT_EQ(state_of(tabs, AREA_STATE::orientation), 1);
  auto parts = parts_of(tabs);
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[0]->part_kind(), PART_TAB);
  EXPECT_EQ(parts[0]->window_rect.left, 30);
  EXPECT_EQ(parts[1]->part_kind(), PART_SHEET);
  EXPECT_EQ(text_of(parts[1]), u"SysTabControl32");
  EXPECT_EQ(parts[1]->window_rect.top, 20);
  EXPECT_EQ(parts[1]->window_rect.bottom, 60);
}

TEST_F(ControlState, ToolbarButtonsWithTextsKindsAndCommandIds) {
  static const TBBUTTON buttons[] = {
      {0, 101, TBSTATE_ENABLED, 0, {}, 0, 0},
      {0, 0, TBSTATE_ENABLED, TBSTYLE_SEP, {}, 0, 0},
      {0, 102, TBSTATE_ENABLED | TBSTATE_CHECKED, TBSTYLE_CHECK, {}, 0, 0},
      {0, 103, TBSTATE_ENABLED | TBSTATE_HIDDEN, 0, {}, 0, 0},
      {0, 104, 0, TBSTYLE_GROUP | TBSTYLE_CHECK, {}, 0, 0},
  };
  WININFO* toolbar = control(u"ToolbarWindow32", CHILD, [](UINT message, WPARAM wparam,
                                                           LPARAM lparam) -> LRESULT {
    switch (message) {
      case TB_BUTTONCOUNT: return 5;
      case TB_GETBUTTON: *reinterpret_cast<TBBUTTON*>(lparam) = buttons[wparam]; return 1;
      case TB_GETITEMRECT:
        *reinterpret_cast<RECT*>(lparam) = {static_cast<LONG>(wparam) * 20, 0,
                                            static_cast<LONG>(wparam) * 20 + 20, 20};
        return 1;
      case TB_GETBUTTONTEXTW:
        if (wparam != 101) return -1;
        if (lparam != 0) memcpy(reinterpret_cast<WCHAR*>(lparam), u"Open", 10);
        return 4;
      default: return 0;
    }
  });
  read_control_state(toolbar, &client);
  auto parts = parts_of(toolbar);
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_EQ(text_of(parts[0]), u"Open");
  EXPECT_EQ(parts[0]->part_kind(), PART_BUTTON);
  EXPECT_EQ(parts[0]->control_id, 101u);
  EXPECT_EQ(state_of(parts[0], AREA_STATE::greyed), 1);
  EXPECT_EQ(text_of(parts[1]), u"ToolBarItem 3");
  EXPECT_EQ(parts[1]->part_kind(), PART_CHECKBOX);
  EXPECT_EQ(state_of(parts[1], AREA_STATE::checked), 3);
  EXPECT_EQ(parts[1]->control_id, 102u);
  EXPECT_EQ(text_of(parts[2]), u"ToolBarItem 5");
  EXPECT_EQ(parts[2]->part_kind(), PART_RADIO);
  EXPECT_EQ(parts[2]->window_flags & WIN_PART_DISABLED, WIN_PART_DISABLED);
  EXPECT_EQ(state_of(parts[2], AREA_STATE::checked), 1);
}

TEST_F(ControlState, TheMonthCalendarGivesTheMonthAndTheDay) {
  WININFO* calendar = control(u"SysMonthCal32", CHILD, [](UINT message, WPARAM, LPARAM lparam)
                                                           -> LRESULT {
    if (message != MCM_GETCURSEL) return 0;
    SYSTEMTIME date = {};
    date.wYear = 2026;
    date.wMonth = 12;
    date.wDay = 14;
    date.wDayOfWeek = 1;
    *reinterpret_cast<SYSTEMTIME*>(lparam) = date;
    return 1;
  });
  calendar->window_flags |= WIN_FOCUS;
  read_control_state(calendar, &client);
  auto parts = parts_of(calendar);
  ASSERT_EQ(parts.size(), 1u);
  EXPECT_EQ(parts[0]->part_kind(), PART_SHEET);
  EXPECT_EQ(text_of(parts[0]), u"December 2026");
  auto days = parts_of(parts[0]);
  ASSERT_EQ(days.size(), 1u);
  EXPECT_EQ(days[0]->part_kind(), PART_LIST_ITEM);
  EXPECT_EQ(text_of(days[0]), u"Monday 14");
  EXPECT_EQ(state_of(days[0], AREA_STATE::focus), 2);
}

TEST_F(ControlState, PasswordTextIsMaskedAlsoWhenTheCharacterCannotBeRead) {
  WININFO* own = control(u"Edit", CHILD, [](UINT message, WPARAM, LPARAM) -> LRESULT {
    return message == EM_GETPASSWORDCHAR ? u'#' : 0;
  }, u"secret");
  WININFO* styled = control(u"Edit", CHILD | ES_PASSWORD, [](UINT, WPARAM, LPARAM) {
    return answer(0);
  }, u"hidden");
  WININFO* plain = control(u"Edit", CHILD | ES_READONLY, [](UINT, WPARAM, LPARAM) {
    return answer(0);
  }, u"open");
  read_control_state(own, &client);
  read_control_state(styled, &client);
  read_control_state(plain, &client);
  EXPECT_EQ(text_of(own), u"######");
  EXPECT_EQ(state_of(own, AREA_STATE::password), 1);
  EXPECT_EQ(own->password_char, u'#');
  EXPECT_EQ(text_of(styled), u"******");
  EXPECT_EQ(state_of(styled, AREA_STATE::password), 1);
  EXPECT_EQ(text_of(plain), u"open");
  EXPECT_EQ(state_of(plain, AREA_STATE::password), 0);
  EXPECT_EQ(state_of(plain, AREA_STATE::readonly), 1);

  WININFO* unreachable = control(u"Edit", CHILD | ES_PASSWORD, [](UINT, WPARAM, LPARAM) {
    return answer(u'#');
  }, u"pin");
  set_control_message_sender(fail_every_request);
  read_control_state(unreachable, &client);
  EXPECT_EQ(text_of(unreachable), u"***");
  EXPECT_EQ(state_of(unreachable, AREA_STATE::password), 1);
}

TEST_F(ControlState, TheCommManagerStatusIsARadioPartWithBothTexts) {
  auto reply_with = [](const char16_t* state, bool overlong) {
    return [=](UINT message, WPARAM, LPARAM lparam) -> LRESULT {
      if (message != COMM_MANAGER_STATUS) return 0;
      auto* reply = reinterpret_cast<COMM_MANAGER_STATUS_REPLY*>(lparam);
      memcpy(reply->first_text, u"Bluetooth", 20);
      memcpy(reply->second_text, u"radio", 12);
      if (overlong)
        for (WCHAR& c : reply->first_text) c = u'x';
      memcpy(reply->state_text, state, (std::u16string(state).size() + 1) * 2);
      reply->rectangle = {0, 0, 50, 20};
      return 1;
    };
  };
  WININFO* on = control(u"COMMMANAGER", CHILD, reply_with(u"ON", false));
  WININFO* off = control(u"COMMMANAGER", CHILD, reply_with(u"OFF", true));
  read_control_state(on, &client);
  read_control_state(off, &client);
  ASSERT_EQ(parts_of(on).size(), 1u);
  WININFO* part = parts_of(on)[0];
  EXPECT_EQ(part->part_kind(), PART_RADIO);
  EXPECT_EQ(text_of(part), u"Bluetooth radio");
  EXPECT_EQ(state_of(part, AREA_STATE::checked), 3);
  ASSERT_EQ(parts_of(off).size(), 1u);
  EXPECT_EQ(state_of(parts_of(off)[0], AREA_STATE::checked), 1);
  EXPECT_EQ(text_of(parts_of(off)[0]), std::u16string(159, u'x') + u" radio");
}

TEST_F(ControlState, ProgressRangeAndPositionWithoutChildren) {
  WININFO* progress = control(u"msctls_progress32", CHILD, [](UINT message, WPARAM wparam,
                                                              LPARAM) -> LRESULT {
    if (message == PBM_GETRANGE) return wparam ? 5 : 50;
    return message == PBM_GETPOS ? 25 : 0;
  });
  read_control_state(progress, &client);
  EXPECT_EQ(progress->values.value_struct[1], 25u);
  EXPECT_EQ(progress->values.value_struct[2], 5u);
  EXPECT_EQ(progress->values.value_struct[3], 50u);
}

TEST_F(ControlState, TheInstalledSenderGetsEveryRequestWithItsBuffers) {
  static std::vector<CONTROL_REQUEST>* requests = new std::vector<CONTROL_REQUEST>;
  requests->clear();
  set_control_message_sender([](CONTROL_REQUEST* request, int flags) {
    requests->push_back(*request);
    send_control_message_directly(request, flags);
  });
  WININFO* bar = control(u"ScrollBar", CHILD, [](UINT, WPARAM, LPARAM lparam) {
    reinterpret_cast<SCROLLINFO*>(lparam)->nPos = 4;
    return answer(1);
  });
  read_control_state(bar, &client);
  ASSERT_EQ(requests->size(), 1u);
  const CONTROL_REQUEST& request = (*requests)[0];
  EXPECT_EQ(request.message, static_cast<DWORD>(SBM_GETSCROLLINFO));
  EXPECT_EQ(request.target_window, bar->window);
  EXPECT_EQ(request.process_window, bar->window);
  EXPECT_EQ(request.lparam_size, sizeof(SCROLLINFO));
  EXPECT_EQ(request.wparam_size, 0u);
  EXPECT_EQ(bar->values.value_struct[1], 4u);
}

}  // namespace
