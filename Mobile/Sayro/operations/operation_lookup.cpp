// Finding the action of an operation id: the filters of the focus area and its parents first,
// then the chain of detection maps, then the reader's settings.
#include "applications.h"
#include "area.h"
#include "detect_atlas.h"
#include "detect_filter.h"
#include "operations_engine.h"
#include "reader_settings.h"
#include "reader_situation.h"

namespace {

bool is_dynamic_command(DWORD id) { return (id >= 558 && id <= 577) || (id >= 666 && id <= 705); }

Action* filter_action(DetectFilter* filter, DWORD id) {
  for (Action* action = filter->first_action(); action != nullptr; action = action->next_action()) {
    if (action->record.id != id) continue;
    if (is_dynamic_command(id) && !action_has_steps(action)) continue;
    return action;
  }
  return nullptr;
}

Action* area_chain_action(Area* area, DWORD id) {
  for (; area != nullptr; area = area->parent_area()) {
    if (area->type == ROOT || area->type == SCREEN) return nullptr;
    if (area->filter == nullptr) continue;
    Action* found = filter_action(area->filter, id);
    if (found != nullptr) {
      operations_engine.supplying_filter = area->filter;
      operations_engine.supplying_map = area->filter->map;
      return found;
    }
  }
  return nullptr;
}

Action* map_chain_action(Detect_Atlas* map, DWORD id, DWORD mode) {
  // The base chain is kept free of cycles when maps are linked.
  for (; map != nullptr; map = map->base_map) {
    if (map->actions_head == nullptr) continue;
    Action* found = map->action_table[id];
    if (found == nullptr || (mode == 4 && !action_has_steps(found))) continue;
    operations_engine.supplying_map = map;
    return found;
  }
  return nullptr;
}

Action* settings_action(ReaderSettings* settings, DWORD id, DWORD mode) {
  if (settings == nullptr) return nullptr;
  Action* user = settings->user_action_table[id];
  Action* fallback = settings->default_action_table[id];
  if (user == nullptr || mode == 1 || mode == 2) return fallback;
  if (mode >= 3 && !action_has_steps(user)) return fallback;
  return user;
}

Detect_Atlas* detection_map_of(Area* area) {
  if (area == nullptr || area->application == nullptr) return nullptr;
  return area->application->detect_atlas;
}

}  // namespace

Action* find_operation(DWORD id, Area* first_area, Detect_Atlas* first_map,
                       ReaderSettings* settings, DWORD mode) {
  if (id >= OPERATION_IDS) return nullptr;
  Action* found = area_chain_action(first_area, id);
  if (found == nullptr) found = map_chain_action(first_map, id, mode);
  if (found == nullptr) found = settings_action(settings, id, mode);
  return found;
}

Action* find_operation_for_situation(DWORD id, ReaderSituation* situation,
                                     ReaderSettings* settings) {
  operations_engine.supplying_filter = nullptr;
  operations_engine.supplying_map = nullptr;
  Area* first_area = operations_engine.context_area;
  if (first_area == nullptr && operations_engine.pending_context_area != nullptr) {
    first_area = operations_engine.pending_context_area;
    operations_engine.pending_context_area = nullptr;
  }
  Detect_Atlas* first_map = nullptr;
  if (first_area != nullptr) {
    first_map = detection_map_of(first_area);
  } else if (situation != nullptr) {
    first_area = situation->current_info.focus_area;
    first_map = detection_map_of(situation->current_info.top_window_area);
  }
  return find_operation(id, first_area, first_map, settings, 0);
}
