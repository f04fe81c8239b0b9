// The table detector's cell list: cells kept in row and column order, the grids made of them,
// and the heading cells read from the thin solids at the head of the object list.
#include <rectangles.h>

#include "detect_atlas.h"
#include "shape_probes.h"
#include "table_detector.h"
#include "wininfo.h"

using namespace shape_probes;

namespace {

// Row order: by top, then left; column order: by left, then top.
bool before_in_rows(const RECT& a, const RECT& b) { return a.top < b.top || (a.top == b.top && a.left < b.left); }
bool before_in_columns(const RECT& a, const RECT& b) {
  return a.left < b.left || (a.left == b.left && a.top < b.top);
}

// One of the two orders the list keeps.
struct CELL_ORDER {
  GridCell* GridCellList::*first;
  GridCell* GridCell::*next;
  GridCell* GridCell::*previous;
  bool (*before)(const RECT& a, const RECT& b);
};
constexpr CELL_ORDER ROW_ORDER = {&GridCellList::first_in_rows, &GridCell::next_in_rows, &GridCell::previous_in_rows,
                                  before_in_rows};
constexpr CELL_ORDER COLUMN_ORDER = {&GridCellList::first_in_columns, &GridCell::next_in_columns,
                                     &GridCell::previous_in_columns, before_in_columns};

void insert_in(const CELL_ORDER& order, GridCellList* cells, GridCell* cell) {
  GridCell* previous = nullptr;
  GridCell* next = cells->*order.first;
  while (next != nullptr && !order.before(cell->rectangle, next->rectangle))
    previous = next, next = next->*order.next;
  cell->*order.previous = previous;
  cell->*order.next = next;
  if (next != nullptr) next->*order.previous = cell;
  (previous != nullptr ? previous->*order.next : cells->*order.first) = cell;
}

}  // namespace

CellGrid::CellGrid(GridCellList* cells) : List2(&cells->first_grid, &cells->last_grid), list(cells) {}

CellGrid::~CellGrid() { delete_loc_region(&excluded); }

GridCell* add_grid_cell(GridCellList* cells, const RECT& rect, DWORD frame_style) {
  auto* cell = new GridCell;
  if (cell == nullptr) return nullptr;
  cell->list = cells;
  cell->rectangle = rect;
  cell->flags = (frame_style << CELL_FRAME_STYLE_SHIFT) & CELL_FRAME_STYLE;
  insert_in(ROW_ORDER, cells, cell);
  insert_in(COLUMN_ORDER, cells, cell);
  return cell;
}

GridCell* cell_at_corner(const GridCellList* cells, long left, long top) {
  for (GridCell* cell = cells->first_in_rows; cell != nullptr; cell = cell->next_in_rows)
    if (cell->rectangle.left == left && cell->rectangle.top == top) return cell;
  return nullptr;
}

void delete_cell_list(GridCellList* cells) {
  while (cells->first_grid != nullptr) delete cells->first_grid;
  for (GridCell* cell = cells->first_in_rows; cell != nullptr;) {
    GridCell* next = cell->next_in_rows;
    delete cell;
    cell = next;
  }
  cells->first_in_rows = nullptr;
  cells->first_in_columns = nullptr;
}

namespace {

constexpr long EDGE_LENGTH_MINIMUM = 4;  // an edge line is longer than this

const SHAPE_COLOURS& colours() { return shape_state.colours; }

// The right of a raised cell from its top edge; the bottom grows by one where the bottom edge
// lies below the left edge. False when no right side is found.
bool raised_cell_right(const Solid* left_edge, const Solid* top_edge, RECT* cell) {
  const SHAPE_COLOURS& c = colours();
  Object* below = bottom_left(left_edge->left, left_edge->bottom + 1);
  Object* bottom_line = top_left(left_edge->right, left_edge->bottom);
  bool face_corner = is_solid_of(below, c.face) && width(below) == 1 && is_solid_of(bottom_line, c.shadow) &&
                     height(bottom_line) == 1 && bottom_line->right == top_edge->right;
  bool shadow_below = is_solid_of(below, c.shadow);
  if (face_corner || (shadow_below && below->right == top_edge->right)) {
    cell->right = top_edge->right;
    cell->bottom += 1;
    return true;
  }
  if (shadow_below && below->right > top_edge->right) {
    cell->right = top_edge->right;
    return true;
  }
  Object* beyond = top_right(top_edge->right + 1, top_edge->top);
  if (is_solid_of(beyond, c.face) && height(beyond) == 1) {
    Solid* side = as_solid(top_left(top_edge->right, top_edge->bottom));
    if (side == nullptr) return false;
    cell->right = top_edge->right;
    if (is_solid_of(side, c.shadow) && width(side) == 1 && side->bottom == cell->bottom - 1) cell->right += 1;
    return true;
  }
  if (is_solid_of(beyond, c.shadow) && beyond->bottom == cell->bottom - 1) {
    cell->right = top_edge->right + 1;
    return true;
  }
  return false;
}

// A cell whose left edge is the vertical highlight line.
bool cell_from_left_edge(const Solid* line, RECT* cell, DWORD* style) {
  const SHAPE_COLOURS& c = colours();
  if (width(line) != 1 || height(line) <= EDGE_LENGTH_MINIMUM) return false;
  Solid* above = as_solid(top_of(line->left, line->top - 1));
  if (above == nullptr || above->right <= line->right + EDGE_LENGTH_MINIMUM) return false;
  *cell = {line->left, line->top, line->right, line->bottom};
  if (above->left == line->left && same_colour(above->colour, c.highlight)) {
    cell->top -= 1;
    *style = FRAME_RAISED;
    return raised_cell_right(line, above, cell);
  }
  if (!same_colour(above->colour, c.dark_shadow)) return false;
  Object* face = bottom_left(line->right, line->bottom);
  if (!is_solid_of(face, c.face)) return false;
  cell->right = face->right;
  *style = FRAME_SUNKEN;
  return true;
}

// A sunken cell whose top edge is the horizontal highlight line.
bool cell_from_top_edge(const Solid* line, RECT* cell, DWORD* style) {
  const SHAPE_COLOURS& c = colours();
  if (height(line) != 1 || width(line) <= EDGE_LENGTH_MINIMUM) return false;
  Object* left = left_of(line->top, line->left - 1);
  if (!is_solid_of(left, c.dark_shadow) || left->bottom <= line->top + EDGE_LENGTH_MINIMUM) return false;
  Solid* under = as_solid(top_left(line->left, line->bottom));
  if (under == nullptr || same_colour(under->colour, c.highlight)) return false;
  Object* face = top_right(line->right, line->bottom);
  if (!is_solid_of(face, c.face)) return false;
  *cell = {face->left, face->top, line->right, face->bottom};
  *style = FRAME_SUNKEN;
  return true;
}

bool within_limits(long size, WORD minimum, WORD maximum) {
  return size >= minimum && (maximum == 0 || size <= maximum);
}

void offer_cell(GridCellList* cells, const RECT& cell, DWORD style, const WININFO* window, const DAC& limits) {
  if (!within_limits(cell.bottom - cell.top, limits.min_height, limits.max_height)) return;
  if (!within_limits(cell.right - cell.left, limits.min_width, limits.max_width)) return;
  if (!rect_in_loc(&cell, &window->loc)) return;
  // Two candidates with one top-left corner: the first stays.
  if (cell_at_corner(cells, cell.left, cell.top) != nullptr) return;
  add_grid_cell(cells, cell, style);
}

bool is_thin_solid(Object* object) {
  return object->kind() == OBJECT_KIND_SOLID && (width(object) <= 2 || height(object) <= 2);
}

}  // namespace

void find_heading_cells(GridCellList* cells, const WININFO* window, const DAC& limits) {
  const RECT& window_rect = shape_state.window_rect;
  for (Object* object = objects()->GetFirst(); object != nullptr && is_thin_solid(object); object = object->next) {
    auto* line = static_cast<Solid*>(object);
    if (!same_colour(line->colour, colours().highlight)) continue;
    RECT line_rect = line->rect();
    if (!rect_in_rect(&line_rect, &window_rect)) continue;
    RECT cell;
    DWORD style = FRAME_NONE;
    if (cell_from_left_edge(line, &cell, &style) || cell_from_top_edge(line, &cell, &style))
      offer_cell(cells, cell, style, window, limits);
  }
}
