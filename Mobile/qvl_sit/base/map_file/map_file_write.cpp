// Writing a map's section: the header, the application rules and edit log, the filters with
// their focus rules and actions, the rules of the four families, the map's actions, context
// names and settings record.
#include <string.h>

#include "atlas_rule.h"
#include "det_rule.h"
#include "detect_atlas.h"
#include "focus_rule.h"
#include "map_file_defaults.h"
#include "map_files.h"

namespace {

bool is_graphic_kind(const Atlas* map) {
  return (map->flags & (ATLAS_GRAPHIC | ATLAS_UNTRAINED)) != 0;
}

void write_dword(void* file, WORD id, DWORD value) { WriteData(file, id, sizeof value, &value); }

// Every filter without an index gets the next one before the counter is written.
void number_filters(Detect_Atlas* map) {
  for (DetectFilter* filter = map->first_filter(); filter != nullptr; filter = filter->next_filter())
    if (filter->index == 0) filter->index = map->next_filter_index++;
}

bool held_only_by_unwritten_filters(const Detect_Atlas* map, DWORD index) {
  bool held = false;
  for (DetectFilter* filter = map->first_filter(); filter != nullptr; filter = filter->next_filter()) {
    if (filter->index != index) continue;
    if (is_written_filter_type(filter->record.type)) return false;
    held = true;
  }
  return held;
}

// The count as stored: the indexes at its top that only unwritten filters hold are given
// back. A read makes those filters again from the stored count, last and in the same order,
// so they get the same indexes, and a map saved and read any number of times keeps its count.
DWORD stored_next_filter_index(const Detect_Atlas* map) {
  DWORD next = map->next_filter_index;
  while (next > 1 && held_only_by_unwritten_filters(map, next - 1)) --next;
  return next;
}

void save_filter_record(void* file, const DetectFilter* filter) {
  WriteString(file, MAP_FIELD_FILTER_NAME, filter->name);
  DETECTFILTERCP stored = filter->record;
  stored.type = stored_index_of_type(static_cast<int>(filter->record.type));
  stored.detector &= 0xF;
  WriteSetData(file, detectfiltercp_lines, 19, &stored);
  DWORD count = filter->record.colour_rule.count;
  DWORD* words;
  memcpy(&words, &filter->record.colour_rule.colours, sizeof words);
  if (count != 0 && words != nullptr)
    WriteDataBlock(file, MAP_FIELD_NORMAL_COLOURS, static_cast<int>(count * sizeof(DWORD)), words);
}

void save_filters(void* file, const Detect_Atlas* map) {
  for (DetectFilter* filter = map->first_filter(); filter != nullptr; filter = filter->next_filter())
    if (is_written_filter_type(filter->record.type)) save_DetectFilter(file, filter);
}

void save_rules(void* file, Detect_Atlas* map) {
  for (const MAP_RULE_FAMILY& family : map_rule_families) {
    LIST3* list = map->get_rule_head(family.kind, family.graphic);
    for (List3* rule = list->first; rule != nullptr; rule = rule->next)
      static_cast<DetRule*>(rule)->Save(file);
  }
}

void save_context_names(void* file, const Detect_Atlas* map) {
  for (DWORD index = 0; index < CONTEXT_NAMES; ++index) {
    if (map->context_names[index] == nullptr) continue;
    write_dword(file, MAP_FIELD_CONTEXT_INDEX, index);
    WriteString(file, MAP_FIELD_CONTEXT_NAME, map->context_names[index]);
  }
}

}  // namespace

bool is_written_filter_type(DWORD type) { return type != ROOT && type != SCREEN; }

void save_atlas_header(Atlas* map, void* file) {
  write_dword(file, MAP_FIELD_FILE_VERSION, map->file_version);
  WriteData(file, MAP_FIELD_TIME_CHANGED, sizeof(FILETIME), &map->time_changed);
  WriteData(file, MAP_FIELD_TIME_OF_DEFAULT, sizeof(FILETIME), &map->time_of_default);
  WriteString(file, MAP_FIELD_ATLAS_NAME, map->name);
  WriteString(file, MAP_FIELD_APP_NOTES, map->app_notes);
  WriteString(file, MAP_FIELD_TECH_NOTES, map->tech_notes);
  write_dword(file, MAP_FIELD_ATLAS_FLAGS, map->flags);
  WriteString(file, MAP_FIELD_ATLAS_VERSION, map->version_text);
}

void save_DetectFilter(void* file, const DetectFilter* filter) {
  WriteSection(file, MAP_SECTION_DETECTFILTER);
  write_dword(file, MAP_FIELD_FILTER_INDEX, filter->index);
  if (is_fresh_default_filter(filter))
    write_dword(file, MAP_FIELD_DEFAULT_FILTER, stored_index_of_type(static_cast<int>(filter->record.type)));
  else
    save_filter_record(file, filter);
  for (FocusRule* rule = filter->first_focus_rule(); rule != nullptr; rule = rule->next_rule())
    rule->Save(file);
  for (Action* action = filter->first_action(); action != nullptr; action = action->next_action())
    action->Save(file);
  WriteSectionEnd(file);
}

int Detect_Atlas::Save(void* file) {
  update_atlas_log(this, 1);
  write_dword(file, MAP_FIELD_COMPATIBILITY, MAP_COMPATIBILITY);
  WriteSection(file, is_graphic_kind(this) ? MAP_SECTION_GRAPHICATLAS : MAP_SECTION_DETECTATLAS);
  save_atlas_header(this, file);
  for (AtlasRule* rule = first_atlas_rule(); rule != nullptr; rule = rule->next_rule()) rule->Save(file);
  for (AtlasLog* entry = first_log(); entry != nullptr; entry = entry->next_entry()) entry->Save(file);
  WriteString(file, MAP_FIELD_BASE_ATLAS_NAME, base_map_name);
  WriteString(file, MAP_FIELD_SCRIPT_PATH, script_path);
  if (!is_graphic_kind(this)) {
    number_filters(this);
    write_dword(file, MAP_FIELD_NEXT_FILTER_INDEX, stored_next_filter_index(this));
  }
  save_filters(file, this);
  save_rules(file, this);
  for (Action* action = first_action(); action != nullptr; action = action->next_action()) action->Save(file);
  save_context_names(file, this);
  WriteSetData(file, dac_lines, DAC_LINE_COUNT, &settings);
  WriteSectionEnd(file);
  return fileerror(file) ? 0 : 1;
}
