// The system tweaks: system parameters and registry values that get in a screen-reader user's
// way are set while the reader runs and put back when it stops. One static table describes
// them; the tweak mask picks the rows of this platform, each row's switch which of its two
// values is written.
#pragma once

#include <windows.h>

// One row of the table.
struct TWEAK_ROW {
  DWORD id;           // bit of the row's switch in its switch word
  UINT set_code;      // SystemParametersInfoW action that sets the value (0: none)
  UINT get_code;      // action that reads it (0: none)
  DWORD value_on;
  DWORD value_off;
  const WCHAR* key;         // below the hive
  const WCHAR* value_name;
  const WCHAR* data_on;     // data texts (REG_DWORD: the low bytes of the first four units)
  const WCHAR* data_off;    // null: the value found at the first apply is written back
  DWORD create_type;        // REG_SZ, REG_DWORD or TWEAK_EXISTING_ONLY
  DWORD default_switch;     // 1 on, 0 off
  DWORD mask;
  DWORD local_machine;      // 1: HKEY_LOCAL_MACHINE, 0: HKEY_CURRENT_USER
};
constexpr DWORD TWEAK_EXISTING_ONLY = 0x80000000;
constexpr int TWEAK_ROWS = 39;
constexpr int TWEAK_ROWS_OF_FIRST_WORD = 37;  // rows 0-36; rows 37 and 38 use the second word
constexpr DWORD DEFAULT_TWEAK_MASK = 128;
extern const TWEAK_ROW system_tweaks_table[TWEAK_ROWS];

// Applies the table; the tweak mask.
int apply_system_tweaks();
// Puts the table back; `quiet` (the session is ending) broadcasts nothing.
void restore_system_tweaks(int quiet);
// Makes the tweak mask 128 when it is 0.
void default_tweak_mask();
// The tweak mask in force.
DWORD tweak_mask();

// Where the values found at the first apply are kept until a complete restore (a key below
// HKEY_CURRENT_USER; the subkey "SystemTweaks" is used), so that a run that ended without its
// restore does not take its own values as the user's. Null: kept only in memory.
void set_tweak_originals_home(const WCHAR* product_key);
// A new program start: first apply pending, nothing saved, the mask 0.
void reset_system_tweaks();

// The registry wrappers; each failure goes to the fault log.
LONG tweak_open_key(HKEY hive, const WCHAR* key, REGSAM access, HKEY* opened);
LONG tweak_create_key(HKEY hive, const WCHAR* key, HKEY* made);
LONG tweak_query_value(HKEY key, const WCHAR* name, DWORD* type, BYTE* data, DWORD* size);
LONG tweak_set_value(HKEY key, const WCHAR* name, DWORD type, const BYTE* data, DWORD size);
LONG tweak_delete_value(HKEY key, const WCHAR* name);
LONG tweak_close_key(HKEY key);
// Writes a data text: REG_DWORD takes the low bytes of its first four units (size must be
// 4), any other type the first `size` bytes of the text. No data or size 0: 87.
LONG write_tweak_value(HKEY key, const WCHAR* name, DWORD reserved, DWORD type, const WCHAR* data, DWORD size);
