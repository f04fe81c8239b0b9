// The area-type sets and the window kinds, built by the start-up and forgotten at close-down
// (apart from the rest: the window kinds' style words and the model characters' share a name).
#include "library_startup.h"

#include "area_types.h"
#include "window_kinds.h"

void build_type_tables() {
  init_area_type_filters();
  init_window_kinds();
}

void forget_type_tables() {
  close_area_type_filters();
  close_window_kinds();
}
