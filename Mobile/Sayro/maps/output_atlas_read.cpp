// Reading an application map file: the magic, then items until the map's section closes.
// Sections open the map, its records, rules, hook areas and log entries; their closing
// corrects what was read (output_atlas_corrections.cpp). Old files keep some settings once
// per map: they go into the built-in defaults, and the file is read a second time so that
// every record starts from them; the defaults are restored afterwards.
#include <string.h>

#include <new>

#include "atlas_rule.h"
#include "heap_strings.h"
#include "output_atlas_files.h"
#include "output_atlas_reader.h"
#include "settings_dump.h"
#include "settings_files.h"
#include "settings_tables.h"

namespace {

constexpr char map_magic[4] = {'A', 'T', 'L', '!'};

bool has_magic(void* file) {
  char magic[sizeof map_magic];
  return ReadFromFile(file, magic, sizeof magic) && memcmp(magic, map_magic, sizeof magic) == 0;
}

void forget_map_parts(AtlReader& reader) {
  reader.record = nullptr;
  reader.rule = nullptr;
  reader.window_rule = nullptr;
  reader.hook_area = nullptr;
  reader.log_entry = nullptr;
}

bool open_output_atlas(AtlReader& reader) {
  if (!(reader.kinds & MAP_KIND_OUTPUT) || reader.map != nullptr ||
      reader.compatibility > OUTPUT_MAP_COMPATIBILITY)
    return false;
  reader.map = new (std::nothrow) Output_Atlas();
  if (reader.map == nullptr) return false;
  reader.map->file_version = 0;
  wcsncpy(reader.map->file_name, reader.file_name, ATLAS_FILE_NAME_LENGTH - 1);
  reader.compatibility = 0;
  return true;
}

bool open_record(AtlReader& reader) {
  Output_Atlas* map = reader.map;
  if (map == nullptr) return false;
  reader.record = new (std::nothrow) Output_Map(&map->records_head, &map->records_tail);
  reader.window_rule = nullptr;
  reader.hook_area = nullptr;
  return reader.record != nullptr;
}

// Opens the section; false when it has no place here.
bool open_section(AtlReader& reader, WORD id) {
  Output_Atlas* map = reader.map;
  Output_Map* record = reader.record;
  switch (id) {
    case SECTION_OUTPUTATLAS: return open_output_atlas(reader);
    case SECTION_OUTPUTMAP: return open_record(reader);
    case SECTION_OLDATLASRULE:
    case SECTION_ATLASRULE:
      if (map == nullptr) return false;
      reader.rule = new (std::nothrow) AtlasRule(map);
      return reader.rule != nullptr;
    case SECTION_MAPRULE:
      if (record == nullptr) return false;
      reader.window_rule = new (std::nothrow) MapRule(&record->rules_head, &record->rules_tail);
      return reader.window_rule != nullptr;
    case SECTION_HOOKAREA:
      if (record == nullptr) return false;
      reader.hook_area = new (std::nothrow) HookArea(&record->hooks_head, &record->hooks_tail);
      return reader.hook_area != nullptr;
    case SECTION_ATLASLOG:
      if (map == nullptr) return false;
      reader.log_entry = new (std::nothrow) AtlasLog(&map->log_head, &map->log_tail);
      return reader.log_entry != nullptr;
    default: return false;
  }
}

void dump_section(WORD id) {
  const WCHAR* name = id < section_names_len ? section_names[id] : u"Unknown";
  dump_line(u"%04d %s\r\n", id, name);
}

void enter_section(AtlReader& reader, WORD id) {
  if (id == SECTION_OUTPUTATLAS_V501) id = SECTION_OUTPUTATLAS;
  if (reader.depth < KEPT_MAP_SECTIONS) reader.open_sections[reader.depth] = id;
  dump_section(id);
  dumpindent = ++reader.depth;
  if (open_section(reader, id)) return;
  dump_line(u"**ERROR** Section Skipped!\r\n");
  ReadSkipSection(reader.file);
  dumpindent = --reader.depth;
}

void close_kept_section(AtlReader& reader, WORD id) {
  switch (id) {
    case SECTION_OUTPUTMAP:
      if (reader.record != nullptr) correct_record(reader, reader.record);
      reader.record = nullptr;
      reader.window_rule = nullptr;
      reader.hook_area = nullptr;
      break;
    case SECTION_OLDATLASRULE:
      if (reader.rule != nullptr) correct_old_atlas_rule(reader, reader.rule);
      reader.rule = nullptr;
      break;
    case SECTION_ATLASRULE: reader.rule = nullptr; break;
    case SECTION_MAPRULE: reader.window_rule = nullptr; break;
    case SECTION_HOOKAREA: reader.hook_area = nullptr; break;
    // The reader keeps log entries as read; none of their fields is converted.
    case SECTION_ATLASLOG: reader.log_entry = nullptr; break;
    case SECTION_OUTPUTATLAS:
      if (reader.map != nullptr) correct_map(reader);
      break;
    default: break;
  }
}

// False when the read ends here: the outermost section closed.
bool leave_section(AtlReader& reader) {
  if (reader.depth <= 0) return false;
  dumpindent = --reader.depth;
  if (reader.depth < KEPT_MAP_SECTIONS) close_kept_section(reader, reader.open_sections[reader.depth]);
  return reader.depth > 0;
}

void read_items(AtlReader& reader) {
  while (!reader.abandoned) {
    WORD id = ReadSection(reader.file);
    if (fileerror(reader.file)) return;
    if (id == 0) {
      if (!leave_section(reader)) return;
    } else if (id < first_field_id) {
      enter_section(reader, id);
    } else {
      read_map_field(reader, id);
    }
  }
}

// One pass over the file; the map read, or null.
Output_Atlas* read_pass(const WCHAR* path, const WCHAR* file_name, DWORD kinds, int from_defaults,
                        Output_Atlas* existing) {
  void* file = FastOpenFileRead(path);
  if (file == FAST_FILE_INVALID) return nullptr;
  AtlReader reader = {};
  reader.file = file;
  reader.file_name = file_name;
  reader.kinds = kinds;
  reader.from_defaults = from_defaults;
  reader.existing = existing;
  if (has_magic(file)) {
    int indent = dumpindent;
    dumpindent = 0;
    read_items(reader);
    dumpindent = indent;
  }
  FastCloseFile(file);
  return reader.abandoned ? nullptr : reader.map;
}

}  // namespace

void abandon_map(AtlReader& reader) {
  delete reader.map;
  reader.map = nullptr;
  forget_map_parts(reader);
  reader.abandoned = true;
}

Output_Atlas* read_map_file(const WCHAR* folder, const WCHAR* file_name, DWORD kinds,
                            int from_defaults, Output_Atlas* existing) {
  if (folder == nullptr || !is_plain_map_file_name(file_name)) return nullptr;
  setup_settings_tables();
  WCHAR* path = settings_file_path(folder, file_name);
  if (path == nullptr) return nullptr;
  const OutputSettings defaults_before = sayro::output_settings_defaults;
  Output_Atlas* map = read_pass(path, file_name, kinds, from_defaults, existing);
  if (map != nullptr && old_map_fields_seen) {
    // The second pass makes every record from the defaults the first pass filled.
    delete map;
    map = read_pass(path, file_name, kinds, from_defaults, existing);
  }
  DeleteString(&path);
  if (old_map_fields_seen) {
    sayro::output_settings_defaults = defaults_before;
    old_map_fields_seen = 0;
  }
  if (map == nullptr) return nullptr;
  map->file_version = 1;
  map->current = map->first_record();
  return map;
}
