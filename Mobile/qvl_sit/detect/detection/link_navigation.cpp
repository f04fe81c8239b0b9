// Walks of the four link orders: segments, lines, objects and the reading order.
#include "area.h"
#include "link_orders.h"

namespace {

bool starts_line(const Area* a, int k) { return (a->links[k].link_flags & LINK_STARTS_LINE) != 0; }

bool lies_in(const Area* a, const location* loc) {
  if (loc == nullptr) return true;
  const RECT& r = a->loc.rectangle;
  const RECT& l = loc->rectangle;
  return r.left >= l.left && r.top >= l.top && r.right <= l.right && r.bottom <= l.bottom;
}

bool found(const Area* a, AREA_TYPE t, const location* loc) { return a->type == t && lies_in(a, loc); }

// The deepest last descendant of a in the reading order.
Area* last_reading_descendant(Area* a) {
  while (a->links[2].first_child != nullptr) {
    a = a->links[2].first_child;
    while (a->links[2].next != nullptr) a = a->links[2].next;
  }
  return a;
}

// Takes the area out of one order.
void disconnect_in(Area* area, int k) {
  AREA_LINK& own = area->links[k];
  if (own.prev != nullptr) own.prev->links[k].next = own.next;
  if (own.next != nullptr) own.next->links[k].prev = own.prev;
  Area* parent = area->sort_parent(k);
  if (parent != nullptr && parent->links[k].first_child == area)
    parent->links[k].first_child = own.next;
  Area* containing = area->parent_area();
  if (containing != nullptr) {
    if (containing->links[k].next == area) containing->links[k].next = own.next;
    if (containing->links[k].prev == area) containing->links[k].prev = own.prev;
  }
  if (own.line_start != area && !starts_line(area, k)) return;
  // The next area takes over the line (or object) that the area started.
  for (Area* a = own.next; a != nullptr; a = a->links[k].next) {
    if (a->links[k].line_start != area) continue;
    a->links[k].line_start = own.next;
  }
  if (own.next != nullptr && own.next->links[k].line_start == own.next && starts_line(area, k))
    own.next->links[k].link_flags |= LINK_STARTS_LINE;
}

}  // namespace

Area* Area::first_segment_on_line(int k) { return starts_line(this, k) ? this : links[k].line_start; }

Area* Area::next_segment_on_line(int k) {
  Area* n = k == ORDER_COLUMNS ? links[0].next : links[k].next;
  return n != nullptr && !starts_line(n, k) ? n : nullptr;
}

Area* Area::prev_segment_on_line(int k) {
  if (starts_line(this, k)) return nullptr;
  for (Area* a = first_segment_on_line(k); a != nullptr;) {
    Area* n = a->next_segment_on_line(k);
    if (n == this) return a;
    a = n;
  }
  return nullptr;
}

Area* Area::last_segment(int k) {
  Area* a = this;
  while (Area* n = a->next_segment_on_line(k)) a = n;
  return a;
}

Area* Area::sort_parent(int k) {
  for (Area* p = parent_area(); p != nullptr; p = p->parent_area())
    if (p->links[k].first_child != nullptr) return p;
  return nullptr;
}

Area* Area::first_line(int k) {
  Area* line = first_segment_on_line(k);
  if (k != ORDER_COLUMNS || line == nullptr || line->links[1].line_start == nullptr) return line;
  return line->links[1].line_start;
}

Area* Area::first_segment_in_object(int k) { return first_line(k); }

Area* Area::next_line(int k) {
  if (k == ORDER_COLUMNS) {
    Area* line = first_segment_on_line(k);
    return line != nullptr ? line->links[1].next : nullptr;
  }
  for (Area* a = links[k].next; a != nullptr; a = a->links[k].next)
    if (starts_line(a, k)) return a;
  return nullptr;
}

Area* Area::prev_line(int k) {
  Area* line = first_segment_on_line(k);
  if (line == nullptr) return nullptr;
  Area* before = line->links[k].prev;
  if (k == ORDER_COLUMNS || before == nullptr) return before;
  return before->first_segment_on_line(k);
}

Area* Area::next_line_in_object(int k) {
  if (k != ORDER_COLUMNS) return nullptr;
  Area* line = first_segment_on_line(k);
  if (line == nullptr) return nullptr;
  Area* n = line->links[1].next;
  return n != nullptr && n->first_line(1) == line->first_line(1) ? n : nullptr;
}

Area* Area::next_segment_in_object(int k) {
  if (Area* n = next_segment_on_line(k)) return n;
  return next_line_in_object(k);
}

Area* Area::next_object(int k) {
  if (k != ORDER_COLUMNS) return next_line(k);
  Area* object = first_line(k);
  for (Area* line = next_line(k); line != nullptr; line = line->links[1].next)
    if (line->first_line(1) != object) return line;
  return nullptr;
}

Area* Area::prev_object(int k) {
  if (k != ORDER_COLUMNS) return prev_line(k);
  Area* object = first_line(k);
  Area* before = object != nullptr ? object->links[1].prev : nullptr;
  return before != nullptr ? before->first_line(1) : nullptr;
}

Area* Area::next_segment(int k) {
  if (k == ORDER_SEGMENTS) return links[0].next;
  if (Area* n = next_segment_in_object(k)) return n;
  return next_object(k);
}

Area* Area::last_line_in_same_column() {
  Area* line = first_segment_on_line(1);
  if (line == nullptr) return nullptr;
  while (Area* n = line->next_line_in_object(1)) line = n;
  return line;
}

int Area::number_of_lines_in_column() {
  int lines = 0;
  for (Area* line = first_line(1); line != nullptr; line = line->next_line_in_object(1)) ++lines;
  return lines;
}

Area* last_segment_in_column(Area* area) {
  Area* line = area != nullptr ? area->last_line_in_same_column() : nullptr;
  return line != nullptr ? line->last_segment(1) : nullptr;
}

void split_column_lines(Area* area) {
  Area* first = area != nullptr ? area->first_segment_on_line(1) : nullptr;
  Area* line = first;
  Area* last = nullptr;
  while (line != nullptr) {
    Area* next = line->next_line_in_object(1);
    line->links[1].line_start = line;
    line->links[1].link_flags |= LINK_STARTS_LINE;
    last = line;
    line = next;
  }
  // The bounds once every line stands alone: a line's object no longer reaches the next one.
  for (line = first; line != nullptr; line = line == last ? nullptr : line->links[1].next)
    set_object_bounds(line, 1);
}

Area* Area::find_first_type_in_loc(AREA_TYPE t, location* loc, int k) {
  for (Area* c = links[k].first_child; c != nullptr; c = c->links[k].next) {
    if (found(c, t, loc)) return c;
    if (Area* below = c->find_first_type_in_loc(t, loc, k)) return below;
  }
  return nullptr;
}

Area* Area::find_next_type_in_loc(AREA_TYPE t, location* loc, int k, Area* from) {
  if (from == nullptr) return nullptr;
  if (Area* below = from->find_first_type_in_loc(t, loc, k)) return below;
  for (Area* a = from; a != nullptr && a != this; a = a->parent_area()) {
    for (Area* n = a->links[k].next; n != nullptr; n = n->links[k].next) {
      if (found(n, t, loc)) return n;
      if (Area* below = n->find_first_type_in_loc(t, loc, k)) return below;
    }
  }
  return nullptr;
}

void Area::sort_disconnect() {
  for (int k = 0; k < 4; ++k) disconnect_in(this, k);
}

Area* Area::next_vf(Area* scope) {
  if (links[2].first_child != nullptr) return links[2].first_child;
  for (Area* a = this; a != nullptr && a != scope; a = a->sort_parent(2))
    if (a->links[2].next != nullptr) return a->links[2].next;
  return nullptr;
}

Area* Area::prev_vf(Area* scope) {
  if (this == scope) return nullptr;
  if (links[2].prev != nullptr) return last_reading_descendant(links[2].prev);
  Area* parent = sort_parent(2);
  return parent == scope ? nullptr : parent;
}

Area* Area::first_child_vf() {
  Area* a = this;
  while (a->links[2].first_child != nullptr) a = a->links[2].first_child;
  return a;
}

Area* Area::next_vf_object(Area* scope) {
  for (Area* a = next_vf(scope); a != nullptr; a = a->next_vf(scope))
    if (starts_line(a, 2)) return a->first_child_vf();
  return nullptr;
}

Area* Area::prev_vf_object(Area* scope) {
  Area* a = first_segment_on_line(2);
  if (a == nullptr) a = this;
  for (a = a->prev_vf(scope); a != nullptr; a = a->prev_vf(scope)) {
    if (a->links[2].first_child != nullptr) continue;
    Area* start = a->first_segment_on_line(2);
    return start != nullptr ? start : a;
  }
  return nullptr;
}

int Area::is_first_in_textlink() {
  for (Area* s = first_line(1); s != nullptr && s != this; s = s->next_segment_in_object(1))
    if (s->type == TEXTLINK && extra != nullptr && s->extra == extra) return 0;
  return 1;
}
