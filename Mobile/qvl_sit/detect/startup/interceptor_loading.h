// The display interceptor inside the graphics process: the check of the probe record and of
// the recorded driver entry table, and loading and unloading the interceptor there through a
// call that runs inside that process.
#pragma once

#include <windows.h>

#include "install_routines.h"

// The interceptor's file in the Windows folder.
#define INTERCEPTOR_FILE TEXT("QvlwmvidV2.dll")

// The log of the interceptor check; every start begins it afresh.
#define CHECK_LOG_NAME "qvl_sit.txt"
// Names the check's log when this process has not named it yet (a later line is appended).
void use_check_log();

// The installer's record of the entry table (missing values read as 0).
struct RECORDED_TABLE {
  DWORD version;
  DWORD length;
  DWORD address;
};
// False when the key cannot be opened.
bool read_recorded_table(RECORDED_TABLE* table);

// A driver's entry table: the document entries (23 to 25) empty, every other entry inside the
// driver's image.
bool is_valid_entry_table(const DWORD* words, const DriverModule& driver);

// The recorded table's address when the table in the graphics process is valid; otherwise the
// table is searched and recorded again, and the address found is given when that table is
// valid. 0 when there is none.
DWORD check_recorded_table(DWORD process_id);

// The interceptor check at the start: sets interceptor_fail (0 or 1) and the graphics
// process's id, and loads the interceptor when the probe record matches and the table is valid.
void check_and_load_interceptor();
// The graphics process found by the check (0 before).
DWORD graphics_process_id();
// The interceptor's module inside the graphics process (null when this library did not load it).
HMODULE loaded_interceptor();
// The interceptor's path in the Windows folder; false when the folder cannot be had.
bool interceptor_path(WCHAR* path, int room);
// Loads or unloads the interceptor inside the process (nothing for 0).
HMODULE load_interceptor(DWORD process_id);
void unload_interceptor(DWORD process_id);
