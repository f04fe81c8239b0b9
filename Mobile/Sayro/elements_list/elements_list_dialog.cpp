// The elements list's dialog (template 451): its buttons by the list's capabilities, the title
// line, the sort box, the list box's entries and the commands that end it.
#include <stdio.h>

#include "control_values.h"
#include "dialog_toolkit.h"
#include "drawing_utilities.h"
#include "elements_list.h"
#include "focus.h"
#include "full_screen_scrolling.h"
#include "heap_strings.h"
#include "information_dialog.h"
#include "model_root.h"
#include "prompt_formats.h"
#include "qvl_pro_s.h"
#include "reader_resource_ids.h"
#include "reader_settings.h"
#include "reader_situation.h"

namespace {

constexpr int PROMPT_CANCEL = 2820;
constexpr int PROMPT_OK = 2821;
constexpr int PROMPT_LIST_TYPE_PLURAL = 3980;
constexpr int PROMPT_LIST_TYPE_SINGULAR = 3998;
constexpr int PROMPT_FOCUS_LIST_TITLES = 4016;  // LIST_STRINGS .. LIST_STRINGS10, by kind - 1
constexpr int PROMPT_LIST_CONTAINER = 4033;
constexpr int PROMPT_DIALOG_TITLE = 4071;
constexpr int PROMPT_COLLECTED_TITLE = 4073;
constexpr int PROMPT_SORT_TITLE = 4074;
constexpr int PROMPT_LEFT_CLICK = 4076;
constexpr int PROMPT_RIGHT_CLICK = 4077;
constexpr int PROMPT_ROUTE = 4078;
constexpr int PROMPT_NO_ELEMENTS = 4080;
constexpr int PROMPT_SORT_ORDERS = 4082;
constexpr int TITLE_SIZE = 512;

FULL_SCREEN_SCROLLING scrolling = {};

struct ACTION_BUTTON {
  int id;
  DWORD capability;
  long action;
};
constexpr ACTION_BUTTON action_buttons[] = {
    {ELEMENTS_LEFT_CLICK, LIST_CAN_LEFT_CLICK, LIST_ACTION_LEFT_CLICK},
    {ELEMENTS_RIGHT_CLICK, LIST_CAN_RIGHT_CLICK, LIST_ACTION_RIGHT_CLICK},
    {ELEMENTS_ROUTE, LIST_CAN_ROUTE, LIST_ACTION_MOVE},
};

const WCHAR* prompt_text(int number) {
  const WCHAR* text = qvlpro_GetPromptW(number);
  return text != nullptr ? text : u"";
}

// The prompt as a format when its conversions are the expected ones; else null.
const WCHAR* prompt_format(int number, const char* conversions) {
  const WCHAR* format = qvlpro_GetPromptW(number);
  return format != nullptr && prompt_format_fits(format, conversions) ? format : nullptr;
}

void set_default_button(HWND dialog, int id, int is_default) {
  HWND button = GetDlgItem(dialog, id);
  if (button == nullptr) return;
  LONG style = GetWindowLongW(button, GWL_STYLE) & ~0xF;
  SendMessageW(button, BM_SETSTYLE, style | (is_default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), TRUE);
  if (is_default) SendMessageW(dialog, DM_SETDEFID, id, 0);
}

void show_action_buttons(HWND dialog) {
  bool default_given = false;
  for (const ACTION_BUTTON& b : action_buttons) {
    bool shown = (elements_list.capabilities & b.capability) != 0;
    show_one_control(dialog, b.id, shown);
    set_default_button(dialog, b.id, shown && !default_given);
    if (shown) default_given = true;
  }
}

void fill_sort_box(HWND dialog) {
  // Order 3 stays the current one without its entry: the box then shows no choice, and the
  // elements keep their groups (a collected list's are all plain, so in index order).
  int orders = (elements_list.capabilities & LIST_CAN_SORT_BY_GROUP) ? 4 : 3;
  fill_prompt_combo(dialog, ELEMENTS_SORT_ORDER, PROMPT_SORT_ORDERS, orders,
                    static_cast<int>(elements_list.sort_order));
}

// An empty list leaves nothing to choose: the list box, the sorting, the actions and Cancel are
// disabled and hidden, and the dialog keeps the focus itself, so that its title line is all
// there is to hear; Back still closes it (the dialog's Cancel command).
void disable_for_empty_list(HWND dialog) {
  for (int id : {ELEMENTS_LIST, ELEMENTS_SORT_TITLE, ELEMENTS_SORT_ORDER, ELEMENTS_LEFT_CLICK, ELEMENTS_RIGHT_CLICK,
                 ELEMENTS_ROUTE, IDCANCEL}) {
    EnableWindow(GetDlgItem(dialog, id), FALSE);
    ShowWindow(GetDlgItem(dialog, id), SW_HIDE);
  }
  SetFocus(dialog);
}

void format_collected_title(WCHAR* line) {
  const WCHAR* format = prompt_format(PROMPT_COLLECTED_TITLE, "dss");
  if (format == nullptr) return;
  const WCHAR* type_word = prompt_text(elements_list.count == 1 ? PROMPT_LIST_TYPE_SINGULAR : PROMPT_LIST_TYPE_PLURAL);
  _snwprintf(line, TITLE_SIZE - 1, format, elements_list.count, type_word,
             elements_list.title != nullptr ? elements_list.title : u"");
}

void format_focus_list_title(WCHAR* line) {
  const WCHAR* format = prompt_format(PROMPT_FOCUS_LIST_TITLES + static_cast<int>(elements_list.list_kind) - 1, "d");
  if (format != nullptr) _snwprintf(line, TITLE_SIZE - 1, format, elements_list.count);
  const WCHAR* container = prompt_format(PROMPT_LIST_CONTAINER, "s");
  Focus* focus = current_situation != nullptr ? current_situation->chosen_focus : nullptr;
  // The focus gives its title as one of the system's heap strings (its declaration names the
  // platform's wide character).
  WCHAR* list_title = nullptr;
  if (container == nullptr || focus == nullptr) return;
  if (!focus->get_list_title(reinterpret_cast<wchar_t**>(&list_title)) || list_title == nullptr) {
    DeleteString(&list_title);
    return;
  }
  size_t used = wcslen(line);
  if (used > 0 && used < TITLE_SIZE - 2) line[used++] = u' ';  // the count's part and the container's apart
  _snwprintf(line + used, TITLE_SIZE - 1 - used, container, list_title);
  DeleteString(&list_title);
}

void set_title_line(HWND dialog) {
  WCHAR line[TITLE_SIZE] = {};
  if (elements_list.count == 0) {
    SetDlgItemTextW(dialog, ELEMENTS_TITLE, prompt_text(PROMPT_NO_ELEMENTS));
    disable_for_empty_list(dialog);
    return;
  }
  if (elements_list.list_kind == COLLECTED_LIST)
    format_collected_title(line);
  else
    format_focus_list_title(line);
  SetDlgItemTextW(dialog, ELEMENTS_TITLE, line);
}

// The entry's text: the element's text and its extra text, joined with a blank.
WCHAR* entry_text(const list_element* e) {
  WCHAR* text = nullptr;
  NewString(&text, e->text != nullptr ? e->text : u"");
  if (e->extra_text != nullptr && e->extra_text[0] != 0) AddString(&text, e->extra_text);
  return text;
}

void fill_list_box(HWND dialog) {
  HWND list = GetDlgItem(dialog, ELEMENTS_LIST);
  if (list == nullptr) return;
  SendMessageW(list, LB_RESETCONTENT, 0, 0);
  HDC dc = GetDC(list);
  HGDIOBJ old_font = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(list, WM_GETFONT, 0, 0)));
  int widest = 0;
  for (int i = 0; i < elements_list.count; ++i) {
    WCHAR* text = entry_text(elements_list.array[i]);
    LRESULT row = SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text != nullptr ? text : u""));
    SendMessageW(list, LB_SETITEMDATA, row, reinterpret_cast<LPARAM>(elements_list.array[i]));
    SIZE size = {};
    if (text != nullptr && GetTextExtentPoint32W(dc, text, static_cast<int>(wcslen(text)), &size) && size.cx > widest)
      widest = size.cx;
    DeleteString(&text);
  }
  SelectObject(dc, old_font);
  ReleaseDC(list, dc);
  SendMessageW(list, LB_SETHORIZONTALEXTENT, widest, 0);
  SendMessageW(list, LB_SETCURSEL, 0, 0);
}

void sort_and_fill(HWND dialog) {
  sort_list_elements(elements_list.array, elements_list.count, elements_list.sort_order);
  fill_list_box(dialog);
}

// The controls other than the list spread across the dialog's new width as the template spread
// them across its own: a font whose dialog units are wider than the display's would put the
// right-hand buttons past the screen's edge.
void fit_controls_across(HWND dialog, LONG template_width) {
  RECT client = {};
  GetClientRect(dialog, &client);
  if (template_width <= 0 || client.right <= 0 || client.right == template_width) return;
  for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    // The list keeps its width: a narrower box would cut its rows' texts, and a row is read as
    // it is drawn.
    if (GetDlgCtrlID(child) == ELEMENTS_LIST) continue;
    RECT place = {};
    GetWindowRect(child, &place);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&place), 2);
    LONG left = place.left * client.right / template_width, right = place.right * client.right / template_width;
    MoveWindow(child, left, place.top, right - left, place.bottom - place.top, FALSE);
  }
}

// TRUE when the dialog manager is to focus the first control; FALSE when the focus was set.
BOOL on_init(HWND dialog) {
  elements_list.dialog = dialog;
  // The whole display, as the reader's other windows: no part of the program behind shows.
  RECT made = {};
  GetClientRect(dialog, &made);
  MoveWindow(dialog, 0, 0, displayRect.right, displayRect.bottom, FALSE);
  fit_controls_across(dialog, made.right);
  elements_list.sort_order = reader_settings != nullptr ? reader_settings->global.quorvel_list_sort_method : 0;
  set_window_prompt_text(dialog, PROMPT_DIALOG_TITLE);
  set_item_prompt_text(dialog, IDOK, PROMPT_OK);
  set_item_prompt_text(dialog, IDCANCEL, PROMPT_CANCEL);
  set_item_prompt_text(dialog, ELEMENTS_SORT_TITLE, PROMPT_SORT_TITLE);
  set_item_prompt_text(dialog, ELEMENTS_LEFT_CLICK, PROMPT_LEFT_CLICK);
  set_item_prompt_text(dialog, ELEMENTS_RIGHT_CLICK, PROMPT_RIGHT_CLICK);
  set_item_prompt_text(dialog, ELEMENTS_ROUTE, PROMPT_ROUTE);
  // The Help button stays hidden and disabled, as the template means it.
  show_one_control(dialog, ELEMENTS_HELP, false);
  show_action_buttons(dialog);
  fill_sort_box(dialog);
  set_title_line(dialog);
  DeleteString(&elements_list.title);
  sort_and_fill(dialog);
  return elements_list.count != 0 ? TRUE : FALSE;
}

void store_sort_order() {
  if (reader_settings != nullptr) reader_settings->global.quorvel_list_sort_method = elements_list.sort_order;
}

void on_sort_box(HWND dialog) {
  LPARAM chosen = combo_selection_data(dialog, ELEMENTS_SORT_ORDER);
  if (chosen < 0 || static_cast<DWORD>(chosen) == elements_list.sort_order) return;
  elements_list.sort_order = static_cast<DWORD>(chosen);
  sort_and_fill(dialog);
}

// A copy of the selected element with what acting needs of the list; element null when none.
CHOSEN_ELEMENT choose_selected(HWND dialog) {
  CHOSEN_ELEMENT chosen = {};
  auto* selected = reinterpret_cast<list_element*>(list_selection_data(dialog, ELEMENTS_LIST));
  if (selected != nullptr) chosen.element = new (std::nothrow) list_element(*selected);
  chosen.list_kind = elements_list.list_kind;
  chosen.focus_kind = elements_list.focus_kind;
  chosen.chain_length = elements_list.chain_length;
  for (int i = 0; i < elements_list.chain_length; ++i) chosen.chain[i] = elements_list.chain[i];
  return chosen;
}

void on_action_button(HWND dialog, long action) {
  store_sort_order();
  CHOSEN_ELEMENT chosen = choose_selected(dialog);
  close_elements_list(0);
  act_on_chosen_element(&chosen, action);
}

INT_PTR on_command(HWND dialog, int id) {
  if (id == ELEMENTS_SORT_ORDER) {
    on_sort_box(dialog);
    return TRUE;
  }
  if (id == IDCANCEL || id == IDOK || id == 0) {
    store_sort_order();
    close_elements_list(0);
    return TRUE;
  }
  for (const ACTION_BUTTON& b : action_buttons)
    if (id == b.id) {
      on_action_button(dialog, b.action);
      return TRUE;
    }
  return FALSE;
}

INT_PTR CALLBACK elements_list_procedure(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  if (scroll_full_screen_dialog(dialog, message, wparam, lparam, &scrolling)) return TRUE;
  switch (message) {
    case WM_INITDIALOG:
      return on_init(dialog);
    case WM_COMMAND:
      return on_command(dialog, LOWORD(wparam));
    case WM_CLOSE:
      close_elements_list(0);
      return TRUE;
    case WM_DESTROY:
      if (elements_list.dialog == dialog) elements_list.dialog = nullptr;
      return FALSE;
  }
  return FALSE;
}

}  // namespace

int open_elements_list_dialog() {
  HWND dialog = CreateDialogParamW(reader_dialog_instance(), MAKEINTRESOURCEW(DIALOG_ELEMENTS_LIST), nullptr,
                                   elements_list_procedure, 0);
  if (dialog == nullptr) return 0;
  ShowWindow(dialog, SW_SHOW);
  bring_to_front(dialog);
  return 1;
}

HWND elements_list_window() { return elements_list.dialog; }

int elements_list_dialog_message(MSG* message) {
  HWND dialog = elements_list.dialog;
  return dialog != nullptr && IsWindow(dialog) && IsDialogMessageW(dialog, message) ? 1 : 0;
}

int reader_dialog_message(MSG* message) {
  if (elements_list_dialog_message(message)) return 1;
  return information_dialog_message(message);
}
