// The reader menu's dialog (template 714): opening, initialisation, the position check, the
// metric change, commands, going back, activation and closing.
#include "reader_menu.h"

#include <aygshell.h>

#include "compatibility.h"
#include "dialog_toolkit.h"
#include "information_dialog.h"
#include "model_root.h"
#include "qvl_pro_s.h"
#include "reader_contract.h"
#include "reader_windows.h"
#include "reader_menu_state.h"
#include "reader_resource_ids.h"
#include "settings_lifecycle.h"
#include "shell_by_ordinal.h"
#include "drawing_utilities.h"
#include "speech_server_link.h"

namespace {

constexpr int PROMPT_SOFT_KEY_EXIT = 5915;  // ID_SIMPLE_EXIT
constexpr int PROMPT_SOFT_KEY_MENU = 5917;  // ID_SIMPLE_MENU
constexpr int PROMPT_ABOUT = 5769;          // S_MENU_NAME18
constexpr int PROMPT_QUIT = 5771;           // S_MENU_NAME1a
constexpr int MENU_BAR_POPUP_POSITION = 1;  // the right soft key's drop-down in the bar's menu
constexpr COLORREF TITLE_BAND_COLOUR = RGB(0, 64, 160);  // as the phone's full-screen dialogs show it
constexpr COLORREF TITLE_BAND_TEXT = RGB(255, 255, 255);
constexpr int TITLE_BAND_INDENT = 6;
constexpr int MENU_TITLE_LENGTH = 128;

// ---- Menu bar and font ----

void create_menu_bar(HWND dialog) {
  SHMENUBARINFO bar = {};
  bar.cbSize = sizeof(bar);
  bar.hwndParent = dialog;
  bar.dwFlags = SHCMBF_HMENU;
  bar.nToolBarId = MENU_BAR_READER;
  bar.hInstRes = reader_dialog_instance();
  reader_menu.menu_bar = shell_create_menu_bar(&bar) ? bar.hwndMB : nullptr;
  if (reader_menu.menu_bar == nullptr) return;
  label_menu_bar_button(reader_menu.menu_bar, 0, PROMPT_SOFT_KEY_EXIT);
  label_menu_bar_button(reader_menu.menu_bar, 1, PROMPT_SOFT_KEY_MENU);
  HMENU bar_menu = reinterpret_cast<HMENU>(SendMessageW(reader_menu.menu_bar, SHCMBM_GETMENU, 0, 0));
  if (bar_menu != nullptr) fix_menu_popup(GetSubMenu(bar_menu, MENU_BAR_POPUP_POSITION));
}

void delete_menu_font() {
  if (reader_menu.font != nullptr) DeleteObject(reader_menu.font);
  reader_menu.font = nullptr;
}

void create_menu_font() {
  delete_menu_font();
  reader_menu.font_size = shell_font_size_pixels();
  reader_menu.font = create_menu_font_of_size(reader_menu.font_size);
}

void set_menu_font(HWND dialog) {
  SendMessageW(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(reader_menu.font), FALSE);
  for (const MENU_ROW_CONTROL& control : menu_row_controls)
    SendDlgItemMessageW(dialog, control.id, WM_SETFONT, reinterpret_cast<WPARAM>(reader_menu.font), FALSE);
}

void forget_menu() {
  reader_menu.dialog = nullptr;
  reader_windows.menu_dialog = nullptr;
  reader_menu.active = 0;
}

// ---- The title band ----

// The detection map's page is a window of its own to the user, one map per row for the
// program behind the menu: its title ("Detection map for" the program) shows in a band at the
// top, as the tools' windows show theirs. The band is as high as the strip above the work area.
int title_band_height_for(const SimpleGuiItem* node) {
  if (node == nullptr || node->record.simplegui_function != MENU_DETECTION_MAP) return 0;
  RECT work = {};
  if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0)) return 0;
  return work.top > 0 ? static_cast<int>(work.top) : 0;
}

RECT title_band_rect(HWND dialog) {
  RECT band = {};
  GetClientRect(dialog, &band);
  band.bottom = band.top + reader_menu.band_height;
  return band;
}

void paint_title_band(HWND dialog, HDC dc) {
  if (reader_menu.band_height <= 0) return;
  RECT band = title_band_rect(dialog);
  HBRUSH colour = CreateSolidBrush(TITLE_BAND_COLOUR);
  FillRect(dc, &band, colour);
  DeleteObject(colour);
  WCHAR title[MENU_TITLE_LENGTH] = {};
  GetWindowTextW(dialog, title, MENU_TITLE_LENGTH);
  HGDIOBJ before = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  int mode = SetBkMode(dc, TRANSPARENT);
  COLORREF text = SetTextColor(dc, TITLE_BAND_TEXT);
  band.left += TITLE_BAND_INDENT;
  DrawTextW(dc, title, -1, &band, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SetTextColor(dc, text);
  SetBkMode(dc, mode);
  SelectObject(dc, before);
}

// After a page is shown: the band comes or goes with the page (the rows move under it or back
// up), and on a page that has it the band shows the page's title as now set.
void update_title_band(HWND dialog) {
  if (dialog == nullptr) return;
  int wanted = title_band_height_for(reader_menu.current_node);
  if (wanted != reader_menu.band_height) {
    reader_menu.band_height = wanted;
    RECT client = {};
    GetClientRect(dialog, &client);
    lay_out_menu(dialog, client.right, client.bottom);
    InvalidateRect(dialog, nullptr, TRUE);
    return;
  }
  if (wanted == 0) return;
  RECT band = title_band_rect(dialog);
  InvalidateRect(dialog, &band, TRUE);
}

// A page of the menu tree shown in the dialog, with its title band.
int show_page(SimpleGuiItem* node, int fresh) {
  int shown = show_menu_node(node, fresh);
  update_title_band(reader_menu.dialog);
  return shown;
}

// ---- Opening ----

void on_init(HWND dialog, SimpleGuiItem* start) {
  reader_menu.dialog = dialog;
  reader_windows.menu_dialog = dialog;
  reader_menu.last_size = {0, 0};
  reader_menu.laid_out_band = reader_menu.band_height = 0;
  reader_menu.resize_pending = 0;
  create_menu_bar(dialog);
  create_menu_font();
  reader_menu.initialising = 1;
  reader_menu.active = 1;
  reader_menu.activated_once = 0;
  reader_menu.start_node = reader_menu.current_node = start;
  reader_menu.focused_control = GetDlgItem(dialog, static_cast<int>(LOWORD(SendMessageW(dialog, DM_GETDEFID, 0, 0))));
  set_menu_font(dialog);
  reset_menu_rows();
  reader_menu.first_activation = 1;
  SetWindowPos(dialog, nullptr, 0, 0, reader_menu.display.right, reader_menu.display.bottom,
               SWP_NOMOVE | SWP_NOZORDER);
  // The size is laid out before the rows are shown; the template's may equal it already.
  RECT client = {};
  GetClientRect(dialog, &client);
  if (reader_menu.last_size.cx == 0) lay_out_menu(dialog, client.right, client.bottom);
  if (!show_page(start, 1)) {
    forget_menu();
    end_reader_dialog(dialog, 0);
    reader_menu.initialising = 0;
    return;
  }
  reader_menu.depth = 0;
  active_dialog = dialog;
  subclass_menu_rows(dialog);
  PostMessageW(dialog, WM_MENU_POSITION, MENU_POSITION_ACTIVATED, 0);
  reader_menu.initialising = 0;
}

void on_position_message(HWND dialog, WPARAM which) {
  if (which == MENU_POSITION_ACTIVATED) {
    reader_menu.activated_once = 1;
    PostMessageW(reader_windows.reader_window, WM_READER_MENU_ACTION, 1, 0);
    return;
  }
  if (which != MENU_POSITION_RESIZE) return;
  reader_menu.display = displayRect;
  reader_menu.resize_pending = 0;
  MoveWindow(dialog, 0, 0, reader_menu.display.right, reader_menu.display.bottom, TRUE);
}

bool same_rect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

void check_position(HWND dialog) {
  if (reader_menu.resize_pending || reader_menu.dialog != dialog || reader_menu.initialising) return;
  RECT window = {};
  GetWindowRect(dialog, &window);
  if (window.left == 0 && window.top == 0 && same_rect(displayRect, reader_menu.display)) return;
  reader_menu.resize_pending = 1;
  PostMessageW(dialog, WM_MENU_POSITION, MENU_POSITION_RESIZE, 0);
}

void on_metric_change(HWND dialog, LPARAM lparam) {
  create_menu_font();
  set_menu_font(dialog);
  int rows = menu_page_size_for(HIWORD(lparam), menu_bar_height(), reader_menu.font_size);
  if (rows != menu_rows_per_page) PostMessageW(dialog, WM_COMMAND, COMMAND_CLOSE_MENU, 0);
}

// ---- Going back ----

bool at_top() {
  SimpleGuiItem* node = reader_menu.current_node;
  return reader_menu.depth == 0 && (node == nullptr || node->page_state[PAGE_START] == 0);
}

void back_one_step() {
  SimpleGuiItem* node = reader_menu.current_node;
  DWORD rows = static_cast<DWORD>(menu_rows_per_page);
  if (node->page_state[PAGE_START] != 0) {
    node->page_state[PAGE_START] = node->page_state[PAGE_START] > rows ? node->page_state[PAGE_START] - rows : 0;
    node->page_state[PAGE_FOCUSED_ROW] = rows;
  } else {
    menu_item_collapse(node);
    SimpleGuiItem* parent = node->parent_item();
    if (parent != nullptr) reader_menu.current_node = parent;
    --reader_menu.depth;
  }
  show_page(reader_menu.current_node, 0);
}

void go_back(int command) {
  for (;;) {
    if (at_top()) {
      if (command == IDCANCEL || command == COMMAND_CLOSE_MENU) close_reader_menu(0, 0);
      return;
    }
    back_one_step();
    if (command == IDCANCEL || command == COMMAND_BACK_ONE_STEP) return;
  }
}

// ---- Commands ----

void open_button_row(int row) {
  SimpleGuiItem* node = reader_menu.current_node;
  SimpleGuiItem* item = reader_menu.row_node[row];
  HWND control = reader_menu.row_control[row];
  if (node == nullptr || item == nullptr) return;
  if (control != nullptr) SetFocus(control);
  node->page_state[PAGE_FOCUSED_ROW] = static_cast<DWORD>(row);
  reader_menu.current_node = item;
  if (show_page(item, 1)) {
    ++reader_menu.depth;
    return;
  }
  reader_menu.current_node = node;
  menu_item_run(item);
}

void show_next_page() {
  SimpleGuiItem* node = reader_menu.current_node;
  if (node == nullptr) return;
  DWORD* page = node->page_state;
  DWORD rows = static_cast<DWORD>(menu_rows_per_page);
  page[PAGE_START] += rows;
  page[PAGE_FOCUSED_ROW] = 0;
  if (page[PAGE_HAS_RADIO] && page[PAGE_SELECTED_START] == page[PAGE_START]) page[PAGE_FOCUSED_ROW] = page[PAGE_SELECTED_ROW];
  else if (page[PAGE_HAS_RADIO] && page[PAGE_SELECTED_START] > page[PAGE_START]) page[PAGE_FOCUSED_ROW] = rows;
  show_page(node, 0);
}

void set_focus_row(int row) {
  if (reader_menu.current_node != nullptr) reader_menu.current_node->page_state[PAGE_FOCUSED_ROW] = static_cast<DWORD>(row);
}

void toggle_check_box(int row, int on) {
  set_focus_row(row);
  menu_item_action(reader_menu.row_node[row], on);
  HWND more = GetDlgItem(reader_menu.dialog, MENU_MORE_ROW);
  if (more != nullptr) InvalidateRect(more, nullptr, TRUE);
}

// Enter or the Action key with no row button as the default button: the focused row acts.
void act_on_focused_row(HWND dialog) {
  HWND control = dialog_focused_control(dialog);
  if (control == nullptr) control = reader_menu.focused_control;
  SimpleGuiItem* node = reader_menu.current_node;
  if (control == nullptr && node != nullptr) {
    int row = static_cast<int>(node->page_state[PAGE_FOCUSED_ROW]);
    if (row >= 0 && row < MENU_LOGICAL_ROWS) control = reader_menu.row_control[row];
  }
  int kind = 0, row = 0;
  if (control == nullptr || !menu_row_of_control(GetDlgCtrlID(control), &kind, &row)) return;
  if (kind == MENU_ROW_BUTTON) {
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), BN_CLICKED), reinterpret_cast<LPARAM>(control));
  } else if (kind == MENU_ROW_RADIO) {
    select_menu_radio_row(row);
  } else {
    int on = SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED ? 0 : 1;
    SendMessageW(control, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
    toggle_check_box(row, on);
  }
}

void on_row_command(HWND dialog, int id, int notification, HWND control) {
  int kind = 0, row = 0;
  if (!menu_row_of_control(id, &kind, &row)) return;
  if (kind == MENU_ROW_BUTTON && notification == BN_SETFOCUS) {
    set_focus_row(row);
    reader_menu.focused_control = control;
    SendMessageW(dialog, DM_SETDEFID, static_cast<WPARAM>(id), 0);
    return;
  }
  if (kind == MENU_ROW_BUTTON && notification == BN_KILLFOCUS) {
    SendMessageW(dialog, DM_SETDEFID, IDOK, 0);
    return;
  }
  if (notification == BN_SETFOCUS) {
    reader_menu.focused_control = control;
    set_focus_row(row);
    return;
  }
  if (notification != BN_CLICKED) return;
  if (kind == MENU_ROW_BUTTON && row == menu_rows_per_page) show_next_page();
  else if (kind == MENU_ROW_BUTTON) open_button_row(row);
  else if (kind == MENU_ROW_CHECK_BOX)
    toggle_check_box(row, SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0);
  else set_focus_row(row);
}

void on_command(HWND dialog, int id, int notification, HWND control) {
  switch (id) {
    case IDCANCEL:
    case COMMAND_CLOSE_MENU:
    case COMMAND_BACK_ONE_STEP:
    case COMMAND_BACK_TO_START: go_back(id); return;
    case COMMAND_SOFT_KEY_LEFT: go_back(COMMAND_CLOSE_MENU); return;
    case COMMAND_ABOUT: run_simplegui_function(MENU_ABOUT); return;
    case COMMAND_QUIT: run_simplegui_function(MENU_QUIT); return;
    case IDOK: act_on_focused_row(dialog); return;
    default: on_row_command(dialog, id, notification, control); return;
  }
}

// ---- Activation ----

void on_activate(HWND dialog, bool becomes_active) {
  if (!becomes_active) {
    save_settings();
    reader_menu.active = 0;
    return;
  }
  reader_menu.active = 1;
  active_dialog = dialog;
  if (reader_menu.first_activation) {
    reader_menu.first_activation = 0;
    return;
  }
  if (reader_menu.current_node != nullptr) show_page(reader_menu.current_node, 0);
}

void erase_background(HWND dialog, HDC dc) {
  RECT client = {};
  GetClientRect(dialog, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_MENU));
  paint_title_band(dialog, dc);
}

INT_PTR CALLBACK menu_procedure(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_INITDIALOG) {
    on_init(dialog, reinterpret_cast<SimpleGuiItem*>(lparam));
    return FALSE;
  }
  check_position(dialog);
  if (message == ui_metric_change_message()) {
    on_metric_change(dialog, lparam);
    return TRUE;
  }
  switch (message) {
    case WM_MENU_POSITION: on_position_message(dialog, wparam); return TRUE;
    case WM_SIZE: lay_out_menu(dialog, LOWORD(lparam), HIWORD(lparam)); return TRUE;
    case WM_COMMAND:
      on_command(dialog, LOWORD(wparam), HIWORD(wparam), reinterpret_cast<HWND>(lparam));
      return TRUE;
    case WM_DRAWITEM: return draw_menu_row(reinterpret_cast<const DRAWITEMSTRUCT*>(lparam));
    case WM_MEASUREITEM: return measure_menu_row(reinterpret_cast<MEASUREITEMSTRUCT*>(lparam));
    case WM_ACTIVATE: on_activate(dialog, LOWORD(wparam) != WA_INACTIVE); return FALSE;
    case WM_ERASEBKGND:
      erase_background(dialog, reinterpret_cast<HDC>(wparam));
      return TRUE;
    case WM_DESTROY:
      if (active_dialog == dialog) active_dialog = nullptr;
      if (reader_menu.dialog == dialog) forget_menu();
      delete_menu_font();
      return FALSE;
  }
  return FALSE;
}

// ---- The settings menu's dialog ----

HWND open_window() { return reader_menu.dialog; }
void note_page_size() {}
// The synthesiser closes: the menu shows what it showed. The close re-applies the settings and
// refreshes the open menu's rows after it, and the menu's own synthesiser switch reopens one.
void note_speech_change() {}

void close_menu(int) {
  HWND dialog = reader_menu.dialog;
  if (dialog == nullptr) return;
  menu_item_collapse(reader_menu.current_node);
  forget_menu();
  end_reader_dialog(dialog, 1);
  delete_menu_font();
  active_dialog = nullptr;
}

// The menu's topmost owned window, else the menu itself, comes forward.
void bring_menu_to_front() {
  if (reader_menu.dialog == nullptr) return;
  HWND owned = find_owned_dialog(reader_menu.dialog);
  // The soft-key bar is the menu's own window, not one it opened.
  if (owned == reader_menu.menu_bar) owned = nullptr;
  bring_to_front(owned != nullptr ? owned : reader_menu.dialog);
}

void refresh_menu() {
  if (reader_menu.dialog != nullptr && reader_menu.active && reader_menu.current_node != nullptr)
    show_page(reader_menu.current_node, 0);
}

const MENU_DIALOG menu_dialog_rows = {open_window,       menu_row_set_radio, menu_row_set_checkbox,
                                      menu_row_set_button, menu_row_clear,   note_page_size,
                                      close_menu,        bring_menu_to_front, refresh_menu};

}  // namespace

HFONT create_menu_font_of_size(int pixels) {
  LOGFONTW font = {};
  font.lfHeight = -pixels;
  font.lfWeight = FW_NORMAL;
  font.lfCharSet = DEFAULT_CHARSET;
  font.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
  return CreateFontIndirectW(&font);
}

void fix_menu_popup(HMENU popup) {
  int count = popup != nullptr ? GetMenuItemCount(popup) : -1;
  for (int position = count - 1; position >= 0; --position) {
    MENUITEMINFOW item = {};
    item.cbSize = sizeof(item);
    item.fMask = MIIM_ID | MIIM_SUBMENU;
    if (!GetMenuItemInfoW(popup, static_cast<UINT>(position), TRUE, &item)) continue;
    int prompt = 0;
    if (item.hSubMenu == nullptr && item.wID == COMMAND_ABOUT) prompt = PROMPT_ABOUT;
    if (item.hSubMenu == nullptr && item.wID == COMMAND_QUIT) prompt = PROMPT_QUIT;
    const WCHAR* label = prompt != 0 ? qvlpro_GetPromptW(prompt) : nullptr;
    if (prompt == 0) DeleteMenu(popup, static_cast<UINT>(position), MF_BYPOSITION);
    else if (label != nullptr)
      ModifyMenuW(popup, static_cast<UINT>(position), MF_BYPOSITION | MF_STRING, item.wID, label);
  }
}

UINT ui_metric_change_message() {
  static UINT message = RegisterWindowMessageW(u"SH_UIMETRIC_CHANGE");
  return message;
}

HWND reader_menu_window() { return reader_menu.dialog; }

void show_reader_menu() {
  set_screen_power(TRUE);
  SimpleGuiItem* start = settings_menu_start();
  if (active_dialog != nullptr && reader_menu.dialog == nullptr) {
    HWND owned = find_owned_dialog(active_dialog);
    bring_to_front(owned != nullptr ? owned : active_dialog);
    return;
  }
  if (reader_menu.dialog != nullptr) {
    bring_menu_to_front();
    return;
  }
  if (start == nullptr) return;
  // Only a menu that opens starts from the full page size; an open one keeps its own.
  set_menu_rows_per_page(MENU_DEFAULT_ROWS_PER_PAGE);
  reader_menu.display = displayRect;
  run_reader_dialog(reader_dialog_instance(), DIALOG_READER_MENU, nullptr, menu_procedure,
                    reinterpret_cast<LPARAM>(start));
  forget_menu();
  save_settings();
  if (pending_menu_command() != 0) PostMessageW(reader_windows.reader_window, WM_READER_MENU_ACTION, 0, 0);
}

int menu_dialog_message(MSG* message) {
  HWND dialog = reader_menu.dialog;
  return dialog != nullptr && IsWindow(dialog) && IsDialogMessageW(dialog, message) ? 1 : 0;
}

void fill_reader_menu_links(MENU_DIALOG* dialog) { *dialog = menu_dialog_rows; }
void fill_reader_menu_links(SynthOpenLinks* links) { links->menu_note_speech_change = note_speech_change; }
