// A list box's rows read in one request (request kind 15): the length and the text of each row
// from a first index, asked in the box's own process, so that the rows in view cost the
// requester one round trip to that process instead of two for each row.
//
// The request: the box as the target, the first index as the wParam value, the number of rows
// in `message`, the answer buffer as the lParam data. The answer: for each row in order a
// ListBoxRow head, and after a head of state LIST_BOX_ROW_TEXT its text of `characters`
// characters with a terminating zero; the result is the number of rows answered. A row whose
// text does not fit the room left gets LIST_BOX_ROW_ASK and no text (the requester asks it
// alone); the answer ends after a row whose length is LB_ERR (the row was removed).
#pragma once

#include <windows.h>

#include <string.h>

constexpr DWORD REQUEST_LIST_BOX_ROWS_KIND = 15;
// A row's text is read only below this length, as the control readers read one row.
constexpr DWORD LIST_BOX_ROW_TEXT_LIMIT = 1000;

enum LIST_BOX_ROW_STATE : DWORD {
  LIST_BOX_ROW_TEXT = 0,     // the text follows
  LIST_BOX_ROW_NO_TEXT = 1,  // its length is LB_ERR or not below LIST_BOX_ROW_TEXT_LIMIT
  LIST_BOX_ROW_ASK = 2,      // the text did not fit the buffer
};

struct ListBoxRow {
  DWORD length;      // LB_GETTEXTLEN's answer
  DWORD state;       // LIST_BOX_ROW_STATE
  DWORD characters;  // LIST_BOX_ROW_TEXT: the characters that follow, the zero not counted
};

// Fills `buffer` (`size` bytes) with the answer for `rows` rows of `box` from `first`; returns
// the number of rows answered. Runs in the box's process (the agent's, or the requester's own
// for its own windows).
inline LONG read_list_box_rows(HWND box, DWORD first, DWORD rows, BYTE* buffer, DWORD size) {
  DWORD used = 0;
  LONG answered = 0;
  for (DWORD i = 0; i < rows; ++i) {
    if (size - used < sizeof(ListBoxRow)) break;
    ListBoxRow head = {};
    head.length = static_cast<DWORD>(SendMessageW(box, LB_GETTEXTLEN, first + i, 0));
    head.state = LIST_BOX_ROW_NO_TEXT;
    WCHAR text[LIST_BOX_ROW_TEXT_LIMIT];
    if (head.length != static_cast<DWORD>(LB_ERR) && head.length < LIST_BOX_ROW_TEXT_LIMIT) {
      // The box writes the text and its zero; the room for them is cleared first, in case it
      // writes nothing.
      memset(text, 0, (head.length + 1) * sizeof(WCHAR));
      SendMessageW(box, LB_GETTEXT, first + i, reinterpret_cast<LPARAM>(text));
      DWORD characters = 0;
      while (characters < LIST_BOX_ROW_TEXT_LIMIT - 1 && text[characters] != 0) ++characters;
      DWORD bytes = (characters + 1) * static_cast<DWORD>(sizeof(WCHAR));
      if (size - used - sizeof head >= bytes) {
        head.state = LIST_BOX_ROW_TEXT;
        head.characters = characters;
        text[characters] = 0;
        memcpy(buffer + used + sizeof head, text, bytes);
        memcpy(buffer + used, &head, sizeof head);
        used += sizeof head + bytes;
        ++answered;
        continue;
      }
      head.state = LIST_BOX_ROW_ASK;
    }
    memcpy(buffer + used, &head, sizeof head);
    used += sizeof head;
    ++answered;
    if (head.length == static_cast<DWORD>(LB_ERR)) break;
  }
  return answered;
}

// A list box's view read in one request (request kind 16): the questions its reader asks each
// time (count, top index, caret index, selection, the top row's rectangle) and the texts of the
// rows in view, so that the whole reading costs the requester one round trip to the box's
// process instead of six.
//
// The request: the box as the target, a ListBoxViewQuestion as the wParam data, the answer
// buffer as the lParam data. The answer: a ListBoxView head, then `rows` rows from the top
// index as a kind 15 answer lays them out; the result is 1 when answered (an agent that does
// not know the kind leaves it 0).
constexpr DWORD REQUEST_LIST_BOX_VIEW_KIND = 16;

enum LIST_BOX_VIEW_FLAGS : DWORD {
  LIST_BOX_VIEW_SELECTION = 1,  // ask LB_GETCURSEL (a box that selects one item)
  LIST_BOX_VIEW_ROWS = 2,       // read the texts of the rows in view (rows of one height)
};

struct ListBoxViewQuestion {
  DWORD flags;      // LIST_BOX_VIEW_FLAGS
  RECT view;        // the part of the box's client area in view, in its client coordinates
  DWORD most_rows;  // the most rows whose texts are read
};

struct ListBoxView {
  DWORD count;      // LB_GETCOUNT's answer; nothing further is asked when it is LB_ERR
  DWORD top;        // LB_GETTOPINDEX's
  DWORD caret;      // LB_GETCARETINDEX's
  DWORD selection;  // LB_GETCURSEL's when asked, else LB_ERR
  DWORD rectangle;  // LB_GETITEMRECT's answer for the top row; LB_ERR when not asked
  RECT top_row;     // the top row's rectangle, in the box's client coordinates
  DWORD rows;       // the rows answered after the head
};

// The rows from `top` that meet `view`, below `count` and at most `most`, for a box whose rows
// lie row under row at the height of the top row; 0 when that height is not above 0.
inline DWORD list_box_rows_meeting(const RECT& top_row, DWORD top, DWORD count, const RECT& view, DWORD most) {
  LONG height = top_row.bottom - top_row.top;
  if (height <= 0) return 0;
  DWORD rows = 0;
  for (DWORD index = top; index < count && rows < most; ++index, ++rows) {
    RECT row = top_row;
    OffsetRect(&row, 0, static_cast<int>(index - top) * height);
    RECT both;
    if (!IntersectRect(&both, &row, &view)) break;
  }
  return rows;
}

// Fills `buffer` (`size` bytes) with the view of `box`; returns 1, or 0 when the question or
// the head does not fit. Runs in the box's process, as read_list_box_rows does.
inline LONG read_list_box_view(HWND box, const BYTE* question_data, DWORD question_size, BYTE* buffer, DWORD size) {
  if (question_data == nullptr || question_size < sizeof(ListBoxViewQuestion) || buffer == nullptr ||
      size < sizeof(ListBoxView))
    return 0;
  ListBoxViewQuestion question;
  memcpy(&question, question_data, sizeof question);
  ListBoxView view = {};
  view.selection = static_cast<DWORD>(LB_ERR);
  view.rectangle = static_cast<DWORD>(LB_ERR);
  view.count = static_cast<DWORD>(SendMessageW(box, LB_GETCOUNT, 0, 0));
  if (view.count != static_cast<DWORD>(LB_ERR)) {
    view.top = static_cast<DWORD>(SendMessageW(box, LB_GETTOPINDEX, 0, 0));
    view.caret = static_cast<DWORD>(SendMessageW(box, LB_GETCARETINDEX, 0, 0));
    if (view.top < view.count)
      view.rectangle = static_cast<DWORD>(
          SendMessageW(box, LB_GETITEMRECT, view.top, reinterpret_cast<LPARAM>(&view.top_row)));
    if (question.flags & LIST_BOX_VIEW_SELECTION) view.selection = static_cast<DWORD>(SendMessageW(box, LB_GETCURSEL, 0, 0));
    if ((question.flags & LIST_BOX_VIEW_ROWS) && view.rectangle != static_cast<DWORD>(LB_ERR)) {
      DWORD rows = list_box_rows_meeting(view.top_row, view.top, view.count, question.view, question.most_rows);
      if (rows != 0)
        view.rows = static_cast<DWORD>(
            read_list_box_rows(box, view.top, rows, buffer + sizeof view, size - static_cast<DWORD>(sizeof view)));
    }
  }
  memcpy(buffer, &view, sizeof view);
  return 1;
}
