// The shapes of a grid: a heading table with its corner, heading row, heading column and body,
// a button for every heading cell and a cell shape for every body cell; a heading row or
// column alone gives one heading shape with its buttons.
#include <rectangles.h>

#include "container.h"
#include "shape_detector.h"
#include "shape_info.h"
#include "situation.h"
#include "table_detector.h"
#include "wininfo.h"

namespace {

constexpr BYTE HEADING_ROW = 1;
constexpr BYTE HEADING_COLUMN = 2;
constexpr BYTE HEADING_CORNER = 3;
constexpr long SYMBOL_MARGIN = 2;

bool placed_first(DWORD kind) {
  return kind == SHAPE_HEADING_TABLE || kind == SHAPE_HEADING || kind == SHAPE_TABLE;
}

void set_state(SHAPEINFO* shape, int state, BYTE value) {
  if (shape != nullptr) shape->values.states[state] = value;
}

// A heading cell's button under the shape.
void add_cell_button(const GridCell* cell, SHAPEINFO* under) {
  SHAPEINFO* button = add_table_shape(&cell->rectangle, under, SHAPE_SYMBOL_BUTTON, 1,
                                      static_cast<BYTE>(cell->frame_style()));
  set_state(button, SHAPE_STATE_SELECTED, cell->further_code());
}

void make_heading_row(CellGrid* grid) {
  SHAPEINFO* heading = grid->heading_row;
  if (heading == nullptr) return;
  set_state(heading, SHAPE_STATE_HEADING, HEADING_ROW);
  for_line_cells(grid, FIRST_ROW, [&](GridCell* cell) { add_cell_button(cell, heading); });
  if (grid->heading_column == nullptr || grid->body == nullptr) return;
  for_line_cells(grid, FIRST_COLUMN, [&](GridCell* row) {
    for_line_cells(grid, FIRST_ROW, [&](GridCell* column) {
      RECT cell = {column->rectangle.left, row->rectangle.top, column->rectangle.right, row->rectangle.bottom};
      add_table_shape(&cell, grid->body, SHAPE_CELL, 0, 0);
    });
  });
}

void make_heading_column(CellGrid* grid) {
  SHAPEINFO* heading = grid->heading_column;
  if (heading == nullptr) return;
  set_state(heading, SHAPE_STATE_HEADING, HEADING_COLUMN);
  for_line_cells(grid, FIRST_COLUMN, [&](GridCell* cell) { add_cell_button(cell, heading); });
}

RECT body_rect(const CellGrid* grid) {
  return {grid->heading_column_rect.right, grid->heading_row_rect.bottom, grid->grid_rect.right,
          grid->grid_rect.bottom};
}

// Symbol buttons drawn over the body are not cells: their surroundings go into the grid's
// excluded location and the caret regions over them are removed.
void exclude_symbol_buttons(CellGrid* grid, WININFO* window) {
  RECT body = body_rect(grid);
  for (DETINFO* child = window->first_child_record(); child != nullptr; child = child->next_record()) {
    if (child->detector() != DETECTOR_SHAPE || static_cast<SHAPEINFO*>(child)->kind != SHAPE_SYMBOL_BUTTON) continue;
    if (!rects_intersect(&child->loc.rectangle, &body)) continue;
    RECT around = child->loc.rectangle;
    InflateRect(&around, SYMBOL_MARGIN, SYMBOL_MARGIN);
    around.top -= 1;
    RECT cut;
    if (!IntersectRect(&cut, &around, &body)) continue;
    loc_or_rect(&grid->excluded, &cut);
    Situation* situation = shape_state.situation;
    if (situation != nullptr && situation->display_container != nullptr)
      situation->display_container->remove_crsrs(&cut, 1);
  }
}

void make_table(CellGrid* grid, WININFO* window) {
  exclude_symbol_buttons(grid, window);
  grid->heading_table = add_table_shape(&grid->grid_rect, window, SHAPE_HEADING_TABLE, 0, 0);
  SHAPEINFO* table = grid->heading_table;
  if (table == nullptr) return;
  const RECT& row = grid->heading_row_rect;
  const RECT& column = grid->heading_column_rect;
  const RECT& g = grid->grid_rect;
  RECT corner;
  IntersectRect(&corner, &row, &column);
  grid->corner = add_table_shape(&corner, table, SHAPE_HEADING, 0, 0);
  set_state(grid->corner, SHAPE_STATE_HEADING, HEADING_CORNER);
  RECT heading_row = {column.right, row.top, g.right, row.bottom};
  grid->heading_row = add_table_shape(&heading_row, table, SHAPE_HEADING, 0, 0);
  RECT heading_column = {column.left, row.bottom, column.right, g.bottom};
  grid->heading_column = add_table_shape(&heading_column, table, SHAPE_HEADING, 0, 0);
  RECT body = body_rect(grid);
  grid->body = add_table_shape(&body, table, SHAPE_TABLE, 0, 0);
  if (grid->corner != nullptr) add_cell_button(grid->origin, grid->corner);
}

}  // namespace

SHAPEINFO* add_table_shape(const RECT* rect, DETINFO* parent, DWORD kind, BYTE button, BYTE checked) {
  if (parent == nullptr) return nullptr;
  location cut = {*rect, nullptr};
  int result = location_combine_loc(&cut, &parent->loc, RGN_AND);
  if (result != SIMPLEREGION && result != COMPLEXREGION) {
    empty_loc(&cut);
    return nullptr;
  }
  auto* shape = new SHAPEINFO(placed_first(kind) ? nullptr : parent, parent->map_count);
  if (shape == nullptr) {
    empty_loc(&cut);
    return nullptr;
  }
  if (placed_first(kind)) shape->add_to_head(parent);
  shape->kind = kind;
  move_loc(&shape->loc, &cut);
  shape->values.states[SHAPE_STATE_CHECKED] = checked;
  shape->values.states[SHAPE_STATE_BUTTON] = button;
  WININFO* window = shape_state.window;
  if (window != nullptr) {
    shape->map = window->map;
    if (window->application != nullptr) {
      hold_process_entry(window->application);
      shape->process = window->application;
    }
  }
  return shape;
}

void make_grid_shapes(CellGrid* grid, WININFO* window) {
  bool has_row = grid->extra_columns > 0;
  bool has_column = grid->extra_rows > 0;
  if (has_row && has_column) {
    make_table(grid, window);
  } else if (has_row) {
    grid->heading_row = add_table_shape(&grid->grid_rect, window, SHAPE_HEADING, 0, 0);
  } else {
    grid->heading_column = add_table_shape(&grid->grid_rect, window, SHAPE_HEADING, 0, 0);
  }
  make_heading_row(grid);
  make_heading_column(grid);
}
