// Selection analysis: what became selected or unselected in the focus area since the previous
// situation, from the highlighted rectangles that detection found, and what part of it is
// to be spoken.
#include "applications.h"
#include "area.h"
#include "detect_atlas.h"
#include "focus.h"
#include "focus_analysis.h"
#include "focus_info.h"
#include "reader_situation.h"
#include "situation.h"

namespace {

constexpr DWORD KEY_MODIFIERS = 0x7F;
constexpr DWORD KEY_UP = 200;
constexpr DWORD KEY_LEFT = 203;
constexpr DWORD KEY_RIGHT = 205;
constexpr DWORD KEY_DOWN = 208;
constexpr DWORD BOTH_SCROLL_FLAGS = AREA_FLAG_SCROLL_POSITION | AREA_FLAG_SCROLLED;
constexpr DWORD SETTINGS_FROM_BASE = 2;  // a map's base_flags bit 1
constexpr WORD SHEET_TABLES = 1;         // the sheet mode in which tables are detected

// A location that frees its region when it goes.
struct OwnedLoc {
  location loc = {};
  ~OwnedLoc() { empty_loc(&loc); }
  bool empty() const { return location_empty(&loc) != 0; }
};

bool has_highlights(Situation* situation) {
  return situation != nullptr && situation->focus_regions.first != nullptr;
}

// The union of the situation's highlighted rectangles that lie inside the area.
void highlights_inside(Situation* situation, const Area* area, location* out) {
  empty_loc(out);
  if (situation == nullptr) return;
  for (List3* e = situation->focus_regions.first; e != nullptr; e = e->next) {
    auto* region = static_cast<FocusRegion*>(e);
    if (!loc_in_loc(&region->loc, &area->loc)) continue;
    if (location_empty(out))
      copy_loc(out, &region->loc);
    else
      location_combine_loc(out, &region->loc, RGN_OR);
  }
}

bool key_without_modifiers(const ReaderSituation* rs, std::initializer_list<DWORD> codes) {
  if (!rs->has_pending_key() || (rs->key_record.key & KEY_MODIFIERS) != 0) return false;
  for (DWORD code : codes)
    if (rs->pending_key_code() == code) return true;
  return false;
}

bool pending_key_is(const ReaderSituation* rs, DWORD a, DWORD b) {
  return rs->has_pending_key() && (rs->pending_key_code() == a || rs->pending_key_code() == b);
}

void caret_line_at(location* where, long x, const RECT& span) {
  RECT line = {x, span.top, x, span.bottom};
  copy_loc(where, &line);
}

// The first segment on the line of the area's first TEXT area; null when none.
Area* first_text_line(Area* area) {
  Area* text = area->find_first_type_in_loc(TEXT, nullptr, 0);
  if (text == nullptr) return nullptr;
  Area* start = text->first_segment_on_line(0);
  return start != nullptr ? start : text;
}

// The first character of a line in reading order.
DWORD first_code_of_line(Area* line) {
  return line != nullptr && line->text != nullptr && line->text->length > 0 ? line->text->code_at(0)
                                                                             : 0;
}

bool covers_line(const location* n, Area* line) {
  return line != nullptr && loc_in_loc(&line->loc, n);
}

// Scrolling between the situations moves the old highlight by the scrolled distance and cuts
// it to the previous focus area. True when the scroll was compensated.
bool compensate_scroll(ReaderSituation* rs, Area* area, Area* old_area, location* o,
                       const location* n) {
  Situation* before = rs->previous->situation;
  if (area->extra == nullptr || before == nullptr ||
      find_area(rs->situation->root, before->root, old_area) != area)
    return false;
  if (old_area->extra == nullptr) old_area->extra_pos(0, 0);
  if ((area->flags & BOTH_SCROLL_FLAGS) != BOTH_SCROLL_FLAGS) {
    area->flags |= AREA_FLAG_SCROLL_POSITION;
    area->flags &= ~AREA_FLAG_SCROLLED;
    area->determine_scroll(old_area, 1);
  }
  if (old_area->extra == nullptr) return true;
  long dx = old_area->extra->horizontal_scroll() - area->extra->horizontal_scroll();
  long dy = old_area->extra->vertical_scroll() - area->extra->vertical_scroll();
  if (dx == 0 && dy == 0) return true;
  offset_loc(o, dx, dy);
  const RECT& shifted = o->rectangle;
  const RECT& old_box = old_area->loc.rectangle;
  const RECT& new_box = n->rectangle;
  RECT cut = old_box;
  if (shifted.left <= old_box.left) cut.left = new_box.left;
  if (shifted.top <= old_box.top) cut.top = new_box.top;
  if (shifted.right >= old_box.right) cut.right = new_box.right;
  if (shifted.bottom >= old_box.bottom) cut.bottom = new_box.bottom;
  location cut_loc = {};
  init_loc(&cut_loc, &cut);
  location_combine_loc(o, &cut_loc, RGN_AND);
  return true;
}

struct SelectionWork {
  ReaderSituation* rs;
  FocusInfo* fi;
  Area* area;
  Area* old_area;
  bool caret;
};

// No old highlight: the new one is spoken whole, or the focus only moved onto a highlight.
void decide_without_old(SelectionWork& w, const location* n) {
  copy_loc(&w.rs->speak_clip, n);
  delete_loc_region(&w.rs->speak_clip);
  Area* area = w.fi->focus_area;
  bool list_like = area->type == LISTBOX || area->type == ITEM || area->type == EDIT;
  bool moved = loc_compare_loc(&area->loc, &w.old_area->loc, 0) != 1;
  if (list_like && moved && area->first_child_area() != nullptr) {
    Area* line = first_text_line(area);
    if (line == nullptr || covers_line(n, line)) {
      if (w.caret) caret_line_at(&w.fi->loc, n->rectangle.right, n->rectangle);
      w.fi->selection_state = area->type == EDIT && single_line(area) ? SELECTION_SELECTED
                                                                       : SELECTION_NOTHING;
      return;
    }
  }
  w.fi->selection_state = SELECTION_SELECTED;
  if (!w.caret) return;
  const RECT& box = n->rectangle;
  if (pending_key_is(w.rs->previous, KEY_UP, KEY_LEFT))
    caret_line_at(&w.fi->loc, box.left, box);
  else if (pending_key_is(w.rs->previous, KEY_RIGHT, KEY_DOWN))
    caret_line_at(&w.fi->loc, box.right, box);
  else
    copy_loc(&w.fi->loc, &box);
}

void decide_with_old(SelectionWork& w, location* o, const location* n) {
  bool compensated = !loc_equal_loc(n, o) && compensate_scroll(w.rs, w.area, w.old_area, o, n);
  OwnedLoc old_minus_new;
  copy_loc(&old_minus_new.loc, o);
  location_combine_loc(&old_minus_new.loc, n, RGN_DIFF);
  OwnedLoc d;
  DWORD state = SELECTION_NOTHING;
  if (old_minus_new.empty()) {
    state = SELECTION_SELECTED;
    copy_loc(&d.loc, o);
    location_combine_loc(&d.loc, n, RGN_XOR);
  } else if (compensated) {
    copy_loc(&d.loc, o);
    location_combine_loc(&d.loc, n, RGN_XOR);
  } else if (loc_compare_loc(n, o, 0) != 0) {
    Area* new_line = first_text_line(w.fi->focus_area);
    Area* old_line = first_text_line(w.old_area);
    if (new_line != nullptr && old_line != nullptr &&
        first_code_of_line(new_line) != first_code_of_line(old_line)) {
      state = SELECTION_SELECTED;
      copy_loc(&d.loc, n);
    } else {
      state = SELECTION_UNSELECTED;
      copy_loc(&d.loc, o);
      location_combine_loc(&d.loc, n, RGN_XOR);
    }
  } else {
    state = SELECTION_SELECTED;
    copy_loc(&d.loc, n);
  }
  location& clip = w.rs->speak_clip;
  if (d.empty()) {
    w.fi->selection_state = state | SELECTION_NO_CHANGE;
    if (!w.caret) return;
    const location& before = w.rs->previous->speak_clip;
    if (location_empty(&before))
      copy_loc(&clip, &n->rectangle);
    else
      copy_loc(&clip, &before);
    caret_line_at(&w.fi->loc, clip.rectangle.right, clip.rectangle);
    return;
  }
  w.fi->selection_state = state & ~SELECTION_NO_CHANGE;
  const RECT previous_clip = w.rs->previous->speak_clip.rectangle;
  copy_loc(&clip, &d.loc);
  if (!w.caret) return;
  const RECT& box = d.loc.rectangle;
  if (box.left < previous_clip.left)
    caret_line_at(&w.fi->loc, box.left, box);
  else if (box.right > previous_clip.right)
    caret_line_at(&w.fi->loc, box.right, box);
  else
    copy_loc(&w.fi->loc, &box);
}

// The map whose settings hold for an application's map: up its base chain while a map takes
// its settings (flags and sheet mode) from its base.
const Detect_Atlas* map_with_settings(const Detect_Atlas* map) {
  while (map != nullptr && (map->settings.base_flags & SETTINGS_FROM_BASE) != 0 &&
         map->base_map != nullptr)
    map = map->base_map;
  return map;
}

// Table mode: the focus's application has its tables detected (sheet mode 1 of the map that
// holds its settings), so a move between cells of one table compares the tables' highlights.
bool table_mode(const Area* focus_area) {
  const Applic* application = focus_area->application;
  const Detect_Atlas* map =
      map_with_settings(application != nullptr ? application->detect_atlas : nullptr);
  return map != nullptr && map->settings.sheet == SHEET_TABLES;
}

}  // namespace

void selection_analysis(ReaderSituation* rs) {
  FocusInfo* fi = &rs->current_info;
  fi->selection_state = SELECTION_NOTHING;
  ReaderSituation* previous = rs->previous;
  if (previous == nullptr || previous->current_info.focus_area == nullptr ||
      fi->focus_area == nullptr)
    return;
  SelectionWork w = {rs, fi, fi->focus_area, previous->current_info.focus_area, false};
  bool tables = false;
  if (table_mode(w.area) && w.old_area->type == CELL && w.old_area->parent_area() != nullptr &&
      w.old_area->parent_area()->type == TABLE && w.area->parent_area() != nullptr &&
      loc_compare_loc(&w.old_area->parent_area()->loc, &w.area->parent_area()->loc, 0) == 1) {
    tables = true;
    w.area = w.area->parent_area();
    w.old_area = w.old_area->parent_area();
  }
  OwnedLoc n;
  highlights_inside(rs->situation, w.area, &n.loc);
  if (!has_highlights(rs->situation)) {
    if (has_highlights(previous->situation) &&
        loc_compare_loc(&w.area->loc, &w.old_area->loc, 0) == 1)
      fi->selection_state = SELECTION_GONE;
    return;
  }
  if (n.empty()) return;
  if (tables && loc_compare_loc(&n.loc, &fi->focus_area->loc, 0) == 1) {
    DWORD before = previous->current_info.selection_state;
    fi->selection_state = (before & (SELECTION_SELECTED | SELECTION_UNSELECTED)) ? SELECTION_GONE
                                                                                  : SELECTION_NOTHING;
    return;
  }
  Focus* focus = fi->focus;
  w.caret = fi->focus_kind == FOCUS_KIND_TEXT && focus != nullptr && (focus->state & FOCUS_CARET_ONLY);
  OwnedLoc o;
  bool ignore_old = fi->focus_area->type == EDIT &&
                    key_without_modifiers(rs, {199, 200, 201, 207, 208, 209});
  if (!ignore_old) highlights_inside(previous->situation, w.area, &o.loc);
  if (o.empty())
    decide_without_old(w, &n.loc);
  else
    decide_with_old(w, &o.loc, &n.loc);
  if (!w.caret) return;
  copy_loc(&focus->loc, &fi->loc);
  RECT& r = focus->loc.rectangle;
  if (r.left == r.right && r.bottom > r.top) r.right = r.left + 1;
  build_focus_line(fi);
}
