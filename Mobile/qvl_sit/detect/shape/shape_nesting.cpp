// The nesting of a shape window's shapes into a containment tree, the panels put into it, and
// the finishing of the window.
#include <new>

#include "focus.h"
#include "shape_detector.h"
#include "shape_info.h"
#include "shape_passes.h"
#include "shape_relations.h"
#include "shape_tree.h"
#include "situation.h"
#include "wininfo.h"

namespace {

constexpr int NEARLY_INSIDE = 4;

const RECT& rect_of(const DETINFO* record) { return record->loc.rectangle; }

bool overlap(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

bool inside_grown(const RECT& inner, const RECT& outer) {
  RECT grown = outer;
  InflateRect(&grown, NEARLY_INSIDE, NEARLY_INSIDE);
  return inside(inner, grown);
}

long area_of(const RECT& r) { return (r.right - r.left) * (r.bottom - r.top); }

bool is_table_kind(DWORD kind) { return kind >= SHAPE_HEADING_TABLE && kind <= SHAPE_TABLE; }

void move_top(SHAPEINFO* shape, long top) {
  RECT r = rect_of(shape);
  r.top = top;
  copy_loc(&shape->loc, &r);
}

// Marks the inner or the outer shape as the relation entry decides.
void judge(DWORD entry, SHAPEINFO* inner, SHAPEINFO* outer) {
  DWORD verdict = relation_verdict(entry, rect_of(inner), rect_of(outer));
  if (verdict == RELATION_REMOVE_INNER) inner->removed = 1;
  else if (verdict == RELATION_REMOVE_OUTER) outer->removed = 1;
}

// B inside A: A and then its ancestors, `levels` shapes in all, judge B.
void judge_inside(SHAPEINFO* b, SHAPEINFO* a, int levels) {
  SHAPEINFO* p = a;
  for (int level = 0; level < levels && p != nullptr; ++level, p = as_shape(p->parent_record()))
    judge(relation_of(b->kind, p->kind), b, p);
}

// Equal rectangles without a verdict of their own: A's ancestors, `levels` of them, decide.
void judge_equal_by_ancestors(SHAPEINFO* b, SHAPEINFO* a, int levels) {
  SHAPEINFO* p = as_shape(a->parent_record());
  for (int level = 0; level < levels && p != nullptr; ++level, p = as_shape(p->parent_record())) {
    if (equal_relation_of(b->kind, p->kind) == EQUAL_REMOVED_CHILD) b->removed = 1;
    if (equal_relation_of(p->kind, b->kind) == EQUAL_REMOVED_CHILD) p->removed = 1;
  }
}

// A check box whose box straddles a group box's top edge, within its sides.
bool straddles_top(const SHAPEINFO* box, const SHAPEINFO* group) {
  const RECT& b = rect_of(box);
  const RECT& g = rect_of(group);
  return group->kind == SHAPE_GROUP && box->kind == SHAPE_CHECKBOX && b.top < g.top &&
         g.top < b.bottom && b.bottom <= g.bottom && b.left >= g.left && b.right <= g.right;
}

// Of two shapes that really overlap, the one that goes.
SHAPEINFO* overlap_loser(SHAPEINFO* a, SHAPEINFO* b) {
  if (is_table_kind(b->kind)) return a;
  if (is_table_kind(a->kind)) return b;
  return area_of(rect_of(b)) >= area_of(rect_of(a)) ? b : a;
}

void delete_keeping_children(SHAPEINFO* shape) {
  shape->disconnect_item();
  delete shape;
}

// One pair; true when the scan must start again from the first child.
bool nest_pair(SHAPEINFO* a, SHAPEINFO* b, int depth) {
  const RECT& ra = rect_of(a);
  const RECT& rb = rect_of(b);
  if (a == b || !overlap(ra, rb)) return false;
  if (EqualRect(&ra, &rb)) {
    BYTE e = equal_relation_of(b->kind, a->kind);
    if (e == EQUAL_UNDECIDED) {
      judge_equal_by_ancestors(b, a, depth - 1);
      return false;
    }
    if (e == EQUAL_REMOVED_CHILD) b->removed = 1;
    b->disconnect_add_to_tail(a);
    return false;
  }
  if (inside(rb, ra)) {
    judge_inside(b, a, depth);
    b->disconnect_add_to_tail(a);
    return false;
  }
  if (inside(ra, rb)) return false;
  if (straddles_top(b, a) || straddles_top(a, b)) {
    SHAPEINFO* group = a->kind == SHAPE_GROUP ? a : b;
    move_top(group, rect_of(group == a ? b : a).top);
    return true;
  }
  if (inside_grown(rb, ra)) {
    DWORD t = relation_of(b->kind, a->kind);
    if (t == 2 || t == 6 || t == 10) a->removed = 1;
    else b->removed = 1;
    b->disconnect_add_to_tail(a);
    return false;
  }
  if (inside_grown(ra, rb)) return false;
  delete_keeping_children(overlap_loser(a, b));
  return true;
}

// One scan over all pairs; true when it must start again.
bool nest_scan(DETINFO* node, int depth) {
  for (SHAPEINFO* a = as_shape(node->first_child_record()); a != nullptr; a = as_shape(a->next_record())) {
    for (SHAPEINFO* b = as_shape(node->first_child_record()); b != nullptr;) {
      SHAPEINFO* next = as_shape(b->next_record());
      if (nest_pair(a, b, depth)) return true;
      b = next;
    }
  }
  return false;
}

// A child of `node` that the panel goes into; null when it stays at this level.
SHAPEINFO* panel_step(DETINFO* node, SHAPEINFO* panel) {
  const RECT& rp = rect_of(panel);
  for (SHAPEINFO* c = as_shape(node->first_child_record()); c != nullptr;) {
    SHAPEINFO* next = as_shape(c->next_record());
    const RECT& rc = rect_of(c);
    if (!overlap(rp, rc)) {
    } else if (EqualRect(&rp, &rc)) {
      BYTE e = equal_relation_of(SHAPE_PANEL, c->kind);
      if (e == EQUAL_CHILD) return c;
      if (e == EQUAL_REMOVED_CHILD) panel->removed = 1;
    } else if (inside(rp, rc)) {
      judge(relation_of(SHAPE_PANEL, c->kind), panel, c);
      return c;
    } else if (inside(rc, rp)) {
      judge(relation_of(c->kind, SHAPE_PANEL), c, panel);
      c->disconnect_add_to_tail(panel);
    } else {
      panel->removed = 1;
    }
    c = next;
  }
  return nullptr;
}

// The graphics share one picture: the same second checksum and the same origin (the records
// keep the origin, where the whole bitmap starts, in x1 and y1).
bool same_picture(const SHAPEINFO* a, const SHAPEINFO* b) {
  return a->checksum2 == b->checksum2 && a->x1 == b->x1 && a->y1 == b->y1;
}

void merge_tile(SHAPEINFO* graphic, SHAPEINFO* tile) {
  loc_or_rect(&graphic->loc, &tile->loc.rectangle);
  if (tile->x1 < graphic->x1) graphic->x1 = tile->x1;
  if (tile->y1 < graphic->y1) graphic->y1 = tile->y1;
  delete tile;
}

// A graphic made of several rectangles takes in the holes its outline encloses.
void fill_graphic_outline(SHAPEINFO* graphic) {
  if (graphic->loc.region == nullptr) return;
  MY_RGNDATA* outline = get_region(&graphic->loc);
  fill_outline(&outline, &graphic->loc, 1, nullptr);
}

bool made_by_detection() {
  return shape_state.situation != nullptr && (shape_state.situation->flags & SITUATION_DETECTION) != 0;
}

void merge_window_graphics(WININFO* window) {
  SHAPEINFO* graphic = side_list(window, SIDE_GRAPHICS);
  window->side_lists[SIDE_GRAPHICS] = nullptr;
  while (graphic != nullptr) {
    SHAPEINFO* next = graphic->side_next;
    graphic->side_next = nullptr;
    graphic->add_to_tail(window);
    while (next != nullptr && same_picture(graphic, next)) {
      SHAPEINFO* after = next->side_next;
      merge_tile(graphic, next);
      next = after;
    }
    fill_graphic_outline(graphic);
    if (!made_by_detection()) {
      delete[] graphic->thumbnail;
      graphic->thumbnail = nullptr;
    }
    graphic = next;
  }
}

void insert_window_panels(WININFO* window) {
  SHAPEINFO* panel = side_list(window, SIDE_PANELS);
  window->side_lists[SIDE_PANELS] = nullptr;
  while (panel != nullptr) {
    SHAPEINFO* next = panel->side_next;
    panel->side_next = nullptr;
    insert_panel_shape(window, panel);
    panel = next;
  }
}

void place_window_texts(WININFO* window) {
  SHAPEINFO* text = side_list(window, SIDE_TEXTS);
  while (text != nullptr) {
    place_text_shape(window, text);
    SHAPEINFO* next = text->side_next;
    text->side_next = nullptr;
    if (text->parent == nullptr) delete text;
    text = next;
  }
  window->side_lists[SIDE_TEXTS] = nullptr;
}

}  // namespace

void nest_shapes(DETINFO* node, int depth) {
  while (nest_scan(node, depth)) {
  }
  for (DETINFO* child = node->first_child_record(); child != nullptr; child = child->next_record())
    nest_shapes(child, depth + 1);
}

void delete_removed_shapes(DETINFO* node) {
  for (DETINFO* child = node->first_child_record(); child != nullptr;) {
    DETINFO* next = child->next_record();
    delete_removed_shapes(child);
    SHAPEINFO* shape = as_shape(child);
    if (shape != nullptr && shape->removed != 0) delete_keeping_children(shape);
    child = next;
  }
}

void insert_panel_shape(WININFO* window, SHAPEINFO* panel) {
  DETINFO* node = window;
  for (SHAPEINFO* into = panel_step(node, panel); into != nullptr; into = panel_step(node, panel))
    node = into;
  panel->add_to_tail(node);
}

void finish_shape_window(WININFO* window) {
  if (window == nullptr) return;
  nest_shapes(window, 1);
  delete_removed_shapes(window);
  insert_window_panels(window);
  delete_removed_shapes(window);
  place_window_texts(window);
  merge_window_graphics(window);
}

void fill_text_and_nesting_passes(SHAPE_PASSES* passes) {
  passes->find_text_shapes = find_text_shapes;
  passes->finish_window = finish_shape_window;
}
