// Loading the map files of one folder: new maps are added to their lists; a file whose map is
// already listed replaces that map's content as the mode says (keeping its application rules
// when asked), and the map is saved by the save policy.
#include <wchar.h>

#include "atlas_files.h"
#include "atlas_locks.h"
#include "atlas_rule.h"
#include "detect_atlas.h"
#include "map_files.h"
#include "patterns.h"

namespace {

constexpr size_t EXTENSION_CHARACTERS = 3;
constexpr DWORD KEPT_OWN_FLAGS = ATLAS_DETECTION | ATLAS_OUTPUT | ATLAS_WRITTEN_TO_MAKER;

enum SCAN_ANSWER { SKIP_FILE = 0, TAKE_FILE_RULES = 1, KEEP_MAP_RULES = 2 };

const WCHAR* extension_of_kind(DWORD kind) {
  if (kind == MAP_KIND_DETECTION) return detectext;
  if (kind == MAP_KIND_GRAPHIC) return graphicext;
  return nullptr;
}

// A map file name: "name.ext" with the extension of the kind asked for (any case).
bool is_map_file_of_kind(const WIN32_FIND_DATAW& entry, DWORD kind) {
  if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return false;
  const WCHAR* extension = extension_of_kind(kind);
  size_t length = wcslen(entry.cFileName);
  if (extension == nullptr || length <= EXTENSION_CHARACTERS + 1) return false;
  if (entry.cFileName[length - EXTENSION_CHARACTERS - 1] != u'.') return false;
  return compare_i_string(entry.cFileName + length - EXTENSION_CHARACTERS, extension) != 0;
}

Detect_Atlas* listed_map(List2** list, const WCHAR* file_name) {
  if (list == nullptr) return nullptr;
  for (List2* element = *list; element != nullptr; element = element->next) {
    auto* map = static_cast<Detect_Atlas*>(element);
    if (compare_i_string(map->file_name, file_name)) return map;
  }
  return nullptr;
}

void add_new_map(const WCHAR* folder, const WCHAR* name, DWORD in_defaults, DWORD kind, int mode) {
  Detect_Atlas* map = load_detect_atlas_file(folder, name, kind, in_defaults, nullptr);
  if (map == nullptr) return;
  map->in_defaults = in_defaults;
  map->add();
  if (mode == 1) map->set_changed();
}

// The existing map's application rules replace the new map's; the new map keeps the change
// time of its file, so that it still counts as unchanged since its default.
void keep_rules(Detect_Atlas* read, const Detect_Atlas* existing) {
  FILETIME time_changed = read->time_changed;
  read->delete_rules();
  for (AtlasRule* rule = existing->first_atlas_rule(); rule != nullptr; rule = rule->next_rule())
    rule->copy(read);
  read->time_changed = time_changed;
}

void replace_map(Detect_Atlas* existing, Detect_Atlas* read, bool keep_existing_rules,
                 AFTER_OVERWRITE after_overwrite) {
  if (keep_existing_rules) keep_rules(read, existing);
  {
    DetectLockHold hold(true);
    read->in_defaults = existing->in_defaults;
    read->flags = (read->flags & KEPT_OWN_FLAGS) | (existing->flags & ATLAS_DEFAULT) | ATLAS_CHANGED;
    existing->Overwrite(read);
    delete read;
  }
  if (after_overwrite != nullptr) after_overwrite();
  save_atlas(existing);
}

int answer_for(const WCHAR* name, int mode, void* context, CONFIRM_OVERWRITE confirm) {
  if (context != nullptr && confirm != nullptr) return confirm(context, name);
  return mode;
}

void load_over_listed(Detect_Atlas* existing, const WCHAR* folder, const WCHAR* name, DWORD in_defaults,
                      DWORD kind, AFTER_OVERWRITE after_overwrite, int mode, void* context,
                      CONFIRM_OVERWRITE confirm) {
  if (in_defaults) existing->in_defaults = 1;
  if (mode != 0) {
    int answer = answer_for(name, mode, context, confirm);
    if (answer == SKIP_FILE) return;
    Detect_Atlas* read = load_detect_atlas_file(folder, name, kind, in_defaults, nullptr);
    if (read != nullptr) replace_map(existing, read, answer == KEEP_MAP_RULES, after_overwrite);
    return;
  }
  if (!in_defaults || existing->changed_since_default()) return;
  Detect_Atlas* read = load_detect_atlas_file(folder, name, kind, in_defaults, existing);
  if (read != nullptr) replace_map(existing, read, true, after_overwrite);
}

}  // namespace

void scan_and_load_detect(const WCHAR* pattern, const WCHAR* folder, List2** list,
                          DWORD in_defaults, DWORD kind, AFTER_OVERWRITE after_overwrite,
                          int mode, void* context, CONFIRM_OVERWRITE confirm, void*) {
  WCHAR* search = build_atlas_path(folder, pattern);
  if (search == nullptr) return;
  WIN32_FIND_DATAW entry;
  HANDLE found = FindFirstFileW(search, &entry);
  free_atlas_path(&search);
  if (found == INVALID_HANDLE_VALUE) return;
  do {
    if (!is_map_file_of_kind(entry, kind)) continue;
    Detect_Atlas* existing = listed_map(list, entry.cFileName);
    if (existing == nullptr)
      add_new_map(folder, entry.cFileName, in_defaults, kind, mode);
    else
      load_over_listed(existing, folder, entry.cFileName, in_defaults, kind, after_overwrite, mode,
                       context, confirm);
  } while (FindNextFileW(found, &entry));
  FindClose(found);
}
