// The window detector's place in detection: the window step before each detection, its step
// in the level passes, and the dialog data of its records for the areas made from them.
#include "area.h"
#include "detection_records.h"
#include "detection_stages.h"
#include "situation.h"
#include "window_tree.h"
#include "wininfo.h"

namespace {

constexpr DWORD first_level_bit = 2;

WININFO* nearest_window_record(Area* area, Situation* situation) {
  for (Area* up = area; up != nullptr; up = up->parent_area())
    if (up->window_record != nullptr) return up->window_record;
  return static_cast<WININFO*>(situation->window_root);
}

void window_detection_for_area(Area* area, Situation* situation) {
  WININFO* record = nearest_window_record(area, situation);
  if (record == nullptr) return;
  if ((situation->level_bit & first_level_bit) != 0) {
    record->make_area(area, nullptr);
    record->match_state = MATCH_AREA_MADE;
    hand_over_area(record, situation);
    return;
  }
  record_areas(record, 0, area, situation);
}

const location* record_location(WININFO* record) { return &record->loc; }
WININFO* record_first_child(WININFO* record) { return record->first_child_window(); }
WININFO* record_next_sibling(WININFO* record) { return record->next_window(); }

}  // namespace

void record_dialog_data(WININFO* record, DIALOG_DATA* data) {
  long units[2];
  record_dialog_units(record, units);
  data->origin_x = record->client_origin.x;
  data->origin_y = record->client_origin.y;
  data->unit_x = units[0];
  data->unit_y = units[1];
}

void fill_window_stages(DETECTION_STAGES* stages) {
  stages->window_step = window_pre_step;
  stages->window_detect = window_detection_for_area;
  static const WINDOW_RECORD_ACCESS access = {record_location, record_first_child,
                                              record_next_sibling, record_dialog_data};
  set_window_record_access(&access);
}
