// Building the window tree: the desktop record, then every visible window read into a record
// under its parent, the parts each window draws itself, and the cutting of overlapped windows.
#include <string.h>
#include <wchar.h>

#include "applications.h"
#include "area.h"
#include "control_state.h"
#include "detection_stages.h"
#include "heap_strings.h"
#include "situation.h"
#include "window_kinds.h"
#include "window_tree.h"

#include "library_startup.h"
#include "wininfo.h"

void note_display_rectangle(const RECT& screen);

namespace {

constexpr int build_cycle = 50;
constexpr int title_room = 500;
constexpr DWORD child_style_bit = 0x40000000;
constexpr DWORD caption_ok_button = 0x80000000;
constexpr DWORD refresh_window_ms = 10000;
constexpr int refreshes_per_window = 3;

int build_counter = 0;
DWORD refreshes_made = 0;
DWORD refresh_window_start = 0;

const WCHAR magnifier_class[] = u"QVLCCTVDXWin";

int depth_of(const WININFO* record) {
  int depth = 0;
  for (const WININFO* up = record->parent_window(); up != nullptr; up = up->parent_window()) ++depth;
  return depth;
}

HRGN rect_region(const RECT& r) { return CreateRectRgnIndirect(&r); }

bool region_empty(HRGN region) {
  RECT box;
  return region == nullptr || GetRgnBox(region, &box) == NULLREGION || IsRectEmpty(&box);
}

}  // namespace

int refresh_allowed(DWORD now) {
  if (now - refresh_window_start >= refresh_window_ms) {
    refresh_window_start = now;
    refreshes_made = 0;
  }
  if (refreshes_made >= refreshes_per_window) return 0;
  ++refreshes_made;
  return 1;
}

namespace {

// The entry of a process, refreshing the application list at most three times in 10 s.
ApplicProcess* process_entry_of(Situation* situation, DWORD process_id, DWORD thread_id) {
  ApplicProcess* entry = open_process_entry(process_id, thread_id);
  if (entry == nullptr && (situation->flags & SITUATION_REFRESHED) == 0) {
    situation->flags |= SITUATION_REFRESHED;
    if (refresh_allowed(GetTickCount())) {
      refresh_applications();
      entry = open_process_entry(process_id, thread_id);
    }
  }
  if (entry == nullptr) return unknown_process_entry();
  process_lock();
  if (entry->owner != nullptr) entry->owner->move_to_head();
  process_unlock();
  return entry;
}

// The region of the record's parent that a child may cover: the parent's client region.
HRGN parent_client_region(const WININFO* record) {
  const WININFO* parent = record->parent_window();
  return parent != nullptr ? parent->client_region : nullptr;
}

DWORD read_styles(WININFO* record) {
  SetLastError(0);
  record->style = GetWindowLongW(record->window, GWL_STYLE);
  if (record->style == 0 && GetLastError() != 0) return WINDOW_CALL_FAILED;
  if ((record->style & WS_VISIBLE) == 0) return WINDOW_NOT_SHOWN;
  SetLastError(0);
  record->ex_style = GetWindowLongW(record->window, GWL_EXSTYLE);
  if (record->ex_style == 0 && GetLastError() != 0) return WINDOW_CALL_FAILED;
  if ((record->ex_style & WS_EX_TRANSPARENT) != 0) {
    WCHAR name[16] = {};
    GetClassNameW(record->window, name, 16);
    if (wcsncmp(name, magnifier_class, 12) == 0) return WINDOW_NOT_SHOWN;
  }
  return WINDOW_KEPT;
}

// Window rectangle, client origin, the visible rectangle and the window region.
DWORD read_window_region(WININFO* record, RECT* visible) {
  POINT origin = {0, 0};
  if (!ClientToScreen(record->window, &origin) || !GetWindowRect(record->window, &record->window_rect))
    return WINDOW_CALL_FAILED;
  record->client_origin = origin;
  if (!IntersectRect(visible, &record->window_rect, &display_rectangle())) SetRectEmpty(visible);
  record->window_region = rect_region(*visible);
  if (record->window_region == nullptr) return WINDOW_CALL_FAILED;
  HRGN shape = CreateRectRgn(0, 0, 0, 0);
  if (shape != nullptr && GetWindowRgn(record->window, shape) != ERROR) {
    OffsetRgn(shape, record->window_rect.left, record->window_rect.top);
    CombineRgn(record->window_region, record->window_region, shape, RGN_AND);
  }
  if (shape != nullptr) DeleteObject(shape);
  HRGN parent_client = parent_client_region(record);
  WININFO* parent = record->parent_window();
  if (parent != nullptr && parent->parent_window() != nullptr) {
    CombineRgn(record->window_region, record->window_region, parent_client, RGN_AND);
    if (region_empty(record->window_region)) return WINDOW_NOT_SHOWN;
  }
  bool clips = (record->style & WS_CLIPSIBLINGS) != 0 || parent == nullptr ||
               parent->parent_window() == nullptr;
  if (clips && parent != nullptr && parent->covered_region != nullptr) {
    CombineRgn(record->window_region, record->window_region, parent->covered_region, RGN_DIFF);
    if (region_empty(record->window_region)) return WINDOW_NOT_SHOWN;
  }
  return region_empty(record->window_region) ? WINDOW_NOT_SHOWN : WINDOW_KEPT;
}

DWORD read_client_region(WININFO* record, const RECT& visible, RECT* client) {
  if (!GetClientRect(record->window, client)) return WINDOW_CALL_FAILED;
  OffsetRect(client, record->client_origin.x, record->client_origin.y);
  if ((record->ex_style & WS_EX_LAYOUTRTL) != 0) {
    LONG width = client->right - client->left;
    client->right = record->client_origin.x + 1;
    client->left = client->right - width;
  }
  RECT cut;
  if (!IntersectRect(&cut, client, &visible)) SetRectEmpty(&cut);
  record->client_region = rect_region(cut);
  if (record->client_region == nullptr) return WINDOW_CALL_FAILED;
  CombineRgn(record->client_region, record->client_region, record->window_region, RGN_AND);
  return WINDOW_KEPT;
}

void read_class_and_text(WININFO* record) {
  WCHAR name[257] = {};
  GetClassNameW(record->window, name, 257);
  NewString_CopyNULL(&record->class_name, name);
  int length = GetWindowTextLengthW(record->window);
  WCHAR* text = new (std::nothrow) WCHAR[title_room + 1];
  if (text != nullptr) {
    text[0] = 0;
    if (length >= 1 && length < title_room) GetWindowTextW(record->window, text, title_room);
    NewString_CopyNULL(&record->window_text, text);
    delete[] text;
  } else {
    NewString_CopyNULL(&record->window_text, u"");
  }
}

DWORD border_pair(const WININFO* record, int* x, int* y) {
  int cx = 0, cy = 0;
  if ((record->style & WS_THICKFRAME) != 0) {
    cx = SM_CXFRAME, cy = SM_CYFRAME;
  } else if ((record->style & WS_CAPTION) == WS_CAPTION ||
             (record->ex_style & WS_EX_DLGMODALFRAME) != 0) {
    cx = SM_CXDLGFRAME, cy = SM_CYDLGFRAME;
  } else if ((record->style & WS_BORDER) != 0 || (record->ex_style & WS_EX_STATICEDGE) != 0) {
    cx = SM_CXBORDER, cy = SM_CYBORDER;
  }
  *x = cx != 0 ? cached_system_metric(cx) : 0;
  *y = cy != 0 ? cached_system_metric(cy) : 0;
  return 0;
}

}  // namespace

void note_hook_windows(WININFO* record, Situation* situation) {
  HWND w = record->window;
  if (w == nullptr || !record->is_real_window()) return;
  if (w == situation->hook.foreground) {
    record->window_flags |= WIN_FOREGROUND;
    situation->foreground_record = record;
  }
  if (w == situation->hook.focus) {
    record->window_flags |= WIN_FOCUS;
    record->values.states[static_cast<int>(AREA_STATE::focus)] = 2;
    situation->focus_record = record;
    situation->focus_window = w;
  }
  if (w == situation->hook.foreground_again) {
    record->window_flags |= WIN_SECOND_FOREGROUND;
    situation->third_record = record;
  }
}

void measure_nonclient_parts(const WININFO* record, const RECT& client, NONCLIENT_PARTS* parts) {
  *parts = {};
  const RECT& w = record->window_rect;
  int border_x, border_y;
  border_pair(record, &border_x, &border_y);
  int strip_top = w.top + border_y;
  int strip_bottom = client.top;
  if ((record->ex_style & WS_EX_CLIENTEDGE) != 0) strip_bottom -= cached_system_metric(SM_CYEDGE);
  if (strip_bottom > strip_top) {
    int menu_top = strip_top;
    if ((record->style & WS_CAPTION) == WS_CAPTION) {
      int title_bottom = strip_top + cached_system_metric(SM_CYCAPTION);
      if (title_bottom > strip_bottom) title_bottom = strip_bottom;
      if (title_bottom - strip_top >= 4) parts->title = {w.left + border_x, strip_top, w.right - border_x, title_bottom};
      menu_top = title_bottom;
    }
    if (strip_bottom - menu_top > 3) parts->menu = {w.left + border_x, menu_top, w.right - border_x, strip_bottom};
  }
  bool vertical = false;
  if ((record->style & WS_VSCROLL) != 0) {
    int width = cached_system_metric(SM_CXVSCROLL);
    RECT bar = (record->ex_style & WS_EX_LEFTSCROLLBAR) != 0
                   ? RECT{client.left - width, client.top, client.left, client.bottom}
                   : RECT{client.right, client.top, client.right + width, client.bottom};
    if (width >= 5) parts->vertical = bar, vertical = true;
  }
  if ((record->style & WS_HSCROLL) != 0) {
    int height = cached_system_metric(SM_CYHSCROLL);
    if (height >= 5) {
      parts->horizontal = {client.left, client.bottom, client.right, client.bottom + height};
      if (vertical)
        parts->grip = {parts->vertical.left, client.bottom, parts->vertical.right, client.bottom + height};
    }
  }
}

namespace {

void read_process_entries(WININFO* record, Situation* situation, int depth) {
  DWORD process_id = 0;
  DWORD thread_id = record->window != nullptr
                        ? GetWindowThreadProcessId(record->window, &process_id) : 0;
  record->process_id = process_id;
  if (record->window == nullptr) {
    record->process = unknown_process_entry();
    record->application = use_process_entry(record->process);
  } else {
    record->process = process_entry_of(situation, process_id, thread_id);
    if (depth >= 2 && record->parent_window()->application != nullptr) {
      record->application = use_process_entry(record->parent_window()->application);
    } else if (record->owner != nullptr && record->owner != record->window) {
      DWORD owner_process = 0;
      DWORD owner_thread = GetWindowThreadProcessId(record->owner, &owner_process);
      record->application = process_entry_of(situation, owner_process, owner_thread);
    } else {
      record->application = use_process_entry(record->process);
    }
  }
  if (record->process != nullptr && record->process->owner != nullptr)
    record->map = record->process->owner->detect_atlas;
}

const char* file_name_of(const ApplicProcess* entry) {
  if (entry == nullptr || entry->owner == nullptr) return "";
  return entry->owner->file_name != nullptr ? entry->owner->file_name : entry->owner->module_path;
}

void settle_relation(WININFO* record, int depth) {
  const WININFO* parent = record->parent_window();
  if (depth == 0) {
    record->relation = RELATION_DESKTOP;
  } else if (depth == 1) {
    record->relation = record->owner != nullptr ? RELATION_OWNED_TOP : RELATION_TOP;
    record->window_flags |= WIN_SEPARATE;
  } else if ((record->style & WS_CAPTION) == WS_CAPTION) {
    record->relation = RELATION_CAPTIONED_CHILD;
    record->window_flags |= WIN_SEPARATE;
  } else if (record->process == parent->process) {
    record->relation = RELATION_CHILD;
  } else if (strcmp(file_name_of(record->process), file_name_of(parent->process)) != 0) {
    record->relation = RELATION_FOREIGN_CHILD;
    record->window_flags |= WIN_SEPARATE;
  } else {
    record->relation = RELATION_CHILD;
  }
}

void settle_owner_and_style(WININFO* record, int depth) {
  if (depth == 1) {
    record->style &= ~child_style_bit;
    record->owner = GetWindow(record->window, GW_OWNER);
  } else {
    record->style |= child_style_bit;
    record->owner = nullptr;
  }
}

DWORD read_children(WININFO* record, Situation* situation, WININFO* previous);

// The parts a window draws itself: title bar, menu bar, client area first; scroll bars and
// grip last.
void add_nonclient_parts(WININFO* record, const NONCLIENT_PARTS& parts, const RECT& client) {
  const RECT* bars[] = {&parts.title, &parts.menu, &parts.vertical, &parts.horizontal, &parts.grip};
  bool any = false;
  for (const RECT* bar : bars) any = any || !IsRectEmpty(bar);
  if (!any) return;
  WININFO* first_old = record->first_child_window();
  WININFO* client_part = add_part_record(record, &client, PART_CLIENT_AREA, record->class_name);
  if (client_part == nullptr) return;
  client_part->move_to_head();
  for (WININFO* child = first_old; child != nullptr && child != client_part;) {
    WININFO* next = child->next_window();
    child->disconnect_add_to_tail(client_part);
    child = next;
  }
  auto add = [&](const RECT& r, DWORD kind, bool to_front) {
    if (IsRectEmpty(&r)) return;
    WININFO* part = add_part_record(record, &r, kind, nullptr);
    if (part == nullptr) return;
    if (part->result != WINDOW_KEPT) {
      delete part;
      return;
    }
    if (to_front) part->move_to_head();
  };
  add(parts.menu, PART_MENU_BAR, true);
  add(parts.title, PART_TITLE_BAR, true);
  add(parts.vertical, PART_VERTICAL_SCROLL, false);
  add(parts.horizontal, PART_HORIZONTAL_SCROLL, false);
  add(parts.grip, PART_GRIP, false);
}

// A clip-children window takes in the earlier real siblings lying inside it; a plain static
// text drops the earlier childless real siblings inside it.
void settle_overlap(WININFO* record) {
  if ((record->window_flags & WIN_SEPARATE) != 0) {
    copy_loc(&record->visible_part, &record->loc);
    return;
  }
  WININFO* parent = record->parent_window();
  if (parent == nullptr) return;
  if ((record->style & WS_CLIPCHILDREN) != 0) {
    for (WININFO* sibling = parent->first_child_window(); sibling != nullptr && sibling != record;) {
      WININFO* next = sibling->next_window();
      if (sibling->is_real_window() && (sibling->window_flags & WIN_SEPARATE) == 0 &&
          loc_in_loc(&sibling->loc, &record->loc)) {
        location_combine_loc(&record->loc, &sibling->loc, RGN_OR);
        sibling->disconnect_add_to_head(record);
        sibling->window_flags |= WIN_TAKEN_IN;
      }
      sibling = next;
    }
    return;
  }
  mark_static_text(record);
  if ((record->window_flags & WIN_STATIC_TEXT) == 0) return;
  for (WININFO* sibling = parent->first_child_window(); sibling != nullptr && sibling != record;) {
    WININFO* next = sibling->next_window();
    if (sibling->is_real_window() && sibling->first_child == nullptr &&
        loc_in_loc(&sibling->loc, &record->loc))
      delete sibling;
    sibling = next;
  }
}

void settle_caret(WININFO* record, Situation* situation) {
  if (record->window == nullptr || record->window != situation->caret_window) return;
  delete_loc_region(&situation->caret_loc);
  init_loc(&situation->caret_loc, &situation->caret_rect);
  location_combine_loc(&situation->caret_loc, &record->loc, RGN_AND);
  if (location_empty(&situation->caret_loc)) situation->caret_window = nullptr;
}

void add_to_parent_covered(WININFO* record) {
  WININFO* parent = record->parent_window();
  if (parent == nullptr || record->window_region == nullptr) return;
  if (parent->covered_region == nullptr) {
    parent->covered_region = CreateRectRgn(0, 0, 0, 0);
    if (parent->covered_region == nullptr) return;
  }
  CombineRgn(parent->covered_region, parent->covered_region, record->window_region, RGN_OR);
}

void read_desktop(WININFO* record) {
  record->relation = RELATION_DESKTOP;
  record->window_rect = {cached_system_metric(SM_XVIRTUALSCREEN), cached_system_metric(SM_YVIRTUALSCREEN), 0, 0};
  record->window_rect.right = record->window_rect.left + cached_system_metric(SM_CXVIRTUALSCREEN);
  record->window_rect.bottom = record->window_rect.top + cached_system_metric(SM_CYVIRTUALSCREEN);
  note_display_rectangle(record->window_rect);
  NewString_CopyNULL(&record->class_name, u"Desktop");
  NewString_CopyNULL(&record->window_text, u"Desktop");
  record->default_type = SCREEN;
}

DWORD fill_desktop(WININFO* record, Situation* situation, WININFO* previous) {
  read_desktop(record);
  record->window_region = rect_region(record->window_rect);
  record->client_region = rect_region(record->window_rect);
  if (record->window_region == nullptr || record->client_region == nullptr)
    return WINDOW_TREE_FAILED;
  read_process_entries(record, situation, 0);
  DWORD result = read_children(record, situation, previous);
  if (result == WINDOW_CALL_FAILED) return result;
  if (record->covered_region != nullptr)
    CombineRgn(record->client_region, record->client_region, record->covered_region, RGN_DIFF);
  copy_loc(&record->loc, record->window_region);
  return WINDOW_KEPT;
}

DWORD fill_wininfo(WININFO* record, Situation* situation, HWND window, WININFO* previous) {
  record->window_flags = WIN_REAL;
  record->window = window;
  note_hook_windows(record, situation);
  int depth = depth_of(record);
  DWORD result = read_styles(record);
  RECT visible;
  if (result == WINDOW_KEPT) result = read_window_region(record, &visible);
  if (result != WINDOW_KEPT) return result;
  if (can_keep_previous(record, previous, situation)) {
    keep_previous(record, previous, situation);
    add_to_parent_covered(record);
    settle_caret(record, situation);
    return WINDOW_KEPT;
  }
  RECT client;
  if ((result = read_client_region(record, visible, &client)) != WINDOW_KEPT) return result;
  read_class_and_text(record);
  NONCLIENT_PARTS parts;
  measure_nonclient_parts(record, client, &parts);
  for (RECT* part : {&parts.title, &parts.menu, &parts.vertical, &parts.horizontal, &parts.grip})
    if (!IntersectRect(part, part, &visible)) SetRectEmpty(part);
  if ((record->ex_style & caption_ok_button) != 0)
    record->values.states[static_cast<int>(AREA_STATE::button)] = 12;
  settle_owner_and_style(record, depth);
  read_process_entries(record, situation, depth);
  settle_relation(record, depth);
  record->control_id = GetDlgCtrlID(window);
  if (depth >= 2 && record->process_id == GetCurrentProcessId() && record->control_id != 0 &&
      (record->window_text == nullptr || record->window_text[0] == 0))
    offer_control_text(&record->window_text, record->control_id);
  if ((result = read_children(record, situation, previous)) == WINDOW_CALL_FAILED) return result;
  record->window_kind = window_style_set(record);
  record->default_type = record_default_area_type(record);
  if (record->relation == RELATION_OWNED_TOP && record->window_text[0] == 0 &&
      record->window_kind < STYLE_SET_ROWS && style_set_data[record->window_kind].id == 5) {
    WCHAR owner_text[title_room] = {};
    GetWindowTextW(record->owner, owner_text, title_room);
    SetString(&record->window_text, owner_text);
  }
  read_control_state(record, &client);
  add_nonclient_parts(record, parts, client);
  if (record->covered_region != nullptr)
    CombineRgn(record->client_region, record->client_region, record->covered_region, RGN_DIFF);
  copy_loc(&record->loc, record->window_region);
  add_to_parent_covered(record);
  settle_overlap(record);
  settle_caret(record, situation);
  return WINDOW_KEPT;
}

bool already_in_tree(const WININFO* from, HWND window) {
  for (const WININFO* record = from; record != nullptr; record = record->next_window()) {
    if (record->window == window && record->is_real_window()) return true;
    if (already_in_tree(record->first_child_window(), window)) return true;
  }
  return false;
}

// The previous record of a child window: among the previous record's children, or under its
// client-area part.
WININFO* previous_record_of(WININFO* previous, HWND window) {
  if (previous == nullptr) return nullptr;
  for (WININFO* record = previous->first_child_window(); record != nullptr; record = record->next_window()) {
    if (record->window == window && record->is_real_window()) return record;
    if (record->part_kind() == PART_CLIENT_AREA)
      if (WININFO* inside = previous_record_of(record, window)) return inside;
  }
  return nullptr;
}

void drop_record(WININFO* record, Situation* situation) {
  if (situation->foreground_record == record) situation->foreground_record = nullptr;
  if (situation->focus_record == record) situation->focus_record = nullptr;
  if (situation->third_record == record) situation->third_record = nullptr;
  delete record;
}

UINT accessibility_message = 0;

void wake_accessibility_window(HWND window) {
  if (accessibility_message == 0) return;
  WCHAR name[32] = {};
  GetClassNameW(window, name, 32);
  if (wcscmp(name, u"GDI+ Hook Window Class") == 0) PostMessageW(window, accessibility_message, 0, 0);
}

DWORD read_children(WININFO* record, Situation* situation, WININFO* previous) {
  bool desktop = record->parent_window() == nullptr;
  HWND child = desktop ? GetWindow(GetDesktopWindow(), GW_CHILD) : GetWindow(record->window, GW_CHILD);
  DWORD group = 0, radio_position = 0;
  const WININFO* search_from = record->parent_window() != nullptr ? record->parent_window() : record;
  for (; child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    if (!IsWindowVisible(child)) {
      if (desktop) wake_accessibility_window(child);
      continue;
    }
    if (already_in_tree(search_from, child)) continue;
    WININFO* earlier = previous_record_of(previous, child);
    WININFO* read = read_window_record(situation, child, record, earlier);
    if (read == nullptr) return WINDOW_CALL_FAILED;
    if (read->result == WINDOW_KEPT) {
      if ((read->style & WS_GROUP) != 0) ++group, radio_position = 0;
      read->values.value_struct[6] = group;
      if (read->default_type == RADIOCONTROL) read->values.value_struct[1] = ++radio_position;
      continue;
    }
    DWORD result = read->result;
    drop_record(read, situation);
    if (result == WINDOW_CALL_FAILED) return result;
  }
  return WINDOW_KEPT;
}

// Each separate child window is taken out of the visible part of its ancestors up to the next
// separate window.
void cut_overlapped_windows(WININFO* record) {
  for (WININFO* child = record->first_child_window(); child != nullptr; child = child->next_window()) {
    if (depth_of(child) >= 2 && (child->relation == RELATION_CAPTIONED_CHILD ||
                                 child->relation == RELATION_FOREIGN_CHILD)) {
      for (WININFO* up = child->parent_window(); up != nullptr; up = up->parent_window()) {
        if (location_empty(&up->visible_part)) {
          copy_loc(&up->visible_part, &up->loc);
          up->window_flags |= WIN_CUT_ABOVE;
        }
        loc_diff_loc(&up->visible_part, &child->loc);
        if ((up->window_flags & WIN_SEPARATE) != 0) break;
      }
    }
    cut_overlapped_windows(child);
  }
}

// Each record's visible location is the part of its location its ancestors leave visible.
void settle_visibility(WININFO* record, const location* visible_above) {
  for (; record != nullptr; record = record->next_window()) {
    delete_loc_region(&record->visible_loc);
    copy_loc(&record->visible_loc, &record->loc);
    if (visible_above != nullptr) location_combine_loc(&record->visible_loc, visible_above, RGN_AND);
    if (location_empty(&record->visible_loc)) record->visibility = AREA_NOT_VISIBLE;
    else if (loc_equal_loc(&record->visible_loc, &record->loc)) record->visibility = AREA_FULLY_VISIBLE;
    else record->visibility = AREA_PARTLY_VISIBLE;
    settle_visibility(record->first_child_window(), &record->visible_loc);
  }
}

}  // namespace

WININFO* read_window_record(Situation* situation, HWND window, WININFO* parent, WININFO* previous) {
  auto* record = new WININFO(parent, situation->map_count);
  if (record == nullptr) return nullptr;
  if (parent != nullptr) {
    record->dialog_units[0] = parent->dialog_units[0];
    record->dialog_units[1] = parent->dialog_units[1];
  }
  record->rules_by_map = new (std::nothrow) DetRule*[situation->map_count]();
  record->result = window == nullptr && parent == nullptr
                       ? fill_desktop(record, situation, previous)
                       : fill_wininfo(record, situation, window, previous);
  if (record->result == WINDOW_KEPT && (situation->flags & 2) != 0) {
    long units[2];
    record_dialog_units(record, units);
  }
  return record;
}

int build_window_tree(Situation* situation, int retries, Situation* previous) {
  if (++build_counter >= build_cycle) build_counter = 0;
  WININFO* previous_root =
      build_counter != 0 && previous != nullptr ? static_cast<WININFO*>(previous->window_root) : nullptr;
  for (;; --retries) {
    delete_loc_region(&situation->caret_loc);
    situation->caret_window = read_caret(&situation->caret_rect);
    if (accessibility_message == 0) accessibility_message = RegisterWindowMessageW(u"GDI+ Accessibility");
    WININFO* root = read_window_record(situation, nullptr, nullptr, previous_root);
    DWORD result = root != nullptr ? root->result : WINDOW_TREE_FAILED;
    if (result == WINDOW_KEPT) {
      situation->window_root = root;
      settle_visibility(root, nullptr);
      cut_overlapped_windows(root);
      if ((situation->flags & SITUATION_REFRESHED) == 0) situation->refresh_counter = 0;
      return 0;
    }
    situation->foreground_record = situation->focus_record = situation->third_record = nullptr;
    delete root;
    if (retries <= 0 || result == WINDOW_TREE_FAILED) break;
  }
  situation->window_step_failed = 1;
  return WINDOW_TREE_FAILED;
}

// Every record whose rules are not matched yet (new ones, and those kept from the previous
// situation, which lost the mark) matches the window rules of its map chain, parents first so
// that each takes its parent's inherited word.
namespace {
void match_window_rules(WININFO* record) {
  for (; record != nullptr; record = record->next_window()) {
    if ((record->window_flags & WIN_RULES_MATCHED) == 0) record->match_rules();
    match_window_rules(record->first_child_window());
  }
}
}  // namespace

void window_pre_step(Situation* situation, Situation* previous) {
  clear_metrics_cache();
  if (build_window_tree(situation, 2, previous) == 0)
    match_window_rules(static_cast<WININFO*>(situation->window_root));
}
