// Settings import and map copies.
#include "hotkey_file_links.h"
#include "settings_import.h"

#include <string.h>
#include <wchar.h>

#include "applications.h"
#include "atlas_files.h"
#include "atlas_lists.h"
#include "detect_atlas.h"
#include "detection_lock.h"
#include "map_files.h"
#include "output_atlas.h"
#include "output_atlas_files.h"
#include "settings_files.h"
#include "verbosity_files.h"

namespace {

constexpr size_t IMPORT_NAME_LIMIT = 260;
constexpr DWORD MAP_FLAG_DEFAULT = ATLAS_DEFAULT;
constexpr DWORD MAP_FLAG_CHANGED = ATLAS_CHANGED;
constexpr DWORD MAP_FLAG_OUTPUT = ATLAS_OUTPUT;
constexpr DWORD MAP_FLAG_WRITTEN_TO_MAKER = ATLAS_WRITTEN_TO_MAKER;
constexpr DWORD MAP_FLAGS_TAKEN_FROM_FILE = 0x8C;

// folder\name in a buffer of the caller's; false when it does not fit.
bool join_path(WCHAR* buffer, size_t size, const WCHAR* folder, const WCHAR* name) {
  size_t folder_length = wcslen(folder);
  size_t name_length = wcslen(name);
  if (folder_length + 1 + name_length + 1 > size) return false;
  memcpy(buffer, folder, folder_length * sizeof(WCHAR));
  buffer[folder_length] = u'\\';
  memcpy(buffer + folder_length + 1, name, (name_length + 1) * sizeof(WCHAR));
  return true;
}

bool is_plain_file(const WCHAR* path) {
  DWORD attributes = GetFileAttributesW(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool file_in_folder(const WCHAR* folder, const WCHAR* name) {
  WCHAR path[MAX_PATH * 2];
  return join_path(path, MAX_PATH * 2, folder, name) && is_plain_file(path);
}

void delete_in_folder(const WCHAR* folder, const WCHAR* name) {
  WCHAR path[MAX_PATH * 2];
  if (join_path(path, MAX_PATH * 2, folder, name)) DeleteFileW(path);
}

// A name that stays inside its folder.
bool is_bare_name(const WCHAR* name) {
  size_t length = wcsnlen(name, IMPORT_NAME_LIMIT + 1);
  return length > 0 && length <= IMPORT_NAME_LIMIT && wcschr(name, u'\\') == nullptr &&
         wcschr(name, u'/') == nullptr && wcsstr(name, u"..") == nullptr;
}

// Two folder names equal without regard to case or a closing separator.
bool same_folder(const WCHAR* a, const WCHAR* b) {
  size_t a_length = wcslen(a);
  size_t b_length = wcslen(b);
  while (a_length > 0 && a[a_length - 1] == u'\\') --a_length;
  while (b_length > 0 && b[b_length - 1] == u'\\') --b_length;
  return a_length == b_length && _wcsnicmp(a, b, a_length) == 0;
}

bool has_text(const WCHAR* text, size_t at, WCHAR a, WCHAR b) {
  return text[at] == a || text[at] == b;
}

// The extension after the dot four, five or six characters from the end (the nearest); null
// when there is none.
const WCHAR* extension_of(const WCHAR* name, size_t length) {
  for (size_t back = 4; back <= 6 && back <= length; ++back)
    if (name[length - back] == u'.') return name + length - back + 1;
  return nullptr;
}

bool is_scheme_file(const WCHAR* name, size_t length) {
  return length >= 6 && name[length - 6] == u'.' && has_text(name, length - 5, u'V', u'v') &&
         (has_text(name, length - 4, u'S', u's') || has_text(name, length - 4, u'B', u'b'));
}

bool extension_is(const WCHAR* extension, const WCHAR* wanted) {
  return extension != nullptr && wanted[0] != 0 && _wcsicmp(extension, wanted) == 0;
}

bool contains_without_case(const WCHAR* text, const WCHAR* part) {
  size_t part_length = wcslen(part);
  for (; *text != 0; ++text)
    if (_wcsnicmp(text, part, part_length) == 0) return true;
  return false;
}

// base + suffix, where base is the name without its extension; false when it does not fit.
bool name_with_suffix(WCHAR* buffer, size_t size, const WCHAR* name, const WCHAR* suffix) {
  const WCHAR* dot = wcsrchr(name, u'.');
  size_t base = dot != nullptr ? static_cast<size_t>(dot - name) : wcslen(name);
  size_t suffix_length = wcslen(suffix);
  if (base + suffix_length + 1 > size) return false;
  memcpy(buffer, name, base * sizeof(WCHAR));
  memcpy(buffer + base, suffix, (suffix_length + 1) * sizeof(WCHAR));
  return true;
}

void copy_with_suffix(const WCHAR* destination, const WCHAR* source, const WCHAR* name,
                      const WCHAR* suffix) {
  WCHAR companion[MAX_PATH];
  if (name_with_suffix(companion, MAX_PATH, name, suffix))
    copy_settings_file(destination, source, companion);
}

void copy_prompt_companions(const WCHAR* destination, const WCHAR* source, const WCHAR* name) {
  copy_with_suffix(destination, source, name, u"_prompts.ini");
  copy_with_suffix(destination, source, name, u"_prompts.lua");
}

// Every base_*.lux of the source folder with its companions.
void copy_script_parts(const WCHAR* destination, const WCHAR* source, const WCHAR* script) {
  WCHAR pattern_name[MAX_PATH];
  WCHAR pattern[MAX_PATH * 2];
  if (!name_with_suffix(pattern_name, MAX_PATH, script, u"_*.lux") ||
      !join_path(pattern, MAX_PATH * 2, source, pattern_name))
    return;
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileW(pattern, &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) continue;
    copy_settings_file(destination, source, found.cFileName);
    copy_with_suffix(destination, source, found.cFileName, u"_prompts.lua");
    copy_with_suffix(destination, source, found.cFileName, u"_prompts.ini");
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

Atlas* find_map_of_file(List2* head, const WCHAR* name) {
  for (Atlas* map = static_cast<Atlas*>(head); map != nullptr; map = map->next_atlas())
    if (_wcsicmp(map->file_name, name) == 0) return map;
  return nullptr;
}

Atlas* read_one_map(const WCHAR* folder, const WCHAR* name, DWORD kind, int in_defaults) {
  if (kind == MAP_KIND_OUTPUT) return read_map_file(folder, name, kind, in_defaults, nullptr);
  return load_detect_atlas_file(folder, name, kind, in_defaults, nullptr);
}

bool earlier(const FILETIME& a, const FILETIME& b) { return CompareFileTime(&a, &b) < 0; }

void relink_and_reselect() { map_rescan_done(); }

void delete_user_copy(const WCHAR* name) {
  if (settings_copy_exists(name)) delete_in_folder(settingspath, name);
}

// A new map without a loaded counterpart: a default map is dropped, any other joins its list.
// The user's copy goes, unless it is the very file imported (it would be lost with a dropped
// default map).
void merge_new_map(Atlas* fresh, DWORD from_defaults_value, bool source_is_user_copy) {
  if (!source_is_user_copy) delete_user_copy(fresh->file_name);
  if ((fresh->flags & MAP_FLAG_DEFAULT) != 0) {
    delete fresh;
    return;
  }
  fresh->in_defaults = from_defaults_value;
  fresh->add();
  detect_lock();
  relink_and_reselect();
  fresh->set_changed();
  save_atlas(fresh);
  detect_unlock();
}

void merge_into_existing(Atlas* fresh, Atlas* existing, DWORD from_defaults_value,
                         bool in_defaults) {
  detect_lock();
  if (from_defaults_value != 0) existing->in_defaults = 1;
  fresh->in_defaults = existing->in_defaults;
  fresh->flags = (fresh->flags & MAP_FLAGS_TAKEN_FROM_FILE) | (existing->flags & MAP_FLAG_DEFAULT) |
                 MAP_FLAG_CHANGED;
  existing->Overwrite(fresh);
  existing->update();
  delete fresh;
  if (in_defaults) {
    delete_user_copy(existing->file_name);
    existing->flags &= ~MAP_FLAG_CHANGED;
  }
  relink_and_reselect();
  save_atlas(existing);
  detect_unlock();
}

bool allowed_import_folder(const WCHAR* folder, const WCHAR* imports) {
  return same_folder(folder, imports) || (defaultspath[0] != 0 && same_folder(folder, defaultspath)) ||
         (custom_settingspath != 0 && settingspath[0] != 0 && same_folder(folder, settingspath));
}

void copy_to_defaults(const WCHAR* folder, const WCHAR* name) {
  if (defaultspath[0] != 0) copy_settings_file(defaultspath, folder, name);
}

}  // namespace

bool import_folder(WCHAR* buffer, int size) {
  WCHAR temporary[MAX_PATH];
  DWORD length = GetTempPathW(MAX_PATH, temporary);
  if (length == 0 || length >= MAX_PATH) return false;
  size_t needed = length + wcslen(IMPORT_FOLDER_NAME) + 1;
  if (size <= 0 || needed > static_cast<size_t>(size)) return false;
  memcpy(buffer, temporary, length * sizeof(WCHAR));
  memcpy(buffer + length, IMPORT_FOLDER_NAME, sizeof(IMPORT_FOLDER_NAME));
  return true;
}

DWORD import_settings_folder(const WCHAR* folder, const WCHAR* name) {
  WCHAR imports[MAX_PATH];
  if (folder == nullptr || name == nullptr || !import_folder(imports, MAX_PATH)) return 0;
  if (!is_bare_name(name) || !allowed_import_folder(folder, imports)) return 0;
  int from_imports = same_folder(folder, imports) ? 1 : 0;
  int from_defaults = defaultspath[0] != 0 && same_folder(folder, defaultspath) ? 1 : 0;
  DWORD result = import_settings_file(folder, name, from_imports, from_defaults);
  if ((result & IMPORTED_SCHEME) != 0) load_verbosity_schemes();
  if ((result & IMPORTED_HOTKEYS_IN_USE) != 0) reload_hotkeys();
  return result;
}

DWORD import_settings_file(const WCHAR* folder, const WCHAR* name, int from_imports,
                           int from_defaults) {
  (void)from_defaults;
  size_t length = wcslen(name);
  if (length <= 4 || (length <= 6 && name[length - 4] != u'.')) return 0;
  const WCHAR* extension = extension_of(name, length);
  if (extension_is(extension, detectext))
    return import_map_file(name, folder, &detect_atlas_head, MAP_KIND_DETECTION)
               ? IMPORTED_DETECTION_MAP : 0;
  if (extension_is(extension, graphicext))
    return import_map_file(name, folder, &gfx_atlas_head, MAP_KIND_GRAPHIC) ? IMPORTED_GRAPHIC_MAP
                                                                            : 0;
  if (extension_is(extension, u"atl"))
    return import_map_file(name, folder, &output_atlas_head, MAP_KIND_OUTPUT)
               ? IMPORTED_APPLICATION_MAP : 0;
  if (_wcsicmp(name, u"system.ucp") == 0) {
    if (from_imports) copy_to_defaults(folder, name);
    read_ucp_file(name, folder, SECTION_SYSTEM_UCP);
    return IMPORTED_SYSTEM_UCP;
  }
  if (_wcsicmp(name, u"menu.ucp") == 0) {
    if (!from_imports) return 0;
    copy_to_defaults(folder, name);
    read_ucp_file(name, folder, SECTION_MENU_UCP);
    return IMPORTED_MENU_UCP;
  }
  if (_wcsicmp(name, u"qvliupd.url") == 0) {
    if (!from_imports) return 0;
    copy_to_defaults(folder, name);
    return IMPORTED_UPDATE_URL;
  }
  if (is_scheme_file(name, length)) {
    if (custom_settingspath == 0 || settingspath[0] == 0) return 0;
    copy_settings_file(settingspath, folder, name);
    return IMPORTED_SCHEME;
  }
  if (extension != nullptr && _wcsnicmp(extension, u"hk", 2) == 0) {
    copy_to_defaults(folder, name);
    return hotkey_file_links().is_hotkey_file_in_use(name) ? IMPORTED_HOTKEYS_IN_USE : 0;
  }
  DWORD result = 0;
  if (extension_is(extension, u"lua") || extension_is(extension, u"lux") ||
      contains_without_case(name, u"_prompts.ini")) {
    if (defaultspath[0] != 0) copy_map_script(defaultspath, folder, name);
    result |= IMPORTED_MAP_SCRIPT;
  }
  if (from_imports) copy_to_defaults(folder, name);
  return result;
}

int import_map_file(const WCHAR* name, const WCHAR* folder, List2** list, DWORD kind) {
  bool in_defaults = defaultspath[0] != 0 && same_folder(folder, defaultspath);
  DWORD from_defaults_value = in_defaults ? 1 : 0;
  WCHAR script[MAX_PATH];
  bool has_script = name_with_suffix(script, MAX_PATH, name, u".lua") &&
                    file_in_folder(folder, script);
  if (!file_in_folder(folder, name)) return 0;
  Atlas* existing = find_map_of_file(*list, name);
  Atlas* fresh = read_one_map(folder, name, kind, in_defaults ? 1 : 0);
  if (fresh == nullptr) return 0;
  bool installs_default = false;
  if (!in_defaults && (fresh->flags & MAP_FLAG_WRITTEN_TO_MAKER) != 0) {
    if (existing != nullptr) {
      from_defaults_value = existing->in_defaults;
      installs_default = !earlier(fresh->time_changed, existing->time_of_default);
    } else {
      installs_default = true;
    }
  }
  if (installs_default) {
    copy_to_defaults(folder, name);
    if (has_script && defaultspath[0] != 0) copy_map_script(defaultspath, folder, script);
    if (existing != nullptr) existing->in_defaults = 1;
    delete fresh;
    return 1;
  }
  bool source_is_user_copy = custom_settingspath != 0 && settingspath[0] != 0 &&
                             same_folder(folder, settingspath);
  if (existing == nullptr)
    merge_new_map(fresh, from_defaults_value, source_is_user_copy);
  else
    merge_into_existing(fresh, existing, from_defaults_value, in_defaults);
  if (has_script && custom_settingspath != 0 && settingspath[0] != 0)
    copy_map_script(settingspath, folder, script);
  return 1;
}

BOOL copy_settings_file(const WCHAR* destination, const WCHAR* source, const WCHAR* name) {
  if (_wcsicmp(destination, source) == 0) return FALSE;
  WCHAR from[MAX_PATH * 2];
  WCHAR to[MAX_PATH * 2];
  if (!join_path(from, MAX_PATH * 2, source, name) || !join_path(to, MAX_PATH * 2, destination, name))
    return FALSE;
  return CopyFileW(from, to, FALSE);
}

void copy_map_script(const WCHAR* destination, const WCHAR* source, const WCHAR* script) {
  copy_settings_file(destination, source, script);
  const WCHAR* dot = wcsrchr(script, u'.');
  if (dot == nullptr) return;
  if (_wcsicmp(dot, u".lua") == 0) {
    copy_prompt_companions(destination, source, script);
    copy_script_parts(destination, source, script);
  } else if (_wcsicmp(dot, u".lux") == 0) {
    copy_prompt_companions(destination, source, script);
  }
}

int settings_copy_exists(const WCHAR* name) {
  return custom_settingspath != 0 && settingspath[0] != 0 && file_in_folder(settingspath, name)
             ? 1 : 0;
}

int map_differs_from_default(const Atlas* map) {
  if ((map->flags & MAP_FLAG_CHANGED) != 0) return 1;
  if (map->changed_since_default()) return 1;
  return settings_copy_exists(map->file_name);
}

int map_has_user_changes(const Atlas* map) {
  if (map->in_defaults != 0) return map_differs_from_default(map);
  return (map->flags & MAP_FLAG_DEFAULT) != 0 && (map->flags & MAP_FLAG_OUTPUT) != 0 ? 1 : 0;
}

void map_rescan_done() {
  application_detect_atlas_link();
  application_output_atlas_link();
  switch_application_settings(1);
}
