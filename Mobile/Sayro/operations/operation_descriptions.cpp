// What a key description tells of an operation: whether the focus finds it with steps, its
// action's name, and the filter and the map that supplied it.
#include "action.h"
#include "applications.h"
#include "area.h"
#include "detect_atlas.h"
#include "detect_filter.h"
#include "operations_engine.h"
#include "reader_links.h"
#include "reader_settings.h"
#include "reader_situation.h"

namespace {

Action* described_action = nullptr;

const WCHAR* text_or_none(const WCHAR* text) {
  return text != nullptr && text[0] != 0 ? text : nullptr;
}

// The operation as the focus would find it, without taking a pending context area.
int operation_has_actions(DWORD command) {
  operations_engine.supplying_filter = nullptr;
  operations_engine.supplying_map = nullptr;
  Area* focus_area = nullptr;
  Detect_Atlas* map = nullptr;
  if (current_situation != nullptr) {
    focus_area = current_situation->current_info.focus_area;
    const Area* window = current_situation->current_info.top_window_area;
    if (window != nullptr && window->application != nullptr)
      map = window->application->detect_atlas;
  }
  described_action = find_operation(command, focus_area, map, reader_settings, 0);
  return action_has_steps(described_action) ? 1 : 0;
}

const WCHAR* operation_description(DWORD) {
  return described_action != nullptr ? text_or_none(described_action->name) : nullptr;
}

const WCHAR* operation_rule_text(DWORD) {
  const DetectFilter* filter = operations_engine.supplying_filter;
  return filter != nullptr ? text_or_none(filter->name) : nullptr;
}

const WCHAR* operation_map_text(DWORD) {
  const Detect_Atlas* map = operations_engine.supplying_map;
  return map != nullptr ? text_or_none(map->name) : nullptr;
}

}  // namespace

void fill_operation_description_links(READER_COMMAND_LINKS* commands) {
  commands->operation_has_actions = operation_has_actions;
  commands->operation_description = operation_description;
  commands->operation_rule_text = operation_rule_text;
  commands->operation_map_text = operation_map_text;
}
