// The reader menu's rows: showing a row as a button, check box or radio button, the row key
// procedure, selecting a radio row, the layout and the drawing of the button rows.
#include <string.h>

#include "dialog_toolkit.h"
#include "reader_menu.h"
#include "reader_menu_state.h"
#include "reader_resource_ids.h"
#include "shell_by_ordinal.h"

READER_MENU reader_menu = {};

const MENU_ROW_CONTROL menu_row_controls[MENU_ROW_CONTROLS] = {
    {3581, 0}, {3582, 1}, {3583, 2}, {3584, 3}, {3585, 4}, {3586, 5}, {3587, 6}, {3588, 7}, {3589, 8}, {3590, 9},
    {3591, 0}, {3592, 1}, {3593, 2}, {3594, 3}, {3595, 4}, {3596, 5}, {3597, 6}, {3598, 7}, {3599, 8},
    {3601, 0}, {3602, 1}, {3603, 2}, {3604, 3}, {3605, 4}, {3606, 5}, {3607, 6}, {3608, 7}, {3609, 8}};

namespace {

constexpr int KINDS[3] = {MENU_ROW_BUTTON, MENU_ROW_CHECK_BOX, MENU_ROW_RADIO};
constexpr LPARAM KEY_HELD_BIT = 1L << 30;

LRESULT CALLBACK row_key_procedure(HWND control, UINT message, WPARAM wparam, LPARAM lparam);

SUBCLASS_ROW row_procedures[MENU_ROW_CONTROLS + 1] = {
#define ROW(id) {id, row_key_procedure, nullptr, nullptr}
    ROW(3581), ROW(3582), ROW(3583), ROW(3584), ROW(3585), ROW(3586), ROW(3587), ROW(3588), ROW(3589), ROW(3590),
    ROW(3591), ROW(3592), ROW(3593), ROW(3594), ROW(3595), ROW(3596), ROW(3597), ROW(3598), ROW(3599),
    ROW(3601), ROW(3602), ROW(3603), ROW(3604), ROW(3605), ROW(3606), ROW(3607), ROW(3608), ROW(3609),
#undef ROW
    {0, nullptr, nullptr, nullptr}};

HWND row_window(int kind, int row) {
  int id = menu_row_control_id(kind, row);
  return id != 0 && reader_menu.dialog != nullptr ? GetDlgItem(reader_menu.dialog, id) : nullptr;
}

void set_style_bits(HWND control, LONG bits, bool on) {
  LONG style = GetWindowLongW(control, GWL_STYLE);
  SetWindowLongW(control, GWL_STYLE, on ? style | bits : style & ~bits);
}

// A text given again unchanged is not set again: the control would be drawn anew and the
// screen reader would read the whole page once more.
void set_row_text(HWND control, const WCHAR* text) {
  WCHAR shown[MENU_ROW_CHARACTERS] = {};
  GetWindowTextW(control, shown, MENU_ROW_CHARACTERS);
  if (wcscmp(shown, text) != 0) SetWindowTextW(control, text);
}

// The control's own visibility, whether or not the dialog is shown yet.
bool has_visible_style(HWND control) { return (GetWindowLongW(control, GWL_STYLE) & WS_VISIBLE) != 0; }

void hide_control(HWND control, int row) {
  if (control == nullptr) return;
  set_row_text(control, u"");
  if (has_visible_style(control)) ShowWindow(control, SW_HIDE);
  if (row == 0) set_style_bits(control, WS_GROUP, false);
}

void show_control(HWND control, int kind, int row) {
  reader_menu.row_control[row] = control;
  reader_menu.row_kind[row] = kind;
  if (control == nullptr) return;
  if (row == 0) set_style_bits(control, WS_GROUP | WS_TABSTOP, true);
  if (!has_visible_style(control)) ShowWindow(control, SW_SHOW);
  if (!reader_menu.focus_on_show) return;
  EnableWindow(control, TRUE);
  if (GetFocus() != control) SetFocus(control);
  reader_menu.focused_control = control;
  SendMessageW(reader_menu.dialog, DM_SETDEFID, kind == MENU_ROW_BUTTON ? GetDlgCtrlID(control) : IDOK, 0);
}

// The row operations' common steps: the row shows `kind` with `text`, the other kinds hidden.
void show_row(SimpleGuiItem* item, int row, int focus_row, const WCHAR* text, int kind) {
  if (row < 0 || row >= MENU_LOGICAL_ROWS || reader_menu.dialog == nullptr) return;
  reader_menu.focus_on_show = row == focus_row;
  reader_menu.row_node[row] = item;
  HWND shown = row_window(kind, row);
  if (shown != nullptr) set_row_text(shown, text != nullptr ? text : u"");
  for (int other : KINDS)
    if (other != kind) hide_control(row_window(other, row), row);
  show_control(shown, kind, row);
}

int row_of_window(HWND control) {
  int kind = 0, row = 0;
  return menu_row_of_control(GetDlgCtrlID(control), &kind, &row) ? row : -1;
}

bool is_first_press(LPARAM lparam) { return (lparam & KEY_HELD_BIT) == 0; }

// Keys the row handles itself; true when taken.
bool handle_row_key(HWND control, WPARAM key, LPARAM lparam) {
  if (!is_first_press(lparam)) return key >= '0' && key <= '9';
  if (key >= '1' && key < static_cast<WPARAM>('1' + menu_rows_per_page)) {
    int row = static_cast<int>(key - '1');
    if (reader_menu.row_kind[row] != MENU_ROW_RADIO) return false;
    select_menu_radio_row(row);
    return true;
  }
  switch (key) {
    case VK_BACK: PostMessageW(reader_menu.dialog, WM_COMMAND, COMMAND_BACK_ONE_STEP, 0); return true;
    case VK_HOME: PostMessageW(reader_menu.dialog, WM_COMMAND, COMMAND_BACK_TO_START, 0); return true;
    case VK_SPACE: {
      int row = row_of_window(control);
      SimpleGuiItem* node = reader_menu.current_node;
      if (row < 0 || node == nullptr || row != static_cast<int>(node->page_state[PAGE_FOCUSED_ROW]) ||
          reader_menu.row_kind[row] != MENU_ROW_RADIO || reader_menu.radio_checked[row])
        return false;
      select_menu_radio_row(row);
      return true;
    }
    default: return false;
  }
}

LRESULT CALLBACK row_key_procedure(HWND control, UINT message, WPARAM wparam, LPARAM lparam) {
  WNDPROC original = subclassed_procedure(row_procedures, control);
  if (message == WM_KEYDOWN && handle_row_key(control, wparam, lparam)) return 0;
  if (message == WM_SETCURSOR && HIWORD(lparam) == WM_LBUTTONUP) {
    int row = row_of_window(control);
    if (row >= 0 && reader_menu.row_kind[row] == MENU_ROW_RADIO && reader_menu.row_control[row] == control)
      select_menu_radio_row(row);
  }
  return CallWindowProcW(original, control, message, wparam, lparam);
}

void set_check(HWND control, int on) {
  WPARAM state = on ? BST_CHECKED : BST_UNCHECKED;
  if (static_cast<WPARAM>(SendMessageW(control, BM_GETCHECK, 0, 0)) != state) SendMessageW(control, BM_SETCHECK, state, 0);
}

void check_radio(int row, int on) {
  HWND radio = row_window(MENU_ROW_RADIO, row);
  reader_menu.radio_checked[row] = on;
  if (radio == nullptr) return;
  set_check(radio, on);
  if (!on) set_style_bits(radio, WS_TABSTOP, true);
}

bool is_radio_row(int row) { return row >= 0 && row < MENU_ROWS && reader_menu.row_kind[row] == MENU_ROW_RADIO; }

// The row's text wider than the row in the DC's font: the largest smaller menu font in which
// it fits, so that the whole name is shown (and read from the screen) instead of a name cut at
// the row's edge; null when it fits as it is. Never below two thirds of the menu's font size.
HFONT fitting_row_font(HDC dc, const WCHAR* text, int width) {
  int length = static_cast<int>(wcslen(text));
  SIZE size = {};
  if (length == 0 || !GetTextExtentPoint32W(dc, text, length, &size) || size.cx <= width) return nullptr;
  int smallest = (reader_menu.font_size * 2 + 2) / 3;
  for (int pixels = reader_menu.font_size - 1; pixels >= smallest && pixels > 0; --pixels) {
    HFONT font = create_menu_font_of_size(pixels);
    if (font == nullptr) return nullptr;
    HGDIOBJ before = SelectObject(dc, font);
    bool fits = GetTextExtentPoint32W(dc, text, length, &size) && size.cx <= width;
    SelectObject(dc, before);
    if (fits || pixels == smallest) return font;
    DeleteObject(font);
  }
  return nullptr;
}

}  // namespace

int menu_row_control_id(int kind, int row) {
  if (row < 0 || row > MENU_ROWS) return 0;
  if (row == menu_rows_per_page || row == MENU_ROWS) return kind == MENU_ROW_BUTTON ? MENU_MORE_ROW : 0;
  return kind + row;
}

bool menu_row_of_control(int id, int* kind, int* row) {
  for (const MENU_ROW_CONTROL& control : menu_row_controls) {
    if (control.id != id) continue;
    *kind = id < MENU_ROW_CHECK_BOX ? MENU_ROW_BUTTON : id < MENU_ROW_RADIO ? MENU_ROW_CHECK_BOX : MENU_ROW_RADIO;
    *row = control.row == MENU_ROWS ? menu_rows_per_page : control.row;
    return true;
  }
  return false;
}

void menu_row_set_radio(SimpleGuiItem* item, int row, int focus_row, const WCHAR* text) {
  show_row(item, row, focus_row, text, MENU_ROW_RADIO);
  if (row >= 0 && row < MENU_ROWS) check_radio(row, menu_item_checked(item) ? 1 : 0);
}

void menu_row_set_checkbox(SimpleGuiItem* item, int row, int focus_row, const WCHAR* text) {
  show_row(item, row, focus_row, text, MENU_ROW_CHECK_BOX);
  HWND box = row_window(MENU_ROW_CHECK_BOX, row);
  if (box != nullptr) set_check(box, menu_item_checked(item));
}

void menu_row_set_button(SimpleGuiItem* item, int row, int focus_row, const WCHAR* text) {
  show_row(item, row, focus_row, text, MENU_ROW_BUTTON);
}

void menu_row_clear(int row, int focus_row) {
  if (row < 0 || row >= MENU_LOGICAL_ROWS || reader_menu.dialog == nullptr) return;
  reader_menu.focus_on_show = row == focus_row;
  reader_menu.row_node[row] = nullptr;
  for (int kind : KINDS) hide_control(row_window(kind, row), row);
  reader_menu.row_control[row] = nullptr;
  reader_menu.row_kind[row] = MENU_NO_KIND;
}

void reset_menu_rows() {
  for (int row = 0; row < MENU_LOGICAL_ROWS; ++row) {
    reader_menu.row_kind[row] = MENU_NO_KIND;
    reader_menu.radio_checked[row] = 0;
    reader_menu.row_node[row] = nullptr;
    reader_menu.row_control[row] = nullptr;
  }
}

void select_menu_radio_row(int row) {
  SimpleGuiItem* node = reader_menu.current_node;
  if (node == nullptr || !is_radio_row(row)) return;
  bool chosen_again = reader_menu.radio_checked[row] != 0;
  node->page_state[PAGE_SELECTED_ROW] = static_cast<DWORD>(row);
  node->page_state[PAGE_SELECTED_START] = node->page_state[PAGE_START];
  node->page_state[PAGE_FOCUSED_ROW] = static_cast<DWORD>(row);
  menu_item_action(reader_menu.row_node[row], 1);
  int first = row, last = row;
  while (is_radio_row(first - 1)) --first;
  while (is_radio_row(last + 1)) ++last;
  for (int other = first; other <= last; ++other) check_radio(other, other == row ? 1 : 0);
  // The choice in force chosen again changes nothing on the screen: its row is drawn again at
  // once, so that the reader says it chosen without waiting for a change that does not come.
  HWND control = reader_menu.row_control[row];
  if (chosen_again && control != nullptr) {
    InvalidateRect(control, nullptr, TRUE);
    UpdateWindow(control);
  }
}

void subclass_menu_rows(HWND dialog) { subclass_dialog_controls(dialog, row_procedures); }

int menu_page_size_for(int client_height, int menu_bar_height, int font_size) {
  int available = client_height - menu_bar_height;
  for (int rows = MENU_ROWS; rows >= 3; --rows)
    if (available / (rows + 1) >= font_size + 4) return rows;
  return MENU_FEWEST_ROWS_PER_PAGE;
}

int menu_bar_height() { return menu_bar_cover(reader_menu.dialog, reader_menu.menu_bar); }

void lay_out_menu(HWND dialog, int width, int height) {
  int bar = menu_bar_height();
  if (reader_menu.initialising) set_menu_rows_per_page(menu_page_size_for(height, bar, reader_menu.font_size));
  int band = reader_menu.band_height;
  if (width == reader_menu.last_size.cx && height == reader_menu.last_size.cy && band == reader_menu.laid_out_band)
    return;
  reader_menu.last_size = {width, height};
  reader_menu.laid_out_band = band;
  int rows = menu_rows_per_page;
  int available = height - bar - band;
  int row_height = available / (rows + 1);
  int top = band + (available - (rows + 1) * row_height) / 2;
  int x = GetSystemMetrics(SM_CXBORDER);
  for (const MENU_ROW_CONTROL& entry : menu_row_controls) {
    HWND control = GetDlgItem(dialog, entry.id);
    if (control == nullptr) continue;
    if (entry.row == MENU_ROWS) MoveWindow(control, x, top + rows * row_height, width - 2 * x, row_height, TRUE);
    else if (entry.row < rows) MoveWindow(control, x, top + entry.row * row_height, width - 2 * x, row_height, TRUE);
    else DestroyWindow(control);
  }
}

BOOL draw_menu_row(const DRAWITEMSTRUCT* item) {
  int kind = 0, row = 0;
  if (item == nullptr || !menu_row_of_control(static_cast<int>(item->CtlID), &kind, &row) ||
      kind != MENU_ROW_BUTTON || reader_menu.row_kind[row] != MENU_ROW_BUTTON)
    return FALSE;
  if (!(item->itemAction & ODA_DRAWENTIRE)) return TRUE;
  SimpleGuiItem* node = reader_menu.current_node;
  bool selected = reader_menu.activated_once
                      ? GetFocus() == item->hwndItem
                      : node != nullptr && static_cast<int>(node->page_state[PAGE_FOCUSED_ROW]) == row;
  RECT area = item->rcItem;
  FillRect(item->hDC, &area, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  WCHAR text[MENU_ROW_CHARACTERS] = {};
  GetWindowTextW(item->hwndItem, text, MENU_ROW_CHARACTERS);
  SetBkMode(item->hDC, TRANSPARENT);
  SetTextColor(item->hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  area.left += 2;
  const WCHAR* shown = text[0] != 0 ? text + 1 : text;  // without the '&'
  HFONT smaller = fitting_row_font(item->hDC, shown, area.right - area.left);
  HGDIOBJ before = smaller != nullptr ? SelectObject(item->hDC, smaller) : nullptr;
  DrawTextW(item->hDC, shown, -1, &area, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  if (smaller != nullptr) {
    SelectObject(item->hDC, before);
    DeleteObject(smaller);
  }
  return TRUE;
}

BOOL measure_menu_row(MEASUREITEMSTRUCT* item) {
  int kind = 0, row = 0;
  if (item == nullptr || !menu_row_of_control(static_cast<int>(item->CtlID), &kind, &row) || kind != MENU_ROW_BUTTON)
    return FALSE;
  RECT client = {};
  GetClientRect(GetDlgItem(reader_menu.dialog, static_cast<int>(item->CtlID)), &client);
  item->itemHeight = static_cast<UINT>(client.bottom - client.top);
  return TRUE;
}
