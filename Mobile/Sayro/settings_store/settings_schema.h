// Reaching settings by field id, the stored form of scheme indexes, and the upgrades applied
// to records right after they were read from a settings file.
#pragma once

#include <windows.h>

#include "reader_settings.h"

// Where the settings lookup finds the record of the current map's identifier and of its
// current output record. The program's wiring sets the map code's entries
// (fill_output_map_links), which read the settings they are given; until then no map is
// current.
struct CURRENT_MAP_LINKS {
  GUID* (*map_identifier)(ReaderSettings* settings);
  OutputSettings* (*output_settings)(ReaderSettings* settings);
  // The dialog copy's output record when it is the twin of the current one, else null.
  OutputSettings* (*dialog_twin_output_settings)();
};
void set_current_map_links(const CURRENT_MAP_LINKS* links);  // a copy; null: the defaults
const CURRENT_MAP_LINKS& current_map_links();  // the record in force
GUID* current_map_identifier(ReaderSettings* settings);
OutputSettings* current_output_settings(ReaderSettings* settings);
OutputSettings* dialog_twin_output_settings();

// The groups of setting_lookup, in the order they are searched.
enum SETTING_GROUP : int {
  GROUP_GLOBAL,
  GROUP_MAP_IDENTIFIER,
  GROUP_OUTPUT,
  GROUP_SYNTH_USER,
  GROUP_BRAILLE_USER,
  GROUP_DEVICE_NAMES,
  GROUP_CHARACTER,
};

// 1 when a field of that id is found: its address, group, size and limits; 0 otherwise, and
// at once for a row of 32-bit text. Each out argument may be null.
int setting_lookup(void** address, int* group, int* size, int* limit1, int* limit2,
                   WORD field_id);

// Scheme indexes in settings files.
DWORD scheme_index_to_stored(DWORD index);
DWORD scheme_index_from_stored(DWORD stored);
// Both scheme fields of a record converted in place, before writing and after.
void scheme_fields_to_stored(WORD* speech, WORD* braille);
void scheme_fields_from_stored(WORD* speech, WORD* braille);

// The upgrades of records read from a settings file.
void upgrade_braille_system_settings(BRAILLE_SCP_RECORD* record);
void upgrade_default_actions(ReaderSettings* settings);
void upgrade_action(Action* action);
void upgrade_operation(Operation* operation, DWORD file_version);

struct LINKS_TABLE;
// The table's entries and stand-ins, for the walk over the program's links tables.
LINKS_TABLE current_map_links_table();
