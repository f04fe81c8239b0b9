// The switch between the display device and the magnifier's display device: the DCI time-out
// is saved (set to 0) or restored, and the device name and frequency of the current display
// settings carry the magnifier's marker. The original name is kept whole and put back exactly.
#include <cstring>

#include "compatibility.h"
#include "magnifier.h"

namespace {

constexpr const WCHAR* DCI_KEY = u"SYSTEM\\CurrentControlSet\\Control\\GraphicsDrivers\\DCI";
constexpr const WCHAR* DCI_TIMEOUT = u"Timeout";
constexpr const WCHAR* DCI_TIMEOUT_BACKUP = u"Timeout_backup";
constexpr WCHAR DEVICE_PREFIX[] = u"quorvel:";
constexpr size_t DEVICE_PREFIX_LENGTH = 8;
constexpr size_t DEVICE_NAME_ROOM = CCHDEVICENAME;  // 32 characters with the terminator

// The device name before the switch to the magnifier device, whole.
WCHAR original_device_name[DEVICE_NAME_ROOM] = {};
bool original_kept = false;

bool read_dword(HKEY key, const WCHAR* name, DWORD* value) {
  DWORD type = 0;
  DWORD size = sizeof(*value);
  return RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(value), &size) == ERROR_SUCCESS &&
         type == REG_DWORD && size == sizeof(*value);
}

void write_dword(HKEY key, const WCHAR* name, DWORD value) {
  RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
}

void save_or_restore_dci_timeout(int restore) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, DCI_KEY, 0, KEY_READ | KEY_WRITE, &key) != ERROR_SUCCESS) return;
  DWORD backup = 0;
  DWORD timeout = 0;
  bool has_backup = read_dword(key, DCI_TIMEOUT_BACKUP, &backup);
  if (restore && has_backup) {
    write_dword(key, DCI_TIMEOUT, backup);
    RegDeleteValueW(key, DCI_TIMEOUT_BACKUP);
  } else if (!restore && !has_backup && read_dword(key, DCI_TIMEOUT, &timeout)) {
    write_dword(key, DCI_TIMEOUT_BACKUP, timeout);
    write_dword(key, DCI_TIMEOUT, 0);
  }
  RegCloseKey(key);
}

bool has_prefix(const WCHAR* name) { return wcsncmp(name, DEVICE_PREFIX, DEVICE_PREFIX_LENGTH) == 0; }

// Back from the magnifier device: the kept original when the marked name still carries it,
// else the name without the marker.
void unmark_device_name(DEVMODEW& mode) {
  WCHAR rest[DEVICE_NAME_ROOM] = {};
  wcsncpy(rest, mode.dmDeviceName + DEVICE_PREFIX_LENGTH, DEVICE_NAME_ROOM - DEVICE_PREFIX_LENGTH);
  bool original_fits = original_kept && wcsncmp(original_device_name, rest, wcslen(rest)) == 0;
  std::memcpy(mode.dmDeviceName, original_fits ? original_device_name : rest, sizeof(rest));
  original_kept = false;
  mode.dmDisplayFrequency += 1;
}

void mark_device_name(DEVMODEW& mode) {
  std::memcpy(original_device_name, mode.dmDeviceName, sizeof(original_device_name));
  original_device_name[DEVICE_NAME_ROOM - 1] = 0;
  original_kept = true;
  WCHAR marked[DEVICE_NAME_ROOM] = {};
  std::memcpy(marked, DEVICE_PREFIX, DEVICE_PREFIX_LENGTH * sizeof(WCHAR));
  wcsncpy(marked + DEVICE_PREFIX_LENGTH, original_device_name, DEVICE_NAME_ROOM - DEVICE_PREFIX_LENGTH - 1);
  std::memcpy(mode.dmDeviceName, marked, sizeof(marked));
  mode.dmDisplayFrequency -= 1;
}

}  // namespace

LONG switch_display_device(int restore) {
  save_or_restore_dci_timeout(restore);
  DEVMODEW mode{};
  mode.dmSize = sizeof(mode);
  if (!EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode)) return DISP_CHANGE_FAILED;
  if (has_prefix(mode.dmDeviceName)) unmark_device_name(mode);
  else mark_device_name(mode);
  mode.dmFields |= DM_DISPLAYFREQUENCY;
  return ce_ChangeDisplaySettings(&mode, 0);
}
