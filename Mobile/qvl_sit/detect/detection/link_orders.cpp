// Orders 0 and 1 (segments into lines, lines into columns) and order 3 (a top-level window's
// visible leaves in screen order), built by sweeps over the situation's sort buffer.
#include "link_orders.h"

#include "area.h"
#include "layout_node.h"
#include "situation.h"

LayoutNode::LayoutNode(OsmList** head, OsmList* after, Area* area)
    : OsmList(head, after), first(area), last(area) {
  const RECT& r = area->loc.rectangle;
  left = leftmost = r.left;
  right = rightmost = r.right;
  bottom = r.bottom;
}

namespace {

// Columns close once a line starts this far below their last line.
constexpr long COLUMN_GAP = 12;
// Lines of a column more than this far apart start a new block.
constexpr long BLOCK_GAP = 1;

bool text_level(const Area* area) {
  return (area->type_info->level_bits & area_data[TEXT].level_bits) != 0;
}

const RECT& order_rect(const Area* area, int k) {
  return k == ORDER_SCREEN ? area->links[3].bounds : area->loc.rectangle;
}

void unlink_in_order(Area* area, int k) {
  AREA_LINK& link = area->links[k];
  link.line_start = link.next = link.prev = nullptr;
  link.link_flags = 0;
}

void start_line(Area* area, int k) {
  area->links[k].line_start = area;
  area->links[k].link_flags |= LINK_STARTS_LINE;
}

// --- lines -------------------------------------------------------------------------------

struct LineSweep {
  Area* parent;
  int k;
  OsmList* open = nullptr;
  Area* last_emitted = nullptr;
};

void emit_segment(LineSweep& sweep, LayoutNode* node) {
  Area* a = node->first;
  Area* e = sweep.last_emitted;
  int k = sweep.k;
  if (e == nullptr) {
    sweep.parent->links[k].first_child = a;
  } else {
    e->links[k].next = a;
    a->links[k].prev = e;
  }
  const RECT& r = order_rect(a, k);
  bool continues = false;
  if (e != nullptr) {
    const RECT& er = order_rect(e, k);
    bool beside = r.left >= er.right ||
                  (k == ORDER_SCREEN && a->type != TEXT && e->type != TEXT && r.left >= er.left);
    continues = r.top < er.bottom && beside;
  }
  if (continues)
    a->links[k].line_start = e->links[k].line_start;
  else
    start_line(a, k);
  sweep.last_emitted = a;
  delete node;
}

void emit_closed_head(LineSweep& sweep) {
  while (sweep.open != nullptr && static_cast<LayoutNode*>(sweep.open)->closed != 0)
    emit_segment(sweep, static_cast<LayoutNode*>(sweep.open));
}

void place_segment(LineSweep& sweep, Area* a) {
  const RECT& r = order_rect(a, sweep.k);
  LayoutNode* before = nullptr;
  LayoutNode* n = static_cast<LayoutNode*>(sweep.open);
  for (; n != nullptr; before = n, n = n->next_node()) {
    if (n->closed == 0 && n->joined == 0 && order_rect(n->first, sweep.k).left > r.left) break;
  }
  LayoutNode* node = new LayoutNode(&sweep.open, before, a);
  if (node == nullptr) return;  // the area stays out of this order
  if (before != nullptr && order_rect(before->first, sweep.k).right == r.left) node->joined = 1;
  if (n != nullptr && order_rect(n->first, sweep.k).left == r.right) n->joined = 1;
}

void build_lines(Area* parent, SortBuffer& buffer, int k) {
  LineSweep sweep{parent, k};
  for (int i = 0; i < buffer.count; ++i) {
    Area* a = buffer.items[i];
    const RECT& r = order_rect(a, k);
    for (LayoutNode* n = static_cast<LayoutNode*>(sweep.open); n != nullptr; n = n->next_node())
      if (order_rect(n->first, k).bottom <= r.top) n->closed = 1;
    emit_closed_head(sweep);
    place_segment(sweep, a);
  }
  while (sweep.open != nullptr) emit_segment(sweep, static_cast<LayoutNode*>(sweep.open));
  if (sweep.last_emitted != nullptr) sweep.last_emitted->links[k].next = nullptr;
}

// --- columns -----------------------------------------------------------------------------

bool joins_line_before(const Area* a) {
  const Area* before = a->links[0].prev;
  return text_level(a) && (a->links[0].link_flags & LINK_STARTS_LINE) == 0 && before != nullptr &&
         text_level(before) && before->loc.rectangle.right >= a->loc.rectangle.left;
}

bool column_takes(const LayoutNode* c, const Area* a) {
  const RECT& r = a->loc.rectangle;
  return c->closed == 0 && c->fixed == 0 && text_level(a) && c->bottom <= r.top &&
         r.top < c->bottom + COLUMN_GAP && r.left < c->right && r.right > c->left;
}

void append_to_column(LayoutNode* c, Area* a) {
  const RECT& r = a->loc.rectangle;
  c->last->links[1].next = a;
  a->links[1].prev = c->last;
  c->last = a;
  c->left = r.left;
  c->right = r.right;
  if (r.bottom > c->bottom) c->bottom = r.bottom;
  if (r.left < c->leftmost) c->leftmost = r.left;
  if (r.right > c->rightmost) c->rightmost = r.right;
}

// Appends a to an open column that alone can take it; otherwise a starts a column.
void sweep_column(OsmList** columns, LayoutNode** last_made, Area* a) {
  const RECT& r = a->loc.rectangle;
  LayoutNode* taker = nullptr;
  bool contested = false;
  for (LayoutNode* c = static_cast<LayoutNode*>(*columns); c != nullptr; c = c->next_node()) {
    if (c->closed == 0 && c->bottom + COLUMN_GAP <= r.top) c->closed = 1;
    if (!column_takes(c, a)) continue;
    if (taker == nullptr) {
      taker = c;
    } else {
      c->fixed = 1;
      contested = true;
    }
  }
  if (taker != nullptr && !contested) {
    append_to_column(taker, a);
    return;
  }
  if (taker != nullptr) taker->fixed = 1;
  LayoutNode* node = new LayoutNode(columns, *last_made, a);
  if (node == nullptr) return;
  node->fixed = text_level(a) ? 0 : 1;
  *last_made = node;
}

struct ColumnEmitter {
  Area* parent;
  Area* last_emitted = nullptr;
};

void divide_into_blocks(LayoutNode* column) {
  Area* block = column->first;
  Area* before = nullptr;
  for (Area* a = column->first;; a = a->links[1].next) {
    if (before != nullptr && a->loc.rectangle.top > before->loc.rectangle.bottom + BLOCK_GAP)
      block = a;
    a->links[1].line_start = block;
    if (a == column->last) break;
    before = a;
  }
}

void emit_column(ColumnEmitter& emitter, LayoutNode* column) {
  Area* first = column->first;
  if (emitter.last_emitted == nullptr) {
    emitter.parent->links[1].first_child = first;
  } else {
    emitter.last_emitted->links[1].next = first;
    first->links[1].prev = emitter.last_emitted;
  }
  first->links[1].link_flags = LINK_STARTS_LINE;
  for (Area* a = first; a != column->last;) {
    a = a->links[1].next;
    a->links[1].link_flags |= LINK_STARTS_LINE;
  }
  divide_into_blocks(column);
  emitter.last_emitted = column->last;
  column->last->links[1].next = nullptr;
  delete column;
}

void emit_columns(Area* parent, OsmList** columns) {
  ColumnEmitter emitter{parent};
  OsmList* ordered = nullptr;
  while (*columns != nullptr) {
    LayoutNode* moving = static_cast<LayoutNode*>(*columns);
    long top = moving->first->loc.rectangle.top;
    for (LayoutNode* c = static_cast<LayoutNode*>(ordered); c != nullptr; c = c->next_node())
      if (c->bottom <= top) c->closed = 1;
    while (ordered != nullptr && static_cast<LayoutNode*>(ordered)->closed != 0)
      emit_column(emitter, static_cast<LayoutNode*>(ordered));
    LayoutNode* before = nullptr;
    for (LayoutNode* c = static_cast<LayoutNode*>(ordered); c != nullptr; c = c->next_node()) {
      if (c->closed == 0 && top <= c->bottom && moving->rightmost <= c->leftmost) break;
      before = c;
    }
    moving->closed = 0;
    moving->insert_after(before, &ordered);
  }
  while (ordered != nullptr) emit_column(emitter, static_cast<LayoutNode*>(ordered));
}

void build_columns(Area* parent, SortBuffer& buffer) {
  OsmList* columns = nullptr;
  LayoutNode* last_made = nullptr;
  for (int i = 0; i < buffer.count; ++i) {
    Area* a = buffer.items[i];
    if (joins_line_before(a)) continue;
    sweep_column(&columns, &last_made, a);
  }
  emit_columns(parent, &columns);
}

// A segment that joined the line before it takes, as its order-1 line start, the first
// segment of that line in order 1. Segments that stand on their own in the columns keep the
// block that their column gave them.
void link_segments_to_lines(Area* parent) {
  for (Area* a = parent->links[0].first_child; a != nullptr; a = a->links[0].next) {
    if ((a->links[1].link_flags & LINK_STARTS_LINE) != 0 || a->links[0].prev == nullptr) continue;
    a->links[1].line_start = a->links[0].prev->first_segment_on_line(1);
  }
}

// --- orders 0 and 1 ----------------------------------------------------------------------

// Collects the layout children of `parent`, looking through children that are not sorted.
// False when the buffer is full.
bool collect_layout_children(Area* parent, SortBuffer& buffer) {
  for (Area* c = parent->first_child_area(); c != nullptr; c = c->next_area()) {
    if ((c->flags & AREA_FLAG_IGNORE_SORT) != 0) {
      if (!collect_layout_children(c, buffer)) return false;
      continue;
    }
    if (buffer.append(c) == 0) return false;
    c->marks |= AREA_MARK_LINE_COLLECTED;
    unlink_in_order(c, 0);
    unlink_in_order(c, 1);
  }
  return true;
}

void mirror(Area* parent, SortBuffer& buffer) {
  long sum = parent->loc.rectangle.left + parent->loc.rectangle.right;
  for (int i = 0; i < buffer.count; ++i) {
    RECT& r = buffer.items[i]->loc.rectangle;
    long left = r.left;
    r.left = sum - r.right;
    r.right = sum - left;
  }
}

void single_in_orders(Area* parent, Area* only) {
  for (int k = 0; k < 2; ++k) {
    parent->links[k].first_child = only;
    start_line(only, k);
    only->links[k].bounds = only->loc.rectangle;
  }
}

void order_area(Situation* situation, Area* parent) {
  parent->links[0].first_child = parent->links[1].first_child = nullptr;
  if ((parent->flags & AREA_FLAG_IGNORE_SORT) != 0) return;
  SortBuffer& buffer = situation->sort_buffer;
  buffer.count = 0;
  collect_layout_children(parent, buffer);
  if (buffer.count == 0) return;
  if (buffer.count == 1) {
    single_in_orders(parent, buffer.items[0]);
    return;
  }
  bool rtl = (parent->flags2 & AREA_FLAG2_RIGHT_TO_LEFT) != 0;
  if (rtl) mirror(parent, buffer);
  buffer.sort_by_top_left(false);
  build_lines(parent, buffer, 0);
  build_columns(parent, buffer);
  link_segments_to_lines(parent);
  if (rtl) mirror(parent, buffer);
  set_all_object_bounds(parent, 1);
  set_all_object_bounds(parent, 0);
}

void order_tree(Situation* situation, Area* first) {
  for (Area* a = first; a != nullptr; a = a->next_area()) {
    order_area(situation, a);
    order_tree(situation, a->first_child_area());
  }
}

// --- order 3 -----------------------------------------------------------------------------

constexpr DWORD WINDOW_LEVEL_BIT = 4;

void set_screen_bounds(Area* leaf) {
  RECT r = leaf->visibility == AREA_FULLY_VISIBLE ? leaf->loc.rectangle
                                                  : leaf->visible_loc.rectangle;
  if (leaf->type == BUTTON && leaf->states[static_cast<int>(AREA_STATE::button)] < 2)
    r.bottom = r.top + 1;
  leaf->links[3].bounds = r;
}

bool collect_leaves(Area* area, SortBuffer& buffer) {
  for (Area* c = area->first_child_area(); c != nullptr; c = c->next_area()) {
    if (c->visibility == AREA_NOT_VISIBLE) continue;
    if (c->first_child_area() != nullptr) {
      if (!collect_leaves(c, buffer)) return false;
      continue;
    }
    if ((c->flags & (AREA_FLAG_IGNORE_SORT | AREA_FLAG_IGNORE_SCREEN)) != 0) continue;
    if (buffer.append(c) == 0) return false;
    c->marks |= AREA_MARK_SCREEN_COLLECTED;
    unlink_in_order(c, 3);
    set_screen_bounds(c);
  }
  return true;
}

void order_window(Situation* situation, Area* window) {
  SortBuffer& buffer = situation->sort_buffer;
  buffer.count = 0;
  window->links[3].first_child = nullptr;
  collect_leaves(window, buffer);
  if (buffer.count == 0) return;
  if (buffer.count == 1) {
    window->links[3].first_child = buffer.items[0];
    start_line(buffer.items[0], 3);
    return;
  }
  buffer.sort_by_top_left(true);
  build_lines(window, buffer, 3);
  set_all_object_bounds(window, 3);
}

// The union of r into the bounds; an empty bounds takes r.
void unite(RECT& bounds, const RECT& r) {
  if (bounds.right <= bounds.left || bounds.bottom <= bounds.top) {
    bounds = r;
    return;
  }
  if (r.left < bounds.left) bounds.left = r.left;
  if (r.top < bounds.top) bounds.top = r.top;
  if (r.right > bounds.right) bounds.right = r.right;
  if (r.bottom > bounds.bottom) bounds.bottom = r.bottom;
}

const RECT& bounds_rect(const Area* a, int k) {
  if (k == ORDER_SCREEN && a->visibility != AREA_FULLY_VISIBLE) return a->visible_loc.rectangle;
  return a->loc.rectangle;
}

}  // namespace

void build_line_orders(Situation* situation, Area* root) {
  if (situation == nullptr) return;
  order_tree(situation, root);
}

void build_screen_order(Situation* situation, Area* root) {
  if (situation == nullptr) return;
  Area* a = root;
  while (a != nullptr) {
    if ((a->type_info->level_bits & WINDOW_LEVEL_BIT) == 0) {
      a->links[3].first_child = a->first_child_area();
      a = a->first_child_area();
      continue;
    }
    order_window(situation, a);
    a = a->next_area();
  }
}

void set_object_bounds(Area* first, int order) {
  if (first == nullptr) return;
  RECT bounds = {};
  for (Area* s = first; s != nullptr; s = s->next_segment_in_object(order))
    unite(bounds, bounds_rect(s, order));
  first->links[order].bounds = bounds;
}

void set_all_object_bounds(Area* parent, int order) {
  for (Area* o = parent->links[order].first_child; o != nullptr; o = o->next_object(order))
    set_object_bounds(o, order);
}
