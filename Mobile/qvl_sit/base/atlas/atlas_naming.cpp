// A map's identity and file name: a new GUID for every map named this way, and a file name
// made from the map's name that no other map file or map in memory has.
#include <objbase.h>
#include <string.h>

#include "atlas_file_names.h"
#include "atlas_files.h"
#include "atlas_lists.h"
#include "builtin_maps.h"
#include "detect_atlas.h"

namespace {

bool held_by_another_map(const Atlas* map, const WCHAR* file_name) {
  for (List2* const* head : {&detect_atlas_head, &gfx_atlas_head, &untrained_gfx_head})
    for (const List2* element = *head; element != nullptr; element = element->next) {
      const auto* other = static_cast<const Atlas*>(element);
      if (other != map && _wcsicmp(other->file_name, file_name) == 0) return true;
    }
  return false;
}

bool name_taken(const Atlas* map, const WCHAR* file_name) {
  return atlas_file_exists(settingspath, file_name) || held_by_another_map(map, file_name);
}

}  // namespace

void Detect_Atlas::new_map_guid() {
  if (flags & (ATLAS_GRAPHIC | ATLAS_UNTRAINED)) return;
  do {
    if (CoCreateGuid(&settings.guid) != S_OK) {
      settings.guid = {};
      return;
    }
  } while (settings.guid.Data1 == 0);
}

void Detect_Atlas::SetFilename() {
  new_map_guid();
  const WCHAR* base = name;
  if (base == nullptr || base[0] == 0) base = (flags & ATLAS_DEFAULT) ? u"default" : u"noname";
  bool graphic = (flags & ATLAS_GRAPHIC) != 0;
  const WCHAR* extension = graphic ? graphicext : detectext;
  compose_atlas_file_name(file_name, base, 0, extension);
  if (graphic) return;
  for (int number = 2; name_taken(this, file_name); ++number)
    compose_atlas_file_name(file_name, base, number, extension);
}

namespace {

// The first row whose file name, then the first whose map name, equals the given one
// without regard to case.
const BUILTIN_MAP* find_builtin(const BUILTIN_MAP* rows, int count, const WCHAR* map_name,
                                const WCHAR* file_name) {
  if (file_name != nullptr)
    for (int i = 0; i < count; ++i)
      if (_wcsicmp(rows[i].file_name, file_name) == 0) return &rows[i];
  if (map_name != nullptr)
    for (int i = 0; i < count; ++i)
      if (_wcsicmp(rows[i].name, map_name) == 0) return &rows[i];
  return nullptr;
}

int builtin_guid(const BUILTIN_MAP* rows, int count, const WCHAR* map_name, const WCHAR* file_name,
                 GUID* guid) {
  const BUILTIN_MAP* row = find_builtin(rows, count, map_name, file_name);
  if (row == nullptr) return 0;
  if (guid != nullptr) *guid = row->guid;
  return 1;
}

}  // namespace

int builtin_map_guid(const WCHAR* map_name, const WCHAR* file_name, GUID* guid) {
  return builtin_guid(builtin_detection_maps, BUILTIN_DETECTION_MAPS, map_name, file_name, guid);
}

int get_settings_guid(const WCHAR* map_name, const WCHAR* file_name, GUID* guid) {
  return builtin_guid(builtin_settings_maps, BUILTIN_SETTINGS_MAPS, map_name, file_name, guid);
}
