// The readers of lists, trees, tabs, toolbars and other controls with items: each item in view
// becomes a part record under the control's record. A message that fails ends its reader and
// leaves what it had not yet written as it was.
#include "control_readers.h"

#include <commctrl.h>
#include <stdio.h>
#include <string.h>
#include <wchar.h>

#include "control_messages.h"
#include "control_state.h"
#include "list_box_rows.h"
#include "wininfo.h"

namespace {

bool has_focus(const WININFO* record) { return (record->window_flags & WIN_FOCUS) != 0; }

// A rectangle in the control's client coordinates, on the screen.
RECT on_screen(const WININFO* record, RECT r) {
  OffsetRect(&r, record->client_origin.x, record->client_origin.y);
  return r;
}

bool meets(const RECT& a, const RECT& b) {
  RECT both;
  return IntersectRect(&both, &a, &b) != 0;
}

WININFO* add_item(WININFO* record, const RECT& r, DWORD flags, const WCHAR* text, DWORD number) {
  WININFO* part = add_part_record(record, &r, flags, text);
  if (part != nullptr) part->values.value_struct[0] = number;
  return part;
}

// A row of a list box or list view: its index, and its position among the list's rows (1 the
// first) as its value, beside the list's count in the list's own value, so that the row can be
// said as "2 of 10".
WININFO* add_list_row(WININFO* record, const RECT& r, DWORD flags, const WCHAR* text, DWORD index) {
  WININFO* part = add_item(record, r, flags, text, index);
  if (part != nullptr) part->values.value_struct[1] = index + 1;
  return part;
}

void store_scroll_info(WININFO* record, const SCROLLINFO& info) {
  record->values.value_struct[1] = static_cast<DWORD>(info.nPos);
  record->values.value_struct[2] = static_cast<DWORD>(info.nMin);
  int top = info.nMax - static_cast<int>(info.nPage);
  record->values.value_struct[3] = static_cast<DWORD>(top > info.nMin ? top : info.nMin);
}

// --- tree view -----------------------------------------------------------------------------

HTREEITEM next_tree_item(HWND tree, DWORD relation, HTREEITEM item) {
  DWORD answer = 0;
  if (!control_value(tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item), &answer))
    return nullptr;
  return reinterpret_cast<HTREEITEM>(static_cast<uintptr_t>(answer));
}

DWORD tree_depth(HWND tree, HTREEITEM item) {
  DWORD depth = 0;
  for (HTREEITEM up = next_tree_item(tree, TVGN_PARENT, item); up != nullptr && depth < 1000;
       up = next_tree_item(tree, TVGN_PARENT, up))
    ++depth;
  return depth;
}

bool tree_item_rectangle(HWND tree, HTREEITEM item, RECT* out) {
  RECT r = {};
  memcpy(&r, &item, sizeof item);
  DWORD answer = 0;
  if (!control_message(tree, TVM_GETITEMRECT, reinterpret_cast<void*>(TRUE), 0, &r, sizeof r,
                       &answer) ||
      answer == 0)
    return false;
  *out = r;
  return true;
}

}  // namespace

void read_tree_view(ReaderContext& c) {
  WININFO* r = c.record;
  DWORD count = 0;
  if (!control_value(r->window, TVM_GETCOUNT, 0, 0, &count)) return;
  r->values.value_struct[1] = count;
  DWORD number = 0;
  for (HTREEITEM item = next_tree_item(r->window, TVGN_FIRSTVISIBLE, nullptr);
       item != nullptr && number < count; item = next_tree_item(r->window, TVGN_NEXTVISIBLE, item)) {
    RECT where, cut;
    if (!tree_item_rectangle(r->window, item, &where)) return;
    if (!IntersectRect(&cut, &c.client, &(where = on_screen(r, where)))) return;
    TVITEMW data = {};
    data.mask = TVIF_HANDLE | TVIF_STATE | TVIF_CHILDREN;
    data.hItem = item;
    data.stateMask = TVIS_EXPANDED | TVIS_SELECTED;
    DWORD answer = 0;
    if (!control_message(r->window, TVM_GETITEMW, 0, 0, &data, sizeof data, &answer) ||
        answer == 0)
      return;
    DWORD flags = PART_TREE_ITEM;
    if (data.state & TVIS_EXPANDED)
      flags |= WIN_PART_EXPANDED;
    else if (data.cChildren != 0)
      flags |= WIN_PART_COLLAPSED;
    if ((data.state & TVIS_SELECTED) && has_focus(r)) flags |= WIN_PART_FOCUSED;
    WININFO* part = add_item(r, cut, flags, nullptr, number++);
    if (part == nullptr) return;
    part->values.value_struct[1] = tree_depth(r->window, item);
  }
}

// --- list view -----------------------------------------------------------------------------

namespace {

struct ListViewText {
  LVITEMW item;
  WCHAR text[ITEM_TEXT_ROOM + 1];
};

bool list_view_rectangle(const WININFO* r, int index, RECT* out) {
  RECT where = {LVIR_BOUNDS, 0, 0, 0};
  DWORD answer = 0;
  if (!control_message(r->window, LVM_GETITEMRECT, reinterpret_cast<void*>(index), 0, &where,
                       sizeof where, &answer) ||
      answer == 0)
    return false;
  *out = on_screen(r, where);
  return true;
}

// -1 above the client area, 1 below it, 0 meeting it, 2 when it cannot be told.
int list_view_place(const ReaderContext& c, int index) {
  RECT where;
  if (!list_view_rectangle(c.record, index, &where)) return 2;
  if (where.bottom <= c.client.top) return -1;
  if (where.top >= c.client.bottom) return 1;
  return meets(where, c.client) ? 0 : 2;
}

int visible_by_halving(const ReaderContext& c, int count) {
  int low = 0, high = count - 1;
  while (low <= high) {
    int middle = (low + high) / 2;
    int place = list_view_place(c, middle);
    if (place == 0) return middle;
    if (place == 2) return -1;
    if (place < 0)
      low = middle + 1;
    else
      high = middle - 1;
  }
  return -1;
}

int list_view_start(const ReaderContext& c, int count) {
  DWORD answer = 0;
  if (control_value(c.record->window, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED,
                    &answer) &&
      static_cast<int>(answer) >= 0 && static_cast<int>(answer) < count &&
      list_view_place(c, static_cast<int>(answer)) == 0)
    return static_cast<int>(answer);
  if (control_value(c.record->window, LVM_GETTOPINDEX, 0, 0, &answer) &&
      static_cast<int>(answer) >= 0 && static_cast<int>(answer) < count &&
      list_view_place(c, static_cast<int>(answer)) == 0)
    return static_cast<int>(answer);
  return visible_by_halving(c, count);
}

bool add_list_view_item(ReaderContext& c, int index, bool check_boxes) {
  WININFO* r = c.record;
  RECT where;
  if (!list_view_rectangle(r, index, &where)) return false;
  ListViewText text = {};
  text.item.iItem = index;
  text.item.pszText = text.text;
  text.item.cchTextMax = ITEM_TEXT_ROOM;
  if (!control_message(r->window, LVM_GETITEMTEXTW, reinterpret_cast<void*>(index), 0, &text,
                       sizeof text, nullptr))
    return false;
  text.text[ITEM_TEXT_ROOM] = 0;
  DWORD item_state = 0;
  if (!control_value(r->window, LVM_GETITEMSTATE, index,
                     LVIS_SELECTED | LVIS_FOCUSED | LVIS_STATEIMAGEMASK, &item_state))
    return false;
  DWORD flags = PART_LIST_ITEM;
  if (check_boxes) {
    flags = PART_CHECKBOX;
    if (((item_state & LVIS_STATEIMAGEMASK) >> 12) == 2) flags |= WIN_PART_CHECKED;
  }
  if (item_state & LVIS_SELECTED) flags |= WIN_PART_SELECTED;
  if ((item_state & LVIS_FOCUSED) && has_focus(r)) flags |= WIN_PART_FOCUSED;
  return add_list_row(r, where, flags, text.text, static_cast<DWORD>(index)) != nullptr;
}

}  // namespace

void read_list_view(ReaderContext& c) {
  WININFO* r = c.record;
  DWORD count = 0;
  if (!control_value(r->window, LVM_GETITEMCOUNT, 0, 0, &count)) return;
  r->values.value_struct[1] = count;
  int total = static_cast<int>(count);
  int start = list_view_start(c, total);
  if (start < 0) return;
  DWORD extended = 0;
  control_value(r->window, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0, &extended);
  bool check_boxes = (extended & LVS_EX_CHECKBOXES) != 0;
  int first = start;
  while (first > 0 && list_view_place(c, first - 1) == 0) --first;
  for (int index = first; index < total && list_view_place(c, index) == 0; ++index)
    if (!add_list_view_item(c, index, check_boxes)) return;
}

// --- list box --------------------------------------------------------------------------------

namespace {

constexpr DWORD LIST_BOX_TEXT_LIMIT = 1000;

bool list_box_has_strings(DWORD style) {
  return (style & LBS_HASSTRINGS) || !(style & (LBS_OWNERDRAWFIXED | 0x20));
}

bool list_box_selects_one(DWORD style) { return (style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) == 0; }

// Whether the item is selected: a box that selects one item answers with its selection once
// (LB_GETCURSEL, asked the first time), which is the item that LB_GETSEL would call selected;
// a box that selects several is asked item by item. Each question is a round trip to the
// box's process.
bool list_box_item_selected(WININFO* r, DWORD index, bool& selection_read, DWORD& selection) {
  if (list_box_selects_one(r->style)) {
    if (!selection_read && !control_value(r->window, LB_GETCURSEL, 0, 0, &selection)) selection = LB_ERR;
    selection_read = true;
    return selection != static_cast<DWORD>(LB_ERR) && index == selection;
  }
  DWORD selected = 0;
  return control_value(r->window, LB_GETSEL, index, 0, &selected) && selected != static_cast<DWORD>(LB_ERR) &&
         selected > 0;
}

constexpr DWORD LIST_BOX_VARIABLE_HEIGHTS = 0x20;  // owner-drawn, each item its own height

// The rectangles of the items in view, in the box's client coordinates. The items of a box
// whose items are all one height (not of variable heights, not in columns) lie row under row
// below the top item: the box is asked for the top item's rectangle alone and the others
// follow from it. Any other box is asked item by item, each a round trip to its process.
class ListBoxRows {
 public:
  ListBoxRows(const WININFO* record, DWORD top)
      : record_(record), top_(top),
        one_height_((record->style & (LIST_BOX_VARIABLE_HEIGHTS | LBS_MULTICOLUMN)) == 0) {}

  bool one_height() const { return one_height_; }

  // The top row's rectangle as the box answered it in its view (`answer` LB_GETITEMRECT's
  // result), taken as the rectangle question for the top row would take it.
  void top_answered(DWORD answer, const RECT& top_row) {
    top_answered_ = true;
    top_answer_ = answer;
    if (answer == static_cast<DWORD>(LB_ERR)) return;
    known_ = one_height_ && top_row.bottom > top_row.top;
    top_row_ = top_row;
  }

  // How many rows from the top meet the client area (`client` on the screen), at most `count`
  // in all; 0 when the rows' places are not known from the top row's.
  DWORD rows_in_view(DWORD count, const RECT& client) const {
    if (!known_) return 0;
    DWORD rows = 0;
    for (DWORD index = top_; index < count; ++index, ++rows) {
      RECT where = top_row_;
      OffsetRect(&where, 0, static_cast<int>(index - top_) * (top_row_.bottom - top_row_.top));
      if (!meets(on_screen(record_, where), client)) break;
    }
    return rows;
  }

  bool rectangle(DWORD index, RECT* out) {
    if (known_) {
      *out = top_row_;
      OffsetRect(out, 0, static_cast<int>(index - top_) * (top_row_.bottom - top_row_.top));
      return true;
    }
    if (index == top_ && top_answered_) {
      *out = top_row_;
      return top_answer_ != static_cast<DWORD>(LB_ERR);
    }
    DWORD answer = 0;
    if (!control_message(record_->window, LB_GETITEMRECT, reinterpret_cast<void*>(index), 0, out,
                         sizeof *out, &answer) ||
        answer == static_cast<DWORD>(LB_ERR))
      return false;
    known_ = one_height_ && index == top_ && out->bottom > out->top;
    top_row_ = *out;
    return true;
  }

 private:
  const WININFO* record_;
  DWORD top_;
  bool one_height_;
  bool known_ = false;
  bool top_answered_ = false;
  DWORD top_answer_ = static_cast<DWORD>(LB_ERR);
  RECT top_row_ = {};
};

// The texts of the rows in view, asked of the box in one request (list_box_rows.h) instead of
// two round trips to its process for each row. A row the answer leaves out (or an answer that
// does not hold together) is asked alone, as before.
class ListBoxTexts {
 public:
  enum Answer { NOT_ANSWERED, TEXT, NO_TEXT, REMOVED };

  void ask(HWND box, DWORD first, DWORD rows) {
    if (rows > MOST_ROWS) rows = MOST_ROWS;
    if (rows == 0) return;
    memset(buffer_, 0, rows * ROW_ROOM);
    DWORD answered = 0;
    CONTROL_REQUEST request = {};
    request.result = &answered;
    request.process_window = box;
    request.target_window = box;
    request.message = rows;
    request.wparam_data = reinterpret_cast<void*>(static_cast<uintptr_t>(first));
    request.lparam_data = buffer_;
    request.lparam_size = rows * ROW_ROOM;
    request.kind = REQUEST_LIST_BOX_ROWS;
    send_control_message(&request, 0);
    if (request.done == 0) return;
    take(first, answered, rows, 0, request.lparam_size);
  }

  enum ViewAnswer { VIEW_NOT_CARRIED_OUT, VIEW_NOT_KNOWN, VIEW_ANSWERED };

  // Asks the box's view with the texts of the rows in view (request kind 16): VIEW_ANSWERED
  // with the answer in `view`, the rows' texts it holds kept; VIEW_NOT_KNOWN when the box's
  // process carried the request out without answering it.
  ViewAnswer ask_view(HWND box, const ListBoxViewQuestion& question, ListBoxView* view) {
    DWORD most = question.most_rows < MOST_ROWS ? question.most_rows : MOST_ROWS;
    ListBoxViewQuestion asked = question;
    asked.most_rows = most;
    DWORD room = static_cast<DWORD>(sizeof(ListBoxView)) + most * ROW_ROOM;
    memset(buffer_, 0, room);
    DWORD answered = 0;
    CONTROL_REQUEST request = {};
    request.result = &answered;
    request.process_window = box;
    request.target_window = box;
    request.wparam_data = &asked;
    request.wparam_size = sizeof asked;
    request.lparam_data = buffer_;
    request.lparam_size = room;
    request.kind = REQUEST_LIST_BOX_VIEW;
    send_control_message(&request, 0);
    if (request.done == 0) return VIEW_NOT_CARRIED_OUT;
    if (answered != 1) return VIEW_NOT_KNOWN;
    memcpy(view, buffer_, sizeof *view);
    if (view->count != static_cast<DWORD>(LB_ERR))
      take(view->top, view->rows, most, sizeof(ListBoxView), room);
    return VIEW_ANSWERED;
  }

  bool holds_rows() const { return count_ != 0; }

  // The row's answer; its text (with its zero) into `text` for TEXT.
  Answer row(DWORD index, WCHAR* text) const {
    if (index < first_ || index - first_ >= count_) return NOT_ANSWERED;
    const Row& row = rows_[index - first_];
    if (row.head.state == LIST_BOX_ROW_ASK) return NOT_ANSWERED;
    if (row.head.length == static_cast<DWORD>(LB_ERR)) return REMOVED;
    if (row.head.state != LIST_BOX_ROW_TEXT) return NO_TEXT;
    memcpy(text, buffer_ + row.text_at, row.head.characters * sizeof(WCHAR));
    text[row.head.characters] = 0;
    return TEXT;
  }

 private:
  static constexpr DWORD MOST_ROWS = 32;
  // Room for a row's head and 64 characters: most rows' texts are short, and a longer one takes
  // the room the others leave.
  static constexpr DWORD ROW_ROOM = sizeof(ListBoxRow) + 65 * sizeof(WCHAR);
  struct Row {
    ListBoxRow head;
    DWORD text_at;
  };

  // Takes the rows of an answer from `first`, `answered` of them (at most `asked`), laid out in
  // the buffer from `from` to `end`; an answer that does not hold together keeps the rows read
  // before the fault.
  void take(DWORD first, DWORD answered, DWORD asked, DWORD from, DWORD end) {
    if (answered > asked) return;
    first_ = first;
    DWORD used = from;
    for (count_ = 0; count_ < answered; ++count_) {
      Row& row = rows_[count_];
      if (end - used < sizeof(ListBoxRow)) break;
      memcpy(&row.head, buffer_ + used, sizeof row.head);
      used += sizeof row.head;
      if (row.head.state != LIST_BOX_ROW_TEXT) continue;
      DWORD bytes = (row.head.characters + 1) * static_cast<DWORD>(sizeof(WCHAR));
      if (row.head.characters >= LIST_BOX_ROW_TEXT_LIMIT || end - used < bytes) break;
      row.text_at = used;
      used += bytes;
    }
  }

  BYTE buffer_[sizeof(ListBoxView) + MOST_ROWS * ROW_ROOM];
  Row rows_[MOST_ROWS];
  DWORD first_ = 0;
  DWORD count_ = 0;
};

}  // namespace

void read_list_box(ReaderContext& c) {
  WININFO* r = c.record;
  bool has_strings = list_box_has_strings(r->style);
  bool one_height = (r->style & (LIST_BOX_VARIABLE_HEIGHTS | LBS_MULTICOLUMN)) == 0;
  ListBoxTexts texts;
  // The view comes in one request; a box whose process does not know that request is asked
  // question by question, one that does not answer at all ends the reading as its first
  // question would.
  ListBoxViewQuestion question = {};
  if (list_box_selects_one(r->style)) question.flags |= LIST_BOX_VIEW_SELECTION;
  if (has_strings && one_height) question.flags |= LIST_BOX_VIEW_ROWS;
  question.view = c.client;
  OffsetRect(&question.view, -r->client_origin.x, -r->client_origin.y);
  question.most_rows = 0xFFFFFFFF;
  ListBoxView view = {};
  ListBoxTexts::ViewAnswer answer_to_view = texts.ask_view(r->window, question, &view);
  if (answer_to_view == ListBoxTexts::VIEW_NOT_CARRIED_OUT) return;
  bool viewed = answer_to_view == ListBoxTexts::VIEW_ANSWERED;
  DWORD count = 0, top = 0, caret = 0;
  if (viewed) {
    count = view.count;
    top = view.top;
    caret = view.caret;
    if (count == static_cast<DWORD>(LB_ERR)) return;
  } else {
    if (!control_value(r->window, LB_GETCOUNT, 0, 0, &count) || count == static_cast<DWORD>(LB_ERR)) return;
    if (!control_value(r->window, LB_GETTOPINDEX, 0, 0, &top)) return;
    if (!control_value(r->window, LB_GETCARETINDEX, 0, 0, &caret)) caret = LB_ERR;
  }
  r->values.value_struct[1] = count;
  bool selection_read = viewed && (question.flags & LIST_BOX_VIEW_SELECTION) != 0;
  DWORD selection = selection_read ? view.selection : static_cast<DWORD>(LB_ERR);
  ListBoxRows rows(r, top);
  if (viewed && top < count) rows.top_answered(view.rectangle, view.top_row);
  for (DWORD index = top; index < count; ++index) {
    RECT where = {};
    if (!rows.rectangle(index, &where)) return;
    where = on_screen(r, where);
    if (!meets(where, c.client)) return;
    if (index == top && has_strings && !texts.holds_rows()) texts.ask(r->window, top, rows.rows_in_view(count, c.client));
    WCHAR text[LIST_BOX_TEXT_LIMIT];
    text[0] = 0;
    ListBoxTexts::Answer answer = has_strings ? texts.row(index, text) : ListBoxTexts::NO_TEXT;
    if (answer == ListBoxTexts::REMOVED) return;
    DWORD length = 0;
    bool asked_length = answer == ListBoxTexts::NOT_ANSWERED &&
                        control_value(r->window, LB_GETTEXTLEN, index, 0, &length);
    if (asked_length) memset(text, 0, sizeof text);
    // An item removed since the count was read ends the reading, as its rectangle's question would.
    if (asked_length && length == static_cast<DWORD>(LB_ERR)) return;
    if (asked_length && length < LIST_BOX_TEXT_LIMIT &&
        !control_message(r->window, LB_GETTEXT, reinterpret_cast<void*>(index), 0, text,
                         sizeof text, nullptr))
      return;
    DWORD flags = PART_LIST_ITEM;
    if (list_box_item_selected(r, index, selection_read, selection)) flags |= WIN_PART_SELECTED;
    if (index == caret && has_focus(r)) flags |= WIN_PART_FOCUSED;
    if (add_list_row(r, where, flags, text, index) == nullptr) return;
  }
}

// --- tab control ------------------------------------------------------------------------------

void read_tab_control(ReaderContext& c) {
  WININFO* r = c.record;
  state(r, AREA_STATE::orientation) = (r->style & TCS_VERTICAL) ? 2 : 1;
  DWORD selected = 0;
  if (!control_value(r->window, TCM_GETCURSEL, 0, 0, &selected) ||
      static_cast<int>(selected) < 0)
    return;
  RECT tab = {};
  DWORD answer = 0;
  if (!control_message(r->window, TCM_GETITEMRECT, reinterpret_cast<void*>(selected), 0, &tab,
                       sizeof tab, &answer) ||
      answer == 0)
    return;
  tab = on_screen(r, tab);
  if (r->ex_style & WS_EX_LAYOUTRTL) {
    LONG width = tab.right - tab.left;
    tab.left = c.client.right - (tab.right - c.client.left);
    tab.right = tab.left + width;
  }
  add_item(r, tab, PART_TAB, nullptr, selected);
  RECT page = c.client;
  if (tab.top - c.client.top <= 4 && c.client.bottom - tab.bottom > 6)
    page.top = tab.bottom;
  else
    page.bottom = tab.top;
  add_part_record(r, &page, PART_SHEET, r->class_name);
}

// --- toolbar ------------------------------------------------------------------------------------

namespace {

DWORD toolbar_part_flags(const TBBUTTON& button) {
  DWORD flags = PART_BUTTON;
  if (button.fsStyle & TBSTYLE_GROUP)
    flags = PART_RADIO;
  else if (button.fsStyle & TBSTYLE_CHECK)
    flags = PART_CHECKBOX;
  if (button.fsState & TBSTATE_CHECKED) flags |= WIN_PART_CHECKED;
  if (!(button.fsState & TBSTATE_ENABLED)) flags |= WIN_PART_DISABLED;
  return flags;
}

// The button's text when it has one that fits, else "ToolBarItem n".
void toolbar_text(HWND toolbar, const TBBUTTON& button, DWORD number, WCHAR* text) {
  DWORD length = 0;
  text[0] = 0;
  if (control_value(toolbar, TB_GETBUTTONTEXTW, button.idCommand, 0, &length) &&
      static_cast<int>(length) > 0 && length <= ITEM_TEXT_ROOM)
    control_message(toolbar, TB_GETBUTTONTEXTW, reinterpret_cast<void*>(button.idCommand), 0,
                    text, (ITEM_TEXT_ROOM + 1) * sizeof(WCHAR), nullptr);
  text[ITEM_TEXT_ROOM] = 0;
  if (text[0] == 0) swprintf(text, u"ToolBarItem %d", static_cast<int>(number));
}

}  // namespace

void read_toolbar(ReaderContext& c) {
  WININFO* r = c.record;
  DWORD count = 0;
  if (!control_value(r->window, TB_BUTTONCOUNT, 0, 0, &count)) return;
  for (DWORD index = 0; index < count; ++index) {
    TBBUTTON button = {};
    DWORD answer = 0;
    if (!control_message(r->window, TB_GETBUTTON, reinterpret_cast<void*>(index), 0, &button,
                         sizeof button, &answer) ||
        answer == 0)
      return;
    if ((button.fsState & TBSTATE_HIDDEN) || (button.fsStyle & TBSTYLE_SEP)) continue;
    RECT where = {};
    if (!control_message(r->window, TB_GETITEMRECT, reinterpret_cast<void*>(index), 0, &where,
                         sizeof where, &answer) ||
        answer == 0)
      return;
    WCHAR text[ITEM_TEXT_ROOM + 1];
    toolbar_text(r->window, button, index + 1, text);
    WININFO* part = add_item(r, on_screen(r, where), toolbar_part_flags(button), text, index);
    if (part == nullptr) return;
    part->control_id = static_cast<DWORD>(button.idCommand);
  }
}

// --- month calendar -----------------------------------------------------------------------------

void read_month_calendar(ReaderContext& c) {
  WININFO* r = c.record;
  SYSTEMTIME date = {};
  DWORD answer = 0;
  if (!control_message(r->window, MCM_GETCURSEL, nullptr, 0, &date, sizeof date, &answer) ||
      answer == 0)
    return;
  WCHAR month[64], day[64];
  if (GetDateFormatW(LOCALE_USER_DEFAULT, 0, &date, u"MMMM yyyy", month, 64) == 0 ||
      GetDateFormatW(LOCALE_USER_DEFAULT, 0, &date, u"dddd d", day, 64) == 0)
    return;
  WININFO* sheet = add_part_record(r, &c.client, PART_SHEET, month);
  if (sheet == nullptr) return;
  DWORD flags = PART_LIST_ITEM;
  if (has_focus(r)) flags |= WIN_PART_FOCUSED;
  add_item(sheet, c.client, flags, day, 0);
}

// --- COMMMANAGER -------------------------------------------------------------------------------

namespace {

template <size_t N>
void cut_at_end(WCHAR (&field)[N]) {
  field[N - 1] = 0;
}

}  // namespace

void read_comm_manager(ReaderContext& c) {
  WININFO* r = c.record;
  COMM_MANAGER_STATUS_REPLY reply = {};
  if (!control_message(r->window, COMM_MANAGER_STATUS, nullptr, 0, &reply, sizeof reply,
                       nullptr))
    return;
  cut_at_end(reply.first_text);
  cut_at_end(reply.second_text);
  cut_at_end(reply.state_text);
  WCHAR text[sizeof reply.first_text / sizeof(WCHAR) + sizeof reply.second_text / sizeof(WCHAR)];
  swprintf(text, u"%s %s", reply.first_text, reply.second_text);
  DWORD flags = PART_RADIO;
  if (wcscmp(reply.state_text, u"ON") == 0) flags |= WIN_PART_CHECKED;
  add_part_record(r, &reply.rectangle, flags, text);
}

// --- scroll bars --------------------------------------------------------------------------------

void read_scroll_bar(ReaderContext& c) {
  WININFO* r = c.record;
  state(r, AREA_STATE::orientation) = (r->style & SBS_VERT) ? 2 : 1;
  SCROLLINFO info = {sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
  DWORD answer = 0;
  if (!control_message(r->window, SBM_GETSCROLLINFO, nullptr, 0, &info, sizeof info, &answer) ||
      answer == 0)
    return;
  store_scroll_info(r, info);
}

void read_scroll_part(WININFO* part) {
  bool vertical = part->part_kind() == PART_VERTICAL_SCROLL;
  state(part, AREA_STATE::orientation) = vertical ? 2 : 1;
  WININFO* owner = part->parent_window();
  if (owner == nullptr || owner->window == nullptr) return;
  SCROLLINFO info = {sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
  CONTROL_REQUEST request = {};
  request.process_window = owner->window;
  request.target_window = owner->window;
  request.message = vertical ? SB_VERT : SB_HORZ;
  request.lparam_data = &info;
  request.lparam_size = sizeof info;
  request.kind = REQUEST_SCROLL_INFO;
  send_control_message(&request, 0);
  if (request.done) store_scroll_info(part, info);
}
