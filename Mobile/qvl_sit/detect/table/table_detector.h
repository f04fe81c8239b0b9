// The table detector: grids of 3-D heading cells that spreadsheet-like applications draw
// themselves (a row of column headings across the top, a column of row headings down the
// left) become a heading table with its corner, heading row, heading column, body, heading
// buttons and body cells, and the cells drawn selected or focused are marked. It runs for one
// shape window at a time, inside the shape detector, in sheet mode 1 only.
#pragma once

#include <windows.h>

#include "class_pools.h"
#include "list2.h"
#include "location.h"

class DETINFO;
class SHAPEINFO;
class WININFO;
struct DAC;
struct GridCellList;
struct SHAPE_PASSES;

// Cell flags.
enum GRID_CELL_FLAG : DWORD {
  CELL_TAKEN = 1,          // taken into a grid
  CELL_FURTHER_CODE = 0x6, // copied into the selected state of the cell's button
  CELL_FRAME_STYLE = 0x18, // FRAME_SUNKEN or FRAME_RAISED
};
constexpr int CELL_FURTHER_CODE_SHIFT = 1;
constexpr int CELL_FRAME_STYLE_SHIFT = 3;

// Frame styles of a cell; a synthetic corner cell has none (0).
enum CELL_FRAME : DWORD { FRAME_NONE = 0, FRAME_SUNKEN = 1, FRAME_RAISED = 3 };

// One heading cell candidate, linked into its list in row order (by top, then left) and in
// column order (by left, then top).
class GridCell : public ClassPooled<GridCell, POOL_GRIDCELL> {
 public:
  DWORD frame_style() const { return (flags & CELL_FRAME_STYLE) >> CELL_FRAME_STYLE_SHIFT; }
  BYTE further_code() const { return static_cast<BYTE>((flags & CELL_FURTHER_CODE) >> CELL_FURTHER_CODE_SHIFT); }
  bool taken() const { return (flags & CELL_TAKEN) != 0; }

  GridCellList* list = nullptr;
  GridCell* next_in_rows = nullptr;
  GridCell* previous_in_rows = nullptr;
  GridCell* next_in_columns = nullptr;
  GridCell* previous_in_columns = nullptr;
  DWORD flags = 0;
  RECT rectangle = {};
};

// The cells found in one window and the grids built from them.
struct GridCellList {
  List2* first_grid = nullptr;
  List2* last_grid = nullptr;
  GridCell* first_in_columns = nullptr;
  GridCell* first_in_rows = nullptr;
};

// One grid: its origin (top-left) cell, how far its first row and first column reach, its
// rectangles and the shapes made for it.
class CellGrid : public List2 {
 public:
  // Appended to the list's grids.
  explicit CellGrid(GridCellList* cells);
  // Frees the excluded location's region and leaves the list.
  ~CellGrid() override;
  CellGrid(const CellGrid&) = delete;
  CellGrid& operator=(const CellGrid&) = delete;

  CellGrid* next_grid() const { return static_cast<CellGrid*>(next); }
  CellGrid* previous_grid() const { return static_cast<CellGrid*>(prev); }

  GridCellList* list;
  long extra_columns = 0;
  long extra_rows = 0;
  GridCell* origin = nullptr;
  GridCell* first_in_row = nullptr;
  GridCell* first_in_column = nullptr;
  GridCell* last_in_row = nullptr;
  GridCell* last_in_column = nullptr;
  RECT grid_rect = {};
  RECT heading_row_rect = {};
  RECT heading_column_rect = {};
  SHAPEINFO* heading_table = nullptr;
  SHAPEINFO* corner = nullptr;
  SHAPEINFO* heading_row = nullptr;
  SHAPEINFO* heading_column = nullptr;
  SHAPEINFO* body = nullptr;
  location excluded = {};  // symbol buttons over the body, not treated as cells
};

// The first row or the first column of a grid after its origin: the link that steps along it
// and the grid's fields for it.
struct GRID_LINE {
  GridCell* GridCell::*next;
  GridCell* CellGrid::*first;
  GridCell* CellGrid::*last;
  long CellGrid::*extra;
};
inline constexpr GRID_LINE FIRST_ROW = {&GridCell::next_in_rows, &CellGrid::first_in_row, &CellGrid::last_in_row,
                                        &CellGrid::extra_columns};
inline constexpr GRID_LINE FIRST_COLUMN = {&GridCell::next_in_columns, &CellGrid::first_in_column,
                                           &CellGrid::last_in_column, &CellGrid::extra_rows};

// Visits the cells of the line, from the first after the origin.
template <class Visit>
void for_line_cells(const CellGrid* grid, const GRID_LINE& line, Visit visit) {
  GridCell* cell = grid->*line.first;
  for (long i = 0; i < grid->*line.extra && cell != nullptr; ++i, cell = cell->*line.next) visit(cell);
}

// Adds a cell in both orders with the frame style; null when memory is out.
GridCell* add_grid_cell(GridCellList* cells, const RECT& rect, DWORD frame_style);
// A listed cell with that top-left corner, or null.
GridCell* cell_at_corner(const GridCellList* cells, long left, long top);
// Deletes every grid and every cell of the list.
void delete_cell_list(GridCellList* cells);

// The heading cells drawn in the thin solids at the head of the detector's object list,
// inside the window's location and within the map's cell size limits.
void find_heading_cells(GridCellList* cells, const WININFO* window, const DAC& limits);
// Builds the grids from the cells, joins two halves through a synthetic corner cell, and
// classifies them (table, heading row only, heading column only); the others are deleted.
void build_cell_grids(GridCellList* cells);
// Makes the shapes of a classified grid in the window.
void make_grid_shapes(CellGrid* grid, WININFO* window);
// Marks the selected and focused cells of the grid's shapes from the handle's inverted
// location and the bands drawn over the body; body cells meeting the excluded windows go.
void mark_grid_cells(CellGrid* grid, const location* excluded_windows);

// A table shape of the kind under `parent` at the rectangle cut to the parent's location,
// with the states; null without a parent, for an empty cut, or when memory is out.
SHAPEINFO* add_table_shape(const RECT* rect, DETINFO* parent, DWORD kind, BYTE button, BYTE checked);

// The table detector for one shape window (it acts only in sheet mode 1).
void table_detector(WININFO* window);
// Sets the table detector in the shape detector's passes.
void fill_table_detector_pass(SHAPE_PASSES* passes);
