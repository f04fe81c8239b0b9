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
