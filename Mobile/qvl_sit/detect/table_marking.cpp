// Selected and focused cells of a grid. Applications show a selection either by inverting it
// or by filling it in another colour (bands); the focused cell is the one left plain inside
// the selection, or the one whose inverted cut has a hole. The grid lines between the heading
// cells are taken out of the inverted location first, so that a cell's cut is its inside.
#include <rectangles.h>

#include "shape_detector.h"
#include "shape_info.h"
#include "shape_probes.h"
#include "table_detector.h"

using namespace shape_probes;

namespace {

constexpr long BAND_OFFSET = 2;           // a band starts this far inside a cell
constexpr long BAND_MINIMUM_WIDTH = 4;    // a row band is wider than this
constexpr long BAND_MINIMUM_HEIGHT = 2;   // a column band is higher than this
constexpr long LAST_LINE_DISTANCE = 2;

enum MARK_MODE { MARK_HEADINGS = 0, MARK_CELLS = 1 };

// Lines and bands found over a grid's body.
struct GRID_MARKS {
  location lines = {};
  location bands = {};
  ~GRID_MARKS() {
    empty_loc(&lines);
    empty_loc(&bands);
  }
};

bool other_colour(const Solid* a, const Solid* b) { return !same_colour(a->colour, b->colour); }

// A row band: the starting solid and the solids of its colour below it, stepping over one
// 1-high line of another colour at a time.
void take_row_band(Solid* start, location* bands) {
  RECT r = start->rect();
  loc_or_rect(bands, &r);
  Object* current = start;
  for (;;) {
    Object* next = top_of(start->left, current->bottom);
    if (as_solid(next) != nullptr && !is_solid_of(next, start->colour) && height(next) == 1)
      next = top_of(start->left, next->bottom);
    if (!is_solid_of(next, start->colour)) return;
    r = next->rect();
    loc_or_rect(bands, &r);
    current = next;
  }
}

// A column band: the starting solid and the solids of its colour right of it.
void take_column_band(Solid* start, location* bands) {
  RECT r = start->rect();
  loc_or_rect(bands, &r);
  Object* current = start;
  for (;;) {
    Object* next = left_of(start->top, current->right);
    if (as_solid(next) != nullptr && !is_solid_of(next, start->colour) && width(next) == 1)
      next = left_of(start->top, next->right);
    if (!is_solid_of(next, start->colour)) return;
    r = next->rect();
    loc_or_rect(bands, &r);
    current = next;
  }
}

bool starts_row_band(Solid* solid) {
  if (width(solid) <= BAND_MINIMUM_WIDTH) return false;
  Solid* upper = as_solid(bottom_of(solid->left + 1, solid->top));
  if (upper == nullptr || !other_colour(upper, solid)) return false;
  const SHAPE_COLOURS& c = shape_state.colours;
  return !(same_colour(upper->colour, c.face) && same_colour(solid->colour, c.highlight));
}

bool starts_column_band(Solid* solid) {
  if (height(solid) <= BAND_MINIMUM_HEIGHT) return false;
  Solid* left = as_solid(right_of(solid->top, solid->left));
  return left != nullptr && other_colour(left, solid);
}

// Bands starting 2 below the cell's top across the body.
void find_row_bands(const GridCell* cell, const RECT& body, location* bands) {
  long y = cell->rectangle.top + BAND_OFFSET;
  for (long x = body.left; x < body.right;) {
    Object* object = top_of(x, y);
    if (object == nullptr) {
      ++x;
      continue;
    }
    Solid* solid = as_solid(object);
    if (solid != nullptr && starts_row_band(solid)) take_row_band(solid, bands);
    x = object->right;
  }
}

void find_column_bands(const GridCell* cell, const RECT& body, location* bands) {
  long x = cell->rectangle.left + BAND_OFFSET;
  for (long y = body.top; y < body.bottom;) {
    Object* object = left_of(y, x);
    if (object == nullptr) {
      ++y;
      continue;
    }
    Solid* solid = as_solid(object);
    if (solid != nullptr && starts_column_band(solid)) take_column_band(solid, bands);
    y = object->bottom;
  }
}

// The row lines (between the cells of the first column) and the row bands.
void find_row_marks(const CellGrid* grid, const RECT& body, GRID_MARKS* marks) {
  const GridCell* previous = nullptr;
  RECT strip = {};
  const GridCell* cell = grid->first_in_column;
  for (long i = 0; i < grid->extra_rows && cell != nullptr; ++i, previous = cell, cell = cell->next_in_columns) {
    find_row_bands(cell, body, &marks->bands);
    long top = previous != nullptr ? previous->rectangle.bottom - 1 : cell->rectangle.top;
    strip = {body.left, top, body.right, cell->rectangle.top + 1};
    loc_or_rect(&marks->lines, &strip);
  }
  if (previous == nullptr) return;
  RECT last = {body.left, previous->rectangle.bottom - 1, body.right, previous->rectangle.bottom};
  if (last.top > strip.bottom + LAST_LINE_DISTANCE) loc_or_rect(&marks->lines, &last);
}

void find_column_marks(const CellGrid* grid, const RECT& body, GRID_MARKS* marks) {
  const GridCell* previous = nullptr;
  RECT strip = {};
  const GridCell* cell = grid->first_in_row;
  for (long i = 0; i < grid->extra_columns && cell != nullptr; ++i, previous = cell, cell = cell->next_in_rows) {
    find_column_bands(cell, body, &marks->bands);
    long left = previous != nullptr ? previous->rectangle.right - 1 : cell->rectangle.left;
    strip = {left, body.top, cell->rectangle.left + 1, body.bottom};
    loc_or_rect(&marks->lines, &strip);
  }
  if (previous == nullptr) return;
  RECT last = {previous->rectangle.right - 1, body.top, previous->rectangle.right, body.bottom};
  if (last.left > strip.right + LAST_LINE_DISTANCE) loc_or_rect(&marks->lines, &last);
}

bool locations_meet(const location* a, const location* b) {
  if (location_empty(a) || location_empty(b)) return false;
  location common = {};
  copy_loc(&common, a);
  int kind = location_combine_loc(&common, b, RGN_AND);
  empty_loc(&common);
  return kind == SIMPLEREGION || kind == COMPLEXREGION;
}

// The inverted cut of a cell is complex: in the cells' mode, the cell has the focus when the
// cut stays complex without the pixel one in from its bottom-right corner and with the pixel
// one further in.
bool complex_cut_has_focus(location* cut, const RECT& cell) {
  RECT near_corner = {cell.right - 2, cell.bottom - 2, cell.right - 1, cell.bottom - 1};
  if (loc_diff_rect(cut, &near_corner) != COMPLEXREGION) return false;
  location further = {{cell.right - 3, cell.bottom - 3, cell.right - 2, cell.bottom - 2}, nullptr};
  return location_combine_loc(cut, &further, RGN_OR) == COMPLEXREGION;
}

struct MARKING {
  SHAPEINFO* shape;
  RECT* focus_rect;
  bool clear_checked;
  MARK_MODE mode;
  const GRID_MARKS* marks;  // null for the headings
  const location* excluded_windows;
};

// The states of one child from its cut with the shape's inverted part (inv).
void mark_child(const MARKING& m, SHAPEINFO* child, const location* inv) {
  BYTE* states = child->values.states;
  if (m.clear_checked) states[SHAPE_STATE_CHECKED] = 0;
  const RECT& r = child->loc.rectangle;
  location cut = {};
  int kind = NULLREGION;
  if (!location_empty(inv)) {
    copy_loc(&cut, &child->loc);
    kind = location_combine_loc(&cut, inv, RGN_AND);
  }
  if (kind == COMPLEXREGION) {
    if (m.mode == MARK_CELLS && complex_cut_has_focus(&cut, r)) states[SHAPE_STATE_FOCUS] = 2;
    states[SHAPE_STATE_SELECTED] = 2;
  } else if (kind == SIMPLEREGION && rect_width(&cut.rectangle) > 1 && rect_height(&cut.rectangle) > 1) {
    states[SHAPE_STATE_SELECTED] = 2;
  } else if (m.mode == MARK_CELLS && m.marks != nullptr) {
    bool meets_bands = locations_meet(&child->loc, &m.marks->bands);
    const RECT& lines_box = m.marks->lines.rectangle;
    if (!IsRectEmpty(&lines_box) && rect_in_rect(&r, &lines_box)) {
      if (!meets_bands) states[SHAPE_STATE_FOCUS] = 2;
      states[SHAPE_STATE_SELECTED] = 2;
    } else if (meets_bands) {
      states[SHAPE_STATE_SELECTED] = 2;
    }
  }
  empty_loc(&cut);
  if (m.mode == MARK_HEADINGS && rects_intersect(&r, m.focus_rect)) states[SHAPE_STATE_FOCUS] = 2;
}

void mark_children(const MARKING& m) {
  if (m.shape == nullptr) return;
  location inv = {};
  copy_loc(&inv, &m.shape->loc);
  location_combine_loc(&inv, &shape_state.handle->inverted, RGN_AND);
  bool focus_found = false;
  for (SHAPEINFO* child = m.shape->first_child_shape(); child != nullptr;) {
    SHAPEINFO* next = child->next_shape();
    mark_child(m, child, &inv);
    if (m.mode == MARK_CELLS) {
      if (!focus_found && child->values.states[SHAPE_STATE_FOCUS] == 2) {
        *m.focus_rect = child->loc.rectangle;
        focus_found = true;
      }
      if (m.excluded_windows != nullptr && locations_meet(&child->loc, m.excluded_windows)) delete child;
    }
    child = next;
  }
  empty_loc(&inv);
}

// Lines and bands over the body, the inverted location without the excluded symbol buttons
// and the lines, then the body's cells.
void mark_body(CellGrid* grid, const location* excluded_windows, RECT* focus_rect) {
  location* inverted = &shape_state.handle->inverted;
  location saved = {};
  copy_loc(&saved, inverted);
  GRID_MARKS marks;
  const RECT& body = grid->body->loc.rectangle;
  find_row_marks(grid, body, &marks);
  find_column_marks(grid, body, &marks);
  location_combine_loc(&marks.bands, &grid->body->loc, RGN_AND);
  if (!location_empty(&marks.bands)) loc_diff_loc(&marks.bands, &marks.lines);
  if (!location_empty(&grid->excluded)) loc_diff_loc(inverted, &grid->excluded);
  location_combine_loc(&marks.lines, inverted, RGN_AND);
  location_combine_loc(&marks.lines, &grid->body->loc, RGN_AND);
  if (!location_empty(&marks.lines)) loc_diff_loc(inverted, &marks.lines);
  mark_children({grid->body, focus_rect, false, MARK_CELLS, &marks, excluded_windows});
  empty_loc(inverted);
  move_loc(inverted, &saved);
}

}  // namespace

void mark_grid_cells(CellGrid* grid, const location* excluded_windows) {
  if (shape_state.handle == nullptr) return;
  RECT focus = {};
  if (grid->body != nullptr) mark_body(grid, excluded_windows, &focus);
  bool clear = grid->body == nullptr;
  RECT last = {};
  if (grid->heading_row != nullptr) {
    const RECT& h = grid->heading_row->loc.rectangle;
    last = {focus.left, h.top, focus.right, h.bottom};
    mark_children({grid->heading_row, &last, clear, MARK_HEADINGS, nullptr, nullptr});
  }
  if (grid->heading_column != nullptr) {
    const RECT& h = grid->heading_column->loc.rectangle;
    last = {h.left, focus.top, h.right, focus.bottom};
    mark_children({grid->heading_column, &last, clear, MARK_HEADINGS, nullptr, nullptr});
  }
  mark_children({grid->corner, &last, true, MARK_HEADINGS, nullptr, nullptr});
}
