// Activating at the focus with simulated pointer events: clicks, a held press, double clicks,
// the wheel, the scroll arrows of a list's scroll bar and the slide onto an item; and the
// pointer button held by the press and release actions.
#include <windows.h>

#include "area.h"
#include "area_types.h"
#include "document_focus.h"
#include "focus_announcement.h"
#include "focus_info.h"
#include "navigation.h"
#include "navigation_internal.h"
#include "operations_engine.h"
#include "qvlwinhk.h"
#include "reader_contract.h"
#include "reader_dispatch.h"
#include "reader_situation.h"
#include "reading_cursor.h"
#include "text_runs.h"

namespace {

constexpr DWORD KEY_RELEASE_LIMIT_MS = 500;
constexpr DWORD SLIDE_STEPS = 10;
constexpr BYTE ORIENTATION_HORIZONTAL = 1;
constexpr BYTE ORIENTATION_VERTICAL = 2;

int held_button = -1;
bool cursor_activated = false;  // the last activation was the reading cursor's own
bool nothing_activated = false;  // the last found nothing to activate and said the element

BYTE state_of(const Area* area, AREA_STATE state) {
  return area->states[static_cast<int>(state)];
}

bool is_empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }
bool is_all_zero(const RECT& r) {
  return r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0;
}

// An area that a control reader made (the reader's own areas own no filter).
bool made_by_control_reader(const Area* area) {
  return area != nullptr && (area->flags2 & AREA_FLAG2_NOT_OWNER) != 0;
}

void release_pump(DWORD) { pump_messages(); }

bool keys_released() { return keypress_release(release_pump, KEY_RELEASE_LIMIT_MS, TRUE) != 0; }

void move_to(POINT p) { send_pointer(MOUSEEVENTF_MOVE, p); }

void click_button(POINT p, DWORD down, DWORD up, int times) {
  move_to(p);
  for (int i = 0; i < times; ++i) {
    send_pointer(down, p);
    send_pointer(up, p);
  }
}

void hold_left(POINT p) {
  move_to(p);
  send_pointer(MOUSEEVENTF_LEFTDOWN, p);
  Sleep(HOLD_PRESS_MS);
  send_pointer(MOUSEEVENTF_LEFTUP, p);
}

void turn_wheel(int notches) {
  INPUT input = {};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = MOUSEEVENTF_WHEEL;
  input.mi.mouseData = static_cast<DWORD>(notches * static_cast<int>(WHEEL_NOTCH));
  input.mi.dwExtraInfo = READER_POINTER_MARKER;
  SendInput(1, &input, sizeof(input));
}

// Code 13: from just right of the rectangle to its centre in steps; the moves carry no marker.
void slide_onto(const RECT& r) {
  Sleep(SLIDE_START_MS);
  POINT centre = centre_of(r);
  POINT from = {r.right + 1, centre.y};
  mouse_event_absolute(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, from.x, from.y, 0, 0);
  long distance = from.x - centre.x;
  long unit_x = GetSystemMetrics(SM_CXSCREEN) / 100;
  long unit_y = GetSystemMetrics(SM_CYSCREEN) / 100;
  long steps = SLIDE_STEPS;
  if (unit_x > 0 && unit_x * 10 >= distance) steps = distance / unit_x;
  if (unit_y > 0 && unit_y * 10 >= distance && distance / unit_y < steps) steps = distance / unit_y;
  if (steps < 1) steps = 1;
  for (long i = 1; i <= steps; ++i) {
    Sleep(SLIDE_STEP_MS);
    long x = from.x - distance * i / steps;
    mouse_event_absolute(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, x, centre.y, 0, 0);
  }
}

// The point to act at: the focus's centre, or the caret character's left edge.
POINT activation_point(ReaderSituation* rs) {
  const FocusInfo& info = rs->current_info;
  RECT where = info.loc.rectangle;
  if (is_all_zero(where)) {
    Area* text = info.text_segment;
    if (text != nullptr && !is_empty(text->loc.rectangle))
      where = text->loc.rectangle;
    else if (info.focus_area != nullptr)
      where = info.focus_area->loc.rectangle;
  }
  POINT p = centre_of(where);
  VirtualFocus* cursor = rs->current_cursor;
  bool at_char = cursor != nullptr && cursor->at_character != 0;
  if (info.text_runs != nullptr && info.text_runs->has_runs() && at_char &&
      !is_empty(info.character_rect))
    p = {info.character_rect.left, (info.character_rect.top + info.character_rect.bottom) / 2};
  return p;
}

bool scrolls_nothing(const Area* area) {
  if (area->type == ITEM && area->in_area(MENU)) return true;
  bool scroll_typed = area->type == LISTBOX || area->type == CONTROL || area->type == EDIT;
  BYTE scroll = state_of(area, AREA_STATE::scroll);
  if (scroll_typed && (scroll == 1 || scroll == 2)) return true;
  switch (area->type) {
    case LISTBOX: case TREE: case CONTROL: case LISTVIEW: case WORKSPACE: case ITEM: case EDIT:
    case CONSOLE:
      return false;
    default: return true;
  }
}

// Codes 11 and 12: the arrow of the vertical scroll bar of the focus area (an item's list).
int scroll_focus_area(Area* area, int up) {
  navigation_links().magnifier_hold(MAGNIFIER_HOLD_MS);
  if (area == nullptr || scrolls_nothing(area)) return 1;
  Area* list = area->type == ITEM && area->parent_area() != nullptr ? area->parent_area() : area;
  Area* bar = find_scroll_bar(list, ORIENTATION_VERTICAL);
  if (bar == nullptr) return 0;
  return click_scroll_arrow(bar, up);
}

int wheel_or_click(Area* area, POINT p, int up) {
  navigation_links().magnifier_hold(MAGNIFIER_HOLD_MS);
  if (made_by_control_reader(area))
    turn_wheel(up ? 1 : -1);
  else
    click_at(p);
  return 1;
}

int follow_link(Area* area) {
  if (area == nullptr) return 1;
  if (!made_by_control_reader(area)) return 0;
  return navigation_links().follow_control_link(area);
}

bool is_down_button(BYTE kind) { return kind == 10 || kind == 3; }
bool is_up_button(BYTE kind) { return kind == 9 || kind == 2; }

constexpr DWORD WINDOW_LEVEL_BIT = 0x4;
// Operations that say where the user is: the focus (without one, what the window shows), and
// the focus change, which says the reading cursor's element again.
constexpr DWORD OPERATION_SAY_FOCUS = 590;
constexpr DWORD OPERATION_SAY_ELEMENT = 664;

bool plain_area(const Area* area) {
  switch (area->type) {
    case TEXT: case GROUP: case CONTAINER: case PANE: case DOCUMENT: case WORKSPACE: case TITLEBAR:
    case ROOT: case SCREEN: case APPLICATION: return true;
    default: return (area_data[area->type].level_bits & WINDOW_LEVEL_BIT) != 0;
  }
}

// Where the program shows no focus and the reading cursor, if taken, lies on plain text (a
// window's title, a document view's line), a click would reach nothing: nothing is activated.
bool nothing_to_activate(const ReaderSituation* rs) {
  const Focus* focus = rs->chosen_focus;
  if (focus != nullptr && (focus->state & FOCUS_STATUS_NO_FOCUS) == 0) return false;
  if (rs->reading_mode != READ_READING_CURSOR) return true;
  Area* area = rs->current_info.focus_area;
  if (area == nullptr) return true;
  for (const Area* a = area; a != nullptr; a = a->parent_area()) {
    if (!plain_area(a)) return false;
    if (area_data[a->type].level_bits & WINDOW_LEVEL_BIT) break;
  }
  return true;
}

}  // namespace

POINT centre_of(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

void send_pointer(DWORD flags, POINT p) {
  mouse_event_absolute(flags | MOUSEEVENTF_ABSOLUTE, p.x, p.y, 0, READER_POINTER_MARKER);
}

void click_at(POINT p) { click_button(p, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, 1); }

int click_scroll_arrow(Area* bar, int up) {
  if (bar == nullptr || bar->type != SCROLL) return 0;
  for (Area* child = bar->first_child_area(); child != nullptr; child = child->next_area()) {
    if (child->type != BUTTON) continue;
    BYTE kind = state_of(child, AREA_STATE::button);
    if (up ? is_up_button(kind) : is_down_button(kind)) {
      click_at(centre_of(child->loc.rectangle));
      return 1;
    }
  }
  const RECT& r = bar->loc.rectangle;
  POINT centre = centre_of(r);
  POINT p = centre;
  BYTE orientation = state_of(bar, AREA_STATE::orientation);
  if (orientation == ORIENTATION_HORIZONTAL) {
    long half = (r.bottom - r.top) / 2;
    p.x = up ? r.left + half : r.right - half;
  } else if (orientation == ORIENTATION_VERTICAL) {
    long half = (r.right - r.left) / 2;
    p.y = up ? r.top + half : r.bottom - half;
  } else {
    return 0;
  }
  click_at(p);
  return 1;
}

int activate_at_focus(DWORD code) {
  cursor_activated = false;
  ReaderSituation* rs = current_situation;
  if (rs == nullptr) return 0;
  POINT p = activation_point(rs);
  const FocusInfo& info = rs->current_info;
  VirtualFocus* cursor = rs->current_cursor;
  bool runs = info.text_runs != nullptr && info.text_runs->has_runs();
  nothing_activated = false;
  cursor_activated = cursor != nullptr && (!runs || cursor->at_character == 0) &&
                     cursor->activate(info.focus_area, code) != 0;
  if (cursor_activated) return 1;
  Area* area = info.focus_area;
  if (code == 9) return follow_link(area);
  // The user's Activate where nothing can be activated changes nothing: the element is said
  // again instead of a click that the user would not hear.
  if (code == 0 && nothing_to_activate(rs)) {
    nothing_activated = true;
    if (rs->reading_mode == READ_READING_CURSOR) {
      rs->movement_unit = UNIT_ELEMENT_AGAIN;
      run_operation_and_speak(OPERATION_SAY_ELEMENT, nullptr, 0, 0, 0);
    } else {
      run_operation_and_speak(OPERATION_SAY_FOCUS, nullptr, 0, 0, 0);
    }
    return 1;
  }
  if (!keys_released()) return 0;
  switch (code) {
    case 0: case 10: click_at(p); return 1;
    case 1: hold_left(p); return 1;
    case 2: click_button(p, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, 2); return 1;
    case 3: click_button(p, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP, 2); return 1;
    case 5: click_button(p, MOUSEEVENTF_MIDDLEDOWN, MOUSEEVENTF_MIDDLEUP, 1); return 1;
    case 6: click_button(p, MOUSEEVENTF_MIDDLEDOWN, MOUSEEVENTF_MIDDLEUP, 2); return 1;
    case 7: case 8: return wheel_or_click(area, p, code == 7);
    case 11: case 12: return scroll_focus_area(area, code == 11);
    case 13:
      slide_onto(info.loc.rectangle);
      return 1;
    default: move_to(p); return 1;
  }
}

bool last_activation_by_cursor() { return cursor_activated; }
bool last_activation_said_itself() { return nothing_activated; }

int press_pointer_button(DWORD button) {
  if (held_button >= 0 || button > 1) return 0;
  held_button = static_cast<int>(button);
  POINT p = {0, 0};
  if (!GetCursorPos(&p)) p = last_pointer_position();
  send_pointer(button == 0 ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_RIGHTDOWN, p);
  return 1;
}

int release_pointer_button() {
  if (held_button < 0) return 0;
  POINT p = {0, 0};
  if (!GetCursorPos(&p)) p = last_pointer_position();
  send_pointer(held_button == 0 ? MOUSEEVENTF_LEFTUP : MOUSEEVENTF_RIGHTUP, p);
  held_button = -1;
  return 1;
}

int held_pointer_button() { return held_button; }
void reset_pointer_button() { held_button = -1; }
