// The reader's three settings files in the tagged format: "controls.ucp" (the user's settings,
// in the settings folder), "system.ucp" (the defaults, in the defaults folder) and
// "menu.ucp" (the spoken settings menu, read only). One reader fills `reader_settings` from
// any of them; two writers store the controls and the system file.
#pragma once

#include <windows.h>

#include "reader_settings.h"

// Main sections, one per file kind.
constexpr WORD SECTION_SYSTEM_UCP = 44;
constexpr WORD SECTION_UCP = 45;
constexpr WORD SECTION_MENU_UCP = 59;

// Results of read_ucp_file.
enum UCP_READ_RESULT : int {
  UCP_READ = 1,            // the main section was read and closed
  UCP_CANNOT_OPEN = 2,
  UCP_BAD_MAGIC = 4,       // the file does not start with "UCP!"
  UCP_NO_MAIN_SECTION = 8, // empty, or ended before a main section
  UCP_BROKEN = 16,         // ended or broke inside the main section
};

// Reads folder\file_name into `reader_settings`; `expected_section` is the main section of
// the file kind (44, 45 or 59). In the maintenance mode a text dump is written beside the
// file, with ".txt" in place of its extension.
int read_ucp_file(const WCHAR* file_name, const WCHAR* folder, WORD expected_section);

// Writes "controls.ucp" into the settings folder when one was given, `controls_changed` is
// set and `saving_closed` is not. The flag is cleared unless the file could not be written
// whole, in which case the old file stays and the next save tries again.
void write_controls_ucp(ReaderSettings* settings);
// Writes a system file of that name into the defaults folder, read-only or not.
void write_system_ucp(const WCHAR* file_name, ReaderSettings* settings);
// "system.ucp", when a defaults folder was given and saving is not closed.
void save_system_ucp(ReaderSettings* settings);

// folder\file_name as a new heap string (freed with DeleteString); null when memory is out.
WCHAR* settings_file_path(const WCHAR* folder, const WCHAR* file_name);

// Where the files live and whether the maintenance mode is on. The reader's start-up fills
// it from the situation library's folders.
struct SETTINGS_FOLDERS {
  const WCHAR* settings;  // the user settings folder
  const WCHAR* defaults;  // the defaults folder
  int settings_given;     // files are written into a folder only when it was given
  int defaults_given;
  int maintenance;        // text dumps of the files read
};
extern SETTINGS_FOLDERS settings_folders;

// The settings lifecycle's flags: the user's settings changed since "controls.ucp" was
// written; the final save is done and nothing is written any more.
extern int controls_changed;
extern int saving_closed;

// Set when an old file stored map-level fields into the built-in output defaults; the map
// reader reads it and clears it.
extern int old_map_fields_seen;
