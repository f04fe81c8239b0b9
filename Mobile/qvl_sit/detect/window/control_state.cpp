// Reading a control's state into its window record, reader by reader as the window kind's
// control flags say, and the states of part records from their flags.
#include "control_state.h"

#include <commctrl.h>
#include <stdio.h>
#include <wchar.h>

#include "control_messages.h"
#include "control_readers.h"
#include "heap_strings.h"
#include "window_kinds.h"
#include "wininfo.h"

namespace {

void read_enabled(ReaderContext& c) {
  state(c.record, AREA_STATE::greyed) = IsWindowEnabled(c.record->window) ? 1 : 2;
}

void read_scroll_styles(ReaderContext& c) {
  bool vertical = (c.record->style & WS_VSCROLL) != 0;
  bool horizontal = (c.record->style & WS_HSCROLL) != 0;
  state(c.record, AREA_STATE::scroll) = vertical ? (horizontal ? 6 : 2) : (horizontal ? 4 : 1);
}

BYTE check_state(DWORD check) {
  switch (check) {
    case BST_UNCHECKED: return 1;
    case BST_CHECKED: return 3;
    case BST_INDETERMINATE: return 2;
    default: return 0;
  }
}

void read_button(ReaderContext& c) {
  DWORD type = c.record->style & 0x1F;
  DWORD answer = 0;
  if ((type >= 2 && type <= 6) || type == 9) {
    if (control_value(c.record->window, BM_GETCHECK, 0, 0, &answer))
      state(c.record, AREA_STATE::checked) = check_state(answer);
  } else if (type == 7) {
    // A group box has no state.
  } else if (type == 11 && (c.record->style & BS_PUSHLIKE)) {
    if (control_value(c.record->window, BM_GETSTATE, 0, 0, &answer))
      state(c.record, AREA_STATE::checked) = (answer & BST_CHECKED) ? 3 : 1;
  } else {
    state(c.record, AREA_STATE::default_control) = type == 1 ? 1 : 0;
  }
}

void read_list_sort(ReaderContext& c) {
  state(c.record, AREA_STATE::sort) = (c.record->style & 1) ? 2 : 1;
}

void read_edit_readonly(ReaderContext& c) {
  state(c.record, AREA_STATE::readonly) = (c.record->style & ES_READONLY) ? 1 : 0;
}

void read_progress(ReaderContext& c) {
  DWORD low = 0, high = 0, position = 0;
  if (!control_value(c.record->window, PBM_GETRANGE, TRUE, 0, &low) ||
      !control_value(c.record->window, PBM_GETRANGE, FALSE, 0, &high))
    return;
  c.record->values.value_struct[2] = low;
  c.record->values.value_struct[3] = high;
  if (c.record->first_child != nullptr) return;
  if (control_value(c.record->window, PBM_GETPOS, 0, 0, &position))
    c.record->values.value_struct[1] = position;
}

void read_trackbar(ReaderContext& c) {
  WININFO* r = c.record;
  state(r, AREA_STATE::orientation) = (r->style & TBS_VERT) ? 2 : 1;
  DWORD minimum = 0, maximum = 0, position = 0;
  if (!control_value(r->window, TBM_GETRANGEMIN, 0, 0, &minimum) ||
      !control_value(r->window, TBM_GETRANGEMAX, 0, 0, &maximum) ||
      !control_value(r->window, TBM_GETPOS, 0, 0, &position))
    return;
  r->values.value_struct[2] = minimum;
  r->values.value_struct[3] = maximum;
  r->values.value_struct[1] = position;
  if (!(r->style & TBS_ENABLESELRANGE)) return;
  DWORD start = 0, end = 0;
  if (!control_value(r->window, TBM_GETSELSTART, 0, 0, &start) ||
      !control_value(r->window, TBM_GETSELEND, 0, 0, &end))
    return;
  r->values.value_struct[4] = start;
  r->values.value_struct[5] = end;
}

// The password character, and the window text masked with it before anything else sees it.
// The password style alone masks too, with the platform's default character.
void read_password(ReaderContext& c) {
  WININFO* r = c.record;
  DWORD answer = 0;
  WCHAR mask = 0;
  if (control_value(r->window, EM_GETPASSWORDCHAR, 0, 0, &answer)) mask = answer & 0xFFFF;
  if (mask == 0 && (r->style & ES_PASSWORD)) mask = DEFAULT_PASSWORD_CHARACTER;
  if (mask == 0) return;
  state(r, AREA_STATE::password) = 1;
  r->password_char = mask;
  for (WCHAR* s = r->window_text; s != nullptr && *s != 0; ++s) *s = mask;
}

typedef void (*CONTROL_READER_FUNCTION)(ReaderContext& c);

// The readers by control-flag bit, from bit 1 upwards.
const CONTROL_READER_FUNCTION readers[] = {
    nullptr,          read_enabled,     read_scroll_styles, read_button,
    read_scroll_bar,  read_trackbar,    read_list_sort,     read_edit_readonly,
    read_password,    read_tree_view,   read_list_view,     read_list_box,
    read_tab_control, read_progress,    read_toolbar,       read_month_calendar,
    read_comm_manager};
constexpr int READER_COUNT = sizeof readers / sizeof readers[0];

void read_real_window(WININFO* record, const RECT* client) {
  if (record->window_kind >= STYLE_SET_ROWS) return;
  DWORD flags = style_set_data[record->window_kind].control_flags;
  ReaderContext context = {record, client != nullptr ? *client : record->window_rect};
  DWORD unanswered_before = unanswered_control_messages();
  for (int bit = 1; bit < READER_COUNT; ++bit)
    if (flags & (1u << bit)) readers[bit](context);
  if (unanswered_control_messages() != unanswered_before) record->window_flags |= WIN_STATE_UNANSWERED;
}

BYTE focus_of(DWORD flags) { return (flags & WIN_PART_FOCUSED) ? 2 : 1; }

void read_part_states(WININFO* r) {
  DWORD f = r->window_flags;
  switch (r->part_kind()) {
    case PART_BUTTON:
      state(r, AREA_STATE::greyed) = (f & WIN_PART_DISABLED) ? 2 : 1;
      state(r, AREA_STATE::focus) = focus_of(f);
      break;
    case PART_TREE_ITEM:
      if (f & WIN_PART_EXPANDED) state(r, AREA_STATE::expanded) = 2;
      else if (f & WIN_PART_COLLAPSED) state(r, AREA_STATE::expanded) = 1;
      state(r, AREA_STATE::focus) = focus_of(f);
      break;
    case PART_LIST_ITEM:
      state(r, AREA_STATE::selected) = (f & WIN_PART_SELECTED) ? 2 : 1;
      state(r, AREA_STATE::focus) = focus_of(f);
      break;
    case PART_CHECKBOX:
      state(r, AREA_STATE::selected) = (f & WIN_PART_SELECTED) ? 2 : 1;
      state(r, AREA_STATE::focus) = focus_of(f);
      state(r, AREA_STATE::checked) = (f & WIN_PART_CHECKED) ? 3 : 1;
      break;
    case PART_RADIO:
      state(r, AREA_STATE::focus) = focus_of(f);
      state(r, AREA_STATE::checked) = (f & WIN_PART_CHECKED) ? 3 : 1;
      break;
    case PART_MENU_ITEM:
      state(r, AREA_STATE::open) = (f & WIN_PART_COLLAPSED) ? 3 : 0;
      state(r, AREA_STATE::greyed) = (f & WIN_PART_DISABLED) ? 2 : 0;
      state(r, AREA_STATE::checked) = (f & WIN_PART_CHECKED) ? 3 : 0;
      state(r, AREA_STATE::focus) = focus_of(f);
      break;
    case PART_VERTICAL_SCROLL:
    case PART_HORIZONTAL_SCROLL:
      read_scroll_part(r);
      break;
    default:
      break;
  }
}

}  // namespace

void read_control_state(WININFO* record, const RECT* client) {
  if (record == nullptr) return;
  if (record->is_real_window())
    read_real_window(record, client);
  else
    read_part_states(record);
}

AREA_TYPE record_default_area_type(const WININFO* record) {
  switch (record->relation) {
    case RELATION_DESKTOP: return SCREEN;
    case RELATION_TOP: return APPLICATION;
    case RELATION_OWNED_TOP: return POPUP_DIALOG;
    case RELATION_CAPTIONED_CHILD: return DOCUMENT;
    case RELATION_FOREIGN_CHILD: return EMBEDDED;
    default: break;
  }
  static const AREA_TYPE by_part_kind[] = {
      INVALID, TITLEBAR, MENUBAR, SCROLL, SCROLL, GRIP,  BUTTON, TAB,
      ITEM,    ITEM,     CHECKCONTROL, WORKSPACE, SHEET, RADIOCONTROL, ITEM};
  DWORD kind = record->part_kind();
  if (!record->is_real_window())
    return kind < sizeof by_part_kind / sizeof by_part_kind[0] ? by_part_kind[kind] : CONTAINER;
  if (record->window_kind >= STYLE_SET_ROWS) return CONTAINER;
  const STYLE_SET_DATA& row = style_set_data[record->window_kind];
  return row.area_type_function != nullptr ? row.area_type_function(record->style)
                                           : row.area_type;
}

void mark_static_text(WININFO* record) {
  if (record->window_kind >= STYLE_SET_ROWS) return;
  if (style_set_data[record->window_kind].id == STATIC_KIND_ID && (record->style & 0x1F) < 16)
    record->window_flags |= WIN_STATIC_TEXT;
}
