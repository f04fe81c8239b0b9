// Finding the graphics process and the display driver module inside it, through tool help
// snapshots; the driver's file name comes from the registry.
#include <tlhelp32.h>

#include "install_routines.h"

namespace {

struct FinderState {
  DriverModule module{};
  bool has_module = false;
};

FinderState& finder_state() {
  static FinderState state;
  return state;
}

bool read_driver_name(LPCWSTR value_name, WCHAR (&name)[MAX_PATH + 1]) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, GDI_DRIVERS_KEY, 0, 0, &key) != ERROR_SUCCESS) return false;
  DWORD size = MAX_PATH * sizeof(WCHAR);
  DWORD type = 0;
  LONG result = RegQueryValueEx(key, value_name, nullptr, &type, reinterpret_cast<BYTE*>(name),
                                &size);
  RegCloseKey(key);
  name[result == ERROR_SUCCESS ? size / sizeof(WCHAR) : 0] = 0;
  return result == ERROR_SUCCESS && type == REG_SZ && name[0] != 0;
}

HANDLE take_snapshot(DWORD flags, DWORD process_id) {
  HANDLE snapshot = CreateToolhelp32Snapshot(flags, process_id);
  if (snapshot == INVALID_HANDLE_VALUE) {
    DWORD error = GetLastError();
    install_log_line("CreateToolhelp32Snapshot failed\n");
    install_log("LastError = %08x\n", static_cast<unsigned>(error));
  }
  return snapshot;
}

DWORD find_process_named(LPCWSTR executable) {
  HANDLE snapshot = take_snapshot(TH32CS_SNAPPROCESS | TH32CS_SNAPNOHEAPS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return 0;
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof(entry);
  DWORD found = 0;
  for (BOOL more = Process32First(snapshot, &entry); more && found == 0;
       more = Process32Next(snapshot, &entry))
    if (_wcsicmp(entry.szExeFile, executable) == 0) found = entry.th32ProcessID;
  CloseToolhelp32Snapshot(snapshot);
  return found;
}

bool find_module_named(DWORD process_id, LPCWSTR module_name, DriverModule& module) {
  HANDLE snapshot = take_snapshot(TH32CS_SNAPMODULE, process_id);
  if (snapshot == INVALID_HANDLE_VALUE) return false;
  MODULEENTRY32 entry{};
  entry.dwSize = sizeof(entry);
  bool found = false;
  for (BOOL more = Module32First(snapshot, &entry); more && !found;
       more = Module32Next(snapshot, &entry)) {
    if (_wcsicmp(entry.szModule, module_name) != 0) continue;
    module = {process_id, static_cast<DWORD>(reinterpret_cast<uintptr_t>(entry.modBaseAddr)),
              entry.modBaseSize};
    found = true;
  }
  CloseToolhelp32Snapshot(snapshot);
  return found;
}

}  // namespace

DWORD install_find_graphics_process(DWORD* process_id) {
  if (*process_id != 0) return *process_id;
  WCHAR driver[MAX_PATH + 1];
  if (!read_driver_name(TEXT("Display"), driver) && !read_driver_name(TEXT("MainDisplay"), driver))
    return 0;
  DWORD found = find_process_named(TEXT("GWES.EXE"));
  if (found == 0) return 0;
  FinderState& state = finder_state();
  state.has_module = find_module_named(found, driver, state.module);
  *process_id = found;
  return found;
}

const DriverModule* install_driver_module() {
  const FinderState& state = finder_state();
  return state.has_module ? &state.module : nullptr;
}
