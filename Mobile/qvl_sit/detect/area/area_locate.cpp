// The searches for the area that holds a location, and the drawing of an area for inspection.
#include "area.h"
#include "focus.h"

namespace {

// Children in link order 0, or in tree order.
struct ChildOrder {
  Area* (*first)(const Area* area);
  Area* (*next)(const Area* area);
};

Area* first_linked(const Area* area) { return area->links[0].first_child; }
Area* next_linked(const Area* area) { return area->links[0].next; }
Area* first_in_tree(const Area* area) { return area->first_child_area(); }
Area* next_in_tree(const Area* area) { return area->next_area(); }

constexpr ChildOrder link_order{first_linked, next_linked};
constexpr ChildOrder tree_order{first_in_tree, next_in_tree};

constexpr DWORD SEARCH_FROM_PREVIOUS = 0x10000;
constexpr DWORD SEARCH_FROM_PREVIOUS_OFF = 0x20000;

int relation_to(const Area* area, const location* where) {
  return loc_compare_loc(&area->loc, where, 0);
}

// A first child marked so makes the search begin at its previous sibling in tree order.
Area* first_child_to_search(const Area* area, const ChildOrder& order, bool marked_start) {
  Area* child = order.first(area);
  if (marked_start && child != nullptr && (child->flags2 & SEARCH_FROM_PREVIOUS) &&
      !(child->flags2 & SEARCH_FROM_PREVIOUS_OFF) && child->prev != nullptr)
    return static_cast<Area*>(child->prev);
  return child;
}

Area* descend_to_container(Area* area, location* where, const ChildOrder& order,
                           bool marked_start) {
  for (;;) {
    Area* child = first_child_to_search(area, order, marked_start);
    while (child != nullptr && !loc_in_loc(where, &child->loc)) child = order.next(child);
    if (child == nullptr) return area;
    area = child;
  }
}

// The first descendant inside the location, through overlapping children.
Area* first_inside(Area* area, location* where, const ChildOrder& order) {
  for (Area* child = order.first(area); child != nullptr; child = order.next(child)) {
    int relation = relation_to(child, where);
    if (relation == 2) return child;
    if (relation == 4) {
      Area* found = first_inside(child, where, order);
      if (found != nullptr) return found;
    }
  }
  return nullptr;
}

Area* first_overlapping(Area* area, location* where, const ChildOrder& order) {
  for (Area* child = order.first(area); child != nullptr; child = order.next(child)) {
    if (relation_to(child, where) == 4) return child;
  }
  return nullptr;
}

Area* deepest_overlapping(Area* area, location* where, const ChildOrder& order) {
  Area* reached = nullptr;
  for (Area* child = first_overlapping(area, where, order); child != nullptr;
       child = first_overlapping(child, where, order))
    reached = child;
  return reached;
}

Area* locate_smallest(Area* start, location* where, const ChildOrder& order) {
  Area* reached = descend_to_container(start, where, order, true);
  if (Area* inside = first_inside(reached, where, order)) return inside;
  if (Area* overlapping = deepest_overlapping(reached, where, order)) return overlapping;
  return reached;
}

}  // namespace

Area* Area::locate_smallest_object(location* where) {
  return locate_smallest(this, where, link_order);
}

Area* Area::locate_smallest_object_in_tree(location* where) {
  return locate_smallest(this, where, tree_order);
}

Area* innermost_area(Area* from, location* where) {
  return descend_to_container(from, where, tree_order, false);
}

void Area::Display(HDC dc, int mode, int dx, int dy, int scale) {
  SetBkColor(dc, 0);
  HPEN pen = CreatePen(PS_SOLID, 0, PALETTEINDEX(type % 6 + 1));
  HGDIOBJ old_pen = SelectObject(dc, pen);
  HBRUSH brush = CreateSolidBrush(PALETTEINDEX(type));
  HGDIOBJ old_brush = SelectObject(dc, brush);
  draw_rect_outline(dc, &loc.rectangle, mode, dx, dy, scale);
  SelectObject(dc, old_brush);
  DeleteObject(brush);
  SetBkMode(dc, OPAQUE);
  SetBkColor(dc, 0x000000FF);
  SelectObject(dc, old_pen);
  DeleteObject(pen);
}
