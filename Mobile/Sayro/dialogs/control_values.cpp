// Values of the reader dialogs' controls (see control_values.h).
#include "control_values.h"

#include <stdio.h>
#include <string.h>

#include "colour_names.h"
#include "heap_strings.h"
#include "qvl_pro_s.h"
#include "settings_lifecycle.h"

const COLORREF named_colours[COLOUR_NAMES] = {
    RGB(0, 0, 0),       RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0),
    RGB(0, 0, 128),     RGB(128, 0, 128), RGB(0, 128, 128), RGB(128, 128, 128),
    RGB(192, 192, 192), RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(255, 255, 0),
    RGB(0, 0, 255),     RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255)};

namespace {

constexpr int PROMPT_COLOUR_NAMES = 2348;  // RGB_col, RGB_col1 .. RGB_colf, by standard number
// The standard number (colour_names.h) of each named colour, whose name prompt it chooses.
constexpr int named_colour_numbers[COLOUR_NAMES] = {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 1};
constexpr int PROMPT_CUSTOM_COLOUR = 2364;  // RGB_Custom
constexpr int TEXT_SIZE = 512;

LRESULT send_item(HWND dialog, int item, UINT message, WPARAM wparam = 0, LPARAM lparam = 0) {
  return SendDlgItemMessageW(dialog, item, message, wparam, lparam);
}

const WCHAR* prompt_or_empty(int number) {
  const WCHAR* text = qvlpro_GetPromptW(number);
  return text != nullptr ? text : u"";
}

int named_colour_index(COLORREF colour) {
  for (int i = 0; i < COLOUR_NAMES; ++i)
    if (named_colours[i] == colour) return i;
  return -1;
}

int index_of_data(HWND dialog, int item, LPARAM data, UINT count_message, UINT data_message) {
  int count = static_cast<int>(send_item(dialog, item, count_message));
  for (int index = count - 1; index >= 0; --index)
    if (send_item(dialog, item, data_message, index) == data) return index;
  return -1;
}

int delete_selection(HWND dialog, int item, UINT get_selection, UINT delete_message, UINT set_selection) {
  int selected = static_cast<int>(send_item(dialog, item, get_selection));
  if (selected < 0) return 0;
  int left = static_cast<int>(send_item(dialog, item, delete_message, selected));
  if (left > 0) send_item(dialog, item, set_selection, selected < left ? selected : left - 1);
  return 1;
}

int CALLBACK note_true_type_family(const LOGFONTW* font, const TEXTMETRICW*, DWORD type, LPARAM combo) {
  auto window = reinterpret_cast<HWND>(combo);
  if ((type & TRUETYPE_FONTTYPE) &&
      SendMessageW(window, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(font->lfFaceName)) < 0)
    SendMessageW(window, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(font->lfFaceName));
  return 1;
}

// The step of a navigation key, or 0 when the key steps nothing; *to_end: Home or End.
int key_step(WPARAM key, int range, DWORD flags, bool* to_end) {
  int page = range / 40 > 10 ? range / 40 : 10;
  if (page > range) page = range;
  *to_end = key == VK_HOME || key == VK_END;
  bool sideways = (flags & STEP_LEFT_RIGHT) != 0;
  switch (key) {
    case VK_PRIOR: return page;
    case VK_NEXT: return -page;
    case VK_UP: return 1;
    case VK_DOWN: return -1;
    case VK_RIGHT: return sideways ? 1 : 0;
    case VK_LEFT: return sideways ? -1 : 0;
    case VK_END: return 1;
    case VK_HOME: return -1;
  }
  return 0;
}

// Key repeat acceleration: the key held and how often it repeated.
struct HELD_KEY {
  HWND window;
  WPARAM key;
  int repeats;
};
HELD_KEY held_key = {};

}  // namespace

int check_box_from_comparison(HWND dialog, int item, DWORD a, DWORD b) {
  CheckDlgButton(dialog, item, a == b ? BST_CHECKED : BST_UNCHECKED);
  return a == b ? 1 : 0;
}

int check_state(HWND dialog, int item) { return IsDlgButtonChecked(dialog, item) == BST_CHECKED ? 1 : 0; }
int inverted_check_state(HWND dialog, int item) { return check_state(dialog, item) ? 0 : 1; }

int radio_group_index(HWND dialog, const int* ids, int count) {
  for (int i = 0; i < count; ++i)
    if (check_state(dialog, ids[i])) return i;
  return count;
}

LPARAM list_selection_data(HWND dialog, int item) {
  LRESULT selected = send_item(dialog, item, LB_GETCURSEL);
  return selected < 0 ? 0 : send_item(dialog, item, LB_GETITEMDATA, selected);
}

LPARAM combo_selection_data(HWND dialog, int item) {
  LRESULT selected = send_item(dialog, item, CB_GETCURSEL);
  return selected < 0 ? -1 : send_item(dialog, item, CB_GETITEMDATA, selected);
}

LPARAM list_caret_data(HWND dialog, int item, int* selected) {
  LRESULT caret = send_item(dialog, item, LB_GETCARETINDEX);
  bool valid = caret >= 0 && caret < send_item(dialog, item, LB_GETCOUNT);
  if (selected != nullptr) *selected = valid && send_item(dialog, item, LB_GETSEL, caret) > 0 ? 1 : 0;
  return valid ? send_item(dialog, item, LB_GETITEMDATA, caret) : 0;
}

int list_index_of_data(HWND dialog, int item, LPARAM data) {
  return index_of_data(dialog, item, data, LB_GETCOUNT, LB_GETITEMDATA);
}

int combo_index_of_data(HWND dialog, int item, LPARAM data) {
  int index = index_of_data(dialog, item, data, CB_GETCOUNT, CB_GETITEMDATA);
  return index < 0 ? 0 : index;
}

int combo_index_of_text(HWND dialog, int item, const WCHAR* text) {
  if (text == nullptr) return -1;
  return static_cast<int>(send_item(dialog, item, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                    reinterpret_cast<LPARAM>(text)));
}

int combo_nearest_data(HWND dialog, int item, LONG value) {
  int count = static_cast<int>(send_item(dialog, item, CB_GETCOUNT));
  int nearest = -1;
  LONG nearest_distance = 0;
  for (int index = 0; index < count; ++index) {
    LONG data = static_cast<LONG>(send_item(dialog, item, CB_GETITEMDATA, index));
    LONG distance = data > value ? data - value : value - data;
    if (nearest < 0 || distance < nearest_distance) {
      nearest = index;
      nearest_distance = distance;
    }
    if (distance == 0) break;
  }
  return nearest;
}

int combo_select_text(HWND dialog, int item, const WCHAR* text, const WCHAR* fallback) {
  if (send_item(dialog, item, CB_GETCOUNT) <= 0) return -1;
  int index = combo_index_of_text(dialog, item, text);
  if (index < 0) index = combo_index_of_text(dialog, item, fallback);
  if (index < 0) index = 0;
  send_item(dialog, item, CB_SETCURSEL, index);
  return index;
}

int combo_select_text_narrow(HWND dialog, int item, const char* text, const char* fallback) {
  WCHAR wide_text[TEXT_SIZE] = {};
  WCHAR wide_fallback[TEXT_SIZE] = {};
  if (text != nullptr) MultiByteToWideChar(CP_ACP, 0, text, -1, wide_text, TEXT_SIZE - 1);
  if (fallback != nullptr) MultiByteToWideChar(CP_ACP, 0, fallback, -1, wide_fallback, TEXT_SIZE - 1);
  return combo_select_text(dialog, item, text != nullptr ? wide_text : nullptr,
                           fallback != nullptr ? wide_fallback : nullptr);
}

int combo_selected_text(HWND dialog, int item, WCHAR* buffer, int size) {
  if (buffer == nullptr || size <= 0) return 0;
  buffer[0] = 0;
  LRESULT selected = send_item(dialog, item, CB_GETCURSEL);
  if (selected < 0) return 0;
  LRESULT length = send_item(dialog, item, CB_GETLBTEXTLEN, selected);
  if (length < 0 || length >= size) return 0;
  send_item(dialog, item, CB_GETLBTEXT, selected, reinterpret_cast<LPARAM>(buffer));
  return static_cast<int>(length);
}

WCHAR* combo_selected_text_copy(HWND dialog, int item) {
  if (send_item(dialog, item, CB_GETCURSEL) < 0) return nullptr;
  WCHAR text[TEXT_SIZE];
  combo_selected_text(dialog, item, text, TEXT_SIZE);
  WCHAR* copy = nullptr;
  SetString(&copy, text);
  return copy;
}

char* combo_selected_text_copy_narrow(HWND dialog, int item) {
  if (send_item(dialog, item, CB_GETCURSEL) < 0) return nullptr;
  WCHAR text[TEXT_SIZE];
  combo_selected_text(dialog, item, text, TEXT_SIZE);
  char* copy = nullptr;
  SetString(&copy, text);
  return copy;
}

int list_delete_selection(HWND dialog, int item) {
  return delete_selection(dialog, item, LB_GETCURSEL, LB_DELETESTRING, LB_SETCURSEL);
}

int combo_delete_selection(HWND dialog, int item) {
  return delete_selection(dialog, item, CB_GETCURSEL, CB_DELETESTRING, CB_SETCURSEL);
}

int set_list_horizontal_extent(HWND dialog, int item) {
  HWND list = GetDlgItem(dialog, item);
  if (list == nullptr) return 0;
  int count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
  int longest = 0;
  for (int index = 0; index < count; ++index) {
    int length = static_cast<int>(SendMessageW(list, LB_GETTEXTLEN, index, 0));
    if (length > longest) longest = length;
  }
  HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageW(list, WM_GETFONT, 0, 0));
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(dc, font != nullptr ? font : GetStockObject(SYSTEM_FONT));
  TEXTMETRICW metrics = {};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, previous);
  DeleteDC(dc);
  int extent = longest * metrics.tmAveCharWidth * 5 / 4;
  SendMessageW(list, LB_SETHORIZONTALEXTENT, extent, 0);
  return extent;
}

int combo_committed(HWND combo, WORD notification) {
  if (notification == CBN_CLOSEUP) return 1;
  return notification == CBN_SELENDOK && !SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0) ? 1 : 0;
}

int combo_dropped(HWND dialog, int item) { return send_item(dialog, item, CB_GETDROPPEDSTATE) ? 1 : 0; }

void fill_colour_combo(HWND dialog, int item, COLORREF colour) {
  send_item(dialog, item, CB_RESETCONTENT);
  for (int i = 0; i < COLOUR_NAMES; ++i) {
    int index = static_cast<int>(send_item(dialog, item, CB_ADDSTRING, 0,
                                           reinterpret_cast<LPARAM>(
                                               prompt_or_empty(PROMPT_COLOUR_NAMES + named_colour_numbers[i]))));
    send_item(dialog, item, CB_SETITEMDATA, index, static_cast<LPARAM>(named_colours[i]));
  }
  WCHAR custom[TEXT_SIZE];
  const WCHAR* custom_name = prompt_or_empty(PROMPT_CUSTOM_COLOUR);
  int named = named_colour_index(colour);
  if (named < 0 && colour != COLOUR_NONE) {
    WCHAR name[64];
    colour_name(colour, name, 64);
    _snwprintf(custom, TEXT_SIZE - 1, u"%s (%s)", custom_name, name);
    custom[TEXT_SIZE - 1] = 0;
    custom_name = custom;
  }
  int custom_index = static_cast<int>(send_item(dialog, item, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(custom_name)));
  send_item(dialog, item, CB_SETITEMDATA, custom_index, CUSTOM_COLOUR_DATA);
  send_item(dialog, item, CB_SETCURSEL, named >= 0 ? named : custom_index);
}

COLORREF colour_combo_value(HWND dialog, int item) {
  LPARAM data = combo_selection_data(dialog, item);
  if (data == CUSTOM_COLOUR_DATA || send_item(dialog, item, CB_GETCURSEL) < 0) return COLOUR_NONE;
  return static_cast<COLORREF>(data);
}

void fill_prompt_combo(HWND dialog, int item, int first_prompt, int count, int selection) {
  send_item(dialog, item, CB_RESETCONTENT);
  for (int i = 0; i < count; ++i) {
    int index = static_cast<int>(
        send_item(dialog, item, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(prompt_or_empty(first_prompt + i))));
    send_item(dialog, item, CB_SETITEMDATA, index, i);
  }
  send_item(dialog, item, CB_SETCURSEL, combo_index_of_data(dialog, item, selection));
}

int fill_font_combo(HWND dialog, int item) {
  HWND combo = GetDlgItem(dialog, item);
  if (combo == nullptr) return 0;
  HDC screen = GetDC(nullptr);
  EnumFontFamiliesW(screen, nullptr, note_true_type_family, reinterpret_cast<LPARAM>(combo));
  ReleaseDC(nullptr, screen);
  return static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
}

// FIXME: the colour classes beside plain RGB values (pattern, system, palette index, DIB,
// stretch, transparent, physical, unknown) and their prompts; plain RGB values only.
int colour_name(COLORREF colour, WCHAR* buffer, int size) {
  if (buffer == nullptr || size <= 0) return 0;
  const WCHAR* name = prompt_or_empty(prompt_from_colour(colour));
  _snwprintf(buffer, size - 1, u"%s%sR%02d G%02d B%02d", name, name[0] != 0 ? u" " : u"", GetRValue(colour) / 8,
             GetGValue(colour) / 8, GetBValue(colour) / 8);
  buffer[size - 1] = 0;
  return static_cast<int>(wcslen(buffer));
}

WCHAR* control_text_copy(HWND dialog, int item) {
  WCHAR text[TEXT_SIZE] = {};
  GetDlgItemTextW(dialog, item, text, TEXT_SIZE);
  WCHAR* copy = nullptr;
  SetString(&copy, text);
  return copy;
}

char* control_text_copy_narrow(HWND dialog, int item) {
  WCHAR text[TEXT_SIZE] = {};
  if (GetDlgItemTextW(dialog, item, text, TEXT_SIZE) == 0) return nullptr;
  char* copy = nullptr;
  SetString(&copy, text);
  return copy;
}

int numeric_step(HWND dialog, int item, int* value, WPARAM key, int minimum, int maximum, DWORD flags,
                 const WCHAR* unit) {
  if (value == nullptr || maximum < minimum) return 0;
  bool to_end = false;
  int step = key_step(key, maximum - minimum, flags, &to_end);
  if (step == 0) return 0;
  if (flags & STEP_REVERSED) step = -step;
  int changed = to_end ? (step > 0 ? maximum : minimum) : *value + step;
  *value = changed < minimum ? minimum : changed > maximum ? maximum : changed;
  WCHAR shown[64];
  _snwprintf(shown, 63, u"%d%s", *value, unit != nullptr ? unit : u"");
  shown[63] = 0;
  SetDlgItemTextW(dialog, item, shown);
  return 1;
}

void setup_trackbar(HWND dialog, int item, int minimum, int maximum, int page, int tick_frequency, int position) {
  send_item(dialog, item, TBM_SETPAGESIZE, 0, page);
  send_item(dialog, item, TBM_SETTICFREQ, tick_frequency, 0);
  send_item(dialog, item, TBM_SETRANGE, TRUE, MAKELPARAM(minimum, maximum));
  send_item(dialog, item, TBM_SETPOS, TRUE, position);
}

void setup_spin(HWND dialog, int item) {
  send_item(dialog, item, UDM_SETRANGE32, 16384, 16387);
  send_item(dialog, item, UDM_SETPOS, 0, MAKELPARAM(16385, 0));
}

WPARAM spin_key(const NMUPDOWN* step) { return step != nullptr && step->iDelta > 0 ? VK_UP : VK_DOWN; }

LRESULT forward_key_to_item(HWND dialog, int spin_item, WPARAM key) {
  auto buddy = reinterpret_cast<HWND>(send_item(dialog, spin_item, UDM_GETBUDDY));
  return SendMessageW(dialog, WM_VKEYTOITEM, MAKEWPARAM(key, 0), reinterpret_cast<LPARAM>(buddy));
}

WPARAM accelerated_key(HWND window, UINT timer_id, WPARAM key) {
  if (key != VK_UP && key != VK_DOWN) return key;
  if (held_key.window == window && held_key.key == key)
    ++held_key.repeats;
  else
    held_key = {window, key, 0};
  SetTimer(window, timer_id, 1000, nullptr);
  if (held_key.repeats < 2) return key;
  return key == VK_UP ? VK_PRIOR : VK_NEXT;
}

void end_key_acceleration(HWND window, UINT timer_id) {
  KillTimer(window, timer_id);
  if (held_key.window == window) held_key = {};
}

int value_in_list(int value, const int* zero_ended_list) {
  for (const int* at = zero_ended_list; at != nullptr && *at != 0; ++at)
    if (*at == value) return 1;
  return 0;
}

void mirror_window(HWND window) {
  SetWindowLongW(window, GWL_EXSTYLE, GetWindowLongW(window, GWL_EXSTYLE) | WS_EX_LAYOUTRTL);
}

void show_one_control(HWND dialog, int item, int show) {
  HWND control = GetDlgItem(dialog, item);
  if (control == nullptr) return;
  ShowWindow(control, show ? SW_SHOW : SW_HIDE);
  EnableWindow(control, show ? TRUE : FALSE);
}

int update_apply_state(HWND dialog, const void* dialog_copy, const void* running, DWORD size) {
  HWND apply = GetDlgItem(dialog, APPLY_CONTROL);
  int differ = dialog_copy != nullptr && running != nullptr && memcmp(dialog_copy, running, size) != 0 ? 1 : 0;
  if (apply == nullptr) return differ;
  if (!differ && GetFocus() == apply) {
    HWND first = GetDlgItem(dialog, IDOK);
    if (first != nullptr) SetFocus(first);
    SendMessageW(apply, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    SendMessageW(dialog, DM_SETDEFID, IDOK, 0);
    if (first != nullptr) SendMessageW(first, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  }
  EnableWindow(apply, differ ? TRUE : FALSE);
  return differ;
}

// FIXME: the magnifier is not asked to redraw after applying (which of its updates a dialog's
// apply asks for is not settled).
void apply_dialog_record(HWND dialog, void* running, const void* dialog_copy, DWORD size) {
  if (running == nullptr || dialog_copy == nullptr) return;
  memcpy(running, dialog_copy, size);
  apply_settings();
  update_apply_state(dialog, dialog_copy, running, size);
}
