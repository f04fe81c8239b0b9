// The reader's side of the map base: a changed output map asks for a save pass, and the base
// operations that the application maps need beyond the library's.
#include "map_base.h"

#include "atlas_change_hook.h"
#include "atlas_files.h"
#include "atlas_rule.h"
#include "heap_strings.h"
#include "patterns.h"
#include "tagged_files.h"

int save_requested = 0;

namespace {

enum MAP_HEADER_FIELD : WORD {
  FIELD_NAME = 1100,
  FIELD_FLAGS = 1102,
  FIELD_VERSION_TEXT = 1379,
  FIELD_TIME_CHANGED = 1628,
  FIELD_TIME_OF_DEFAULT = 1629,
  FIELD_APP_NOTES = 1689,
  FIELD_TECH_NOTES = 1690,
  FIELD_FILE_VERSION = 1988,
};

int rules_equal(const Atlas* map, const Atlas* other) {
  const AtlasRule* own = map->first_atlas_rule();
  const AtlasRule* theirs = other->first_atlas_rule();
  for (; own != nullptr && theirs != nullptr; own = own->next_rule(), theirs = theirs->next_rule())
    if (!own->compare(theirs)) return 0;
  return own == nullptr && theirs == nullptr;
}

}  // namespace

// The reader's build of the map base calls this whenever a map is marked changed.
void atlas_marked_changed(Atlas* map) {
  if (map->flags & ATLAS_OUTPUT) save_requested = 1;
}

void copy_atlas_rules(Atlas* map, const Atlas* other) {
  map->delete_rules();
  for (const AtlasRule* rule = other->first_atlas_rule(); rule != nullptr; rule = rule->next_rule())
    rule->copy(map);
}

void copy_atlas_header(Atlas* map, const Atlas* other) {
  SetString(&map->name, other->name);
  SetString(&map->version_text, other->version_text);
  SetString(&map->app_notes, other->app_notes);
  SetString(&map->tech_notes, other->tech_notes);
  copy_atlas_rules(map, other);
  map->time_changed = other->time_changed;
  map->flags = other->flags | ATLAS_CHANGED;
}

int atlas_equal(const Atlas* map, const Atlas* other) {
  return (map->flags & ~ATLAS_CHANGED) == (other->flags & ~ATLAS_CHANGED) &&
         compare_string(map->name, other->name) &&
         compare_string(map->version_text, other->version_text) &&
         compare_string(map->file_name, other->file_name) && rules_equal(map, other) &&
         compare_string(map->app_notes, other->app_notes) &&
         compare_string(map->tech_notes, other->tech_notes);
}

void write_atlas_header(const Atlas* map, void* file) {
  WriteData(file, FIELD_FILE_VERSION, sizeof map->file_version, &map->file_version);
  WriteData(file, FIELD_TIME_CHANGED, sizeof map->time_changed, &map->time_changed);
  WriteData(file, FIELD_TIME_OF_DEFAULT, sizeof map->time_of_default, &map->time_of_default);
  WriteString(file, FIELD_NAME, map->name);
  WriteString(file, FIELD_APP_NOTES, map->app_notes);
  WriteString(file, FIELD_TECH_NOTES, map->tech_notes);
  WriteData(file, FIELD_FLAGS, sizeof map->flags, &map->flags);
  WriteString(file, FIELD_VERSION_TEXT, map->version_text);
  for (const AtlasRule* rule = map->first_atlas_rule(); rule != nullptr; rule = rule->next_rule())
    rule->Save(file);
}

int delete_atlas_file(const Atlas* map, const WCHAR* folder) {
  WCHAR* path = build_atlas_path(folder, map->file_name);
  int deleted = path != nullptr && DeleteFileW(path);
  free_atlas_path(&path);
  return deleted;
}
