// Grids from the heading cells: each untaken cell in row order starts a grid that follows the
// cells to its right and below it; two halves whose corner cell is not drawn are joined
// through a synthetic corner; each grid is then a table, a heading row, a heading column, or
// nothing.
#include <stdlib.h>

#include "container.h"
#include "shape_detector.h"
#include "situation.h"
#include "table_detector.h"

namespace {

constexpr long NEXT_CELL_GAP = 5;         // a next cell starts at most this far on
constexpr long EDGE_TOLERANCE = 2;        // and its far edge lies within this of the current one's
constexpr long CORNER_GAP_MINIMUM = 1;    // the gaps around a missing corner cell
constexpr long CORNER_GAP_MAXIMUM = 4;

bool continues_row(const GridCell* current, const GridCell* next) {
  const RECT& c = current->rectangle;
  const RECT& n = next->rectangle;
  return n.top == c.top && n.left <= c.right + NEXT_CELL_GAP && labs(n.bottom - c.bottom) <= EDGE_TOLERANCE;
}

bool continues_column(const GridCell* current, const GridCell* next) {
  const RECT& c = current->rectangle;
  const RECT& n = next->rectangle;
  return n.left == c.left && n.top <= c.bottom + NEXT_CELL_GAP && labs(n.right - c.right) <= EDGE_TOLERANCE;
}

// Follows the cells of the first row or column from the origin while `continues` holds; each
// is counted and taken, and given to `on_cell`.
template <class OnCell>
void follow_line(CellGrid* grid, const GRID_LINE& line, bool (*continues)(const GridCell*, const GridCell*),
                 OnCell on_cell) {
  GridCell* current = grid->origin;
  for (GridCell* next = current->*line.next; next != nullptr && continues(current, next);
       current = next, next = next->*line.next) {
    if (grid->*line.first == nullptr) grid->*line.first = next;
    grid->*line.last = next;
    ++(grid->*line.extra);
    on_cell(next);
  }
}

// A row below the origin: the cell and those following it on its row, as many in all as the
// first row holds, are taken.
void take_row_from(GridCell* start, long count) {
  GridCell* cell = start;
  for (long i = 0; i < count && cell != nullptr && cell->rectangle.top == start->rectangle.top; ++i) {
    cell->flags |= CELL_TAKEN;
    cell = cell->next_in_rows;
  }
}

void set_grid_rect(CellGrid* grid) {
  const RECT& window = shape_state.window_rect;
  const RECT& origin = grid->origin->rectangle;
  grid->grid_rect = {origin.left, origin.top,
                     grid->last_in_row != nullptr ? grid->last_in_row->rectangle.right : window.right,
                     grid->last_in_column != nullptr ? grid->last_in_column->rectangle.bottom : window.bottom};
}

// A grid from the origin; null when it reaches fewer than two cells both ways (or memory is out).
CellGrid* build_grid(GridCellList* cells, GridCell* origin) {
  auto* grid = new CellGrid(cells);
  if (grid == nullptr) return nullptr;
  grid->origin = origin;
  origin->flags |= CELL_TAKEN;
  follow_line(grid, FIRST_ROW, continues_row, [](GridCell* cell) { cell->flags |= CELL_TAKEN; });
  follow_line(grid, FIRST_COLUMN, continues_column,
              [grid](GridCell* cell) { take_row_from(cell, grid->extra_columns + 1); });
  if (grid->extra_rows < 2 && grid->extra_columns < 2) {
    delete grid;
    return nullptr;
  }
  set_grid_rect(grid);
  return grid;
}

bool gap_between(long from, long to) { return to - from >= CORNER_GAP_MINIMUM && to - from <= CORNER_GAP_MAXIMUM; }

// A column grid right after a row grid, with a missing corner cell between their origins:
// both go and one grid is built from a synthetic corner cell.
void join_through_corner(GridCellList* cells, CellGrid* column) {
  CellGrid* row = column->previous_grid();
  if (row == nullptr || column->extra_columns != 0 || row->extra_rows != 0) return;
  const RECT& r = row->origin->rectangle;
  const RECT& c = column->origin->rectangle;
  if (!gap_between(c.right, r.left) || !gap_between(r.bottom, c.top)) return;
  RECT corner = {c.left, r.top, c.right, r.bottom};
  delete row;
  delete column;
  GridCell* cell = add_grid_cell(cells, corner, FRAME_NONE);
  if (cell != nullptr) build_grid(cells, cell);
}

enum GRID_CLASS { GRID_NONE, GRID_TABLE, GRID_HEADING_ROW, GRID_HEADING_COLUMN };

GRID_CLASS class_of(const CellGrid* grid) {
  long r = grid->extra_rows, c = grid->extra_columns;
  if ((r >= 2 && c >= 1) || (c >= 2 && r >= 1)) return GRID_TABLE;
  if (c >= 2 && r == 0) return GRID_HEADING_ROW;
  if (r >= 2 && c == 0) return GRID_HEADING_COLUMN;
  return GRID_NONE;
}

void remove_carets_over(const RECT& rect) {
  Situation* situation = shape_state.situation;
  if (situation != nullptr && situation->display_container != nullptr)
    situation->display_container->remove_crsrs(&rect, 1);
}

// Classifies the grid and sets its heading rectangles; false when it is none of the kinds.
// A heading row (column) only ends at the origin's bottom (right): it is the row (column) of
// heading cells and no more.
bool classify(CellGrid* grid) {
  RECT& g = grid->grid_rect;
  switch (class_of(grid)) {
    case GRID_TABLE:
      grid->heading_row_rect = {g.left, g.top, g.right, grid->first_in_column->rectangle.top};
      grid->heading_column_rect = {g.left, g.top, grid->first_in_row->rectangle.left, g.bottom};
      remove_carets_over(grid->heading_row_rect);
      remove_carets_over(grid->heading_column_rect);
      return true;
    case GRID_HEADING_ROW:
      g.right = grid->last_in_row->rectangle.right;
      g.bottom = grid->origin->rectangle.bottom;
      grid->heading_row_rect = g;
      remove_carets_over(g);
      return true;
    case GRID_HEADING_COLUMN:
      g.bottom = grid->last_in_column->rectangle.bottom;
      g.right = grid->origin->rectangle.right;
      grid->heading_column_rect = g;
      remove_carets_over(g);
      return true;
    default:
      return false;
  }
}

}  // namespace

void build_cell_grids(GridCellList* cells) {
  for (GridCell* cell = cells->first_in_rows; cell != nullptr; cell = cell->next_in_rows) {
    if (cell->taken()) continue;
    CellGrid* grid = build_grid(cells, cell);
    if (grid != nullptr) join_through_corner(cells, grid);
  }
  for (CellGrid* grid = static_cast<CellGrid*>(cells->first_grid); grid != nullptr;) {
    CellGrid* next = grid->next_grid();
    if (!classify(grid)) delete grid;
    grid = next;
  }
}
