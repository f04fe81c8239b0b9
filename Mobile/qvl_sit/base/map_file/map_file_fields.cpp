// The fields of a map file: those the reader stores itself (header, indexes, context names,
// colours, 8-bit names, older fields) and those it looks up in the field tables of the open
// objects, tried from the innermost kind of object to the map's settings record.
#include <new>

#include <string.h>

#include "action.h"
#include "atlas_rule.h"
#include "det_rule_fields.h"
#include "detect_atlas.h"
#include "focus_rule.h"
#include "heap_strings.h"
#include "map_file_defaults.h"
#include "map_file_reader.h"
#include "map_files.h"
#include "shape_detrule.h"
#include "sit_detrule.h"

namespace {

constexpr WORD OLD_ATTRIBUTE_WORD_FIELD = 1620;
constexpr WORD OLD_ATTRIBUTE_MASK_FIELD = 1621;
constexpr WORD ACTION_NAME_FIELD = 1511;
constexpr WORD ACTION_ID_FIELD = 1510;
constexpr WORD FILTER_TYPE_FIELD = 1276;
constexpr DWORD PROFILE_ACTION_MARK = 0x01000000;
constexpr DWORD PROFILE_ACTION_OFFSET = 178;

#define TABLE_ROWS(table) static_cast<int>(sizeof(table) / sizeof((table)[0]))

void skip(WORD id, void* file) {
  dump_field_skipped(id);
  ReadSkipData(file);
}

bool read_dword(MAP_READER* reader, WORD id, const char* key, DWORD* value) {
  *value = 0;
  return ReadSectionData(reader->file, value, sizeof *value, 0, id, key) != 0;
}

bool is_zero(const FILETIME& time) { return time.dwLowDateTime == 0 && time.dwHighDateTime == 0; }

void read_time_changed(MAP_READER* reader, WORD id) {
  Detect_Atlas* map = reader->map;
  ReadSectionData(reader->file, &map->time_changed, sizeof(FILETIME), 0, id, "time changed");
  if (reader->from_defaults) map->time_of_default = map->time_changed;
}

// The flags; an unchanged older mark becomes the changed flag; a file not newer than the
// existing map abandons the read.
void read_atlas_flags(MAP_READER* reader, WORD id) {
  Detect_Atlas* map = reader->map;
  ReadSectionData(reader->file, &map->flags, sizeof map->flags, 0, id, "atlas flags");
  map->flags |= ATLAS_DETECTION;
  if (is_zero(map->time_changed)) map->set_changed();
  if (map->flags & ATLAS_OLD_CHANGED) map->flags = (map->flags & ~ATLAS_OLD_CHANGED) | ATLAS_CHANGED;
  if (reader->existing != nullptr &&
      CompareFileTime(&map->time_changed, &reader->existing->time_of_default) <= 0)
    reader->abandoned = true;
}

void read_context_name(MAP_READER* reader, WORD id) {
  int index = reader->context_index;
  reader->context_index = -1;
  if (index < 0) {
    skip(id, reader->file);
    return;
  }
  ReadSectionData(reader->file, &reader->map->context_names[index], field_wide_string, 0, id,
                  "context name");
}

void read_context_index(MAP_READER* reader, WORD id) {
  DWORD index;
  bool read = read_dword(reader, id, "context index", &index);
  reader->context_index = read && index < CONTEXT_NAMES ? static_cast<int>(index) : -1;
}

DetectFilter* filter_with_index(Detect_Atlas* map, DWORD index, const DetectFilter* except) {
  for (DetectFilter* filter = map->first_filter(); filter != nullptr; filter = filter->next_filter())
    if (filter != except && filter->index == index) return filter;
  return nullptr;
}

// Older files count filters from 0; a repeated index gets the next one.
void read_filter_index(MAP_READER* reader, WORD id) {
  DWORD index;
  if (!read_dword(reader, id, "filter index", &index)) return;
  Detect_Atlas* map = reader->map;
  if (map->next_filter_index == 0) {
    ++index;
  } else if (filter_with_index(map, index, reader->filter) != nullptr) {
    index = map->next_filter_index++;
    map->set_changed();
  }
  reader->filter->index = index;
}

void read_default_filter(MAP_READER* reader, WORD id) {
  DWORD stored_index;
  if (!read_dword(reader, id, "default filter", &stored_index)) return;
  take_fresh_default_filter(reader->filter, area_type_of_index(stored_index));
  reader->colour_words = 0;
}

void set_colour_words(DetectFilter* filter, DWORD* words) {
  DWORD* old;
  memcpy(&old, &filter->record.colour_rule.colours, sizeof old);
  delete[] old;
  memcpy(&filter->record.colour_rule.colours, &words, sizeof words);
}

// The count of colour words is that of the block, whatever the count field said.
void read_normal_colours(MAP_READER* reader, WORD id) {
  char* block = nullptr;
  ReadSectionData(reader->file, &block, stored_data_block, 0, id, "normal colours");
  DWORD count = block != nullptr ? static_cast<DWORD>(DataBlock_len) / sizeof(DWORD) : 0;
  DWORD* words = count != 0 ? new (std::nothrow) DWORD[count] : nullptr;
  if (words != nullptr) memcpy(words, block, count * sizeof(DWORD));
  DeleteString(&block);
  set_colour_words(reader->filter, words);
  reader->colour_words = words != nullptr ? count : 0;
}

// The target's filter by index, else the map's first filter (a repair that is saved).
void read_target_filter(MAP_READER* reader, WORD id) {
  DWORD index;
  if (!read_dword(reader, id, "filter index", &index)) return;
  Detect_Atlas* map = reader->map;
  if (map == nullptr) return;
  if (map->next_filter_index == 0) ++index;
  DetectFilter* filter = filter_with_index(map, index, nullptr);
  if (filter == nullptr) {
    filter = map->first_filter();
    if (filter != nullptr) map->set_changed();
  }
  close_filter(&reader->target->filter);
  if (filter != nullptr) reader->target->filter = filter->Open();
}




void read_old_operation_attributes(MAP_READER* reader, WORD id) {
  DWORD word;
  if (!read_dword(reader, id, "attributes", &word)) return;
  if (id == OLD_ATTRIBUTE_WORD_FIELD)
    convert_old_attribute_word(&reader->operation->attr, word);
  else
    convert_old_attribute_mask(&reader->operation->attr, word);
}

// The header fields of the map; false when the field is not one of them.
bool read_map_header_field(MAP_READER* reader, WORD id) {
  Detect_Atlas* map = reader->map;
  void* file = reader->file;
  switch (id) {
    case MAP_FIELD_ATLAS_NAME: ReadSectionData(file, &map->name, field_wide_string, 0, id, "atlas name"); return true;
    case MAP_FIELD_ATLAS_VERSION: ReadSectionData(file, &map->version_text, field_wide_string, 0, id, "atlas version"); return true;
    case MAP_FIELD_APP_NOTES: ReadSectionData(file, &map->app_notes, field_narrow_string, 0, id, "app notes"); return true;
    case MAP_FIELD_TECH_NOTES: ReadSectionData(file, &map->tech_notes, field_narrow_string, 0, id, "tech notes"); return true;
    case MAP_FIELD_FILE_VERSION: ReadSectionData(file, &map->file_version, 4, 0, id, "file_version"); return true;
    case MAP_FIELD_BASE_ATLAS_NAME: ReadSectionData(file, &map->base_map_name, field_wide_string, 0, id, "base atlas name"); return true;
    case MAP_FIELD_TIME_CHANGED: read_time_changed(reader, id); return true;
    case MAP_FIELD_TIME_OF_DEFAULT:
      if (reader->from_defaults) skip(id, file);
      else ReadSectionData(file, &map->time_of_default, sizeof(FILETIME), 0, id, "changed for default");
      return true;
    case MAP_FIELD_ATLAS_FLAGS: read_atlas_flags(reader, id); return true;
    case MAP_FIELD_NEXT_FILTER_INDEX: ReadSectionData(file, &map->next_filter_index, 4, 0, id, "next filter index"); return true;
    case MAP_FIELD_CONTEXT_INDEX: read_context_index(reader, id); return true;
    case MAP_FIELD_CONTEXT_NAME: read_context_name(reader, id); return true;
    case MAP_FIELD_CHANGED_MARK:
      map->set_changed();
      skip(id, file);
      return true;
    default: return false;
  }
}

// The fields the reader stores itself; false when the field is not one of them or its object
// is not open.
bool read_direct_field(MAP_READER* reader, WORD id) {
  if (id == MAP_FIELD_COMPATIBILITY) return read_dword(reader, id, "compatibility", &reader->compatibility), true;
  if (id == MAP_FIELD_SCRIPT_PATH) return skip(id, reader->file), true;
  if (reader->map != nullptr && read_map_header_field(reader, id)) return true;
  if (reader->filter != nullptr) {
    if (id == MAP_FIELD_FILTER_INDEX) return read_filter_index(reader, id), true;
    if (id == MAP_FIELD_FILTER_NAME)
      return ReadSectionData(reader->file, &reader->filter->name, field_wide_string, 0, id, "filter name"), true;
    if (id == MAP_FIELD_DEFAULT_FILTER) return read_default_filter(reader, id), true;
    if (id == MAP_FIELD_NORMAL_COLOURS) return read_normal_colours(reader, id), true;
  }
  if (reader->target != nullptr && id == TARGET_FILTER_INDEX_FIELD) return read_target_filter(reader, id), true;
  if (reader->window_rule != nullptr && read_narrow_window_text(reader, id)) return true;
  if (reader->atlas_rule != nullptr && id == ATLAS_RULE_PATH_FIELD)
    return ReadSectionData(reader->file, &reader->atlas_rule->rule_path, field_narrow_string, 0, id, "rule path"), true;
  if (reader->action != nullptr && id == ACTION_NAME_FIELD)
    return ReadSectionData(reader->file, &reader->action->name, field_wide_string, 0, id, "action name"), true;
  if (reader->pattern_char != nullptr && read_old_pattern_field(reader, id)) return true;
  if (reader->operation != nullptr && (id == OLD_ATTRIBUTE_WORD_FIELD || id == OLD_ATTRIBUTE_MASK_FIELD))
    return read_old_operation_attributes(reader, id), true;
  return false;
}

bool read_filter_field(MAP_READER* reader, WORD id) {
  DETECTFILTERCP* record = &reader->filter->record;
  if (!ReadSetData(reader->file, id, detectfiltercp_lines, TABLE_ROWS(detectfiltercp_lines), record)) return false;
  if (id == FILTER_TYPE_FIELD) record->type = area_type_of_index(record->type);
  return true;
}


bool read_shape_rule_field(MAP_READER* reader, WORD id) {
  auto* rule = static_cast<ShapeDetRule*>(reader->shape_rule);
  switch (id) {
    case SHAPE_RULE_KIND_FIELD: return ReadSectionData(reader->file, &rule->shape_type, 4, 0, id, "shape_type"), true;
    case SHAPE_RULE_BUTTON_FIELD: return ReadSectionData(reader->file, &rule->button, 1, 0, id, "button"), true;
    case SHAPE_RULE_SYMBOL_FIELD: return ReadSectionData(reader->file, &rule->symbol, 1, 0, id, "symbol"), true;
    default: return false;
  }
}

bool read_obj_rule_field(MAP_READER* reader, WORD id) {
  ObjRule* rule = reader->obj_rule;
  if (id == OBJ_RULE_MIN_FIELD) return ReadSectionData(reader->file, &rule->min, sizeof rule->min, accept_shorter_value, id, "min"), true;
  if (id == OBJ_RULE_MAX_FIELD) return ReadSectionData(reader->file, &rule->max, sizeof rule->max, accept_shorter_value, id, "max"), true;
  return false;
}

bool read_action_field(MAP_READER* reader, WORD id) {
  void* file = reader->file;
  Action* action = reader->action;
  if (ReadSetData(file, id, action_lines, TABLE_ROWS(action_lines), &action->record)) {
    if (id == ACTION_ID_FIELD && profile_editor.active && dump != nullptr && (action->record.id & PROFILE_ACTION_MARK))
      action->record.id = (action->record.id & 0xFFFFFF) + PROFILE_ACTION_OFFSET;
    return true;
  }
  return reader->keytest != nullptr &&
         ReadSetData(file, id, action_keytest_lines, TABLE_ROWS(action_keytest_lines), &reader->keytest->record);
}

bool read_operation_field(MAP_READER* reader, WORD id) {
  Operation* operation = reader->operation;
  struct OPERATION_TABLE {
    ATLAS_LINE* lines;
    int rows;
    void* record;
  };
  const OPERATION_TABLE tables[] = {
      {operation_lines, TABLE_ROWS(operation_lines), &operation->op},
      {operation_attribute_lines, TABLE_ROWS(operation_attribute_lines), &operation->attr},
      {operation_multiple_lines, TABLE_ROWS(operation_multiple_lines), &operation->mult},
      {operation_marker_lines, TABLE_ROWS(operation_marker_lines), &operation->marker},
      {operation_area_lines, TABLE_ROWS(operation_area_lines), &operation->area},
      {operation_keytest_lines, TABLE_ROWS(operation_keytest_lines), &operation->keytest},
      {operation_wait_lines, TABLE_ROWS(operation_wait_lines), &operation->wait},
  };
  for (const OPERATION_TABLE& table : tables)
    if (ReadSetData(reader->file, id, table.lines, table.rows, table.record)) return true;
  return false;
}

bool read_focus_rule_field(MAP_READER* reader, WORD id) {
  void* file = reader->file;
  if (ReadSetData(file, id, focusrule_lines, TABLE_ROWS(focusrule_lines), &reader->focus_rule->status)) return true;
  return ReadSetData(file, id, reader->focus_lines, reader->focus_line_count, reader->focus_record) != 0;
}

// The open objects' tables, innermost kinds first; false when none holds the field.
bool read_table_field(MAP_READER* reader, WORD id) {
  void* file = reader->file;
  if (reader->filter != nullptr && read_filter_field(reader, id)) return true;
  if (reader->target != nullptr &&
      ReadSetData(file, id, detruletarget_lines, DETRULETARGET_LINES, &reader->target->record))
    return true;
  if (reader->rule != nullptr && id == RULE_DESC_FIELD)
    return ReadSectionData(file, &reader->rule->desc, field_wide_string, 0, id, "desc"), true;
  if (reader->window_rule != nullptr && read_window_rule_field(reader, id)) return true;
  if (reader->shape_rule != nullptr && read_shape_rule_field(reader, id)) return true;
  if (reader->graphic_rule != nullptr &&
      ReadSetData(file, id, graphic_detrule_lines, GRAPHIC_DETRULE_LINES,
                  &static_cast<GraphicDetRule*>(reader->graphic_rule)->record))
    return true;
  if (reader->sit_rule != nullptr) {
    SIT_DETRULE* record = reader->obj_rule != nullptr ? &reader->obj_rule->record : &reader->sit_rule->record;
    if (ReadSetData(file, id, sit_detrule_lines, SIT_DETRULE_LINES, record)) return true;
  }
  if (reader->obj_rule != nullptr && read_obj_rule_field(reader, id)) return true;
  if (reader->virtual_object != nullptr &&
      ReadSetData(file, id, virtualobject_lines, VIRTUALOBJECT_LINES, reader->virtual_object))
    return true;
  if (reader->action != nullptr && read_action_field(reader, id)) return true;
  if (reader->operation != nullptr && read_operation_field(reader, id)) return true;
  if (read_pattern_field(reader, id)) return true;
  if (reader->focus_rule != nullptr && read_focus_rule_field(reader, id)) return true;
  if (reader->atlas_rule != nullptr &&
      ReadSetData(file, id, atlas_rule_lines, ATLAS_RULE_LINE_COUNT, &reader->atlas_rule->record))
    return true;
  if (reader->log_entry != nullptr &&
      ReadSetData(file, id, atlas_log_lines, ATLAS_LOG_LINE_COUNT, &reader->log_entry->record))
    return true;
  return reader->map != nullptr && ReadSetData(file, id, dac_lines, DAC_LINE_COUNT, &reader->map->settings);
}

}  // namespace

void read_map_field(MAP_READER* reader, WORD id) {
  if (read_direct_field(reader, id) || read_table_field(reader, id)) return;
  skip(id, reader->file);
}
