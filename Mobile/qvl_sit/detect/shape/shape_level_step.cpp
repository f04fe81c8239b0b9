// The shape detector's step in a level pass: the shape records that may make areas inside an
// area are found from the area upwards, and each of them tries its rules on the area.
#include "area.h"
#include "detection_records.h"
#include "shape_info.h"
#include "shape_passes.h"
#include "situation.h"
#include "wininfo.h"

namespace {

// A window record that the window detector neither matched to a rule nor made an area from.
bool left_unclassified(const WININFO* record) {
  return (record->match_state & (MATCH_RULE_FOUND | MATCH_AREA_MADE)) == 0;
}

// The record below which the shapes for the area lie; null when there is none.
DETINFO* shapes_for_area(Area* area, Situation* situation) {
  for (Area* up = area; up != nullptr; up = up->parent_area()) {
    if (up->shape_record != nullptr) return up->shape_record;
    if (up->shape_window != nullptr) return up->shape_window;
    WININFO* record = up->window_record;
    if (record == nullptr) continue;
    if (left_unclassified(record)) return nullptr;
    WININFO* copy = record->shape_window;
    if (copy == nullptr) continue;
    up->shape_window = copy;
    area->shape_window = copy;
    if ((situation->flags & SITUATION_DETECTION) != 0) rematch_records(copy);
    return copy;
  }
  return nullptr;
}

}  // namespace

void shape_detect_in_area(Area* area, Situation* situation) {
  if (area->type == INVALID || area->type == ROOT || area->type == SCREEN) return;
  DETINFO* records = shapes_for_area(area, situation);
  if (records != nullptr) record_areas(records, DETECTOR_SHAPE, area, situation);
}
