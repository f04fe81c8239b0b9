// The document cursor: its pools, its path of ancestor records and its basic steps (locating
// the segment and the object, resetting the position, entering the object, rebuilding the path).
#include "document_focus.h"

#include "area.h"
#include "area_types.h"
#include "mstring.h"
#include "reader_situation.h"
#include "situation.h"

// ---- PathStep ----

namespace {

constexpr DWORD AREA_FLAG_HAS_SCROLL_POSITION = 0x100000;

void record_area(PathStep* step, Area* area) {
  step->type = area->type;
  copy_loc(&step->loc, &area->loc);
  if ((area->flags & AREA_FLAG_HAS_SCROLL_POSITION) != 0 && area->extra != nullptr) {
    step->extra_x = area->extra->horizontal_scroll();
    step->extra_y = area->extra->vertical_scroll();
  }
  if (area->type == PANE && area->second_text != nullptr) set_mstring(&step->text, area->second_text);
}

}  // namespace

PathStep::PathStep(Area* area, LIST3* list) : List3(list), type(area->type) {
  record_area(this, area);
}

PathStep::PathStep(const PathStep* other, LIST3* list)
    : List3(list), type(other->type), extra_x(other->extra_x), extra_y(other->extra_y) {
  copy_loc(&loc, &other->loc);
  if (other->text != nullptr) set_mstring(&text, other->text);
}

PathStep::~PathStep() {
  empty_loc(&loc);
  set_mstring(&text, nullptr);
}

// ---- Object stops ----

bool is_object_stop(Area* area) {
  if (area == nullptr || (area_data[area->type].reader_flags & 1) == 0) return false;
  return area->type != TEXTLINK || area->is_first_in_textlink() != 0;
}

namespace {

Area* first_stop_after(Area* area, Area* scope) {
  for (Area* a = area->next_vf(scope); a != nullptr && a != scope; a = a->next_vf(scope))
    if (is_object_stop(a)) return a;
  return nullptr;
}

// The innermost stop inside `stop`, or the stop itself.
Area* innermost_stop(Area* stop) {
  Area* inner = first_stop_after(stop, stop);
  return inner != nullptr ? inner : stop;
}

bool has_stop_inside(Area* stop) { return first_stop_after(stop, stop) != nullptr; }

Area* stop_ancestor(Area* area, Area* scope) {
  for (Area* a = area; a != nullptr && a != scope; a = a->sort_parent(2))
    if (is_object_stop(a)) return a;
  return nullptr;
}

}  // namespace

Area* next_object_stop(Area* area, Area* scope) {
  if (area == nullptr) return nullptr;
  Area* stop = first_stop_after(area, scope);
  return stop != nullptr ? innermost_stop(stop) : nullptr;
}

Area* prev_object_stop(Area* area, Area* scope) {
  if (area == nullptr) return nullptr;
  Area* start = stop_ancestor(area, scope);
  if (start == nullptr || start == area) start = area->prev_vf(scope);
  for (Area* a = start; a != nullptr && a != scope; a = a->prev_vf(scope))
    if (is_object_stop(a) && !has_stop_inside(a)) return a;
  return nullptr;
}

// ---- DocumentFocus ----

DocumentFocus::DocumentFocus(Area* scope_area, DWORD flags, LIST3* list, DocumentFocus* previous)
    : VirtualFocus(DOCUMENT_METHOD_TEXT, scope_area, flags, list, previous) {
  if (previous == nullptr) {
    set_level(LEVEL_LINES);
    return;
  }
  offset = previous->offset;
  position_valid = previous->position_valid;
  scroll_rect = previous->scroll_rect;
  for (PathStep* s = previous->innermost_step(); s != nullptr; s = s->next_step())
    new PathStep(s, &path);
}

DocumentFocus::~DocumentFocus() { delete_path(); }

void DocumentFocus::delete_path() {
  while (path.first != nullptr) delete static_cast<PathStep*>(path.first);
}

int DocumentFocus::path_length() const {
  int n = 0;
  for (PathStep* s = innermost_step(); s != nullptr; s = s->next_step()) ++n;
  return n;
}

Area* DocumentFocus::Determine_Control() {
  revalidate();
  return current != nullptr ? current : object;
}

void DocumentFocus::locate_segment() {
  if (current == nullptr) return;
  if (level() <= LEVEL_LINES) {
    while (current->links[2].line_start == nullptr && current->links[2].first_child == nullptr &&
           current->parent_area() != nullptr && current != scope())
      current = current->parent_area();
  }
  Area* a = current;
  while (a->links[3].line_start == nullptr && a->links[2].first_child != nullptr)
    a = a->links[2].first_child;
  segment = a->links[3].line_start != nullptr ? a->links[3].line_start : current;
  copy_loc(&loc, &current->loc);
}

void DocumentFocus::find_object() {
  for (Area* a = current; a != nullptr && a != scope(); a = a->sort_parent(2)) {
    if (is_object_stop(a)) {
      object = a;
      return;
    }
  }
  object = current;
}

void DocumentFocus::reset_position() {
  if (current == nullptr) current = scope();
  if (current == nullptr) {
    position_valid = 0;
    return;
  }
  locate_segment();
  char_index = 0;
  offset = 0;
  find_object();
  position_valid = 0;
}

void DocumentFocus::enter_object() {
  if (object == nullptr) return;
  if (object->links[2].first_child == nullptr) {
    current = object;
    return;
  }
  Area* inside = object->next_vf_object(scope());
  current = inside != nullptr ? inside : object;
}

void DocumentFocus::rebuild_path() {
  delete_path();
  Area* from = level() == LEVEL_OBJECTS && object != nullptr ? object : current;
  for (Area* a = from; a != nullptr; a = a->sort_parent(2)) {
    new PathStep(a, &path);
    if (a == scope()) break;
  }
  scroll_rect = {};
  if (scope() != nullptr && scope()->extra != nullptr)
    scroll_rect = scope()->extra->extra_rect;
  frozen = 0;
}

void DocumentFocus::go_to(Area* area_to, long position, int, int) {
  current = area_to;
  if (level() == LEVEL_OBJECTS) set_level(LEVEL_LINES);
  reset_position();
  if (position != 0) {
    offset = position;
    position_valid = 1;
  }
}

namespace {

// The scope's content scrolled between the two situations: both carry a scroll offset and the
// offsets differ.
bool scrolled_between(const Area* before, const Area* now) {
  if (before == nullptr || now == nullptr || before->extra == nullptr || now->extra == nullptr)
    return false;
  if ((before->flags & AREA_FLAG_SCROLLED) == 0 || (now->flags & AREA_FLAG_SCROLLED) == 0)
    return false;
  return before->extra->vertical_scroll() != now->extra->vertical_scroll() ||
         before->extra->horizontal_scroll() != now->extra->horizontal_scroll();
}

}  // namespace

VirtualFocus* DocumentFocus::copy_for_situation(Area* new_scope, LIST3* list,
                                                ReaderSituation* to, ReaderSituation* from,
                                                int) {
  auto* copy = new DocumentFocus(new_scope, 0, list, this);
  if (copy == nullptr) return nullptr;
  Situation* now = to != nullptr ? to->situation : nullptr;
  Situation* before = from != nullptr ? from->situation : nullptr;
  if ((now == nullptr || (now->flags & 0x10) == 0)) copy->creation &= ~VC_RANGE;
  if (now != nullptr && before != nullptr) {
    copy->object = find_area(now->root, before->root, object);
    copy->current = find_area(now->root, before->root, current);
  }
  // After a scroll the same spot of the screen shows other text: the place is found by the
  // path, shifted by the scroll, even for a copy that keeps its position.
  if (current != nullptr && scrolled_between(scope(), new_scope)) {
    int moved = 0;
    copy->current = nullptr;
    copy->object = nullptr;
    copy->refind_by_path(&moved);
  }
  return copy;
}

VirtualFocus* make_document_focus(ReaderSituation* to, Area* area_for, DWORD flags) {
  return new DocumentFocus(area_for, flags, &to->reading_cursors, nullptr);
}

void fill_document_cursor_links(READING_CURSOR_MAKERS* makers) { makers->document_focus = make_document_focus; }

static_assert(sizeof(PathStep) <= 52, "a path step fits the 52-byte records");
