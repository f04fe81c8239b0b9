// The searches of an object list. Each walks one edge chain (or, for the inside searches, the
// left chains column by column) and returns the first object that satisfies its condition.
#include "object_list.h"

namespace {

enum Edge { LEFT, RIGHT, TOP, BOTTOM };

Object* Object::*const chain_links[] = {&Object::left_link, &Object::right_link,
                                        &Object::top_link, &Object::bottom_link};

// The head of a chain; left and top indexes lie in 0..size - 1, right and bottom ones in
// 1..size. Outside, or without indexes, there is no chain.
Object* chain_head(const ObjectList* list, Edge edge, int index) {
  if (!list->has_indexes()) return nullptr;
  int size = (edge == LEFT || edge == RIGHT) ? list->width : list->height;
  bool starts_at_one = edge == RIGHT || edge == BOTTOM;
  if (starts_at_one ? (index < 1 || index > size) : (index < 0 || index >= size)) return nullptr;
  Object** buckets[] = {list->left_buckets, list->right_buckets, list->top_buckets,
                        list->bottom_buckets};
  return buckets[edge][index];
}

// The first object of the chain, after `after` when it is given, that satisfies `wanted`.
template <class Condition>
Object* walk(const ObjectList* list, Edge edge, int index, Object* after, Condition wanted) {
  Object* n = after != nullptr ? after->*chain_links[edge] : chain_head(list, edge, index);
  if (after != nullptr && chain_head(list, edge, index) == nullptr) return nullptr;
  for (; n != nullptr; n = n->*chain_links[edge])
    if (wanted(n)) return n;
  return nullptr;
}

bool within(int value, int low, int high) { return value >= low && value <= high; }

bool covers_column(const Object* n, int x) { return n->left <= x && x < n->right; }
bool covers_row(const Object* n, int y) { return n->top <= y && y < n->bottom; }

}  // namespace

Object* ObjectList::Locate_object_topleft(int x, int y) {
  return walk(this, TOP, y, nullptr, [x](Object* n) { return n->left == x; });
}
Object* ObjectList::Locate_object_topleft(int x, int y, Object* after) {
  return walk(this, LEFT, x, after, [y](Object* n) { return n->top == y; });
}
Object* ObjectList::Locate_match_topleft(int x, int y, Object* model) {
  return walk(this, LEFT, x, nullptr,
              [y, model](Object* n) { return n->top == y && n->matches(model); });
}

Object* ObjectList::Locate_object_topright(int x, int y) {
  return walk(this, TOP, y, nullptr, [x](Object* n) { return n->right == x; });
}
Object* ObjectList::Locate_object_topright(int x, int y, Object* after) {
  return walk(this, RIGHT, x, after, [y](Object* n) { return n->top == y; });
}
Object* ObjectList::Locate_match_topright(int x, int y, Object* model) {
  return walk(this, RIGHT, x, nullptr,
              [y, model](Object* n) { return n->top == y && n->matches(model); });
}

Object* ObjectList::Locate_object_bottomleft(int x, int y) {
  return walk(this, BOTTOM, y, nullptr, [x](Object* n) { return n->left == x; });
}
Object* ObjectList::Locate_object_bottomleft(int x, int y, Object* after) {
  return walk(this, LEFT, x, after, [y](Object* n) { return n->bottom == y; });
}
Object* ObjectList::Locate_match_bottomleft(int x, int y, Object* model) {
  return walk(this, LEFT, x, nullptr,
              [y, model](Object* n) { return n->bottom == y && n->matches(model); });
}

Object* ObjectList::Locate_object_bottomright(int x, int y) {
  return walk(this, BOTTOM, y, nullptr, [x](Object* n) { return n->right == x; });
}
Object* ObjectList::Locate_object_bottomright(int x, int y, Object* after) {
  return walk(this, RIGHT, x, after, [y](Object* n) { return n->bottom == y; });
}
Object* ObjectList::Locate_match_bottomright(int x, int y, Object* model) {
  return walk(this, RIGHT, x, nullptr,
              [y, model](Object* n) { return n->bottom == y && n->matches(model); });
}

Object* ObjectList::Locate_object_top(int x, int y) { return Locate_object_top(x, y, nullptr); }
Object* ObjectList::Locate_object_top(int x, int y, Object* after) {
  if (!within(x, 0, width)) return nullptr;
  return walk(this, TOP, y, after, [x](Object* n) { return covers_column(n, x); });
}
Object* ObjectList::Locate_match_top(int x, int y, Object* model) {
  if (!within(x, 0, width)) return nullptr;
  return walk(this, TOP, y, nullptr,
              [x, model](Object* n) { return covers_column(n, x) && n->matches(model); });
}

Object* ObjectList::Locate_object_bottom(int x, int y) {
  return Locate_object_bottom(x, y, nullptr);
}
Object* ObjectList::Locate_object_bottom(int x, int y, Object* after) {
  if (!within(x, 0, width)) return nullptr;
  return walk(this, BOTTOM, y, after, [x](Object* n) { return covers_column(n, x); });
}
Object* ObjectList::Locate_match_bottom(int x, int y, Object* model) {
  if (!within(x, 0, width)) return nullptr;
  return walk(this, BOTTOM, y, nullptr,
              [x, model](Object* n) { return covers_column(n, x) && n->matches(model); });
}

Object* ObjectList::Locate_object_left(int y, int x) { return Locate_object_left(y, x, nullptr); }
Object* ObjectList::Locate_object_left(int y, int x, Object* after) {
  if (!within(y, 0, height)) return nullptr;
  return walk(this, LEFT, x, after, [y](Object* n) { return covers_row(n, y); });
}
Object* ObjectList::Locate_match_left(int y, int x, Object* model) {
  if (!within(y, 0, height)) return nullptr;
  return walk(this, LEFT, x, nullptr,
              [y, model](Object* n) { return covers_row(n, y) && n->matches(model); });
}

Object* ObjectList::Locate_object_right(int y, int x) {
  return Locate_object_right(y, x, nullptr);
}
Object* ObjectList::Locate_object_right(int y, int x, Object* after) {
  if (!within(y, 0, height)) return nullptr;
  return walk(this, RIGHT, x, after, [y](Object* n) { return covers_row(n, y); });
}
Object* ObjectList::Locate_match_right(int y, int x, Object* model) {
  if (!within(y, 0, height)) return nullptr;
  return walk(this, RIGHT, x, nullptr,
              [y, model](Object* n) { return covers_row(n, y) && n->matches(model); });
}

Object* ObjectList::Locate_object_inside(int x, int y) {
  if (!within(y, 0, height) || !within(x, 0, width - 1)) return nullptr;
  for (int column = x; column >= 0; --column) {
    Object* found = walk(this, LEFT, column, nullptr, [y](Object* n) { return covers_row(n, y); });
    if (found != nullptr) return found;
  }
  return nullptr;
}

// `after` continues its own column (its left edge); the columns left of it start afresh.
Object* ObjectList::Locate_object_inside(int x, int y, Object* after) {
  if (!within(y, 0, height) || !within(x, 0, width - 1)) return nullptr;
  auto wanted = [x, y](Object* n) { return covers_row(n, y) && x < n->right; };
  int column = after != nullptr ? after->left : x;
  if (!within(column, 0, width - 1)) return nullptr;
  for (; column >= 0; --column, after = nullptr) {
    Object* found = walk(this, LEFT, column, after, wanted);
    if (found != nullptr) return found;
  }
  return nullptr;
}

Object* ObjectList::Locate_match_inside(int x, int y, Object* model) {
  if (!within(y, 0, height) || !within(x, 0, width - 1)) return nullptr;
  for (int column = x; column >= 0; --column) {
    Object* found = walk(this, LEFT, column, nullptr, [x, y, model](Object* n) {
      return covers_row(n, y) && x < n->right && n->matches(model);
    });
    if (found != nullptr) return found;
  }
  return nullptr;
}

Object* ObjectList::Locate_first_object_range_top(int from, int to, int y) {
  if (from >= to) return nullptr;
  Object* best = nullptr;
  for (Object* n = chain_head(this, TOP, y); n != nullptr; n = n->top_link)
    if (n->left >= from && n->left < to && (best == nullptr || n->left < best->left)) best = n;
  return best;
}

Object* ObjectList::Locate_object(int x, int y) {
  for (Object* n = first; n != nullptr; n = n->next)
    if (covers_column(n, x) && covers_row(n, y)) return n;
  return nullptr;
}
