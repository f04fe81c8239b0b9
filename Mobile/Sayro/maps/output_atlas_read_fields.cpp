// The fields of an application map file, handled by the first match: the compatibility
// level, the map's header, the record's name and flags, the open window rule, application
// rule and log entry, the map's identifier and the old map-level fields, the record's
// settings, the open hook area. A field that nothing takes is skipped.
#include <stddef.h>
#include <string.h>

#include "atlas_rule.h"
#include "heap_strings.h"
#include "output_atlas_reader.h"
#include "settings_dump.h"
#include "settings_files.h"
#include "settings_tables.h"

namespace {

using namespace sayro;

enum MAP_FILE_FIELD : WORD {
  FIELD_ATLAS_NAME = 1100,
  FIELD_RECORD_NAME = 1101,
  FIELD_ATLAS_FLAGS = 1102,
  FIELD_OLD_CLASS_NAME = 1152,
  FIELD_RECORD_FLAGS = 1154,
  FIELD_OLD_B_LAYOUT_MODE = 1197,
  FIELD_OLD_MAG_FLAGS = 1119,
  FIELD_OLD_LINEVIEW_FONT = 1243,
  FIELD_ATLAS_VERSION = 1379,
  FIELD_TIME_CHANGED = 1628,
  FIELD_TIME_OF_DEFAULT = 1629,
  FIELD_APP_NOTES = 1689,
  FIELD_TECH_NOTES = 1690,
  FIELD_COMPATIBILITY = 1723,
  FIELD_GUID = 1726,
  FIELD_SPEECH_SCHEME = 1833,
  FIELD_BRAILLE_SCHEME = 1840,
  FIELD_LINEVIEW_FONT = 1904,
  FIELD_OLD_VF_FLAGS = 1905,
  FIELD_FILE_VERSION = 1988,
  FIELD_DOCREADER_FONT = 2726,
};

constexpr WORD NO_SCHEME = 0xFFFF;
constexpr int OLD_FONT_NAME_BYTES = 32;
constexpr int FONT_NAME_CHARACTERS = 32;

int read_value(AtlReader& reader, void* place, int size, WORD id, const char* key) {
  return ReadSectionData(reader.file, place, size, 0, id, key);
}

// Once the flags are read: a map not to be loaded, or no newer than the existing one, ends
// the read; a map without a change time gets one.
void check_map_flags(AtlReader& reader) {
  Output_Atlas* map = reader.map;
  if (map->flags & ATLAS_OLD_CHANGED) {
    abandon_map(reader);
    return;
  }
  if (map->time_changed.dwLowDateTime == 0 && map->time_changed.dwHighDateTime == 0)
    map->set_changed();
  Output_Atlas* existing = reader.existing;
  if (existing != nullptr && CompareFileTime(&map->time_changed, &existing->time_of_default) <= 0)
    abandon_map(reader);
}

bool read_header_field(AtlReader& reader, WORD id) {
  Output_Atlas* map = reader.map;
  switch (id) {
    case FIELD_ATLAS_NAME:
      read_value(reader, &map->name, field_wide_string, id, "name");
      return true;
    case FIELD_ATLAS_VERSION:
      read_value(reader, &map->version_text, field_wide_string, id, "version");
      return true;
    case FIELD_APP_NOTES:
      read_value(reader, &map->app_notes, field_narrow_string, id, "app notes");
      return true;
    case FIELD_TECH_NOTES:
      read_value(reader, &map->tech_notes, field_narrow_string, id, "tech notes");
      return true;
    case FIELD_FILE_VERSION:
      read_value(reader, &map->file_version, 4, id, "file_version");
      return true;
    case FIELD_TIME_CHANGED:
      if (read_value(reader, &map->time_changed, 8, id, "time changed") && reader.from_defaults)
        map->time_of_default = map->time_changed;
      return true;
    case FIELD_TIME_OF_DEFAULT:
      if (reader.from_defaults) return false;
      read_value(reader, &map->time_of_default, 8, id, "changed for default");
      return true;
    case FIELD_ATLAS_FLAGS:
      if (read_value(reader, &map->flags, 4, id, "flags")) check_map_flags(reader);
      return true;
    default: return false;
  }
}

bool read_map_field_of_owner(AtlReader& reader, WORD id) {
  if (reader.map == nullptr) return false;
  if (read_header_field(reader, id)) return true;
  if (id == ATLAS_RULE_PATH_FIELD && reader.rule != nullptr) {
    read_value(reader, &reader.rule->rule_path, field_narrow_string, id, "rule path");
    return true;
  }
  Output_Map* record = reader.record;
  if (record == nullptr) return false;
  if (id == FIELD_RECORD_NAME) {
    read_value(reader, &record->name, field_wide_string, id, "name");
    return true;
  }
  if (id == FIELD_RECORD_FLAGS) {
    read_value(reader, &record->flags, 4, id, "flags");
    return true;
  }
  return false;
}

bool read_window_rule_field(AtlReader& reader, WORD id) {
  MapRule* rule = reader.window_rule;
  if (rule == nullptr) return false;
  if (id != FIELD_OLD_CLASS_NAME)
    return ReadSetData(reader.file, id, maprule_lines, 4, &rule->record);
  char* narrow = nullptr;
  if (read_value(reader, &narrow, field_narrow_string, id, "classname"))
    SetString(&rule->record.classname, narrow);
  DeleteString(&narrow);
  return true;
}

bool read_rule_or_log_field(AtlReader& reader, WORD id) {
  if (reader.rule != nullptr &&
      ReadSetData(reader.file, id, atlasrule_lines, ATLAS_RULE_LINE_COUNT, &reader.rule->record))
    return true;
  return reader.log_entry != nullptr &&
         ReadSetData(reader.file, id, atlaslog_lines, ATLAS_LOG_LINE_COUNT,
                     &reader.log_entry->record);
}

// Settings that older files keep once per map, stored raw into the built-in defaults.
struct OLD_MAP_FIELD {
  WORD id;
  int width;
  size_t offset;
};
#define OLD_FIELD(id, width, member) {id, width, offsetof(OutputSettings, member)}
constexpr OLD_MAP_FIELD old_map_fields[] = {
    OLD_FIELD(1115, 1, contrast),           OLD_FIELD(1116, 1, brightness),
    OLD_FIELD(1117, 1, colour),             OLD_FIELD(1118, 1, hue),
    OLD_FIELD(1110, 2, menu_numbers),       OLD_FIELD(1111, 2, menu_attrs_low_word),
    OLD_FIELD(1112, 1, menu_blank_lines),   OLD_FIELD(1113, 1, menu_punc),
    OLD_FIELD(1105, 2, docread_numbers),    OLD_FIELD(1106, 2, docread_attrs_low_word),
    OLD_FIELD(1107, 1, docread_blank_lines), OLD_FIELD(1108, 1, docread_punc),
    OLD_FIELD(1168, 2, vf_numbers),         OLD_FIELD(1169, 2, vf_attrs_low_word),
    OLD_FIELD(1857, 1, vf_blanklines),      OLD_FIELD(1167, 1, vf_punc),
    OLD_FIELD(1170, 1, vf_graphics),        OLD_FIELD(1205, 4, vf_flags),
    OLD_FIELD(1546, 1, docread_hilight),    OLD_FIELD(1215, 1, xfactor),
    OLD_FIELD(1216, 1, yfactor),            OLD_FIELD(1217, 1, mag_type),
    OLD_FIELD(1218, 1, lens_type),          OLD_FIELD(1219, 1, split_type),
    OLD_FIELD(1813, 1, border_size),        OLD_FIELD(1220, 4, border_colour),
    OLD_FIELD(1221, 12, split_rect),        OLD_FIELD(1222, 12, window_rect),
    OLD_FIELD(1223, 12, lens_rect),         OLD_FIELD(1237, 4, lineview_flags),
    OLD_FIELD(1238, 4, lineview_speed),     OLD_FIELD(1239, 4, lineview_xfactor),
    OLD_FIELD(1240, 4, lineview_yfactor),   OLD_FIELD(1241, 4, lineview_fgcol),
    OLD_FIELD(1242, 4, lineview_bgcol),     OLD_FIELD(1876, 64, lineview_font),
};
#undef OLD_FIELD

void terminate_font_names(OutputSettings& set) {
  set.lineview_font[FONT_NAME_CHARACTERS - 1] = 0;
  set.docreader_font[FONT_NAME_CHARACTERS - 1] = 0;
}

bool read_old_map_level_field(AtlReader& reader, WORD id) {
  for (const OLD_MAP_FIELD& field : old_map_fields) {
    if (field.id != id) continue;
    BYTE* defaults = reinterpret_cast<BYTE*>(&output_settings_defaults);
    if (read_value(reader, defaults + field.offset, field.width, id, nullptr)) {
      terminate_font_names(output_settings_defaults);
      old_map_fields_seen = 1;
    }
    return true;
  }
  return false;
}

// An old 32-byte 8-bit font name replaces the default line-view font.
void read_old_lineview_font(AtlReader& reader, WORD id) {
  char name[OLD_FONT_NAME_BYTES + 1] = {};
  if (!read_value(reader, name, OLD_FONT_NAME_BYTES, id, "lineview font")) return;
  WCHAR* wide = nullptr;
  NewString(&wide, name);
  if (wide == nullptr) return;
  WCHAR* font = output_settings_defaults.lineview_font;
  memset(font, 0, sizeof output_settings_defaults.lineview_font);
  wcsncpy(font, wide, FONT_NAME_CHARACTERS - 1);
  DeleteString(&wide);
  old_map_fields_seen = 1;
}

bool read_map_level_field(AtlReader& reader, WORD id) {
  if (reader.map == nullptr) return false;
  switch (id) {
    case FIELD_OLD_LINEVIEW_FONT: read_old_lineview_font(reader, id); return true;
    case FIELD_OLD_MAG_FLAGS:
      if (read_value(reader, &reader.old_mag_flags, 4, id, "mag flags"))
        reader.old_mag_flags_seen = true;
      return true;
    case FIELD_OLD_VF_FLAGS:
      if (read_value(reader, &reader.old_vf_flags, 4, id, "vf flags"))
        reader.old_vf_flags_seen = true;
      return true;
    case FIELD_GUID:
      return ReadSetData(reader.file, id, atlas_guid_lines, 1, &reader.map->guid);
    default: return read_old_map_level_field(reader, id);
  }
}

bool read_record_field(AtlReader& reader, WORD id) {
  Output_Map* record = reader.record;
  if (record == nullptr) return false;
  OutputSettings& set = record->set;
  if (id == FIELD_OLD_B_LAYOUT_MODE) {
    if (read_value(reader, &set.b_layout_mode, 1, id, "b layout mode") && set.b_layout_mode == 3)
      set.b_layout_mode = 1;
    return true;
  }
  if (!ReadSetData(reader.file, id, output_settings_lines, OUTPUT_SETTINGS_ROWS, &set)) return false;
  // An application's own scheme is not a choice this reader offers: whatever the file held,
  // the record has none of its own.
  if (id == FIELD_SPEECH_SCHEME) set.verbosity_scheme = NO_SCHEME;
  if (id == FIELD_BRAILLE_SCHEME) set.braille_verbosity_scheme = NO_SCHEME;
  if (id == FIELD_LINEVIEW_FONT || id == FIELD_DOCREADER_FONT) terminate_font_names(set);
  return true;
}

bool read_hook_area_field(AtlReader& reader, WORD id) {
  return reader.hook_area != nullptr &&
         ReadSetData(reader.file, id, hookarea_lines, 8, &reader.hook_area->record);
}

}  // namespace

void read_map_field(AtlReader& reader, WORD id) {
  if (id == FIELD_COMPATIBILITY) {
    read_value(reader, &reader.compatibility, 4, id, "compatibility");
    return;
  }
  if (read_map_field_of_owner(reader, id) || read_window_rule_field(reader, id) ||
      read_rule_or_log_field(reader, id) || read_map_level_field(reader, id) ||
      read_record_field(reader, id) || read_hook_area_field(reader, id))
    return;
  dump_line(u"%04d = **ERROR** Data Skipped!\r\n", id);
  ReadSkipData(reader.file);
}
