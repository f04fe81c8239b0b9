// The table detector's entry for one shape window: the sheet mode of the map in force, the
// excluded windows of the grid's own window class, and the order of the steps.
#include "table_detector.h"

#include <rectangles.h>

#include "detect_atlas.h"
#include "shape_detector.h"
#include "shape_passes.h"
#include "wininfo.h"

namespace {

constexpr WORD SHEET_TABLES = 1;
const WCHAR EXCLUDED_WINDOW_CLASS[] = TEXT("EXCEL6");

bool is_excluded_class(const WININFO* record) {
  return record->class_name != nullptr && wcscmp(record->class_name, EXCLUDED_WINDOW_CLASS) == 0;
}

// The windows of the excluded class in front of the window's own record: gathered into
// `excluded`, and those inside the window's rectangle united into its location too.
void gather_excluded_windows(WININFO* window, location* excluded) {
  WININFO* source = window->source_record;
  if (source == nullptr || source->parent == nullptr) return;
  for (auto* sibling = static_cast<WININFO*>(source->parent->first_child); sibling != nullptr && sibling != source;
       sibling = sibling->next_window()) {
    if (!is_excluded_class(sibling) || location_empty(&sibling->loc)) continue;
    location_combine_loc(excluded, &sibling->loc, RGN_OR);
    if (rect_in_rect(&sibling->loc.rectangle, &shape_state.window_rect))
      location_combine_loc(&window->loc, &sibling->loc, RGN_OR);
  }
}

void detect_tables(WININFO* window, const DAC& settings) {
  location saved = {};
  copy_loc(&saved, &window->loc);
  location excluded = {};
  gather_excluded_windows(window, &excluded);
  GridCellList cells;
  find_heading_cells(&cells, window, settings);
  build_cell_grids(&cells);
  for (auto* grid = static_cast<CellGrid*>(cells.first_grid); grid != nullptr; grid = grid->next_grid()) {
    make_grid_shapes(grid, window);
    mark_grid_cells(grid, &excluded);
  }
  empty_loc(&excluded);
  empty_loc(&window->loc);
  move_loc(&window->loc, &saved);
  delete_cell_list(&cells);
}

}  // namespace

void table_detector(WININFO* window) {
  if (window == nullptr) return;
  const DAC& settings = shape_settings(window->map);
  if (settings.sheet != SHEET_TABLES || shape_state.objects == nullptr || shape_state.handle == nullptr) return;
  // The window is the current shape window for the detection only: shapes added after it
  // (outside the passes) choose their window again from the root.
  WININFO* previous_window = shape_state.window;
  RECT previous_rect = shape_state.window_rect;
  shape_state.window = window;
  loc_box(&shape_state.window_rect, &window->loc);
  detect_tables(window, settings);
  shape_state.window = previous_window;
  shape_state.window_rect = previous_rect;
}

void fill_table_detector_pass(SHAPE_PASSES* passes) { passes->table_detector = table_detector; }
