// Which map serves an application and which record a window: the output-map callback of
// situation detection, the record search, the selection that applies a record, the switch to
// the current application's maps, and the default map.
#include <new>

#include "applications.h"
#include "links_tables.h"
#include "atlas_files.h"
#include "atlas_lists.h"
#include "atlas_locks.h"
#include "atlas_rule.h"
#include "heap_strings.h"
#include "output_atlas.h"
#include "qvl_pro_s.h"
#include "reader_settings.h"

int map_changed_mark = 0;

int current_map_replaced() { return map_changed_mark != 0 ? 1 : 0; }

namespace {

constexpr DWORD ALL_SELECTION_BITS = 0xFFFFFFFF;
constexpr int DEFAULT_MAP_PROMPT = 3075;
constexpr DWORD FULL_MAGNIFIER_REFRESH = 7;

const WCHAR* no_window_name() { return nullptr; }
// The settings lifecycle installs its links (apply_settings) at start-up; without them a
// selection applies nothing.
void apply_nothing() {}
int no_magnifier(DWORD) { return 0; }

constexpr MAP_SELECTION_LINKS default_links = {no_window_name, no_window_name, no_window_name,
                                               no_window_name, apply_nothing, no_magnifier,
                                               no_magnifier};
MAP_SELECTION_LINKS links = default_links;

Output_Atlas* current_map() {
  return reader_settings != nullptr ? reader_settings->current_map : nullptr;
}

int record_has_hook_areas(const Output_Map* record) {
  return record != nullptr && record->has_hook_areas();
}

}  // namespace

void set_map_selection_links(const MAP_SELECTION_LINKS* new_links) {
  links = new_links != nullptr ? *new_links : default_links;
}

const MAP_SELECTION_LINKS& map_selection_links() { return links; }

Output_Atlas* get_output_atlas(Applic* application, int* found) {
  if (found != nullptr) *found = 0;
  if (output_atlas_head == nullptr) return nullptr;
  if (application != nullptr && (application->flags & APPLIC_OWN)) application = nullptr;
  Atlas* map = get_atlas(first_output_atlas(), application, ALL_SELECTION_BITS);
  if (found != nullptr) *found = map != nullptr && map->next_candidate != nullptr;
  return static_cast<Output_Atlas*>(map);
}

Output_Map* find_output_map(Output_Atlas* map, const WCHAR* class_name, const WCHAR* title,
                            int remember) {
  if (map == nullptr || map->first_record() == nullptr) return nullptr;
  Output_Map* fallback = map->first_record();
  Output_Map* result = nullptr;
  for (Output_Map* record = map->first_record(); record != nullptr; record = record->next_record()) {
    if (remember) record->matched_rule = nullptr;
    if (record->flags & OUTPUT_MAP_DEFAULT) {
      fallback = record;
      continue;
    }
    if (class_name == nullptr) continue;
    for (MapRule* rule = record->first_rule(); rule != nullptr; rule = rule->next_rule()) {
      if (!rule->match(class_name, title)) continue;
      if (!remember) return record;
      record->matched_rule = rule;
      result = record;
    }
  }
  return result != nullptr ? result : fallback;
}

LONG_PTR select_output_map(DWORD flags, const WCHAR* class_name, const WCHAR* title) {
  Output_Atlas* map = current_map();
  if (map == nullptr) return 0;
  int had_hook_areas = record_has_hook_areas(map->current);
  if (flags & SELECT_DEFAULT_RECORD) {
    class_name = title = nullptr;
  } else {
    if (class_name == nullptr) class_name = links.current_window_class();
    if (title == nullptr) title = links.current_window_title();
  }
  Output_Map* record = find_output_map(map, class_name, title, 0);
  int record_changed = record != map->current;
  map->current = record;
  if (!record_changed && !map_changed_mark) return reinterpret_cast<LONG_PTR>(record);
  links.apply_settings();
  DWORD bits = map_changed_mark || had_hook_areas || record_has_hook_areas(record)
                   ? FULL_MAGNIFIER_REFRESH
                   : 0;
  LONG_PTR result = (flags & SELECT_REQUEST_MAGNIFIER) ? links.request_magnifier_update(bits)
                                                       : links.magnifier_update(bits);
  map_changed_mark = 0;
  return result;
}

void switch_application_settings(int reselect) {
  ProcessLockHold applications;
  Applic* application = applic_now();
  if (application == nullptr || reader_settings == nullptr) return;
  if (application->detect_atlas != reader_settings->current_detect_map)
    reader_settings->current_detect_map = application->detect_atlas;
  // An application without an output map (none loaded) keeps the map in force.
  if (application->output_atlas != nullptr && application->output_atlas != reader_settings->current_map) {
    reader_settings->current_map = application->output_atlas;
    map_changed_mark = 1;
  }
  if (reselect)
    select_output_map(0, links.remembered_window_class(), links.remembered_window_title());
}

void delete_output_atlases() {
  while (output_atlas_head != nullptr) delete first_output_atlas();
}

Output_Atlas* create_default_output_atlas() {
  auto* map = new (std::nothrow) Output_Atlas();
  if (map == nullptr) return nullptr;
  map->flags |= ATLAS_DEFAULT;
  SetString(&map->name, u"Default Application");
  map->SetFilename();
  get_settings_guid(map->name, map->file_name, &map->guid);
  auto* record = new (std::nothrow) Output_Map(&map->records_head, &map->records_tail);
  if (record != nullptr) record->set_name(qvlpro_GetPromptW(DEFAULT_MAP_PROMPT));
  map->current = record;
  map->set_changed();
  return map;
}

AtlasRule* find_equal_rule(Atlas* map, const AtlasRule* rule) {
  for (AtlasRule* own = map->first_atlas_rule(); own != nullptr; own = own->next_rule())
    if (own->compare(rule)) return own;
  return nullptr;
}

LINKS_TABLE map_selection_links_table() {
  static constexpr LINK_ENTRY entries[] = {
      LINK_ENTRY_OF(MAP_SELECTION_LINKS, current_window_class),
      LINK_ENTRY_OF(MAP_SELECTION_LINKS, current_window_title),
      LINK_ENTRY_OF(MAP_SELECTION_LINKS, remembered_window_class),
      LINK_ENTRY_OF(MAP_SELECTION_LINKS, remembered_window_title),
      LINK_ENTRY_OF(MAP_SELECTION_LINKS, apply_settings),
      LINK_ENTRY_OF(MAP_SELECTION_LINKS, request_magnifier_update),
      LINK_ENTRY_OF(MAP_SELECTION_LINKS, magnifier_update)};
  return links_table("MAP_SELECTION_LINKS", links, default_links, entries);
}
