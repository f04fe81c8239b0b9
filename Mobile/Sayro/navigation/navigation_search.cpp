// Searching areas for the reading cursor: inside one scope in reading order with the wrap
// back to the start, in widening circles from the focus (control, cursor area, window,
// application windows, screen), and the object search of the action wait.
#include <windows.h>

#include "area.h"
#include "area_types.h"
#include "focus_info.h"
#include "navigation.h"
#include "navigation_internal.h"
#include "reader_situation.h"
#include "reading_cursor.h"
#include "situation.h"

OPERATION_MARKER* text_search_slot = nullptr;
OPERATION_MARKER* object_search_slot = nullptr;
OPERATION_AREA* criteria_search_slot = nullptr;

namespace {

constexpr DWORD WINDOW_LEVEL_BIT = 0x4;
constexpr DWORD TEXT_LEVEL_BIT = 0x2000;

DWORD search_direction() {
  if (object_search_slot != nullptr) return object_search_slot->direction;
  if (text_search_slot != nullptr) return text_search_slot->direction;
  if (criteria_search_slot != nullptr) return criteria_search_slot->direction;
  return SEARCH_FORWARD;
}

DWORD search_scope() {
  if (object_search_slot != nullptr) return object_search_slot->scope;
  if (text_search_slot != nullptr) return text_search_slot->scope;
  if (criteria_search_slot != nullptr) return criteria_search_slot->scope;
  return 0;
}

bool accepts(Area* area) {
  VirtualFocus* cursor = current_situation != nullptr ? current_situation->current_cursor : nullptr;
  if (cursor == nullptr) return false;
  if (object_search_slot != nullptr) return cursor->text_matches(area, object_search_slot) != 0;
  if (text_search_slot != nullptr) return cursor->text_matches(area, text_search_slot) != 0;
  if (criteria_search_slot != nullptr) return cursor->matches_search(area, criteria_search_slot) != 0;
  return false;
}

Area* last_member(Area* scope) {
  Area* a = scope->links[2].first_child;
  if (a == nullptr) return nullptr;
  for (;;) {
    while (a->links[2].next != nullptr) a = a->links[2].next;
    if (a->links[2].first_child == nullptr) return a;
    a = a->links[2].first_child;
  }
}

Area* search_forward(Area* start, Area* scope) {
  if (start != nullptr)
    for (Area* a = start->next_vf(scope); a != nullptr; a = a->next_vf(scope))
      if (accepts(a)) return a;
  for (Area* a = scope->next_vf(scope); a != nullptr && a != start; a = a->next_vf(scope))
    if (accepts(a)) return a;
  return nullptr;
}

Area* search_backward(Area* start, Area* scope) {
  if (start != nullptr)
    for (Area* a = start->prev_vf(scope); a != nullptr; a = a->prev_vf(scope))
      if (accepts(a)) return a;
  for (Area* a = last_member(scope); a != nullptr && a != start; a = a->prev_vf(scope))
    if (accepts(a)) return a;
  return nullptr;
}

// The start area of a search by the focus kind.
Area* search_start(ReaderSituation* rs, VirtualFocus* cursor) {
  const FocusInfo& info = rs->current_info;
  switch (info.focus_kind) {
    case FOCUS_KIND_AREA: return info.focus_area != nullptr ? info.focus_area : cursor->area;
    case FOCUS_KIND_TEXT:
      if (info.line_start != nullptr) return info.line_start;
      if (info.text_segment != nullptr) return info.text_segment;
      return info.focus_area != nullptr ? info.focus_area : cursor->area;
    case FOCUS_KIND_CONTROL: return info.control_area != nullptr ? info.control_area : cursor->area;
    default: return cursor->area;
  }
}

Area* screen_root(ReaderSituation* rs) {
  return rs->situation != nullptr ? rs->situation->root : nullptr;
}

// One circle of the widening search: null when the scope is missing or holds no match.
Area* search_circle(Area* start, Area* scope) {
  if (scope == nullptr) return nullptr;
  return search_in_area(start != nullptr && start->lies_within(scope) ? start : nullptr, scope);
}

Area* search_application_windows(ReaderSituation* rs, Area* start) {
  Applic* application = application_of(rs);
  for (List3* e = rs->reading_cursors.first; e != nullptr; e = e->next) {
    VirtualFocus* c = static_cast<Focus*>(e)->get_virtualfocus();
    if (c == nullptr || c->area == nullptr || c->area->application != application) continue;
    if (Area* found = search_circle(start, c->area)) return found;
  }
  return nullptr;
}

// The circles from `first` outwards by the scope.
Area* widening_search(ReaderSituation* rs, Area* start, Area* first, DWORD scope) {
  if (Area* found = search_circle(start, first)) return found;
  if (scope == SCOPE_CONTROL) return nullptr;
  if (scope >= SCOPE_WINDOW)
    if (Area* found = search_circle(start, window_level_area(start))) return found;
  if (scope >= SCOPE_APPLICATION)
    if (Area* found = search_application_windows(rs, start)) return found;
  if (scope >= SCOPE_SCREEN) return search_circle(start, screen_root(rs));
  return nullptr;
}

Area* first_circle(ReaderSituation* rs, VirtualFocus* cursor, DWORD scope) {
  if (scope != SCOPE_CONTROL) return cursor->area;
  if (rs->current_info.focus_kind == FOCUS_KIND_CONTROL) return rs->current_info.control_area;
  if (rs->current_info.focus_kind == FOCUS_KIND_TEXT) return rs->current_info.text_segment;
  return cursor->area;
}

// A control whose label is its own text: a check box, a radio button, a button by its caption;
// not a window, which its title labels.
bool labelled_by_own_text(const Area* area) {
  switch (area->type) {
    case CHECKCONTROL: case RADIOCONTROL: case CHECKBOX: case RADIO:
      return true;
    default:
      return area->labels_before == area && area->type > INVALID && area->type < AREA_TYPE_ROWS &&
             (area_data[area->type].level_bits & WINDOW_LEVEL_BIT) == 0;
  }
}

}  // namespace

Applic* application_of(ReaderSituation* rs) {
  Area* window = rs->current_info.window_area;
  return window != nullptr ? window->application : rs->application;
}

Area* window_level_area(Area* area) {
  for (Area* a = area; a != nullptr; a = a->parent_area())
    if (a->type > INVALID && a->type < AREA_TYPE_ROWS &&
        (area_data[a->type].level_bits & WINDOW_LEVEL_BIT) != 0)
      return a;
  return nullptr;
}

Area* search_in_area(Area* start, Area* scope) {
  if (scope == nullptr) return nullptr;
  return search_direction() == SEARCH_FORWARD ? search_forward(start, scope)
                                              : search_backward(start, scope);
}

int place_cursor_at_found(ReaderSituation* rs, Area* found, DWORD mode, DWORD scope) {
  VirtualFocus* before = rs->current_cursor;
  if (scope >= SCOPE_WINDOW && scope != SCOPE_CONTROL) {
    for (Area* a = found; a != nullptr; a = a->parent_area()) {
      if (VirtualFocus* c = find_cursor_for_area(rs, a, 1)) {
        rs->current_cursor = c;
        break;
      }
    }
  }
  if (rs->current_cursor == nullptr) return 0;
  FocusInfo info;
  info.focus_area = found;
  copy_loc(&info.loc, &found->loc);
  // A text found becomes the cursor's line, so that the next line move goes on from it.
  if (found->type > INVALID && found->type < AREA_TYPE_ROWS &&
      (area_data[found->type].level_bits & TEXT_LEVEL_BIT) != 0) {
    info.focus_kind = FOCUS_KIND_TEXT;
    info.text_segment = found;
  } else if (labelled_by_own_text(found)) {
    // A control found by its own text (a radio button's caption) is taken whole, as a focused
    // control is: said once, by its label, with its kind and state.
    info.focus_kind = FOCUS_KIND_CONTROL;
    info.control_area = found;
  }
  rs->current_cursor->follow_focus(&info, mode);
  rs->edit_movement = 1;
  return rs->current_cursor == before ? 3 : 6;
}

int search_move(ReaderSituation* rs, VirtualFocus* cursor, DWORD code) {
  rs->advance_focus_stages(3);
  DWORD scope = search_scope();
  Area* start = search_start(rs, cursor);
  if (cursor->is_control_reader()) {
    if (code == MOVE_SEARCH_TEXT) start = cursor->area;
    if (scope == SCOPE_CONTROL) return 0;
  }
  if (start != nullptr && (start->flags2 & AREA_NAVIGATED_BY_CURSOR) != 0) {
    int answer = cursor->move_into_area(start, criteria_search_slot);
    if (answer != 0) return answer;
  }
  Area* found = widening_search(rs, start, first_circle(rs, cursor, scope), scope);
  return found != nullptr ? place_cursor_at_found(rs, found, 1, scope) : 0;
}

int wait_object_search(const void* record) {
  ReaderSituation* rs = current_situation;
  if (rs == nullptr || record == nullptr) return 0;
  object_search_slot = static_cast<OPERATION_MARKER*>(const_cast<void*>(record));
  Area* start = rs->current_info.focus_area;
  DWORD scope = object_search_slot->scope;
  Area* found = search_circle(start, window_level_area(start));
  if (found == nullptr && scope >= SCOPE_APPLICATION && scope != SCOPE_CONTROL)
    found = search_application_windows(rs, start);
  if (found == nullptr && scope >= SCOPE_SCREEN && scope != SCOPE_CONTROL)
    found = search_circle(start, screen_root(rs));
  object_search_slot = nullptr;
  return found != nullptr ? 1 : 0;
}
