// Map files: one detection or graphic map per file of the tagged settings file format ("ATL!"),
// in the settings folder (the user's maps) and the defaults folder (the delivered ones). The
// writer of a map's section, the reader with its conversions of older files, the text dump of
// a file, the scan of a folder and the loading of every map at start-up and on reload.
#pragma once

#include <windows.h>

#include "tagged_files.h"

class Atlas;
class Detect_Atlas;
class DetectFilter;
class List2;

// Sections of a map file.
enum MAP_SECTION : WORD {
  MAP_SECTION_DETECTATLAS_V501 = 2,
  MAP_SECTION_DETECTFILTER = 15,
  MAP_SECTION_WINDETRULE = 17,
  MAP_SECTION_ACTION_OPERATION = 25,
  MAP_SECTION_ACTION = 26,
  MAP_SECTION_TEST_MSTRING = 34,
  MAP_SECTION_TEST_MCHAR = 35,
  MAP_SECTION_GRAPHICATLAS = 39,
  MAP_SECTION_DETECTATLAS = 43,
  MAP_SECTION_ACTION_KEYTEST = 55,
  MAP_SECTION_WINDETCHILDRULE = 57,
};

// Fields a map file holds outside the records' tables.
enum MAP_FIELD : WORD {
  MAP_FIELD_ATLAS_NAME = 1100,
  MAP_FIELD_ATLAS_FLAGS = 1102,
  MAP_FIELD_FILTER_INDEX = 1275,
  MAP_FIELD_FILTER_NAME = 1278,
  MAP_FIELD_CHANGED_MARK = 1280,
  MAP_FIELD_ATLAS_VERSION = 1379,
  MAP_FIELD_BASE_ATLAS_NAME = 1566,
  MAP_FIELD_DEFAULT_FILTER = 1570,
  MAP_FIELD_CONTEXT_NAME = 1625,
  MAP_FIELD_CONTEXT_INDEX = 1626,
  MAP_FIELD_TIME_CHANGED = 1628,
  MAP_FIELD_TIME_OF_DEFAULT = 1629,
  MAP_FIELD_OLD_MCHAR_ATTRIBUTES = 1636,
  MAP_FIELD_OLD_MCHAR_CODE = 1640,
  MAP_FIELD_APP_NOTES = 1689,
  MAP_FIELD_TECH_NOTES = 1690,
  MAP_FIELD_NORMAL_COLOURS = 1695,
  MAP_FIELD_COMPATIBILITY = 1723,
  MAP_FIELD_NEXT_FILTER_INDEX = 1845,
  MAP_FIELD_FILE_VERSION = 1988,
  MAP_FIELD_SCRIPT_PATH = 2831,
};

// The format this library writes; a file of 3 or more is a newer format and not read.
constexpr DWORD MAP_COMPATIBILITY = 2;
constexpr DWORD MAP_COMPATIBILITY_TOO_NEW = 3;
// The map kinds that load_detect_atlas_file accepts (its `kinds` mask).
constexpr DWORD MAP_KIND_DETECTION = 4;
constexpr DWORD MAP_KIND_GRAPHIC = 32;

// The map's settings record (DAC) as map files store it: 107 rows.
constexpr int DAC_LINE_COUNT = 107;
extern ATLAS_LINE dac_lines[DAC_LINE_COUNT];

// ---- Writing ----
// Filters of the types ROOT and SCREEN are never written: a read makes them again as the
// map's default filters, after every other type's.
bool is_written_filter_type(DWORD type);
// The header fields of a map's section.
void save_atlas_header(Atlas* map, void* file);
// A filter's section: its index, then either its type as a default filter or its name and
// record (and colour words), then its focus rules and actions.
void save_DetectFilter(void* file, const DetectFilter* filter);

// ---- Reading ----
// 1 when `name` can name a map file inside its folder: not empty, shorter than a map's file
// name buffer, without path separators and without "..".
int is_plain_map_file_name(const WCHAR* name);
// Reads the map file `name` in `folder`. `kinds` masks the map kinds accepted (4, 32). With
// `from_defaults` the map's time of default is its time changed. With `existing`, the file is
// read only when its time changed is later than that map's time of default. The new map is in
// no list, has file_version 1 and the given file name. Null when the file is missing, not a
// map file, of a newer format, not newer than `existing`, holds no map of an accepted kind,
// ends before its map section closes, or when the name is not a plain file name.
Detect_Atlas* load_detect_atlas_file(const WCHAR* folder, const WCHAR* name, DWORD kinds,
                                     int from_defaults, Atlas* existing);
// Reads the file `name` in `folder` while writing a text dump of it beside it (its extension
// replaced by ".txt"); the map read is deleted again. 1 when the dump was written.
int dump_detect_atlasfile(const WCHAR* name, const WCHAR* folder, DWORD kinds);

// ---- Folders ----
typedef void (*AFTER_OVERWRITE)();
// Answers 0 (skip the file), 1 (take the file's application rules) or 2 (keep the map's).
typedef int (*CONFIRM_OVERWRITE)(void* context, const WCHAR* file_name);
// Loads the map files of one folder that match `pattern` and carry the extension of `kind`
// (4 detection, 32 graphic). `list` is the place of a map list head whose maps of the same
// file name the files may replace (null: every file makes a new map); each map read gets
// `in_defaults` and is added to its list. `mode` 0 replaces only a map unchanged since its
// default by a newer file, keeping the map's application rules; modes 1 and 2 replace maps
// as `confirm` answers (the mode's value without a context).
void scan_and_load_detect(const WCHAR* pattern, const WCHAR* folder, List2** list,
                          DWORD in_defaults, DWORD kind, AFTER_OVERWRITE after_overwrite,
                          int mode, void* context, CONFIRM_OVERWRITE confirm, void* unused);

// The reader's report of a problem with two map files (code 2: the first, a duplicate default
// map, was deleted in favour of the second).
typedef void (*MAP_LOAD_REPORT)(const WCHAR* first, const WCHAR* second, int code);
constexpr int MAP_REPORT_DUPLICATE_DEFAULT = 2;
// Loads every map at start-up or reload: the settings folder, then the defaults folder, for
// detection and graphic maps; keeps one default map of each; makes the missing default maps
// and the map of untrained graphics; relinks the applications; saves what changed; finds the
// maps' scripts. Mode non-zero: extensions "dtp" and "gdp", else "dtl" and "gdb". Returns 1.
int load_detect_atlas_list(MAP_LOAD_REPORT report, int mode);
