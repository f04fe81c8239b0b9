// Loading every map at start-up and on reload: the user's maps, then the delivered ones over
// them, one default map of each kind, the built-in maps that are missing, the map of untrained
// graphics, the applications relinked, the changed maps saved and the maps' scripts found.
#include <new>

#include <wchar.h>

#include "applications.h"
#include "atlas_files.h"
#include "atlas_lists.h"
#include "det_rule.h"
#include "detect_atlas.h"
#include "heap_strings.h"
#include "map_files.h"
#include "patterns.h"
#include "shape_detrule.h"

namespace {

constexpr int PATTERN_LENGTH = 8;
constexpr DWORD UNTRAINED_RULE_FLAGS = 3;
constexpr WCHAR DEFAULT_MAP_NAME[] = u"Default Application";
constexpr WCHAR DEFAULT_GRAPHIC_MAP_NAME[] = u"Qvl00000";
constexpr WCHAR SCRIPT_EXTENSION[] = u".lua";

void set_extensions(int mode) {
  wcscpy(detectext, mode != 0 ? u"dtp" : u"dtl");
  wcscpy(graphicext, mode != 0 ? u"gdp" : u"gdb");
}

// The user's maps first, then the delivered ones, which replace unchanged user copies.
void scan_both_folders(const WCHAR* extension, List2** list, DWORD kind) {
  WCHAR pattern[PATTERN_LENGTH];
  wcscpy(pattern, u"*.");
  wcscat(pattern, extension);
  scan_and_load_detect(pattern, settingspath, nullptr, 0, kind, nullptr, 0, nullptr, nullptr, nullptr);
  scan_and_load_detect(pattern, defaultspath, list, 1, kind, nullptr, 0, nullptr, nullptr, nullptr);
}

bool is_default(const List2* element) { return (static_cast<const Atlas*>(element)->flags & ATLAS_DEFAULT) != 0; }

// The first default map of the list, or the one in the file `preferred` when there is one.
Detect_Atlas* default_to_keep(List2* head, const WCHAR* preferred) {
  Detect_Atlas* kept = nullptr;
  for (List2* element = head; element != nullptr; element = element->next) {
    if (!is_default(element)) continue;
    auto* map = static_cast<Detect_Atlas*>(element);
    if (kept == nullptr) kept = map;
    if (preferred != nullptr && compare_i_string(map->file_name, preferred)) return map;
  }
  return kept;
}

// Deletes every default map but the kept one; with a report, each deletion is reported first.
Detect_Atlas* keep_single_default(List2* head, const WCHAR* preferred, MAP_LOAD_REPORT report) {
  Detect_Atlas* kept = default_to_keep(head, preferred);
  List2* element = head;
  while (element != nullptr) {
    List2* next = element->next;
    if (is_default(element) && element != kept) {
      auto* map = static_cast<Detect_Atlas*>(element);
      if (report != nullptr) report(map->file_name, kept->file_name, MAP_REPORT_DUPLICATE_DEFAULT);
      delete map;
    }
    element = next;
  }
  return kept;
}

void make_default_detection_map() {
  auto* map = new (std::nothrow) Detect_Atlas();
  if (map == nullptr) return;
  map->flags |= ATLAS_DEFAULT;
  SetString(&map->name, DEFAULT_MAP_NAME);
  map->SetFilename();
  builtin_map_guid(map->name, nullptr, &map->settings.guid);
  get_default_windetrules(map);
  map->set_changed();
  map->add();
}

void make_default_graphic_map() {
  auto* map = new (std::nothrow) Detect_Atlas();
  if (map == nullptr) return;
  map->flags |= ATLAS_DEFAULT | ATLAS_GRAPHIC;
  SetString(&map->name, DEFAULT_GRAPHIC_MAP_NAME);
  map->SetFilename();
  map->set_changed();
  map->add();
  map->settings.graphic_language = 0;
}

void delete_any_graphic_rules(Detect_Atlas* map) {
  GraphicDetRule* rule = map->graphic_rules_head;
  while (rule != nullptr) {
    GraphicDetRule* next = rule->next_rule();
    if (rule->record.flags & GRAPHIC_RULE_ANY_GRAPHIC) delete rule;
    rule = next;
  }
}

void make_untrained_map() {
  if (untrained_gfx_head != nullptr) return;
  auto* map = new (std::nothrow) Detect_Atlas();
  if (map == nullptr) return;
  map->flags |= ATLAS_UNTRAINED;
  auto* rule = new GraphicDetRule(map, map->get_rule_head(RULE_TYPE_SHAPE, 1), 0);
  if (rule != nullptr) {
    rule->record.flags = UNTRAINED_RULE_FLAGS;
    if (rule->first_target() != nullptr) rule->first_target()->record.confidence = 0;
  }
  map->add();
}

void relink_applications() {
  if (self_applic() != nullptr) self_applic()->set_detect_atlas();
  if (unknown_applic() != nullptr) unknown_applic()->set_detect_atlas();
  application_detect_atlas_link();
}

bool file_exists(const WCHAR* path) { return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES; }

// The map's file name up to its first dot, plus ".lua", in the settings folder, else in the
// defaults folder; the path stays as it was when neither has the file.
void find_script(Detect_Atlas* map) {
  WCHAR script[ATLAS_FILE_NAME_LENGTH + sizeof SCRIPT_EXTENSION / sizeof(WCHAR)];
  wcscpy(script, map->file_name);
  WCHAR* dot = wcschr(script, u'.');
  if (dot != nullptr) *dot = 0;
  wcscat(script, SCRIPT_EXTENSION);
  for (const WCHAR* folder : {static_cast<const WCHAR*>(settingspath), static_cast<const WCHAR*>(defaultspath)}) {
    WCHAR* path = build_atlas_path(folder, script);
    bool found = path != nullptr && file_exists(path);
    if (found) SetString(&map->script_path, path);
    free_atlas_path(&path);
    if (found) return;
  }
}

}  // namespace

int load_detect_atlas_list(MAP_LOAD_REPORT report, int mode) {
  set_extensions(mode);
  scan_both_folders(detectext, &detect_atlas_head, MAP_KIND_DETECTION);
  WCHAR preferred[ATLAS_FILE_NAME_LENGTH];
  wcscpy(preferred, u"Default Application.");
  wcscat(preferred, detectext);
  if (keep_single_default(detect_atlas_head, preferred, special_access != nullptr ? report : nullptr) == nullptr)
    make_default_detection_map();
  scan_both_folders(graphicext, &gfx_atlas_head, MAP_KIND_GRAPHIC);
  for (Detect_Atlas* map = first_gfx_atlas(); map != nullptr; map = map->next_detect_atlas())
    delete_any_graphic_rules(map);
  if (keep_single_default(gfx_atlas_head, nullptr, nullptr) == nullptr) make_default_graphic_map();
  make_untrained_map();
  relink_applications();
  save_changed_detect_atlases_now();
  for (Detect_Atlas* map = first_detect_atlas(); map != nullptr; map = map->next_detect_atlas())
    find_script(map);
  return 1;
}
