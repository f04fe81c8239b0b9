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

// One direction of the body. Row bands start in the rows of the first column's cells and run
// downwards; column bands start in the columns of the first row's cells and run rightwards.
// `along` is the coordinate in which the cells step (y for rows), `across` the other one.
struct AXIS {
  const GRID_LINE* cells;
  Object* (*starting_at)(long across, long along);  // the object whose near edge is at `along`
  Object* (*ending_at)(long across, long along);    // the object whose far edge is at `along`
  LONG RECT::*near;       // top for rows
  LONG RECT::*far;        // bottom
  LONG RECT::*side_near;  // left
  LONG RECT::*side_far;   // right
  long minimum_breadth;   // a band is broader than this across
  long neighbour_offset;  // where the band's neighbour before it is probed, from its side
  bool face_over_highlight_allowed;
};

const AXIS ROWS = {&FIRST_COLUMN, [](long x, long y) { return top_of(x, y); },
                   [](long x, long y) { return bottom_of(x, y); }, &RECT::top, &RECT::bottom, &RECT::left,
                   &RECT::right, BAND_MINIMUM_WIDTH, 1, false};
const AXIS COLUMNS = {&FIRST_ROW, [](long y, long x) { return left_of(y, x); },
                      [](long y, long x) { return right_of(y, x); }, &RECT::left, &RECT::right, &RECT::top,
                      &RECT::bottom, BAND_MINIMUM_HEIGHT, 0, true};

// A rectangle from its extent along and across the axis.
RECT axis_rect(const AXIS& axis, long near, long far, long side_near, long side_far) {
  RECT r = {};
  r.*axis.near = near;
  r.*axis.far = far;
  r.*axis.side_near = side_near;
  r.*axis.side_far = side_far;
  return r;
}

// The band: the starting solid and the solids of its colour beyond it, stepping over one line
// of another colour, one pixel thick, at a time.
void take_band(const AXIS& axis, Solid* start, location* bands) {
  const RECT first = start->rect();
  loc_or_rect(bands, &first);
  RECT current = first;
  for (;;) {
    Object* next = axis.starting_at(first.*axis.side_near, current.*axis.far);
    if (as_solid(next) != nullptr && !is_solid_of(next, start->colour)) {
      RECT line = next->rect();
      next = line.*axis.far - line.*axis.near == 1 ? axis.starting_at(first.*axis.side_near, line.*axis.far) : nullptr;
    }
    if (!is_solid_of(next, start->colour)) return;
    current = next->rect();
    loc_or_rect(bands, &current);
  }
}

bool starts_band(const AXIS& axis, Solid* solid) {
  const RECT r = solid->rect();
  if (r.*axis.side_far - r.*axis.side_near <= axis.minimum_breadth) return false;
  Solid* before = as_solid(axis.ending_at(r.*axis.side_near + axis.neighbour_offset, r.*axis.near));
  if (before == nullptr || !other_colour(before, solid)) return false;
  const SHAPE_COLOURS& c = shape_state.colours;
  return axis.face_over_highlight_allowed ||
         !(same_colour(before->colour, c.face) && same_colour(solid->colour, c.highlight));
}

// Bands starting 2 inside the cell's near edge, across the body.
void find_bands(const AXIS& axis, const GridCell* cell, const RECT& body, location* bands) {
  long along = cell->rectangle.*axis.near + BAND_OFFSET;
  for (long across = body.*axis.side_near; across < body.*axis.side_far;) {
    Object* object = axis.starting_at(across, along);
    if (object == nullptr) {
      ++across;
      continue;
    }
    Solid* solid = as_solid(object);
    if (solid != nullptr && starts_band(axis, solid)) take_band(axis, solid, bands);
    across = object->rect().*axis.side_far;
  }
}

// The lines between the cells of the axis (from the previous cell's far edge to just inside
// the cell's near edge, across the body) and the bands.
void find_marks(const AXIS& axis, const CellGrid* grid, const RECT& body, GRID_MARKS* marks) {
  const GridCell* previous = nullptr;
  RECT strip = {};
  for_line_cells(grid, *axis.cells, [&](const GridCell* cell) {
    find_bands(axis, cell, body, &marks->bands);
    const RECT& c = cell->rectangle;
    long from = previous != nullptr ? previous->rectangle.*axis.far - 1 : c.*axis.near;
    strip = axis_rect(axis, from, c.*axis.near + 1, body.*axis.side_near, body.*axis.side_far);
    loc_or_rect(&marks->lines, &strip);
    previous = cell;
  });
  if (previous == nullptr) return;
  long end = previous->rectangle.*axis.far;
  RECT last = axis_rect(axis, end - 1, end, body.*axis.side_near, body.*axis.side_far);
  if (last.*axis.near > strip.*axis.far + LAST_LINE_DISTANCE) loc_or_rect(&marks->lines, &last);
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
  find_marks(ROWS, grid, body, &marks);
  find_marks(COLUMNS, grid, body, &marks);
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
