// The reading order (order 2): the areas below an area in the order the virtual focus reads
// them, labels next to their controls and vertical groups read container by container.
#include "area.h"
#include "link_orders.h"

namespace {

constexpr DWORD SORT_LINES = 1;      // sort state: read by columns
constexpr DWORD SORT_SEGMENTS = 2;   // sort state: read by segments
constexpr int SORT_INHERIT = -2;     // type sort type: that of the nearest sorted ancestor
constexpr int REQUEST_PLAIN = -4;    // a request that reads unsorted types by segments
constexpr int REQUEST_READING = 2;

// Nested builds of the calling thread: the detection thread and the reader's thread each
// build their own.
thread_local int nav_sort_depth = 0;

void reset_reading_links(Area* area) {
  for (Area* c = area->first_child_area(); c != nullptr; c = c->next_area()) {
    c->marks &= ~(AREA_MARK_LABEL_LINE_START | AREA_MARK_LABEL_PART);
    c->flags &= ~(AREA_FLAG_VGROUP_READ | AREA_FLAG_READ_MARK);
    AREA_LINK& link = c->links[2];
    link.line_start = link.next = link.prev = link.first_child = nullptr;
    link.link_flags = 0;
    reset_reading_links(c);
  }
}

// One build of a reading list below `root`, walking order `order`.
struct ReadingWalk {
  Area* root;
  int order;
  int request;
  int default_sort;
  Area* last = nullptr;  // the area appended last
};

void append(ReadingWalk& walk, Area* x) {
  AREA_LINK& link = x->links[2];
  link.prev = walk.last;
  link.next = nullptr;
  if (walk.last == nullptr)
    walk.root->links[2].first_child = x;
  else
    walk.last->links[2].next = x;
  walk.last = x;
}

void start_object(Area* x) {
  x->links[2].line_start = x;
  x->links[2].link_flags |= LINK_STARTS_LINE;
}

void append_label_lines(ReadingWalk& walk, Area* label) {
  for (Area* line = label->first_line(1); line != nullptr; line = line->next_line_in_object(1)) {
    for (Area* s = line; s != nullptr; s = s->next_segment_on_line(1)) {
      // A label read once already (it labels two controls) is not linked in twice.
      if ((s->marks & AREA_MARK_LABEL_PART) != 0) continue;
      append(walk, s);
      s->marks |= AREA_MARK_LABEL_PART;
      s->links[2].line_start = line;
      if (s == line) {
        s->links[2].link_flags |= LINK_STARTS_LINE;
        s->marks |= AREA_MARK_LABEL_LINE_START;
      }
    }
  }
}

void add_labels(ReadingWalk& walk, Area* control, bool before) {
  if (control->type == CELL) return;
  Area* first = before ? control->labels_before : control->labels_after;
  if (first == nullptr || first == control || (first->flags & AREA_FLAG_IS_LABEL) == 0) return;
  if (first->labelled_control != nullptr && first->labelled_control != control) return;
  for (Area* label = first; label != nullptr && label->type == TEXT;) {
    append_label_lines(walk, label);
    Area* next = before ? label->labels_before : label->labels_after;
    if (next == label) break;
    label = next;
  }
}

bool read_as_label(Area* x) {
  Area* object = x->first_segment_in_object(1);
  return object != nullptr && (object->flags & AREA_FLAG_IS_LABEL) != 0;
}

void read_segment(ReadingWalk& walk, Area* x, Area* line) {
  add_labels(walk, x, true);
  Area* before = walk.last;
  append(walk, x);
  bool joins = x != line && before != nullptr && before == x->prev_segment_on_line(walk.order);
  if (joins) {
    // The object of the segment before: its line's first segment when that one was read.
    x->links[2].line_start = before->first_segment_on_line(2);
  } else {
    start_object(x);
  }
  add_labels(walk, x, false);
  x->create_nav_sort(walk.request, walk.default_sort);
}

void walk_lines(ReadingWalk& walk, Area* limit, Area* first_line);

// Reads a vertical-group container's share of the lines from first_line on, once.
void read_vgroup(ReadingWalk& walk, Area* container, Area* first_line) {
  container->flags |= AREA_FLAG_VGROUP_READ;
  add_labels(walk, container, true);
  walk_lines(walk, container, first_line);
  add_labels(walk, container, false);
}

void walk_line(ReadingWalk& walk, Area* limit, Area* line, Area* first_line) {
  Area* start = line;
  if ((line->flags2 & AREA_FLAG2_WALK_FROM_PREVIOUS) != 0 && line->prev != nullptr)
    start = static_cast<Area*>(line->prev);
  for (Area* x = start; x != nullptr; x = x->next_segment_on_line(walk.order)) {
    if ((x->flags & AREA_FLAG_IGNORE_SORT) != 0) continue;
    Area* parent = x->parent_area();
    if (parent != limit) {
      Area* container = parent;
      if (new_vgroup_container(&container, limit) != 0) {
        if (container != nullptr) read_vgroup(walk, container, first_line);
        continue;
      }
      if (limit != nullptr) continue;
    }
    if (read_as_label(x)) continue;
    read_segment(walk, x, line);
  }
}

void walk_lines(ReadingWalk& walk, Area* limit, Area* first_line) {
  for (Area* line = first_line; line != nullptr; line = line->next_line(walk.order))
    walk_line(walk, limit, line, line);
}

int valid_order(int sort) { return sort >= 0 && sort <= 3 ? sort : ORDER_SEGMENTS; }

}  // namespace

int get_sorttype(Area* area, int request, int default_sort) {
  if (request == REQUEST_READING) return 2;
  BYTE state = area->states[static_cast<int>(AREA_STATE::sort)];
  if (state == SORT_LINES) return 1;
  if (state == SORT_SEGMENTS) return 0;
  long sort = area->type_info->sort_type;
  if (sort >= 0) return sort;
  if (sort == SORT_INHERIT) {
    for (Area* a = area->parent_area(); a != nullptr; a = a->parent_area())
      if (a->type_info->sort_type >= 0) return a->type_info->sort_type;
    return SORT_INHERIT;
  }
  return request == REQUEST_PLAIN ? 0 : default_sort;
}

int new_vgroup_container(Area** area, Area* limit) {
  Area* g = *area;
  if (g == nullptr || g->type != CONTAINER || (g->flags & AREA_FLAG_VGROUP) == 0) return 0;
  Area* result = nullptr;
  bool reached = false;
  while (g != nullptr && g->type == CONTAINER && (g->flags & AREA_FLAG_VGROUP) != 0) {
    if ((g->flags & AREA_FLAG_VGROUP_READ) == 0) result = g;
    g = g->parent_area();
    if (g != nullptr && g == limit) reached = true;
  }
  *area = limit == nullptr || reached ? result : nullptr;
  return 1;
}

void Area::create_nav_sort(int request, int default_sort) {
  if (nav_sort_depth++ == 0) reset_reading_links(this);
  int order = valid_order(get_sorttype(this, request, default_sort));
  Area* first = links[order].first_child;
  ReadingWalk walk{this, order, request, default_sort};
  links[2].first_child = nullptr;
  walk_lines(walk, nullptr, first);
  set_all_object_bounds(this, 2);
  --nav_sort_depth;
}
