// Applying and restoring the system tweaks table. The values found at the first apply are
// kept per row (and in the registry until a complete restore, see set_tweak_originals_home).
#include "system_tweaks.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "fault_log.h"
#include "reader_settings.h"

namespace {

// What a run keeps of one row.
struct TWEAK_RUN {
  DWORD mask;  // the table's, cleared when the row's key cannot be opened
  DWORD found_type;
  BYTE* saved_data;
  DWORD saved_size;
  DWORD saved_parameter;
  bool on;
  bool created;
  bool originals_loaded;  // taken from the kept originals of an earlier run
};

struct TWEAKS_STATE {
  TWEAK_RUN rows[TWEAK_ROWS] = {};
  bool first_apply = true;
  DWORD mask = 0;
  const WCHAR* originals_home = nullptr;
  WCHAR fault_log_path[MAX_PATH] = {};
};
TWEAKS_STATE state;

constexpr const WCHAR* ORIGINALS_SUBKEY = u"SystemTweaks";
constexpr DWORD NO_SWITCH_BIT_FROM = 32;
constexpr DWORD FAULT_LOG_ID = 17;
constexpr DWORD OTHER_PLATFORM_FAULT_BITS = 0x70;

// A missing key or value is the table's normal case (software that is not installed): only
// other failures are logged.
void log_failure(const char* what, const WCHAR* name, LONG code) {
  if (code == ERROR_FILE_NOT_FOUND) return;
  char line[256];
  char narrow_name[128] = {};
  for (int i = 0; name != nullptr && name[i] != 0 && i < 127; ++i) narrow_name[i] = static_cast<char>(name[i]);
  snprintf(line, sizeof(line), "system tweaks: %s \"%s\" failed (%ld)\r\n", what, narrow_name, static_cast<long>(code));
  log_write(line);
}

void log_parameter_failure(const char* what, UINT action) {
  char line[128];
  snprintf(line, sizeof(line), "system tweaks: %s %u failed (%lu)\r\n", what, action,
           static_cast<unsigned long>(GetLastError()));
  log_write(line);
}

const TWEAK_ROW& row_of(int index) { return system_tweaks_table[index]; }
bool is_handled(int index) { return (state.rows[index].mask & state.mask) != 0; }
bool has_parameter(const TWEAK_ROW& row) { return row.set_code != 0 && row.get_code != 0; }
bool has_registry_value(const TWEAK_ROW& row) { return row.key != nullptr || row.value_name != nullptr; }
DWORD switch_bit(const TWEAK_ROW& row) { return row.id < NO_SWITCH_BIT_FROM ? 1u << row.id : 0; }

DWORD text_size(const WCHAR* text) {
  DWORD length = 0;
  while (text[length] != 0) ++length;
  return (length + 1) * sizeof(WCHAR);
}
DWORD data_size(DWORD type, const WCHAR* data) { return type == REG_SZ ? text_size(data) : 4; }

void drop_saved(TWEAK_RUN& run) {
  delete[] run.saved_data;
  run.saved_data = nullptr;
  run.saved_size = 0;
}

// The fault log's rows name the fault log in the Windows folder; on this platform's mask
// the row may then create its key.
bool names_fault_log(const TWEAK_ROW& row) {
  return row.id == FAULT_LOG_ID && (state.mask & OTHER_PLATFORM_FAULT_BITS) == 0;
}
const WCHAR* on_data_of(const TWEAK_ROW& row) {
  if (!names_fault_log(row)) return row.data_on;
  const WCHAR* folder = u"\\Windows";
  size_t length = 0;
  while (folder[length] != 0) ++length;
  _snwprintf(state.fault_log_path, MAX_PATH, folder[length - 1] == u'\\' ? u"%sfaultlog.txt" : u"%s\\faultlog.txt",
             folder);
  return state.fault_log_path;
}
HKEY hive_of(const TWEAK_ROW& row) {
  return row.local_machine != 0 || row.id == FAULT_LOG_ID ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}
bool may_create_key(const TWEAK_ROW& row) {
  return row.create_type == REG_SZ || row.create_type == REG_DWORD || names_fault_log(row);
}

// --- Switches -------------------------------------------------------------------------------

void choose_switches() {
  DWORD words[2] = {0, 0};
  if (reader_settings != nullptr) {
    words[0] = reader_settings->global.win_flags;
    words[1] = reader_settings->global.win_flags2;
  }
  bool fresh = words[0] == 0 && words[1] == 0;
  for (int index = 0; index < TWEAK_ROWS; ++index) {
    if (!is_handled(index)) continue;
    DWORD& word = words[index < TWEAK_ROWS_OF_FIRST_WORD ? 0 : 1];
    if (fresh && row_of(index).default_switch != 0) word |= switch_bit(row_of(index));
    if (index > 0) state.rows[index].on = (word & switch_bit(row_of(index))) != 0;
  }
}

// --- System parameters ----------------------------------------------------------------------

void set_parameter(const TWEAK_ROW& row, DWORD value, UINT flags) {
  if (!SystemParametersInfoW(row.set_code, value, nullptr, flags)) log_parameter_failure("set parameter", row.set_code);
  DWORD now = value + 1;
  if (SystemParametersInfoW(row.get_code, 0, &now, 0) && now == value) return;
  DWORD by_reference = value;
  if (!SystemParametersInfoW(row.set_code, 0, &by_reference, flags))
    log_parameter_failure("set parameter by reference", row.set_code);
}

void apply_parameter(int index) {
  const TWEAK_ROW& row = row_of(index);
  TWEAK_RUN& run = state.rows[index];
  if (state.first_apply && !run.originals_loaded &&
      !SystemParametersInfoW(row.get_code, 0, &run.saved_parameter, 0))
    log_parameter_failure("read parameter", row.get_code);
  set_parameter(row, run.on ? row.value_on : row.value_off, SPIF_SENDWININICHANGE);
}

// --- Registry values ------------------------------------------------------------------------

void save_found_value(HKEY key, const TWEAK_ROW& row, TWEAK_RUN& run, DWORD size) {
  drop_saved(run);
  if (size == 0) return;
  run.saved_data = new (std::nothrow) BYTE[size];
  if (run.saved_data == nullptr) return;
  DWORD type = 0;
  DWORD read = size;
  if (tweak_query_value(key, row.value_name, &type, run.saved_data, &read) != ERROR_SUCCESS) {
    drop_saved(run);
    return;
  }
  run.saved_size = read;
}

void write_present_value(HKEY key, const TWEAK_ROW& row, TWEAK_RUN& run) {
  if (run.on) {
    const WCHAR* data = on_data_of(row);
    if (data != nullptr) write_tweak_value(key, row.value_name, 0, run.found_type, data, data_size(run.found_type, data));
    return;
  }
  if (row.data_off != nullptr) {
    write_tweak_value(key, row.value_name, 0, run.found_type, row.data_off, data_size(run.found_type, row.data_off));
  } else if (run.saved_data != nullptr) {
    tweak_set_value(key, row.value_name, run.found_type, run.saved_data, run.saved_size);
  }
}

void create_missing_value(HKEY key, const TWEAK_ROW& row, TWEAK_RUN& run) {
  if (row.create_type != REG_SZ && row.create_type != REG_DWORD) return;
  const WCHAR* data = run.on ? on_data_of(row) : row.data_off;
  if (data == nullptr) return;
  if (write_tweak_value(key, row.value_name, 0, row.create_type, data, data_size(row.create_type, data)) ==
      ERROR_SUCCESS) {
    run.created = true;
    run.found_type = row.create_type;
  }
}

void apply_registry_value(int index) {
  const TWEAK_ROW& row = row_of(index);
  TWEAK_RUN& run = state.rows[index];
  HKEY key = nullptr;
  if (tweak_open_key(hive_of(row), row.key, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) {
    if (!run.on || !may_create_key(row) || tweak_create_key(hive_of(row), row.key, &key) != ERROR_SUCCESS) {
      run.mask = 0;
      return;
    }
  }
  DWORD type = 0;
  DWORD size = 0;
  if (RegQueryValueExW(key, row.value_name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) {
    create_missing_value(key, row, run);
  } else {
    if (!run.originals_loaded) run.found_type = type;
    bool keep_going = true;
    if (state.first_apply && !run.originals_loaded) {
      save_found_value(key, row, run, size);
      keep_going = size != 0;
    }
    if (keep_going) write_present_value(key, row, run);
  }
  tweak_close_key(key);
}

// --- The originals kept in the registry -----------------------------------------------------

// One row's record: found type, saved size, saved parameter, created, then the saved bytes.
struct ORIGINAL_HEADER {
  DWORD found_type;
  DWORD saved_size;
  DWORD saved_parameter;
  DWORD created;
};
static_assert(sizeof(ORIGINAL_HEADER) == 16);

void row_value_name(int index, WCHAR* name) { _snwprintf(name, 16, u"Row%d", index); }

bool open_originals(REGSAM access, HKEY* key, bool create) {
  if (state.originals_home == nullptr) return false;
  WCHAR path[MAX_PATH];
  _snwprintf(path, MAX_PATH, u"%s\\%s", state.originals_home, ORIGINALS_SUBKEY);
  if (create) return tweak_create_key(HKEY_CURRENT_USER, path, key) == ERROR_SUCCESS;
  return RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, access, key) == ERROR_SUCCESS;
}

void load_original(HKEY key, int index) {
  WCHAR name[16];
  row_value_name(index, name);
  DWORD size = 0;
  DWORD type = 0;
  if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_BINARY ||
      size < sizeof(ORIGINAL_HEADER))
    return;
  BYTE* record = new (std::nothrow) BYTE[size];
  if (record == nullptr) return;
  ORIGINAL_HEADER header;
  if (RegQueryValueExW(key, name, nullptr, &type, record, &size) == ERROR_SUCCESS &&
      size >= sizeof(ORIGINAL_HEADER)) {
    memcpy(&header, record, sizeof(header));
    TWEAK_RUN& run = state.rows[index];
    if (header.saved_size == size - sizeof(header)) {
      drop_saved(run);
      if (header.saved_size > 0) {
        run.saved_data = new (std::nothrow) BYTE[header.saved_size];
        if (run.saved_data != nullptr) {
          memcpy(run.saved_data, record + sizeof(header), header.saved_size);
          run.saved_size = header.saved_size;
        }
      }
      run.found_type = header.found_type;
      run.saved_parameter = header.saved_parameter;
      run.created = header.created != 0;
      run.originals_loaded = true;
    }
  }
  delete[] record;
}

void load_originals() {
  HKEY key = nullptr;
  if (!open_originals(KEY_READ, &key, false)) return;
  for (int index = 1; index < TWEAK_ROWS; ++index) load_original(key, index);
  RegCloseKey(key);
}

void keep_originals() {
  HKEY key = nullptr;
  if (!open_originals(KEY_ALL_ACCESS, &key, true)) return;
  for (int index = 1; index < TWEAK_ROWS; ++index) {
    const TWEAK_RUN& run = state.rows[index];
    if (!is_handled(index)) continue;
    ORIGINAL_HEADER header = {run.found_type, run.saved_size, run.saved_parameter, run.created ? 1u : 0u};
    BYTE record[sizeof(header) + 512];
    if (run.saved_size > sizeof(record) - sizeof(header)) continue;
    memcpy(record, &header, sizeof(header));
    if (run.saved_size > 0) memcpy(record + sizeof(header), run.saved_data, run.saved_size);
    WCHAR name[16];
    row_value_name(index, name);
    tweak_set_value(key, name, REG_BINARY, record, sizeof(header) + run.saved_size);
  }
  RegFlushKey(key);
  RegCloseKey(key);
}

void forget_originals() {
  if (state.originals_home == nullptr) return;
  HKEY home = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, state.originals_home, 0, KEY_ALL_ACCESS, &home) != ERROR_SUCCESS) return;
  RegDeleteKeyW(home, ORIGINALS_SUBKEY);
  RegFlushKey(home);
  RegCloseKey(home);
}

// --- Restoring ------------------------------------------------------------------------------

void restore_registry_value(int index) {
  const TWEAK_ROW& row = row_of(index);
  TWEAK_RUN& run = state.rows[index];
  if (run.saved_data == nullptr && !run.created) return;
  HKEY key = nullptr;
  REGSAM access = run.saved_data != nullptr ? KEY_SET_VALUE | KEY_CREATE_SUB_KEY | READ_CONTROL : KEY_ALL_ACCESS;
  if (tweak_open_key(hive_of(row), row.key, access, &key) == ERROR_SUCCESS) {
    if (run.created) tweak_delete_value(key, row.value_name);
    else tweak_set_value(key, row.value_name, run.found_type, run.saved_data, run.saved_size);
    tweak_close_key(key);
  }
  drop_saved(run);
  run.created = false;
}

void restore_parameters(UINT flags) {
  for (int index = 1; index < TWEAK_ROWS; ++index)
    if (is_handled(index) && has_parameter(row_of(index)))
      set_parameter(row_of(index), state.rows[index].saved_parameter, flags);
}

bool restore_is_on() { return reader_settings == nullptr || reader_settings->global.restore_window_settings != 0; }

}  // namespace

void default_tweak_mask() {
  if (state.mask == 0) state.mask = DEFAULT_TWEAK_MASK;
}

DWORD tweak_mask() { return state.mask; }

int apply_system_tweaks() {
  default_tweak_mask();
  if (state.first_apply) {
    for (int index = 0; index < TWEAK_ROWS; ++index) {
      drop_saved(state.rows[index]);
      state.rows[index] = {};
      state.rows[index].mask = row_of(index).mask;
    }
    load_originals();
  }
  choose_switches();
  for (int index = 1; index < TWEAK_ROWS; ++index) {
    if (!is_handled(index)) continue;
    if (has_parameter(row_of(index))) apply_parameter(index);
    if (has_registry_value(row_of(index))) apply_registry_value(index);
  }
  if (state.first_apply) keep_originals();
  state.first_apply = false;
  PostMessageW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, 0);
  return static_cast<int>(state.mask);
}

void restore_system_tweaks(int quiet) {
  default_tweak_mask();
  if (!restore_is_on()) {
    restore_parameters(SPIF_UPDATEINIFILE);
  } else {
    restore_parameters(quiet ? SPIF_UPDATEINIFILE : SPIF_SENDWININICHANGE);
    for (int index = 1; index < TWEAK_ROWS; ++index)
      if (is_handled(index) && has_registry_value(row_of(index))) restore_registry_value(index);
    if (!state.first_apply) forget_originals();
  }
  if (!quiet) PostMessageW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, 0);
}

void set_tweak_originals_home(const WCHAR* product_key) { state.originals_home = product_key; }

void reset_system_tweaks() {
  const WCHAR* home = state.originals_home;
  for (TWEAK_RUN& run : state.rows) drop_saved(run);
  state = TWEAKS_STATE();
  state.originals_home = home;
}

// --- Registry wrappers ----------------------------------------------------------------------

LONG tweak_open_key(HKEY hive, const WCHAR* key, REGSAM access, HKEY* opened) {
  LONG result = RegOpenKeyExW(hive, key, 0, access, opened);
  if (result != ERROR_SUCCESS) log_failure("open key", key, result);
  return result;
}

LONG tweak_create_key(HKEY hive, const WCHAR* key, HKEY* made) {
  DWORD disposition = 0;
  LONG result = RegCreateKeyExW(hive, key, 0, const_cast<WCHAR*>(u""), 0, KEY_ALL_ACCESS, nullptr, made, &disposition);
  if (result != ERROR_SUCCESS) log_failure("create key", key, result);
  return result;
}

LONG tweak_query_value(HKEY key, const WCHAR* name, DWORD* type, BYTE* data, DWORD* size) {
  LONG result = RegQueryValueExW(key, name, nullptr, type, data, size);
  if (result != ERROR_SUCCESS) log_failure("read value", name, result);
  return result;
}

LONG tweak_set_value(HKEY key, const WCHAR* name, DWORD type, const BYTE* data, DWORD size) {
  LONG result = RegSetValueExW(key, name, 0, type, data, size);
  if (result != ERROR_SUCCESS) log_failure("write value", name, result);
  return result;
}

LONG tweak_delete_value(HKEY key, const WCHAR* name) {
  LONG result = RegDeleteValueW(key, name);
  if (result != ERROR_SUCCESS) log_failure("delete value", name, result);
  return result;
}

LONG tweak_close_key(HKEY key) { return RegCloseKey(key); }

LONG write_tweak_value(HKEY key, const WCHAR* name, DWORD, DWORD type, const WCHAR* data, DWORD size) {
  if (data == nullptr || size == 0) return ERROR_INVALID_PARAMETER;
  if (type == REG_DWORD) {
    if (size != 4) return ERROR_INVALID_PARAMETER;
    BYTE bytes[4];
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<BYTE>(data[i]);
    return tweak_set_value(key, name, type, bytes, 4);
  }
  return tweak_set_value(key, name, type, reinterpret_cast<const BYTE*>(data), size);
}
