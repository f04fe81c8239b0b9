// Where maps are written and when: the folders the reader sets, the save policy, the paths
// of map files, and the identities of the built-in maps.
#pragma once

#include <windows.h>

class Atlas;

constexpr int ATLAS_FOLDER_LENGTH = MAX_PATH;
constexpr int ATLAS_EXTENSION_LENGTH = 4;

// Set by the reader before the maps are loaded.
extern WCHAR settingspath[ATLAS_FOLDER_LENGTH];  // the user's settings folder
extern WCHAR defaultspath[ATLAS_FOLDER_LENGTH];  // the delivered maps
extern DWORD custom_settingspath;                // a settings folder was given: maps are written
extern WCHAR quorvelpath[ATLAS_FOLDER_LENGTH];   // the maker's map folder
extern WCHAR* quorvel_flag;                      // the maintenance text; null when none
extern WCHAR* special_access;                    // the maintenance switch; null when absent
extern WCHAR detectext[ATLAS_EXTENSION_LENGTH];  // the extensions of map files
extern WCHAR graphicext[ATLAS_EXTENSION_LENGTH];
// Set once the first save pass is done.
extern DWORD atlas_first_save_done;

// folder + "\" + name in a new buffer of its own; null when memory is out or either is null.
WCHAR* build_atlas_path(const WCHAR* folder, const WCHAR* name);
void free_atlas_path(WCHAR** path);
// Writes the map to the file of its file name in the folder, through a temporary file that
// replaces the old one only when complete; 1 when the new file is in place.
int write_atlas_file(Atlas* map, const WCHAR* folder);
// The save policy; 1 when the map was written to the settings folder. The flags change only
// for a write that completed: a failed one keeps flag 2 and is tried again at the next save.
int save_atlas(Atlas* map);
// save_atlas on every detection map, then every graphic map: 3 when a graphic map was written
// to the settings folder, else 2 when a detection map was, else 0. Marks the first pass done.
int save_changed_detect_atlases_now();

// The GUID of a built-in detection map or of one of the reader's two built-in settings maps,
// by file name first, then by map name, without regard to case; 1 when found.
int builtin_map_guid(const WCHAR* map_name, const WCHAR* file_name, GUID* guid);
int get_settings_guid(const WCHAR* map_name, const WCHAR* file_name, GUID* guid);
