// The folders of application maps: scanning one folder, the start-up load of both, saving
// the changed maps, deleting a map's files and naming hook areas.
#include <stdio.h>
#include <string.h>

#include <new>

#include "applications.h"
#include "atlas_files.h"
#include "heap_strings.h"
#include "map_base.h"
#include "output_atlas.h"
#include "output_atlas_files.h"
#include "qvl_pro_s.h"
#include "reader_settings.h"
#include "settings_files.h"

namespace {

constexpr WCHAR map_file_ending[] = u".atl";
constexpr WCHAR preferred_default_map[] = u"Default Application.atl";
constexpr int MAP_KINDS_OF_LIBRARY = MAP_KIND_DETECTION | MAP_KIND_GRAPHIC;
constexpr int DEFAULT_RECORD_PROMPT = 3075;
constexpr DWORD MAG_FLAGS_CLEARED_AFTER_LOAD = 0x20E9;
constexpr DWORD FLAGS_KEPT_BY_NEW_MAP = ATLAS_DETECTION | ATLAS_OUTPUT | ATLAS_WRITTEN_TO_MAKER;

bool is_map_file(const WIN32_FIND_DATAW& found) {
  if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return false;
  size_t length = wcslen(found.cFileName);
  size_t ending = wcslen(map_file_ending);
  return length > ending && _wcsicmp(found.cFileName + length - ending, map_file_ending) == 0;
}

Output_Atlas* find_by_file_name(List2** list, const WCHAR* file_name) {
  if (list == nullptr) return nullptr;
  for (List2* element = *list; element != nullptr; element = element->next) {
    auto* map = static_cast<Output_Atlas*>(element);
    if (_wcsicmp(map->file_name, file_name) == 0) return map;
  }
  return nullptr;
}

bool unchanged_since_default(const Output_Atlas* map) {
  return CompareFileTime(&map->time_changed, &map->time_of_default) == 0;
}

struct SCAN {
  const WCHAR* folder;
  DWORD from_defaults;
  AFTER_OVERWRITE after_merge;
  int mode;
  void* context;
  CONFIRM_OVERWRITE question;
};

// The existing map takes the new one's content; the new map is deleted.
void merge_into(const SCAN& scan, Output_Atlas* existing, Output_Atlas* fresh) {
  if (scan.mode == 0 || scan.mode == 2) copy_atlas_rules(fresh, existing);
  fresh->flags = (fresh->flags & FLAGS_KEPT_BY_NEW_MAP) | (existing->flags & ATLAS_DEFAULT) |
                 ATLAS_CHANGED;
  fresh->in_defaults = existing->in_defaults;
  existing->Overwrite(fresh);
  existing->update();
  delete fresh;
  if (scan.after_merge != nullptr) scan.after_merge();
  save_atlas(existing);
}

void replace_loaded_map(SCAN& scan, Output_Atlas* existing, const WCHAR* file_name) {
  if (scan.from_defaults) existing->in_defaults = 1;
  Output_Atlas* fresh = nullptr;
  if (scan.mode == 0) {
    if (!scan.from_defaults || !unchanged_since_default(existing)) return;
    fresh = read_map_file(scan.folder, file_name, MAP_KIND_OUTPUT, scan.from_defaults, existing);
  } else {
    if (scan.question != nullptr) {
      int answer = scan.question(scan.context, file_name);
      if (answer == 0) return;
      scan.mode = answer;
    }
    fresh = read_map_file(scan.folder, file_name, MAP_KIND_OUTPUT, scan.from_defaults, nullptr);
  }
  if (fresh != nullptr) merge_into(scan, existing, fresh);
}

void load_map_file(SCAN& scan, List2** list, const WCHAR* file_name) {
  Output_Atlas* existing = find_by_file_name(list, file_name);
  if (existing != nullptr) {
    replace_loaded_map(scan, existing, file_name);
    return;
  }
  Output_Atlas* map = read_map_file(scan.folder, file_name, MAP_KIND_OUTPUT, scan.from_defaults, nullptr);
  if (map == nullptr) return;
  map->in_defaults = scan.from_defaults;
  map->add();
  if (scan.mode == 1) map->set_changed();
}

void give_default_record(Output_Atlas* map) {
  if (map->first_record() != nullptr) return;
  auto* record = new (std::nothrow) Output_Map(&map->records_head, &map->records_tail);
  if (record == nullptr) return;
  record->set_name(qvlpro_GetPromptW(DEFAULT_RECORD_PROMPT));
  map->current = record;
}

void drop_map(Output_Atlas* dropped, const Output_Atlas* kept, MAP_LOAD_REPORT report) {
  if (special_access != nullptr && report != nullptr)
    report(dropped->file_name, kept->file_name, 0);
  if (reader_settings != nullptr && reader_settings->current_map == dropped)
    reader_settings->current_map = nullptr;
  delete dropped;
}

bool is_preferred_default(const Output_Atlas* map) {
  return _wcsicmp(map->file_name, preferred_default_map) == 0;
}

// Of the default maps the first stays, unless a later one is "Default Application.atl".
// Returns the default map kept, or null.
Output_Atlas* keep_one_default_map(MAP_LOAD_REPORT report) {
  Output_Atlas* kept = nullptr;
  Output_Atlas* map = first_output_atlas();
  while (map != nullptr) {
    Output_Atlas* next = map->next_output_atlas();
    give_default_record(map);
    if (map->flags & ATLAS_DEFAULT) {
      if (kept == nullptr) {
        kept = map;
      } else if (is_preferred_default(map) && !is_preferred_default(kept)) {
        drop_map(kept, map, report);
        kept = map;
      } else {
        drop_map(map, kept, report);
      }
    }
    map = next;
  }
  return kept;
}

}  // namespace

void scan_output_atlases(const WCHAR* pattern, const WCHAR* folder, List2** list,
                         DWORD from_defaults, DWORD kinds, AFTER_OVERWRITE after_merge, int mode,
                         void* context, CONFIRM_OVERWRITE question) {
  if (kinds != MAP_KIND_OUTPUT || pattern == nullptr || folder == nullptr || folder[0] == 0) return;
  WCHAR* search = settings_file_path(folder, pattern);
  if (search == nullptr) return;
  WIN32_FIND_DATAW found;
  HANDLE find = FindFirstFileW(search, &found);
  DeleteString(&search);
  if (find == INVALID_HANDLE_VALUE) return;
  SCAN scan = {folder, from_defaults, after_merge, mode, context, question};
  do {
    if (is_map_file(found)) load_map_file(scan, list, found.cFileName);
  } while (FindNextFileW(find, &found));
  FindClose(find);
}

void scan_map_folder(const WCHAR* pattern, const WCHAR* folder, List2** list, DWORD from_defaults,
                     DWORD kinds, AFTER_OVERWRITE after_merge, int mode, void* context,
                     CONFIRM_OVERWRITE question) {
  if (kinds & MAP_KINDS_OF_LIBRARY)
    scan_and_load_detect(pattern, folder, list, from_defaults, kinds, after_merge, mode, context,
                         question, nullptr);
  else
    scan_output_atlases(pattern, folder, list, from_defaults, kinds, after_merge, mode, context,
                        question);
}

int load_output_atlas_list(MAP_LOAD_REPORT report) {
  scan_output_atlases(u"*.atl", settingspath, nullptr, 0, MAP_KIND_OUTPUT, nullptr, 0, nullptr,
                      nullptr);
  scan_output_atlases(u"*.atl", defaultspath, &output_atlas_head, 1, MAP_KIND_OUTPUT, nullptr, 0,
                      nullptr, nullptr);
  if (keep_one_default_map(report) == nullptr) {
    Output_Atlas* map = create_default_output_atlas();
    if (map != nullptr) map->add();
  }
  if (Applic* own = self_applic()) own->set_output_atlas();
  if (reader_settings != nullptr) reader_settings->global.mag_flags &= ~MAG_FLAGS_CLEARED_AFTER_LOAD;
  application_output_atlas_link();
  save_changed_output_atlases();
  return 1;
}

int save_changed_output_atlases() {
  if (saving_closed) return 0;
  int written = 0;
  for (Output_Atlas* map = first_output_atlas(); map != nullptr; map = map->next_output_atlas())
    if (save_atlas(map)) written = 1;
  atlas_first_save_done = 1;
  return written;
}

void delete_map_files(const Output_Atlas* map) {
  if (custom_settingspath && settingspath[0] != 0) delete_atlas_file(map, settingspath);
  if (defaultspath[0] != 0) delete_atlas_file(map, defaultspath);
}

void name_hook_areas(Output_Map* record) {
  int position = 1;
  for (HookArea* area = record->first_hook_area(); area != nullptr;
       area = area->next_hook_area(), ++position) {
    if (area->record.hook_name != nullptr) continue;
    WCHAR number[16];
    swprintf(number, u"%d", position);
    NewString(&area->record.hook_name, number);
  }
}
