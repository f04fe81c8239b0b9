// Application map files: one `Output_Atlas` per ".atl" file of the tagged settings format, in
// the user settings folder or the defaults folder. Reading a file (with the upgrades of older
// files), scanning a folder, the start-up load that leaves exactly one default map, saving
// the changed maps and deleting a map's files.
#pragma once

#include <windows.h>

#include "map_files.h"

class List2;
class Output_Atlas;
class Output_Map;

// The map kind of application maps in a read's or a scan's `kinds`.
constexpr DWORD MAP_KIND_OUTPUT = 8;
// The compatibility level that application map files carry.
constexpr DWORD OUTPUT_MAP_COMPATIBILITY = 1;

// Reads folder\file_name. `kinds` must hold 8; `from_defaults` is 1 for a file of the defaults
// folder; `existing`, when given, is the loaded map of that file name, and the file is then
// taken only when it changed later than that map's copy of the defaults. The new map is in
// no list, has file_version 1 and its first record current. Null when the name is not a bare
// file name, or the file cannot be opened, is no map file, is of a newer format, holds no
// map, is marked not to be loaded (flag 16) or is not newer than `existing`. A file that
// breaks off gives the map read so far.
Output_Atlas* read_map_file(const WCHAR* folder, const WCHAR* file_name, DWORD kinds,
                            int from_defaults, Output_Atlas* existing);

// Loads the ".atl" files of folder\pattern (kinds exactly 8). `list` is the place of the
// loaded maps whose file names the files may replace (null: every file makes a new map).
// Mode 0 replaces a map only by a newer defaults file, and only while the map is unchanged
// since it was taken from the defaults; modes 1 and 2 replace as `question` answers (0 skips
// the file, anything else becomes the mode); modes 0 and 2 keep the map's application rules,
// and mode 1 marks new maps changed. After each replacement `after_merge` is called and the
// map goes through the save policy.
void scan_output_atlases(const WCHAR* pattern, const WCHAR* folder, List2** list,
                         DWORD from_defaults, DWORD kinds, AFTER_OVERWRITE after_merge, int mode,
                         void* context, CONFIRM_OVERWRITE question);
// The scan of a folder for any kind of map: kinds with 4 or 32 go to the situation library's
// loader of detection maps, the others to scan_output_atlases.
void scan_map_folder(const WCHAR* pattern, const WCHAR* folder, List2** list, DWORD from_defaults,
                     DWORD kinds, AFTER_OVERWRITE after_merge, int mode, void* context,
                     CONFIRM_OVERWRITE question);

// The start-up load: the settings folder, then the defaults folder; one default map kept
// ("Default Application.atl" preferred, else the first), one made when none remains; the
// applications linked to their maps; the changed maps saved. In the maintenance mode a
// dropped default map is reported with the file names of the dropped and the kept map and
// code 0. Returns 1.
int load_output_atlas_list(MAP_LOAD_REPORT report);

// Unless saving is closed: the save policy on every loaded map, in list order; then the first
// save pass counts as done. 1 when a map was written to the user settings folder.
int save_changed_output_atlases();
// Deletes the map's file in the user settings folder and in the defaults folder, where each
// is configured.
void delete_map_files(const Output_Atlas* map);
// Every hook area of the record without a name is named by its position, counting from 1.
void name_hook_areas(Output_Map* record);
