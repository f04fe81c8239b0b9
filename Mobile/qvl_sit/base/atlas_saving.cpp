// The save policy of maps and the files they are written to. A map is written to the settings
// folder when it changed; in the maker's modes ("=save_all", "=save_changed") also to the
// maker's folder. Flags change only for a write that completed.
#include <string.h>

#include "atlas_files.h"
#include "atlas_lists.h"
#include "detect_atlas.h"
#include "map_files.h"
#include "tagged_files.h"

WCHAR settingspath[ATLAS_FOLDER_LENGTH] = {};
WCHAR defaultspath[ATLAS_FOLDER_LENGTH] = {};
DWORD custom_settingspath = 0;
WCHAR quorvelpath[ATLAS_FOLDER_LENGTH] = {};
WCHAR* quorvel_flag = nullptr;
WCHAR* special_access = nullptr;
WCHAR detectext[ATLAS_EXTENSION_LENGTH] = u"dtl";
WCHAR graphicext[ATLAS_EXTENSION_LENGTH] = u"gdb";
DWORD atlas_first_save_done = 0;

namespace {

constexpr char atlas_magic[4] = {'A', 'T', 'L', '!'};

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

int save_list(List2* head) {
  int written = 0;
  for (List2* element = head; element != nullptr; element = element->next)
    if (save_atlas(static_cast<Atlas*>(element))) written = 1;
  return written;
}

}  // namespace

WCHAR* build_atlas_path(const WCHAR* folder, const WCHAR* name) {
  if (folder == nullptr || name == nullptr) return nullptr;
  size_t length = wcslen(folder) + 1 + wcslen(name) + 1;
  auto* path = new (std::nothrow) WCHAR[length];
  if (path == nullptr) return nullptr;
  wcscpy(path, folder);
  wcscat(path, u"\\");
  wcscat(path, name);
  return path;
}

void free_atlas_path(WCHAR** path) {
  delete[] *path;
  *path = nullptr;
}

int write_atlas_file(Atlas* map, const WCHAR* folder) {
  WCHAR* path = build_atlas_path(folder, map->file_name);
  void* file = path != nullptr ? FastOpenFileWrite(path, 0) : FAST_FILE_INVALID;
  free_atlas_path(&path);
  if (file == FAST_FILE_INVALID) return 0;
  WriteToFile(file, atlas_magic, sizeof atlas_magic);
  DWORD compatibility = MAP_COMPATIBILITY;
  WriteData(file, MAP_FIELD_COMPATIBILITY, sizeof compatibility, &compatibility);
  map->Save(file);
  return FastCloseFileWrite(file);
}

int save_atlas(Atlas* map) {
  if (map == nullptr || custom_settingspath == 0) return 0;
  bool changed = (map->flags & ATLAS_CHANGED) != 0;
  bool due = changed || (map->flags & ATLAS_WRITTEN_TO_MAKER) == 0;
  if (selected_for_maker(due) == 1) return save_for_maker(map, changed, due);
  return changed ? save_changed(map) : 0;
}

int save_changed_detect_atlases_now() {
  int detection_written = save_list(detect_atlas_head);
  int graphic_written = save_list(gfx_atlas_head);
  atlas_first_save_done = 1;
  if (graphic_written) return 3;
  return detection_written ? 2 : 0;
}
