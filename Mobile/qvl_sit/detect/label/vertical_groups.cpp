// Vertical groups: every candidate line that no control took is a possible heading. The
// headings are sorted by column; each collects the controls around it into direction lists
// (above it, below the heading before it, ...); chosen lists become new containers below the
// area, labelled by their heading, and the headings are marked.
#include "area.h"
#include "label_layout.h"
#include "link_orders.h"
#include "location.h"
#include "tree_fixups.h"

LayoutGroup::LayoutGroup(List2** head, List2** tail, Area* group_area, DWORD group_word)
    : List2(head, tail), area(group_area), word(group_word), rectangle(order1_extent(group_area)) {}

namespace {

// The lists of a group by direction bit.
enum VGROUP_LIST_INDEX { LIST_1 = 0, LIST_2 = 1, LIST_4 = 2, LIST_8 = 3, LIST_OTHER = 4 };
enum VGROUP_MODE : DWORD {
  MODE_TOOK_ANY = 1,
  MODE_TOOK_OWN_COLUMN = 2,
  MODE_SAME_COLUMN = 4,
  MODE_NEW_COLUMN = 8,
};
constexpr int VGROUP_LIST_KIND = 2;      // list boxes
constexpr int VGROUP_RADIOCONTROL_KIND = 11;
constexpr long CHAIN_GAP = 9;
constexpr DWORD LEVEL_LIMIT = 256;       // type levels 0..8 against the rest
constexpr DWORD CONTAINER_LINK_FLAGS = 2;
constexpr DWORD INHERITED_FLAGS2 = 0x7000;

struct Scan {
  Area* area;
  OsmList* runs = nullptr;  // the runs not yet in a list
  List2* made_head = nullptr;  // groups in the order they were made, until sorted
  List2* made_tail = nullptr;
  List2* head = nullptr;       // groups, sorted
  List2* tail = nullptr;
  LayoutGroup* first_made = nullptr;
  LayoutGroup* closing = nullptr;
  Area* container = nullptr;  // the container of the last step
};

LayoutRun* run_of(OsmList* n) { return static_cast<LayoutRun*>(n); }
LayoutGroup* group_of(List2* n) { return static_cast<LayoutGroup*>(n); }
long column_of(const Area* a) { return static_cast<long>(a->pending); }
long group_column(const LayoutGroup* g) { return column_of(g->area); }
DWORD run_bits(const LayoutRun* r) { return vgroup_scan_bits(r->area, static_cast<int>(r->assigned)); }

void unite(RECT* into, const RECT& r) {
  if (IsRectEmpty(into)) {
    *into = r;
    return;
  }
  UnionRect(into, into, &r);
}

bool make_groups(Scan& scan, OsmList* candidates) {
  LayoutGroup* last = nullptr;
  for (OsmList* n = candidates; n != nullptr; n = n->next) {
    LayoutGroup* g = new LayoutGroup(&scan.made_head, &scan.made_tail, run_of(n)->area, 0);
    if (g == nullptr) return false;
    if (last == nullptr)
      scan.first_made = g;
    else
      last->made_next = g;
    last = g;
  }
  return scan.first_made != nullptr;
}

bool taller_than_wide(const Area* a) {
  const RECT& r = a->loc.rectangle;
  return r.bottom - r.top > r.right - r.left;
}

// A separator: the children since the last one that reach below its top move one column on,
// once a child lying wholly above it has been seen. The columns it adds.
long separate_columns(Area* from, Area* separator) {
  long top = separator->loc.rectangle.top;
  bool noted = false;
  for (Area* c = from; c != nullptr && c != separator; c = c->next_segment(1)) {
    if (c->loc.rectangle.bottom <= top) {
      noted = true;
      continue;
    }
    if (!noted) break;
    ++c->pending;
  }
  return noted ? 2 : 1;
}

// Numbers A's children by column and makes runs of its controls; false when a run cannot be
// made.
bool make_runs(Scan& scan) {
  long column = 0;
  Area* since = scan.area->links[1].first_child;
  LayoutRun* last = nullptr;
  for (Area* c = since; c != nullptr; c = c->next_segment(1)) {
    if (c->type == CONTAINER && c->first_child == nullptr) {
      if (taller_than_wide(c)) {
        column += separate_columns(since, c);
        since = c->next_segment(1);
      } else {
        ++column;
      }
      c->pending = static_cast<DWORD>(column);
      continue;
    }
    c->pending = static_cast<DWORD>(column);
    if (c->type == IGNORE || c->type == TEXT) continue;
    LayoutRun* run = new LayoutRun(&scan.runs, last, RUN_CONTROL, c, PASS_MAP_RULES);
    if (run == nullptr) return false;
    run->assigned = vgroup_kind_of(c);
    last = run;
  }
  return true;
}

bool chains_with(const LayoutRun* a, const LayoutRun* b) {
  if (a->assigned != b->assigned) return false;
  if (a->assigned != VGROUP_LIST_KIND && a->assigned != VGROUP_RADIOCONTROL_KIND) return false;
  long gap = b->extent->top - a->extent->bottom;
  return b->extent->left == a->extent->left && gap >= 0 && gap <= CHAIN_GAP;
}

void chain_runs(Scan& scan) {
  for (OsmList* n = scan.runs; n != nullptr && n->next != nullptr; n = n->next) {
    LayoutRun* a = run_of(n);
    LayoutRun* b = run_of(n->next);
    if (!chains_with(a, b)) continue;
    a->partner = b;
    b->role = RUN_CANDIDATE;
  }
}

bool sorts_before(const LayoutGroup* a, const LayoutGroup* b) {
  if (group_column(a) != group_column(b)) return group_column(a) < group_column(b);
  if (a->rectangle->top != b->rectangle->top) return a->rectangle->top < b->rectangle->top;
  return a->rectangle->left < b->rectangle->left;
}

// Sorts the groups by column, then top, then left (a stable selection).
void sort_groups(Scan& scan) {
  while (scan.made_head != nullptr) {
    List2* least = scan.made_head;
    for (List2* g = least->next; g != nullptr; g = g->next)
      if (sorts_before(group_of(g), group_of(least))) least = g;
    least->add_to_tail(&scan.head, &scan.tail);
  }
}

// The node after the run's chain in the scan's runs (a chain's runs follow each other).
OsmList* after_chain(LayoutRun* r) {
  while (r->partner != nullptr) r = r->partner;
  return r->next;
}

// The run's extent: its rectangle with the label lines chained on both sides and its chain.
RECT run_extent(const Scan& scan, const LayoutRun* r) {
  RECT extent = *r->extent;
  for (int side = 0; side < 2; ++side) {
    Area* seen = r->area;
    for (Area* l = label_link(r->area, side); l != nullptr && l != seen; l = label_link(l, side)) {
      if (l->type != TEXT || l->parent_area() != scan.area) break;
      unite(&extent, *order1_extent(l));
      seen = l;
    }
  }
  for (const LayoutRun* c = r->partner; c != nullptr; c = c->partner) unite(&extent, *c->extent);
  return extent;
}

// Moves the run with its chain from the scan's runs to the end of the list.
void take_run(VGROUP_LIST& list, LayoutRun* r, const RECT& extent, DWORD bits, DWORD s) {
  list.flags |= bits;
  list.collected |= s;
  unite(&list.bounds, extent);
  for (LayoutRun* c = r; c != nullptr; c = c->partner) {
    c->insert_after(list.tail, &list.head);
    list.tail = c;
  }
}

struct Strips {
  RECT band;
  location shadow = {};
};

void add_strip(location* shadow, long left, long top, long right, long bottom) {
  RECT strip = {left, top, right, bottom};
  if (IsRectEmpty(&strip)) return;
  loc_or_rect(shadow, &strip);
}

void band_and_shadow(const Scan& scan, LayoutGroup* g, Strips& strips) {
  const RECT& a = scan.area->loc.rectangle;
  const RECT& gr = *g->rectangle;
  strips.band = a;
  strips.band.bottom = gr.bottom;
  for (List2* n = g; n != nullptr; n = n->prev) {
    LayoutGroup* h = group_of(n);
    if (group_column(h) != group_column(g) || h->rectangle->bottom <= gr.top) break;
    if (h->rectangle->left >= gr.left)
      add_strip(&strips.shadow, h->rectangle->left, h->rectangle->top, a.right, h->rectangle->bottom);
  }
  for (List2* n = g->next; n != nullptr; n = n->next) {
    LayoutGroup* h = group_of(n);
    if (group_column(h) != group_column(g) || h->rectangle->top >= gr.bottom) break;
    if (h->rectangle->left > gr.left) continue;
    add_strip(&strips.shadow, a.left, h->rectangle->top, h->rectangle->right, h->rectangle->bottom);
    if (h->rectangle->bottom < strips.band.bottom) strips.band.bottom = h->rectangle->bottom;
  }
}

bool passes_band(const Strips& strips, const RECT& extent) {
  RECT common;
  if (IntersectRect(&common, &strips.band, &extent) == 0) return false;
  return location_empty(&strips.shadow) || rect_compare_loc(&extent, &strips.shadow, 0) == 0;
}

// The list (and its direction bits) that a run of g's or p's column goes to.
VGROUP_LIST_INDEX direction_list(const LayoutGroup* g, const LayoutGroup* p, long run_column,
                                 const RECT& e, DWORD* bits) {
  bool same = p != nullptr && group_column(g) == group_column(p);
  bool above_p = p != nullptr && e.top < p->rectangle->bottom;
  bool reaches_g = e.bottom > g->rectangle->top;
  if (same) {
    if (above_p && reaches_g) return *bits = 0x3, LIST_4;
    if (above_p) return *bits = 0x1, LIST_1;
    if (!reaches_g) return *bits = 0xC, LIST_8;
    return *bits = 0x2, LIST_2;
  }
  if (p != nullptr && run_column == group_column(p)) {
    if (above_p) return *bits = 0x1, LIST_1;
    return *bits = 0x4, LIST_4;
  }
  if (!reaches_g) return *bits = 0x8, LIST_8;
  return *bits = 0x2, LIST_2;
}

void collect_for_group(Scan& scan, LayoutGroup* g, LayoutGroup* p) {
  Strips strips;
  band_and_shadow(scan, g, strips);
  bool same = p != nullptr && group_column(g) == group_column(p);
  g->mode = same ? MODE_SAME_COLUMN : MODE_NEW_COLUMN;
  for (OsmList* n = scan.runs; n != nullptr;) {
    LayoutRun* r = run_of(n);
    n = n->next;
    long column = column_of(r->area);
    if (r->role == RUN_CANDIDATE || column > group_column(g)) continue;
    RECT extent = run_extent(scan, r);
    DWORD s = run_bits(r);
    bool own = column == group_column(g) || (p != nullptr && column == group_column(p));
    if (!own) {
      n = after_chain(r);
      take_run(g->lists[LIST_OTHER], r, extent, s, s);
      if (g->mode != MODE_TOOK_OWN_COLUMN) g->mode = MODE_TOOK_ANY;
      continue;
    }
    if (!passes_band(strips, extent)) continue;
    DWORD bits = 0;
    VGROUP_LIST_INDEX index = direction_list(g, p, column, extent, &bits);
    n = after_chain(r);
    take_run(g->lists[index], r, extent, s & bits, s);
    g->mode = same ? MODE_TOOK_OWN_COLUMN : (g->mode == MODE_TOOK_OWN_COLUMN ? g->mode : MODE_TOOK_ANY);
  }
  empty_loc(&strips.shadow);
}

void collect_for_closing(Scan& scan, LayoutGroup* closing, LayoutGroup* last) {
  closing->mode = MODE_NEW_COLUMN;
  for (OsmList* n = scan.runs; n != nullptr;) {
    LayoutRun* r = run_of(n);
    n = n->next;
    if (r->role == RUN_CANDIDATE) continue;
    n = after_chain(r);
    RECT extent = run_extent(scan, r);
    DWORD s = run_bits(r);
    if (column_of(r->area) != group_column(last))
      take_run(closing->lists[LIST_OTHER], r, extent, s, s);
    else if (extent.top < last->rectangle->bottom)
      take_run(closing->lists[LIST_1], r, extent, s & 0x1, s);
    else
      take_run(closing->lists[LIST_4], r, extent, s & 0x4, s);
    closing->mode = MODE_TOOK_ANY;
  }
}

bool low_level(const Area* a) { return a->type_info->level_bits <= LEVEL_LIMIT; }

// Moves the label lines chained on one side of the area below the container.
void move_label_lines(Area* area, int side, Area* container, Area* owner) {
  Area* seen = area;
  for (Area* l = label_link(area, side); l != nullptr && l != seen; l = label_link(l, side)) {
    if (l->type != TEXT || l->parent_area() != owner) break;
    unite(&container->loc.rectangle, *order1_extent(l));
    for (Area* s = l->first_line(1); s != nullptr; s = s->next_segment_in_object(1))
      if (s->parent_area() == owner) s->disconnect_add_to_tail(container);
    seen = l;
  }
}

// Releases the run at the list's head or tail.
void delete_run(VGROUP_LIST& list, LayoutRun* r) {
  if (r == list.tail) list.tail = run_of(r->prev);
  delete r;
}

void release_list(VGROUP_LIST& list) {
  while (list.head != nullptr) delete_run(list, run_of(list.head));
}

Area* new_group_container(Area* owner) {
  Area* container = make_area_like(owner, CONTAINER);
  if (container == nullptr) return nullptr;
  container->flags |= AREA_FLAG_VOBJ | AREA_FLAG_VGROUP;
  container->flags2 |= owner->flags2 & INHERITED_FLAGS2;
  container->links[0].link_flags = container->links[1].link_flags = CONTAINER_LINK_FLAGS;
  return container;
}

// Appends a run standing for the container to the list.
void append_container_run(VGROUP_LIST& list, Area* container) {
  LayoutRun* run = new LayoutRun(&list.head, list.tail, RUN_CONTROL, container, PASS_MAP_RULES);
  if (run == nullptr) return;
  run->assigned = -1;
  list.tail = run;
}

}  // namespace

Area* group_container(Area* container, VGROUP_LIST& list, int side, Area* owner, int mode) {
  if (list.head == nullptr) return container;
  bool made = false;
  if (container == nullptr) {
    container = new_group_container(owner);
    if (container == nullptr) return nullptr;
    made = true;
  }
  int level = -1;
  while (LayoutRun* r = side != 0 ? run_of(list.head) : list.tail) {
    if (mode == 0) {
      int low = low_level(r->area) ? 1 : 0;
      if (level < 0) level = low;
      if (low != level) break;
    }
    Area* area = r->area;
    area->disconnect_add_to_tail(container);
    unite(&container->loc.rectangle, area->loc.rectangle);
    move_label_lines(area, 1, container, owner);
    move_label_lines(area, 0, container, owner);
    delete_run(list, r);
  }
  container->links[0].bounds = container->links[1].bounds = container->loc.rectangle;
  if (made) container->add_to_tail(owner);
  return container;
}

namespace {

// Labels the container on the side with the heading.
void label_container(Area* container, int side, Area* heading) {
  label_link(container, side) = heading;
  heading->labelled_control = container;
  heading->flags |= AREA_FLAG_IS_LABEL;
}

LayoutGroup* next_moving_group(Scan& scan, LayoutGroup* g) {
  for (List2* n = g->next; n != nullptr; n = n->next)
    if (group_of(n)->mode != MODE_SAME_COLUMN) return group_of(n);
  return scan.closing;
}

VGROUP_LIST* qualifying(VGROUP_LIST& list, VGROUP_LIST& instead, bool use_instead, DWORD bit) {
  VGROUP_LIST* l = list.head == nullptr && use_instead ? &instead : &list;
  return (l->flags & bit) != 0 ? l : nullptr;
}

// The list step 7 turns into a container for g, and its side; null when none qualifies.
VGROUP_LIST* preferred_list(Scan& scan, LayoutGroup* g, LayoutGroup* q, int* side) {
  if (VGROUP_LIST* l = qualifying(q->lists[LIST_1], q->lists[LIST_4], q->mode == MODE_TOOK_OWN_COLUMN, 0x1)) {
    *side = 1;
    return l;
  }
  if (VGROUP_LIST* l = qualifying(g->lists[LIST_2], g->lists[LIST_4], g->mode == MODE_TOOK_OWN_COLUMN, 0x2)) {
    *side = 0;
    return l;
  }
  VGROUP_LIST* above = (g->lists[LIST_8].flags & 0x8) != 0 ? &g->lists[LIST_8] : nullptr;
  VGROUP_LIST& below_list = (q->mode & MODE_TOOK_ANY) != 0 ? q->lists[LIST_4] : q->lists[LIST_8];
  VGROUP_LIST* below = (below_list.flags & 0x4) != 0 ? &below_list : nullptr;
  if (above != nullptr && below != nullptr) {
    List2* before_q = q == scan.closing ? scan.tail : q->prev;
    long over_q = before_q != nullptr ? group_of(before_q)->rectangle->bottom : g->rectangle->bottom;
    long gap_above = g->rectangle->top - above->bounds.bottom;
    long gap_below = below->bounds.top - over_q;
    if (gap_above < gap_below) below = nullptr;
  }
  *side = below != nullptr ? 1 : 0;
  return below != nullptr ? below : above;
}

void make_preferred_containers(Scan& scan) {
  for (List2* n = scan.head; n != nullptr; n = n->next) {
    LayoutGroup* g = group_of(n);
    LayoutGroup* q = next_moving_group(scan, g);
    int side = 0;
    VGROUP_LIST* list = preferred_list(scan, g, q, &side);
    if (list == nullptr) continue;
    Area* container = group_container(nullptr, *list, side, scan.area, 0);
    if (container == nullptr) return;  // out of memory: the step ends here
    label_container(container, side, g->area);
    g->done = 1;
    list->flags = (list->flags & ~0xFu) | VGROUP_LIST_MADE;
    append_container_run(*list, container);
  }
}

template <class Visit>
void for_each_list(Scan& scan, Visit visit) {
  for (List2* n = scan.head; n != nullptr; n = n->next)
    for (VGROUP_LIST& l : group_of(n)->lists) visit(l);
  for (VGROUP_LIST& l : scan.closing->lists) visit(l);
}

bool collected_up_to(Scan& scan, LayoutGroup* g) {
  for (List2* n = scan.head; n != nullptr; n = n->next) {
    for (const VGROUP_LIST& l : group_of(n)->lists)
      if ((l.collected & 0xF) != 0) return true;
    if (n == g) break;
  }
  return false;
}

// Appends the heading at the end of the container's label chain on the side.
void append_label(Area* container, int side, Area* heading) {
  Area* last = container;
  for (int guard = 0; label_link(last, side) != nullptr && guard < 10000; ++guard) {
    Area* next = label_link(last, side);
    if (next == last || next == heading) return;
    last = next;
  }
  label_link(last, side) = heading;
  heading->labelled_control = container;
  heading->flags |= AREA_FLAG_IS_LABEL;
}

void gather_leftovers(Scan& scan, LayoutGroup* g) {
  int side = scan.container == nullptr ? (collected_up_to(scan, g) ? 0 : 1) : 0;
  for_each_list(scan, [&](VGROUP_LIST& l) {
    if (l.head == nullptr) return;
    Area* c = group_container(scan.container, l, side, scan.area, 1);
    if (c == nullptr) return;
    scan.container = c;
    l.flags &= ~(0xFu | VGROUP_LIST_MADE);
  });
  g->done = 1;
  if (scan.container != nullptr) append_label(scan.container, side, g->area);
}

// A heading that made its container: the same-column headings after it that took nothing
// become further labels of that container.
void chain_followers(Scan& scan, LayoutGroup* g) {
  g->area->flags |= AREA_FLAG_IS_LABEL | AREA_FLAG_VGROUP;
  Area* container = g->area->labelled_control;
  if (container == nullptr) return;
  bool before = container->labels_before != nullptr &&
                (scan.container == nullptr || container->labels_after == nullptr);
  int side = before ? 1 : 0;
  Area* previous = g->area;
  for (List2* n = g->next; n != nullptr; n = n->next) {
    LayoutGroup* f = group_of(n);
    if (f->done != 0 || f->mode != MODE_SAME_COLUMN) break;
    f->done = 1;
    f->area->flags |= AREA_FLAG_IS_LABEL;
    f->area->labelled_control = container;
    label_link(previous, side) = f->area;
    previous = f->area;
  }
}

void finish_groups(Scan& scan) {
  for (List2* n = scan.head; n != nullptr; n = n->next) {
    LayoutGroup* g = group_of(n);
    if (g->done == 0)
      gather_leftovers(scan, g);
    else
      chain_followers(scan, g);
  }
}

void release_groups(List2** head) {
  while (*head != nullptr) {
    LayoutGroup* g = group_of(*head);
    for (VGROUP_LIST& l : g->lists) release_list(l);
    delete g;
  }
}

void release_scan(Scan& scan) {
  release_groups(&scan.made_head);
  release_groups(&scan.head);
  if (scan.closing != nullptr) {
    for (VGROUP_LIST& l : scan.closing->lists) release_list(l);
    delete scan.closing;
  }
  release_runs(&scan.runs);
}

}  // namespace

void vertical_groups(Area* area, Situation*, OsmList** candidates) {
  if (area == nullptr || candidates == nullptr || *candidates == nullptr) return;
  Scan scan{area};
  if (!make_groups(scan, *candidates) || !make_runs(scan)) {
    release_scan(scan);
    return;
  }
  chain_runs(scan);
  sort_groups(scan);
  LayoutGroup* p = nullptr;
  for (List2* n = scan.head; n != nullptr; n = n->next) {
    collect_for_group(scan, group_of(n), p);
    p = group_of(n);
  }
  scan.closing = new LayoutGroup(nullptr, nullptr, area, 0);
  if (scan.closing == nullptr) {
    release_scan(scan);
    return;
  }
  scan.closing->rectangle = &area->loc.rectangle;
  collect_for_closing(scan, scan.closing, p);
  make_preferred_containers(scan);
  finish_groups(scan);
  release_scan(scan);
}
