// The save policy of maps: a map is written to the settings folder when it changed; in the
// maker's modes ("=save_all", "=save_changed") also to the maker's folder. Flags change only
// for a write that completed. Compiled into the library and, as its own build with its own
// maps-saved-once mark, into the reader.
#include <string.h>

#include "atlas_files.h"
#include "detect_atlas.h"

DWORD atlas_first_save_done = 0;

namespace {

bool begins_with(const WCHAR* text, const WCHAR* start) {
  return text != nullptr && wcsncmp(text, start, wcslen(start)) == 0;
}

// Whether the maker's modes select the map for the maker's folder; -1 outside those modes.
int selected_for_maker(bool due) {
  if (begins_with(quorvel_flag, u"=save_all")) return !atlas_first_save_done || due;
  if (begins_with(quorvel_flag, u"=save_changed")) return due;
  return -1;
}

// Writes the map as holding `saved` flags; its flags are as before afterwards.
int write_with_flags(Atlas* map, const WCHAR* folder, DWORD saved) {
  DWORD before = map->flags;
  map->flags = saved;
  int written = write_atlas_file(map, folder);
  map->flags = before;
  return written;
}

// A selected map goes to the maker's folder, and when it changed to the settings folder too.
int save_for_maker(Atlas* map, bool changed, bool due) {
  if (due && !changed) map->set_changed();  // it gets a change time
  DWORD saved = (map->flags & ~ATLAS_CHANGED) | ATLAS_WRITTEN_TO_MAKER;
  int in_maker_folder = write_with_flags(map, quorvelpath, saved);
  int in_settings = changed ? write_with_flags(map, settingspath, saved) : 0;
  if (!changed || in_settings) map->flags &= ~ATLAS_CHANGED;
  if (in_maker_folder) map->flags |= ATLAS_WRITTEN_TO_MAKER;
  return in_settings;
}

int save_changed(Atlas* map) {
  DWORD saved = map->flags & ~(ATLAS_CHANGED | ATLAS_WRITTEN_TO_MAKER);
  if (!write_with_flags(map, settingspath, saved)) return 0;
  map->flags = saved;
  return 1;
}

}  // namespace

int save_atlas(Atlas* map) {
  if (map == nullptr || custom_settingspath == 0) return 0;
  bool changed = (map->flags & ATLAS_CHANGED) != 0;
  bool due = changed || (map->flags & ATLAS_WRITTEN_TO_MAKER) == 0;
  if (selected_for_maker(due) == 1) return save_for_maker(map, changed, due);
  return changed ? save_changed(map) : 0;
}
