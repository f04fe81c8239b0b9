// The area-type sets and the window kinds, built by the start-up and forgotten at close-down,
// and the window rule's field table (apart from the rest: the window kinds' style words and
// the model characters' share a name).
#include "library_startup.h"

#include "area_types.h"
#include "win_detrule.h"
#include "window_kinds.h"

void build_type_tables() {
  init_area_type_filters();
  init_window_kinds();
}

void forget_type_tables() {
  close_area_type_filters();
  close_window_kinds();
}

MAP_TABLE window_rule_map_table() { return {win_detrule_lines, WIN_DETRULE_LINES}; }
