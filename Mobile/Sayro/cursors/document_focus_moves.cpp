// The document cursor's movements: navigation by objects, lines and characters, finding the
// place again from the path after a new situation, the nearest leaf to a rectangle, the focus
// information and the character position.
#include <climits>
#include <cstdlib>
#include <new>

#include "area.h"
#include "area_types.h"
#include "compute_position.h"
#include "document_focus.h"
#include "focus_info.h"
#include "link_orders.h"
#include "reader_situation.h"
#include "situation.h"
#include "text_runs.h"

namespace {

constexpr DWORD AREA_FLAG_OWN_SHIFT = 0x1000000;  // compared with the scroll shift alone
constexpr int LOC_EQUAL = 1;

bool right_to_left(ReaderSituation* rs) {
  return rs != nullptr && rs->situation != nullptr && rs->situation->right_to_left != 0;
}

void set_unit(ReaderSituation* rs, DWORD unit) {
  if (rs != nullptr) rs->movement_unit = unit;
}

FocusInfo* first_info(ReaderSituation* rs) { return rs != nullptr ? &rs->current_info : nullptr; }

bool rect_empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

long gap(long a_low, long a_high, long b_low, long b_high) {
  if (a_high <= b_low) return b_low - a_high;
  if (b_high <= a_low) return a_low - b_high;
  return 0;
}

bool contains(const RECT& outer, const RECT& inner) {
  return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
         outer.bottom >= inner.bottom;
}

bool intersects(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The first segment of the screen's row of texts the area stands on: a row whose segments are
// all texts (an appointment's time and subject); null for any other (a check box beside its
// label, a scroll bar beside its arrow), whose pieces keep their own lines.
Area* text_row_start(Area* area) {
  if (area == nullptr || area->type != TEXT) return nullptr;
  Area* start = area->first_segment_on_line(ORDER_SEGMENTS);
  if (start == nullptr) return nullptr;
  for (Area* segment = start; segment != nullptr; segment = segment->next_segment_on_line(ORDER_SEGMENTS))
    if (segment->type != TEXT) return nullptr;
  return start;
}

// The reading order's next (previous) line after (before) the row of `from`: the cursor moves
// by the screen's rows, not by the pieces of a row.
Area* next_row(Area* from, Area* scope) {
  Area* next = from->next_vf_object(scope);
  while (next != nullptr && on_one_row(next, from)) next = next->next_vf_object(scope);
  return next;
}

Area* prev_row(Area* from, Area* scope) {
  Area* first = from;
  for (Area* before = from->prev_vf_object(scope); before != nullptr && on_one_row(before, from);
       before = before->prev_vf_object(scope))
    first = before;
  Area* before = first->prev_vf_object(scope);
  if (before == nullptr) return nullptr;
  for (Area* earlier = before->prev_vf_object(scope); earlier != nullptr && on_one_row(earlier, before);
       earlier = earlier->prev_vf_object(scope))
    before = earlier;
  return before;
}

// Whether `stop` is the only stop inside `control`, with what lies inside `stop`.
bool only_stop_inside(Area* control, Area* stop) {
  for (Area* a = control->next_vf(control); a != nullptr && a != control; a = a->next_vf(control))
    if (is_object_stop(a) && !a->lies_within(stop)) return false;
  return true;
}

// A window's own area (an application, the screen, the root) rather than a line in it: a cursor
// made without a focus stands on it.
bool is_window_level(const Area* area) {
  constexpr DWORD WINDOW_LEVELS = 0x7;  // levels 0 to 2: the root, the screen, the windows
  return area->parent_area() == nullptr || (area_data[area->type].level_bits & WINDOW_LEVELS) != 0;
}

// The bound on the stops one control holds (a box and its control around it), which a move
// steps over.
constexpr int STOPS_OF_ONE_CONTROL = 8;

// The control an area belongs to, for the moves by link or control: the nearest stop at or above
// it, and above that a stop that holds no other (a check box's control around its box and label);
// null without one.
Area* control_of(Area* area, Area* scope) {
  if (area == nullptr) return nullptr;
  // A label beside its control (a check box's text) belongs to the control it labels.
  if (!is_object_stop(area) && area->parent_area() != nullptr)
    for (Area* sibling = area->parent_area()->first_child_area(); sibling != nullptr; sibling = sibling->next_area())
      if (sibling != area && is_object_stop(sibling) && (sibling->labels_before == area || sibling->labels_after == area))
        return sibling;
  Area* stop = area;
  while (stop != nullptr && stop != scope && !is_object_stop(stop)) stop = stop->parent_area();
  if (stop == nullptr || stop == scope) return nullptr;
  for (Area* up = stop->parent_area(); up != nullptr && up != scope && is_object_stop(up) && only_stop_inside(up, stop);
       up = up->parent_area())
    stop = up;
  return stop;
}

}  // namespace

bool on_one_row(Area* a, Area* b) {
  Area* row = text_row_start(a);
  return row != nullptr && row == text_row_start(b);
}

// ---- Navigation ----

void DocumentFocus::set_current_at_line(Area* line, int result_code, int* result) {
  current = line;
  *result = result_code;
}

int DocumentFocus::navigate(ReaderSituation* rs, DWORD code) {
  if (rs != nullptr) rs->advance_focus_stages(3);
  int r = 0;
  // A move to the next or previous link or control goes past the stops of the control the
  // cursor is on; with none there a cursor on a line stays where it was (not on the whole object
  // around that line, a list said row after row).
  const bool by_object = code <= MOVE_PREV_OBJECT;
  struct {
    long level = 0;
    Area* current = nullptr;
    Area* object = nullptr;
    DWORD position_valid = 0;
  } const before = {level(), current, object, position_valid};
  Area* own_control = by_object ? control_of(level() == LEVEL_OBJECTS ? object : current, scope()) : nullptr;
  // Preparation by code.
  if (by_object && level() != LEVEL_OBJECTS) {
    find_object();
    set_level(LEVEL_OBJECTS);
    enter_object();
    position_valid = 0;
  } else if ((code >= 4 && code <= 9) || (code >= 25 && code <= 32)) {
    if (level() == LEVEL_OBJECTS) {
      set_level(LEVEL_LINES);
      get_focus_info(first_info(rs), 0);
      if (code == 4 || code == 5) {
        position_valid = 1;
        set_unit(rs, UNIT_FIRST_CHAR);
      }
    } else if (position_valid == 0) {
      reset_position();
      position_valid = 1;
    }
  } else if (code >= MOVE_LINE_ABOVE && code <= 17) {
    if (right_to_left(rs)) return 0;
    bool settled = (level() == LEVEL_CHARACTERS && position_valid != 0) ||
                   current == nullptr || current->links[3].line_start == nullptr;
    if (!settled) {
      bool line_with_position = level() == LEVEL_LINES && position_valid != 0;
      set_level(LEVEL_CHARACTERS);
      FocusInfo* info = first_info(rs);
      get_focus_info(info, 0);
      if (!line_with_position && info != nullptr) set_char_position(info->text_runs, 0);
      if (line_with_position) position_valid = 1;
    }
  } else if (code == MOVE_CHARACTERS) {
    set_unit(rs, UNIT_LINE);
    FocusInfo* info = first_info(rs);
    if (level() == LEVEL_CHARACTERS) {
      set_level(LEVEL_LINES);
      get_focus_info(info, 0);
      reset_position();
      if (info != nullptr) set_char_position(info->text_runs, 0);
      rebuild_path();
      current = nullptr;
      return 0;
    }
    if (right_to_left(rs)) return 0;
    if (current == nullptr) enter_object();
    if (current != nullptr && current->links[3].line_start != nullptr) {
      set_level(LEVEL_CHARACTERS);
      reset_position();
      get_focus_info(info, 0);
      if (info != nullptr) set_char_position(info->text_runs, 0);
    }
  }
  if (code <= 25) r = move_by_code(rs, code);
  for (int steps = 0; by_object && r != 0 && own_control != nullptr && steps < STOPS_OF_ONE_CONTROL; ++steps) {
    if (control_of(object, scope()) != own_control) break;
    r = move_by_code(rs, code);
  }
  bool on_a_line = before.current != nullptr && before.current != scope() && !is_window_level(before.current);
  if (by_object && on_a_line && (r == 0 || (own_control != nullptr && control_of(object, scope()) == own_control))) {
    r = 0;
    set_level(before.level);
    current = before.current;
    object = before.object;
    position_valid = before.position_valid;
  }
  if (r != 0 && code <= MOVE_PREV_LINE) scroll_start_for_object();
  rebuild_path();
  current = nullptr;  // the next revalidation finds the place again from the path
  return r;
}

int DocumentFocus::move_by_code(ReaderSituation* rs, DWORD code) {
  int r = 0;
  switch (code) {
    case MOVE_NEXT_OBJECT:
    case MOVE_PREV_OBJECT: {
      set_unit(rs, UNIT_OBJECT);
      Area* stop = code == MOVE_NEXT_OBJECT ? next_object_stop(object, scope())
                                            : prev_object_stop(object, scope());
      if (stop != nullptr) {
        object = stop;
        set_level(LEVEL_OBJECTS);
        enter_object();
        position_valid = 0;
        r = code == MOVE_NEXT_OBJECT ? 2 : 1;
      }
      break;
    }
    case MOVE_NEXT_LINE: {
      set_unit(rs, UNIT_LINE);
      Area* next = nullptr;
      if (level() == LEVEL_OBJECTS) {
        enter_object();
        next = current;
        if (next != nullptr) r = 2;
      } else if (current != nullptr) {
        next = next_row(current, scope());
        if (next != nullptr) set_current_at_line(next, 2, &r);
      }
      set_level(LEVEL_LINES);
      reset_position();
      break;
    }
    case MOVE_PREV_LINE: {
      set_unit(rs, UNIT_LINE);
      Area* from = level() == LEVEL_OBJECTS ? object : current;
      Area* before = from == nullptr                ? nullptr
                     : level() == LEVEL_OBJECTS ? from->prev_vf_object(scope())
                                                : prev_row(from, scope());
      if (before != nullptr) set_current_at_line(before, 1, &r);
      set_level(LEVEL_LINES);
      reset_position();
      break;
    }
    case 4: case 5: case 6: case 7: case 8: case 9: case 14: case 15: case 25:
      r = 9;  // the caller moves within the line
      break;
    case MOVE_TOP: {
      Area* first = scope() != nullptr ? scope()->next_vf_object(scope()) : nullptr;
      if (first != nullptr && first != current) {
        current = first;
        set_unit(rs, UNIT_LINE);
        set_level(LEVEL_LINES);
        reset_position();
        r = 1;
      }
      break;
    }
    case MOVE_BOTTOM: {
      Area* last = nullptr;
      for (Area* a = scope() != nullptr ? scope()->next_vf_object(scope()) : nullptr;
           a != nullptr; a = a->next_vf_object(scope()))
        last = a;
      if (last != nullptr && last != current) {
        current = last;
        set_level(LEVEL_LINES);
        reset_position();
        r = 2;
        set_unit(rs, UNIT_LINE);
      }
      break;
    }
    case MOVE_LINE_ABOVE:
    case MOVE_LINE_BELOW: {
      set_unit(rs, UNIT_LINE);
      Area* line = current == nullptr ? nullptr
                   : code == MOVE_LINE_ABOVE ? current->prev_line(3)
                                             : current->next_line(3);
      if (line != nullptr) {
        set_current_at_line(line, code == MOVE_LINE_ABOVE ? 1 : 2, &r);
        reset_position();
        FocusInfo* info = first_info(rs);
        get_focus_info(info, 0);
        if (info != nullptr) set_char_position(info->text_runs, 0);
      }
      break;
    }
    default:
      break;  // 16 to 24: nothing
  }
  return r;
}

// The start of its pane's view that would show the object with a quarter of the view around
// it. The view is not scrolled: scrolling the application on every move would change what
// the user sees, so the start is only computed.
long DocumentFocus::scroll_start_for_object() {
  Area* shown = object != nullptr ? object : current;
  Area* pane = shown;
  while (pane != nullptr && pane->type != PANE) pane = pane->parent_area();
  if (shown == nullptr || pane == nullptr) return 0;
  const RECT& view = pane->loc.rectangle;
  long margin = (view.bottom - view.top) / 4;
  return ComputePosition(view.top, view.bottom, shown->loc.rectangle.top,
                         shown->loc.rectangle.bottom, margin, margin, LONG_MIN, LONG_MAX, 1,
                         view.top);
}

// ---- Finding the place again ----

int DocumentFocus::refind_by_path(int* moved) {
  *moved = 0;
  PathStep* step = outermost_step();
  if (step == nullptr || scope() == nullptr) return 0;
  long dx = 0, dy = 0;
  RECT now = scope()->extra != nullptr ? scope()->extra->extra_rect : RECT{};
  if (!rect_empty(now) && !rect_empty(scroll_rect)) {
    dx = now.left - scroll_rect.left;
    dy = now.top - scroll_rect.top;
  }
  if (dx != 0 || dy != 0) *moved = 1;
  Area* at = scope();
  // The outermost step is the scope itself.
  if (step->type == scope()->type) step = step->prev_step();
  while (step != nullptr) {
    long cx = dx, cy = dy;
    if ((at->flags & AREA_FLAG_SCROLLED) != 0 && at->extra != nullptr) {
      PathStep* own = step->next_step();
      if (own != nullptr) {
        cx += own->extra_x - at->extra->horizontal_scroll();
        cy += own->extra_y - at->extra->vertical_scroll();
      }
    }
    Area* found = nullptr;
    for (Area* c = at->links[2].first_child; c != nullptr && found == nullptr;
         c = c->links[2].next) {
      bool own_shift = (c->flags & AREA_FLAG_OWN_SHIFT) != 0;
      long sx = own_shift ? dx : cx, sy = own_shift ? dy : cy;
      if (c->type == step->type &&
          loc_compare_loc_offset(&c->loc, &step->loc, sx, sy, 0) == LOC_EQUAL) {
        found = c;
        if (sx != 0 || sy != 0) *moved = 1;
      }
    }
    if (found == nullptr) {
      RECT target = innermost_step()->loc.rectangle;
      OffsetRect(&target, dx, dy);
      if (dx != 0 || dy != 0) *moved = 1;
      locate_nearest(&target, dy <= 0);
      set_level(LEVEL_LINES);
      if (current == nullptr) {
        current = scope()->links[2].first_child != nullptr ? scope()->links[2].first_child
                                                           : scope();
      }
      while (current->links[2].first_child != nullptr) current = current->links[2].first_child;
      return 0;
    }
    current = found;
    at = found;
    step = step->prev_step();
  }
  if (level() == LEVEL_OBJECTS) {
    object = current;
    current = nullptr;
  }
  return 1;
}

void DocumentFocus::revalidate() {
  bool done = false;
  if (frozen == 0 && current != nullptr && (mode & VF_KEEP_POSITION) == 0) {
    Area* was_current = current;
    Area* was_segment = segment;
    Area* was_object = object;
    long was_offset = offset, was_index = char_index;
    DWORD was_valid = position_valid;
    int moved = 0;
    refind_by_path(&moved);
    if (moved == 0) {
      current = was_current;
      segment = was_segment;
      object = was_object;
      offset = was_offset;
      char_index = was_index;
      position_valid = was_valid;
    }
    if (current != nullptr) locate_segment();
    done = true;
  } else if (current != nullptr) {
    locate_segment();
    done = true;
  }
  if (!done) {
    int moved = 0;
    if (refind_by_path(&moved) == 0) {
      set_level(LEVEL_LINES);
      reset_position();
    }
    if (level() == LEVEL_OBJECTS) {
      enter_object();
      position_valid = 0;
    } else {
      locate_segment();
    }
  }
  bool text = current != nullptr && (current->type == TEXTLINK || current->type == TEXT);
  method = level() != LEVEL_OBJECTS && text ? DOCUMENT_METHOD_TEXT : DOCUMENT_METHOD_OTHER;
}

// ---- The nearest area ----

int DocumentFocus::locate_nearest(const RECT* target, int prefer_first) {
  Area* containing_leaf = nullptr;
  Area* intersecting_leaf = nullptr;
  Area* containing_parent = nullptr;
  Area* nearest_leaf = nullptr;
  long nearest = LONG_MAX;
  for (Area* a = scope(); a != nullptr; a = a->next_vf(scope())) {
    const RECT& r = a->loc.rectangle;
    bool leaf = a->links[2].first_child == nullptr;
    if (!leaf) {
      if (contains(r, *target)) containing_parent = a;
      continue;
    }
    if (contains(r, *target)) containing_leaf = a;
    if (intersects(r, *target)) {
      bool keep_first = prefer_first != 0 && intersecting_leaf != nullptr &&
                        !contains(intersecting_leaf->loc.rectangle, r);
      if (!keep_first) intersecting_leaf = a;
    }
    long d = 2 * gap(r.top, r.bottom, target->top, target->bottom) +
             gap(r.left, r.right, target->left, target->right);
    if (d < nearest) {
      nearest = d;
      nearest_leaf = a;
    }
  }
  Area* choice = nullptr;
  if (containing_leaf != nullptr) {
    choice = intersecting_leaf != nullptr &&
                     contains(containing_leaf->loc.rectangle, intersecting_leaf->loc.rectangle)
                 ? intersecting_leaf
                 : containing_leaf;
  } else if (intersecting_leaf != nullptr) {
    choice = intersecting_leaf;
  } else if (containing_parent != nullptr) {
    choice = containing_parent;
  } else {
    choice = nearest_leaf;
  }
  if (choice == nullptr) return 0;
  current = choice;
  if (level() == LEVEL_OBJECTS) set_level(LEVEL_LINES);
  reset_position();
  return 1;
}

// ---- Focus information and the character position ----

namespace {

// The line start of `from` (order 2) and the runs of its line, over the info's area; a line
// (mode 2) is the screen's row of texts it stands on, whole.
void build_line_runs(FocusInfo* info, Area* from, int mode) {
  Area* line_start = from->first_segment_on_line(2);
  if (line_start == nullptr) line_start = from;
  info->line_start = line_start;
  info->text_runs = new (std::nothrow) TextRuns();
  if (info->text_runs == nullptr) return;
  Area* row = mode == 2 ? text_row_start(from) : nullptr;
  if (row != nullptr)
    info->text_runs->build_from_segments(row, info->focus_area, mode, nullptr, ORDER_SEGMENTS);
  else
    info->text_runs->build_from_segments(line_start, info->focus_area, mode, nullptr);
}

// A location the reader can point at: it has a width and a height.
bool is_usable(const location* where) { return location_empty(where) == FALSE; }

// The union of the segments (order 1) of the link's lines that are pieces of the same link
// (text links of one link share their extra record).
void text_link_location(Area* link, location* out) {
  copy_loc(out, &link->loc);
  if (link->extra == nullptr) return;
  for (Area* s = link->first_line(1); s != nullptr; s = s->next_segment_in_object(1))
    if (s->type == TEXTLINK && s->extra == link->extra) loc_or_rect(out, &s->loc.rectangle);
}

}  // namespace

void DocumentFocus::get_focus_info(FocusInfo* info, DWORD) {
  revalidate();
  if (info == nullptr) return;
  delete info->text_runs;
  info->text_runs = nullptr;
  empty_loc(&info->loc);
  if (level() == LEVEL_OBJECTS) {
    bool text_link = object != nullptr && object->type == TEXTLINK;
    info->focus_kind = text_link ? 0 : 2;
    info->control_area = object;
    if (current != nullptr) build_line_runs(info, current, 2);
    info->caret_index = 0;
    if (text_link)
      text_link_location(object, &info->loc);
    else if (object != nullptr)
      copy_loc(&info->loc, &object->loc);
    return;
  }
  Area* from = level() == LEVEL_CHARACTERS ? segment : current;
  if (from == nullptr) return;
  build_line_runs(info, from, level() == LEVEL_CHARACTERS ? 3 : 2);
  if (current == nullptr || (current->type != TEXT && current->type != TEXTLINK)) {
    info->focus_kind = 2;
    info->control_area = current;
    if (current != nullptr) copy_loc(&info->loc, &current->loc);
    return;
  }
  info->focus_kind = 1;
  info->control_area = current;
  if (info->text_runs != nullptr) {
    char_index = info->text_runs->set_cursor_in_area(current, offset);
    info->caret_index = char_index;
    info->text_runs->set_cursor(char_index);
    long at_offset = 0;
    Area* at = info->text_runs->area_at(char_index, &at_offset);
    if (at != nullptr) {
      current = at;
      offset = at_offset;
    }
  }
  segment = current;
  text_location(info);
  if (level() == LEVEL_CHARACTERS && !is_usable(&info->loc) && info->text_runs != nullptr)
    info->text_runs->get_location(&info->loc);
}

// With a valid position the character's rectangle (the current area's location when the
// character has none), else the rectangle of the line; the info's location starts empty.
void DocumentFocus::text_location(FocusInfo* info) {
  if (position_valid != 0 && info->text_runs != nullptr) {
    RECT character = info->text_runs->char_at(char_index)->rect;
    if (IsRectEmpty(&character))
      copy_loc(&info->loc, &current->loc);
    else
      copy_loc(&info->loc, &character);
  }
  if (!is_usable(&info->loc) && info->line_start != nullptr)
    copy_loc(&info->loc, &info->line_start->links[2].bounds);
}

void DocumentFocus::set_char_position(TextRuns* runs, long index) {
  char_index = index;
  if (runs == nullptr) return;
  runs->set_cursor(index);
  long at_offset = 0;
  Area* at = runs->area_at(index, &at_offset);
  if (at == nullptr) return;
  offset = at_offset;
  if (at != current) {
    current = at;
    locate_segment();
  }
}
