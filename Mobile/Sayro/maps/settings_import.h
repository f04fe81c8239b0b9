// Settings import: one file handed to the running reader (received by the maintenance link
// into the import folder, or named in the settings or defaults folder) goes where its kind
// belongs, maps are merged with the loaded ones, and map scripts travel with their prompt
// companions. Also the tests of whether a map differs from its shipped default. Runs on the
// reader thread under the detection lock held by the caller. A received file is only copied
// and read as settings: nothing here runs a script.
#pragma once

#include <windows.h>

class Atlas;
class List2;

// Result bits of an import.
constexpr DWORD IMPORTED_DETECTION_MAP = 1;
constexpr DWORD IMPORTED_GRAPHIC_MAP = 2;
constexpr DWORD IMPORTED_APPLICATION_MAP = 4;
constexpr DWORD IMPORTED_HOTKEYS_IN_USE = 32;
constexpr DWORD IMPORTED_SYSTEM_UCP = 0x80;
constexpr DWORD IMPORTED_SCHEME = 0x100;
constexpr DWORD IMPORTED_UPDATE_URL = 0x200;
constexpr DWORD IMPORTED_MENU_UCP = 0x400;
constexpr DWORD IMPORTED_MAP_SCRIPT = 0x800;

#define IMPORT_FOLDER_NAME u"quorvel_imports"

// The import folder: the platform's temporary folder followed by "quorvel_imports"; false
// when it does not fit.
bool import_folder(WCHAR* buffer, int size);

// Imports folder\name: the name must be a bare file name and the folder the import, settings
// or defaults folder, else nothing is done (0). Reloads the schemes and hot keys the import
// asks for. The result bits.
DWORD import_settings_folder(const WCHAR* folder, const WCHAR* name);
// The work of one file; the result bits.
DWORD import_settings_file(const WCHAR* folder, const WCHAR* name, int from_imports,
                           int from_defaults);
// Reads one map file and merges it with the map of the same file name in `list`, or installs
// it as the shipped default. `kind` is 4 (detection), 32 (graphic) or 8 (application). 1 when
// the file was read.
int import_map_file(const WCHAR* name, const WCHAR* folder, List2** list, DWORD kind);

// source\name copied over destination\name; nothing (0) when the folders are the same, without
// regard to case. The platform's copy result.
BOOL copy_settings_file(const WCHAR* destination, const WCHAR* source, const WCHAR* name);
// A map script with its prompt companions.
void copy_map_script(const WCHAR* destination, const WCHAR* source, const WCHAR* script);
// 1 when a settings folder is in use and holds a file (not a folder) of that name.
int settings_copy_exists(const WCHAR* name);
int map_differs_from_default(const Atlas* map);
// 1 when restoring the map's defaults would change something for the user.
int map_has_user_changes(const Atlas* map);
// The completion of a map rescan: every application relinked to its maps and the current
// application's settings reselected.
void map_rescan_done();
