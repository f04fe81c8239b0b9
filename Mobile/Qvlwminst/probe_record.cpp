// The probe driver's record of the engine's callbacks: reading it, and checking that the code
// at the recorded addresses in the graphics process still begins with the recorded words.
#include "install_routines.h"

namespace {

ProbeRecord& kept_record() {
  static ProbeRecord record{};
  return record;
}

bool read_value(HKEY key, LPCWSTR name, void* out, DWORD size) {
  DWORD read = size;
  return RegQueryValueEx(key, name, nullptr, nullptr, static_cast<BYTE*>(out), &read) ==
             ERROR_SUCCESS &&
         read == size;
}

bool read_record(HKEY key, ProbeRecord& record) {
  bool complete = true;
  for (int i = 0; i < gdi_callback_value_count; ++i)
    complete = read_value(key, gdi_callback_values[i].name, &record.values[i], sizeof(DWORD)) &&
               complete;
  complete = read_value(key, GDI_CALLBACKS_ALL_VALUE, record.all, sizeof(record.all)) && complete;
  return read_value(key, GDI_CALLBACKS_CODE_VALUE, record.code, sizeof(record.code)) && complete;
}

// The first code word at `address` in the process; 0 for a null address or a failed read.
DWORD code_word(HANDLE process, DWORD address) {
  DWORD value = 0;
  DWORD read = 0;
  if (address == 0 ||
      !ReadProcessMemory(process, reinterpret_cast<LPCVOID>(static_cast<uintptr_t>(address)),
                         &value, sizeof(value), &read) ||
      read != sizeof(value))
    return 0;
  return value;
}

}  // namespace

bool install_read_probe_record() {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, GDI_CALLBACKS_KEY, 0, 0, &key) != ERROR_SUCCESS)
    return false;
  ProbeRecord record{};
  bool complete = read_record(key, record);
  RegCloseKey(key);
  if (complete) kept_record() = record;
  return complete;
}

const ProbeRecord& install_probe_record() { return kept_record(); }

int install_check_probe_record(DWORD* process_id) {
  if (install_find_graphics_process(process_id) == 0 || !install_read_probe_record()) return -1;
  HANDLE process = OpenProcess(0, FALSE, *process_id);
  if (process == nullptr) return -1;
  BOOL old_mode = SetKMode(TRUE);
  DWORD old_permissions = SetProcPermissions(0xFFFFFFFF);
  const ProbeRecord& record = kept_record();
  int differing = 0;
  for (int i = 0; i < gdi_callback_count; ++i)
    if (code_word(process, record.all[i]) != record.code[i]) ++differing;
  SetProcPermissions(old_permissions);
  SetKMode(old_mode);
  CloseHandle(process);
  return differing;
}
