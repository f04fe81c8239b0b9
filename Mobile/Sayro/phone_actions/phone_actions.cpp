// The sticky keys' command table and the phone actions that the commands lead to.
#include "phone_actions.h"

#include <string_view>

#include "qvlwinhk.h"

#include "action_executor.h"
#include "area.h"
#include "focus_announcement.h"
#include "focus_stage_links.h"
#include "links_tables.h"
#include "reader_links.h"
#include "reader_situation.h"
#include "reader_contract.h"
#include "reader_resource_ids.h"
#include "reader_windows.h"
#include "reading_cursor.h"
#include "render.h"
#include "situation.h"
#include "speech_server_link.h"
#include "text_runs.h"
#include "wininfo.h"

DWORD sticky_state = 0;

namespace {

constexpr DWORD SCAN_TAB = 15;
constexpr DWORD SCAN_ESCAPE = 1;
constexpr DWORD SCAN_RIGHT = 0x80 + 0x4D;
constexpr DWORD SCAN_LEFT = 0x80 + 0x4B;
constexpr DWORD SCAN_LEFT_WINDOWS = 0x80 + 0x5B;
constexpr DWORD SCAN_APPLICATION = 0x80 + 0x5D;
constexpr DWORD MODIFIER_LEFT_CTRL = 1;
constexpr DWORD MODIFIER_LEFT_SHIFT = 4;

// Operations the commands run.
constexpr DWORD OPERATION_SHIFTED_KEY = 142;
constexpr DWORD OPERATION_SECOND_KEY = 266;
constexpr DWORD OPERATION_SHIFTED_MENU = 518;
constexpr DWORD OPERATION_READING_CURSOR_HOME = 86;
constexpr DWORD OPERATION_AREA_HOME = 213;
constexpr DWORD OPERATION_CURSOR_NEXT = 82;
constexpr DWORD OPERATION_CURSOR_PREVIOUS = 83;
constexpr DWORD OPERATION_PLAIN_TAP_KEY = 583;
constexpr DWORD VIRTUAL_FOCUS_AT_FOCUS = 3;
// Says where the user is: the window's title, then its focus (or, without one, its text).
constexpr DWORD OPERATION_SAY_PLACE = 663;

constexpr WCHAR HOME_WINDOW_CLASS[] = u"DesktopExplorerWindow";
constexpr int CLASS_NAME_LENGTH = 21;
// The title bar's close button, from the screen's top right corner.
constexpr long CLOSE_BUTTON_INSET = 8;
constexpr DWORD STYLE_OK_BUTTON = 0x10000;
constexpr DWORD EX_STYLE_CAPTION_OK = 0x80000000u;
constexpr DWORD STYLE_ANY_FRAME = 0xC00000;

void press_and_release(BYTE virtual_key) {
  keybd_event(virtual_key, 0, 0, 0);
  keybd_event(virtual_key, 0, KEYEVENTF_KEYUP, 0);
}

// Shift held down or let go for the application, as a held Shift key would be. The marker in the
// scan field keeps the message monitor from counting it as the user's modifier, so the
// reader's own keys still match while it is held.
void hold_shift_key(int down) {
  keybd_event(VK_SHIFT, INJECTED_KEY_MARKER, down ? 0 : KEYEVENTF_KEYUP, 0);
}

void queue_special_command(DWORD command) {
  if (reader_windows.reader_window != nullptr)
    PostMessageW(reader_windows.reader_window, WM_READER_EVENT, RSIT_SPECIAL_COMMAND, static_cast<LPARAM>(command));
}

constexpr PHONE_ACTION_OUTPUTS default_outputs = {pass_key_through, press_and_release, mouse_event_absolute,
                                                  speak_prompt,     stop_speech,       queue_special_command,
                                                  hold_shift_key,   say_keys_given};
PHONE_ACTION_OUTPUTS outputs = default_outputs;

void run_operation(DWORD operation) { reader_command_links.run_operation_and_speak(operation, 0, 0, 0, 0); }
void pass_key(DWORD scan_code, DWORD modifiers = 0, int raw = 0) { outputs.pass_key(scan_code, modifiers, raw); }

// Ctrl+Tab, with the modifiers given, to a program where the tab action finds no tab pages: the
// keys are said as they go, since they may change nothing on screen.
constexpr DWORD KEY_WORD_SCAN_SHIFT = 7;
void pass_tab_keys(DWORD modifiers) {
  pass_key(SCAN_TAB, modifiers, 1);
  outputs.say_keys_given((SCAN_TAB << KEY_WORD_SCAN_SHIFT) | modifiers);
}

// ---- The situation ----

bool is_reading_cursor() {
  return current_situation != nullptr && current_situation->reading_mode == READ_READING_CURSOR;
}
bool cursor_chosen_by_user_or_cycling() {
  return is_reading_cursor() && (current_situation->mode_flags & MODE_READING_CURSOR_BITS) != 0;
}
bool is_area_focus() {
  return current_situation != nullptr && current_situation->current_info.focus_kind == FOCUS_KIND_AREA;
}
Area* active_window_area() {
  if (current_situation == nullptr || current_situation->situation == nullptr) return nullptr;
  return current_situation->situation->focus_window_area;
}
// The window of the active window area with its styles: from the area's window record, or,
// once detection has let go of its records, from the window itself.
struct FRONT_WINDOW {
  HWND window;
  DWORD style;
  DWORD ex_style;
};
bool front_window(Area* area, FRONT_WINDOW* front) {
  if (area == nullptr) return false;
  const WININFO* record = area->window_record;
  if (record != nullptr && record->window != nullptr) {
    *front = {record->window, record->style, record->ex_style};
    return true;
  }
  if (area->window == nullptr || !IsWindow(area->window)) return false;
  *front = {area->window, static_cast<DWORD>(GetWindowLongW(area->window, GWL_STYLE)),
            static_cast<DWORD>(GetWindowLongW(area->window, GWL_EXSTYLE))};
  return true;
}

POINT centre_of_rect(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

void tap_at(POINT p) {
  constexpr DWORD absolute = MOUSEEVENTF_ABSOLUTE;
  outputs.pointer_event(MOUSEEVENTF_MOVE | absolute, p.x, p.y, 0, READER_POINTER_MARKER);
  outputs.pointer_event(MOUSEEVENTF_LEFTDOWN | absolute, p.x, p.y, 0, READER_POINTER_MARKER);
  outputs.pointer_event(MOUSEEVENTF_LEFTUP | absolute, p.x, p.y, 0, READER_POINTER_MARKER);
}

// ---- Sticky modes ----

// Sticky shift holds Shift down while it is on, so that the key it passes to the application
// is typed shifted ("A" for a), as under a held Shift key; it is let go as the mode ends.
void set_sticky_state(DWORD state) {
  bool shift_before = (sticky_state & STICKY_SHIFT) != 0, shift_after = (state & STICKY_SHIFT) != 0;
  sticky_state = state;
  if (shift_before != shift_after) outputs.hold_shift(shift_after ? 1 : 0);
}

// The mode's word waits behind the commands already queued (see run_sticky_mode_command).
void sticky_mode_on(DWORD bit, DWORD say_command) {
  outputs.queue_command(say_command);
  reader_command_links.set_reader_mode_bits(READER_MODE_STICKY, READER_MODES_CLEARED_BY_STICKY);
  set_sticky_state(sticky_state | bit);
}

void say_sticky_shift_on() { outputs.speak_prompt(PROMPT_STICKY_SHIFT_ON, STICKY_PROMPT_LEVEL, 0); }
void say_second_sticky_on() { outputs.speak_prompt(PROMPT_SECOND_STICKY_ON, STICKY_PROMPT_LEVEL, 0); }

// The mode bit stays while the other sticky mode is on.
void sticky_bit_off(DWORD bit) {
  set_sticky_state(sticky_state & ~bit);
  if (sticky_state == 0) reader_command_links.set_reader_mode_bits(0, READER_MODE_STICKY);
}

void toggle_sticky_shift() {
  if ((sticky_state & STICKY_SHIFT) == 0) {
    sticky_mode_on(STICKY_SHIFT, PHONE_SAY_STICKY_SHIFT);
    return;
  }
  outputs.speak_prompt(PROMPT_STICKY_SHIFT_OFF, STICKY_PROMPT_LEVEL, 0);
  sticky_bit_off(STICKY_SHIFT);
}

void toggle_second_mode() {
  if ((sticky_state & STICKY_SECOND) == 0) {
    sticky_mode_on(STICKY_SECOND, PHONE_SAY_SECOND_STICKY);
    return;
  }
  sticky_bit_off(STICKY_SECOND);
  outputs.stop_speech();
}

void cancel_quietly() { cancel_sticky_modes(0); }

// ---- Go home and the tap at the focus ----

bool is_home_screen(HWND window) {
  WCHAR class_name[CLASS_NAME_LENGTH + 1] = {};
  return GetClassNameW(window, class_name, CLASS_NAME_LENGTH + 1) != 0 &&
         std::u16string_view(class_name) == HOME_WINDOW_CLASS;
}

// The home screen in front, where going home or closing changes nothing the user could hear:
// the place is said instead ("Home", then its selected program or its text).
bool said_home_screen_in_front() {
  FRONT_WINDOW front;
  if (!front_window(active_window_area(), &front) || !is_home_screen(front.window)) return false;
  run_operation(OPERATION_SAY_PLACE);
  return true;
}

void go_home() {
  FRONT_WINDOW front;
  if (!front_window(active_window_area(), &front)) return;
  if (is_home_screen(front.window)) {
    // The sticky mode that led here ends first, so that its word, still queued, is not said.
    cancel_quietly();
    pass_key(SCAN_LEFT_WINDOWS);
    run_operation(OPERATION_SAY_PLACE);
    return;
  }
  HWND home = FindWindowW(HOME_WINDOW_CLASS, nullptr);
  if (home != nullptr) SetForegroundWindow(home);
}

void home_to_phone() {
  if (!said_home_screen_in_front()) pass_key(SCAN_LEFT_WINDOWS);
}

// The focus location; the left edge of the character at the text position when it has a
// rectangle; the focus area's rectangle when neither gives a place.
void tap_at_focus() {
  if (current_situation == nullptr) return;
  const FocusInfo& info = current_situation->current_info;
  RECT r = info.loc.rectangle;
  if (info.text_runs != nullptr) {
    const MCHAR* character = info.text_runs->char_at(info.caret_index);
    if (character != nullptr && !IsRectEmpty(&character->rect))
      r = {character->rect.left, character->rect.top, character->rect.left, character->rect.bottom};
  }
  bool no_place = r.left == 0 && r.top == 0 && r.bottom == 0;
  if (info.focus == nullptr || no_place) {
    if (info.focus_area == nullptr) return;
    r = info.focus_area->loc.rectangle;
  }
  tap_at(centre_of_rect(r));
}

// ---- Tab pages ----

Area* first_area_of_type(Area* area, AREA_TYPE type) {
  for (; area != nullptr; area = area->next_area()) {
    if (area->type == type) return area;
    Area* inner = first_area_of_type(area->first_child_area(), type);
    if (inner != nullptr) return inner;
  }
  return nullptr;
}

void move_tab_page(DWORD arrow, DWORD modifiers_without_tab_area) {
  if (current_situation == nullptr || current_situation->situation == nullptr) return;
  Area* tab = first_area_of_type(current_situation->situation->root, TAB);
  if (tab == nullptr) {
    pass_tab_keys(modifiers_without_tab_area);
    return;
  }
  tap_at(centre_of_rect(tab->loc.rectangle));
  pass_key(arrow);
  pass_key(SCAN_TAB);
}

// ---- The command table ----

// One row per command: what it does in each sticky state (0 to 3).
struct STICKY_COMMAND_ROW {
  DWORD command;
  void (*in_state[4])();
};

void nothing() {}
void page_up() {
  cancel_quietly();
  outputs.press_virtual_key(VK_PRIOR);
}
void page_down() {
  cancel_quietly();
  outputs.press_virtual_key(VK_NEXT);
}
void shifted_operation_key() {
  cancel_quietly();
  run_operation(OPERATION_SHIFTED_KEY);
}
void second_operation_key() {
  cancel_quietly();
  run_operation(OPERATION_SECOND_KEY);
}
void shifted_menu_key() {
  cancel_quietly();
  run_operation(OPERATION_SHIFTED_MENU);
}
void popup_menu_key() {
  cancel_quietly();
  show_reader_popup_menu();
}
void plain_home_key() {
  if (cursor_chosen_by_user_or_cycling())
    run_operation(OPERATION_READING_CURSOR_HOME);
  else
    close_front_window();
}
// The mode ends before the key goes: the wait for the keys' release runs the queued word of the
// mode, which must find it off.
void shifted_home_key() {
  cancel_quietly();
  go_home();
}
void second_home_key() {
  cancel_quietly();
  reader_command_links.enter_or_leave_virtual_focus(VIRTUAL_FOCUS_AT_FOCUS);
}
void both_home_key() {
  bool area_focus = is_area_focus();
  cancel_quietly();
  if (area_focus) run_operation(OPERATION_AREA_HOME);
}
void plain_tab_key() {
  if (is_reading_cursor())
    run_operation(OPERATION_CURSOR_NEXT);
  else
    pass_key(SCAN_TAB);
}
void shifted_tab_key() {
  if (is_reading_cursor())
    run_operation(OPERATION_CURSOR_PREVIOUS);
  else
    pass_key(SCAN_TAB, MODIFIER_LEFT_SHIFT);
  cancel_quietly();
}
void second_tab_key() {
  cancel_quietly();
  if (is_area_focus())
    next_tab_page();
  else
    pass_tab_keys(MODIFIER_LEFT_CTRL);
}
void both_tab_key() {
  cancel_quietly();
  if (is_area_focus())
    previous_tab_page();
  else
    pass_tab_keys(MODIFIER_LEFT_CTRL | MODIFIER_LEFT_SHIFT);
}
void plain_tap_key() { run_operation(OPERATION_PLAIN_TAP_KEY); }
void application_key() {
  cancel_quietly();
  pass_key(SCAN_APPLICATION);
}
void second_tap_key() {
  cancel_quietly();
  tap_at_focus();
}
void close_key() {
  cancel_quietly();
  close_front_window();
}

constexpr STICKY_COMMAND_ROW command_table[] = {
    {PHONE_STICKY_SHIFT, {toggle_sticky_shift, toggle_sticky_shift, toggle_sticky_shift, toggle_sticky_shift}},
    {PHONE_STICKY_SECOND, {toggle_second_mode, toggle_second_mode, toggle_second_mode, toggle_second_mode}},
    {PHONE_PAGE_UP, {nothing, page_up, cancel_quietly, cancel_quietly}},
    {PHONE_PAGE_DOWN, {nothing, page_down, cancel_quietly, cancel_quietly}},
    {PHONE_OPERATION_KEY, {nothing, shifted_operation_key, second_operation_key, second_operation_key}},
    {PHONE_MENU_KEY, {nothing, shifted_menu_key, popup_menu_key, cancel_quietly}},
    {PHONE_HOME_KEY, {plain_home_key, shifted_home_key, second_home_key, both_home_key}},
    {PHONE_TAB_KEY, {plain_tab_key, shifted_tab_key, second_tab_key, both_tab_key}},
    {PHONE_TAP_KEY, {plain_tap_key, application_key, second_tap_key, cancel_quietly}},
    {PHONE_CLOSE_FRONT_WINDOW, {close_key, close_key, close_key, close_key}},
    {PHONE_SAY_STICKY_SHIFT, {nothing, say_sticky_shift_on, nothing, say_sticky_shift_on}},
    {PHONE_SAY_SECOND_STICKY, {nothing, nothing, say_second_sticky_on, say_second_sticky_on}},
    {PHONE_HOME_TO_PHONE, {home_to_phone, home_to_phone, home_to_phone, home_to_phone}},
};

}  // namespace

const PHONE_ACTION_OUTPUTS& phone_action_outputs() { return outputs; }

void set_phone_action_outputs(const PHONE_ACTION_OUTPUTS* given) {
  outputs = given != nullptr ? *given : default_outputs;
}

void run_sticky_mode_command(DWORD command) {
  for (const STICKY_COMMAND_ROW& row : command_table) {
    if (row.command == command) {
      row.in_state[sticky_state & (STICKY_SHIFT | STICKY_SECOND)]();
      return;
    }
  }
}

void cancel_sticky_modes(int announce) {
  bool shift_was_on = (sticky_state & STICKY_SHIFT) != 0;
  set_sticky_state(sticky_state & ~(STICKY_SHIFT | STICKY_SECOND));
  reader_command_links.set_reader_mode_bits(0, READER_MODE_STICKY);
  if (shift_was_on && announce) outputs.speak_prompt(PROMPT_STICKY_SHIFT_OFF, STICKY_PROMPT_LEVEL, 0);
}

void next_tab_page() { move_tab_page(SCAN_RIGHT, MODIFIER_LEFT_CTRL); }
void previous_tab_page() { move_tab_page(SCAN_LEFT, MODIFIER_LEFT_CTRL | MODIFIER_LEFT_SHIFT); }

namespace {

// A dialog of the reader's own in front (its menu, the elements list, a box it shows) stands
// over the program that the situation describes and has no title bar's button: it is closed as
// its keys close it, the menu whole as by its left soft key, any other by Cancel. False when
// the window in front is not one.
bool closed_reader_dialog_in_front() {
  HWND front = GetForegroundWindow();
  if (front == nullptr || GetWindowLongW(front, DWL_DLGPROC) == 0) return false;
  DWORD process = 0;
  GetWindowThreadProcessId(front, &process);
  if (process != GetCurrentProcessId()) return false;
  WPARAM command = front == reader_windows.menu_dialog ? COMMAND_SOFT_KEY_LEFT : IDCANCEL;
  PostMessageW(front, WM_COMMAND, command, 0);
  return true;
}

}  // namespace

void close_front_window() {
  if (closed_reader_dialog_in_front() || said_home_screen_in_front()) return;
  Area* area = active_window_area();
  FRONT_WINDOW front;
  if (!front_window(area, &front)) return;
  if (area->type == MENU) {
    pass_key(SCAN_ESCAPE);
  } else if ((front.style & STYLE_OK_BUTTON) != 0 || (front.ex_style & EX_STYLE_CAPTION_OK) != 0) {
    PostMessageW(front.window, WM_COMMAND, IDOK, 0);
  } else if ((front.style & WS_POPUP) != 0 && (front.style & STYLE_ANY_FRAME) != 0) {
    PostMessageW(front.window, WM_COMMAND, IDCANCEL, 0);
  } else {
    tap_at({GetSystemMetrics(SM_CXSCREEN) - CLOSE_BUTTON_INSET, CLOSE_BUTTON_INSET});
  }
}

namespace {
void cancel_with_announcement() { cancel_sticky_modes(1); }
}  // namespace

void fill_phone_action_links(READER_DEVICE_LINKS* device) {
  device->run_sticky_mode_command = run_sticky_mode_command;
  device->cancel_sticky_modes = cancel_with_announcement;
}
void fill_phone_action_links(FOCUS_STAGE_LINKS* stages) { stages->cancel_sticky_modes = cancel_with_announcement; }

LINKS_TABLE phone_action_outputs_table() {
  // The platform and the speech from the start; tests record them instead.
  static constexpr PHONE_ACTION_OUTPUTS real_from_the_start = {};
  static constexpr LINK_ENTRY entries[] = {
      LINK_ENTRY_OF(PHONE_ACTION_OUTPUTS, pass_key), LINK_ENTRY_OF(PHONE_ACTION_OUTPUTS, press_virtual_key),
      LINK_ENTRY_OF(PHONE_ACTION_OUTPUTS, pointer_event), LINK_ENTRY_OF(PHONE_ACTION_OUTPUTS, speak_prompt),
      LINK_ENTRY_OF(PHONE_ACTION_OUTPUTS, stop_speech), LINK_ENTRY_OF(PHONE_ACTION_OUTPUTS, queue_command),
      LINK_ENTRY_OF(PHONE_ACTION_OUTPUTS, hold_shift), LINK_ENTRY_OF(PHONE_ACTION_OUTPUTS, say_keys_given)};
  return links_table("PHONE_ACTION_OUTPUTS", outputs, real_from_the_start, entries);
}
