// An application map's file name and identity, and its part of a map file: the
// compatibility level, then the map's section with the header, the application rules, the
// identifier and one section per record.
#include <string.h>

#include "atlas_file_names.h"
#include "atlas_files.h"
#include "heap_strings.h"
#include "map_base.h"
#include "output_atlas.h"
#include "output_atlas_files.h"
#include "output_atlas_reader.h"
#include "settings_schema.h"
#include "settings_tables.h"
#include "tagged_files.h"

namespace {

using namespace sayro;

constexpr WCHAR map_extension[] = u"atl";
constexpr WORD FIELD_COMPATIBILITY = 1723;
constexpr WORD FIELD_RECORD_NAME = 1101;
constexpr WORD FIELD_OLD_CLASS_NAME = 1152;
constexpr WORD FIELD_RECORD_FLAGS = 1154;

bool held_by_another_map(const Output_Atlas* map, const WCHAR* file_name) {
  for (const Output_Atlas* other = first_output_atlas(); other != nullptr;
       other = other->next_output_atlas())
    if (other != map && _wcsicmp(other->file_name, file_name) == 0) return true;
  return false;
}

void write_window_rule(void* file, const MapRule* rule) {
  WriteSection(file, SECTION_MAPRULE);
  char* narrow = nullptr;
  NewString_CopyNULL(&narrow, rule->record.classname);
  WriteString(file, FIELD_OLD_CLASS_NAME, narrow);
  DeleteString(&narrow);
  WriteSetData(file, maprule_lines, 4, &rule->record);
  WriteSectionEnd(file);
}

void write_hook_area(void* file, const HookArea* hook_area) {
  WriteSection(file, SECTION_HOOKAREA);
  WriteSetData(file, hookarea_lines, 8, &hook_area->record);
  WriteSectionEnd(file);
}

void write_record(void* file, const Output_Map* record) {
  WriteSection(file, SECTION_OUTPUTMAP);
  WriteString(file, FIELD_RECORD_NAME, record->name);
  WriteData(file, FIELD_RECORD_FLAGS, sizeof record->flags, &record->flags);
  for (const MapRule* rule = record->first_rule(); rule != nullptr; rule = rule->next_rule())
    write_window_rule(file, rule);
  for (const HookArea* area = record->first_hook_area(); area != nullptr; area = area->next_hook_area())
    write_hook_area(file, area);
  OutputSettings stored = record->set;
  scheme_fields_to_stored(&stored.verbosity_scheme, &stored.braille_verbosity_scheme);
  WriteSetData(file, output_settings_lines, OUTPUT_SETTINGS_ROWS, &stored);
  WriteSectionEnd(file);
}

}  // namespace

void Output_Atlas::SetFilename() {
  new_output_atlas_guid(&guid);
  const WCHAR* base = name;
  if (base == nullptr || base[0] == 0) base = (flags & ATLAS_DEFAULT) ? u"default" : u"noname";
  compose_atlas_file_name(file_name, base, 0, map_extension);
  if (flags & ATLAS_GRAPHIC) return;
  for (int number = 2; atlas_file_exists(settingspath, file_name) || held_by_another_map(this, file_name);
       ++number)
    compose_atlas_file_name(file_name, base, number, map_extension);
}

// Each kind of map writes its own compatibility level ahead of its section.
int Output_Atlas::Save(void* file) {
  DWORD compatibility = OUTPUT_MAP_COMPATIBILITY;
  WriteData(file, FIELD_COMPATIBILITY, sizeof compatibility, &compatibility);
  WriteSection(file, SECTION_OUTPUTATLAS);
  write_atlas_header(this, file);
  WriteSetData(file, atlas_guid_lines, 1, &guid);
  for (const Output_Map* record = first_record(); record != nullptr; record = record->next_record())
    write_record(file, record);
  WriteSectionEnd(file);
  return fileerror(file) ? 0 : 1;
}
