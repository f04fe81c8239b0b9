// The single-instance check and the folders of the product key.
#include <new>
#include <string.h>

#include "atlas_files.h"
#include "reader_program.h"
#include "settings_files.h"
#include "settings_lifecycle.h"

namespace {

constexpr DWORD INSTANCE_MAPPING_SIZE = 32;
const WCHAR* const SAVE_CHANGED_FLAG = u"=save_changed";

bool nt_51_or_later() {
  const OSVERSIONINFOW& version = program_state().os_version;
  return version.dwPlatformId == VER_PLATFORM_WIN32_NT &&
         (version.dwMajorVersion > 5 || (version.dwMajorVersion == 5 && version.dwMinorVersion >= 1));
}

WCHAR* heap_copy(const WCHAR* text) {
  size_t length = wcslen(text);
  WCHAR* copy = new (std::nothrow) WCHAR[length + 1];
  if (copy != nullptr) memcpy(copy, text, (length + 1) * sizeof(WCHAR));
  return copy;
}

// The stored string when it is a terminated string that fits a path; else false.
bool read_folder_value(HKEY key, const WCHAR* name, WCHAR (&value)[MAX_PATH + 1]) {
  DWORD type = 0;
  DWORD size = sizeof(value);
  memset(value, 0, sizeof(value));
  if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(value), &size) !=
      ERROR_SUCCESS)
    return false;
  if (type != REG_SZ || size < sizeof(WCHAR) || size % sizeof(WCHAR) != 0) return false;
  DWORD characters = size / sizeof(WCHAR);
  // Terminated within what was stored, and not longer than a path.
  DWORD length = 0;
  while (length < characters && value[length] != 0) ++length;
  return length < characters && length <= MAX_PATH - 1;
}

void copy_folder(WCHAR (&target)[ATLAS_FOLDER_LENGTH], WCHAR* source) {
  target[0] = 0;
  if (source != nullptr) wcsncpy(target, source, ATLAS_FOLDER_LENGTH - 1);
  target[ATLAS_FOLDER_LENGTH - 1] = 0;
  delete[] source;
}

bool folder_exists(const WCHAR* folder) {
  DWORD attributes = GetFileAttributesW(folder);
  return attributes != 0xFFFFFFFF && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

void check_instance() {
  const WCHAR* name = nt_51_or_later() ? u"Global\\WexStartupInstanceCheck" : INSTANCE_MAPPING_NAME;
  bool existed = false;
  HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                      INSTANCE_MAPPING_SIZE, name);
  if (mapping != nullptr && GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(mapping);
    mapping = nullptr;
    existed = true;
  }
  program_state().instance_mapping = mapping;
  program_state().owns_instance = mapping != nullptr ? 1 : 0;
  if (mapping != nullptr) return;
  program_state().running_main_window = FindWindowW(MAIN_WINDOW_CLASS, nullptr);
  program_state().running_reader_window = FindWindowW(u"Quorvel_wex95_reader", nullptr);
  program_state().stale_instance = existed && program_state().running_main_window == nullptr &&
                                 program_state().running_reader_window == nullptr && nt_51_or_later();
  program_state().owns_instance = program_state().stale_instance;
}

void read_maintenance_word(LONG open_result, HKEY key) {
  WCHAR value[MAX_PATH + 1];
  bool given = open_result == ERROR_SUCCESS && read_folder_value(key, MAINTENANCE_WORD_VALUE, value) &&
               wcslen(value) == MAINTENANCE_WORD_LENGTH;
  wcscpy(program_state().maintenance_word, given ? value : DEFAULT_MAINTENANCE_WORD);
}

void read_folders(LONG open_result, HKEY key) {
  copy_folder(quorvelpath, read_path_setting(open_result, key, u"quorvel_defaults", &custom_settingspath));
  if (quorvel_flag == nullptr && folder_exists(quorvelpath))
    quorvel_flag = const_cast<WCHAR*>(SAVE_CHANGED_FLAG);
  copy_folder(settingspath, read_path_setting(open_result, key, u"Settings", &custom_settingspath));
  DWORD custom_defaults = 0;
  copy_folder(defaultspath, read_path_setting(open_result, key, u"Defaults", &custom_defaults));
  program_state().custom_defaultspath = static_cast<int>(custom_defaults);
  WCHAR temporary[MAX_PATH];
  DWORD length = GetTempPathW(MAX_PATH, temporary);
  if (length == 0 || length >= MAX_PATH) temporary[0] = 0;
  WCHAR import_name[MAX_PATH + 32];
  _snwprintf(import_name, MAX_PATH + 31, u"%squorvel_imports", temporary);
  import_name[MAX_PATH + 31] = 0;
  program_state().import_file_name = heap_copy(import_name);
  program_state().language_folder = read_path_setting(open_result, key, u"Language", nullptr);
  program_state().uct_folder = read_path_setting(open_result, key, u"Uct", nullptr);
}

// What the settings lifecycle takes from the start: the language, its folder, the settings
// folders and the maintenance switch.
void hand_folders_to_settings() {
  settings_start.language = program_state().language_number;
  settings_start.language_folder = program_state().language_folder;
  settings_folders.settings = settingspath;
  settings_folders.defaults = defaultspath;
  settings_folders.settings_given = static_cast<int>(custom_settingspath);
  settings_folders.defaults_given = program_state().custom_defaultspath;
}

}  // namespace

WCHAR* read_path_setting(LONG open_result, HKEY key, const WCHAR* name, DWORD* custom_flag) {
  WCHAR value[MAX_PATH + 1];
  WCHAR* folder = nullptr;
  if (open_result == ERROR_SUCCESS && read_folder_value(key, name, value)) {
    folder = heap_copy(value);
  } else {
    WCHAR fallback[2 * MAX_PATH + 2];
    _snwprintf(fallback, 2 * MAX_PATH + 1, u"%s\\%s", program_state().program_folder, name);
    fallback[2 * MAX_PATH + 1] = 0;
    fallback[MAX_PATH - 1] = 0;  // a folder name fits a path
    folder = heap_copy(fallback);
  }
  if (custom_flag != nullptr) *custom_flag = 1;
  return folder;
}

void setup_paths_and_instance() {
  check_instance();
  HKEY key = nullptr;
  LONG opened = RegOpenKeyExW(HKEY_CURRENT_USER, PRODUCT_KEY, 0, KEY_READ, &key);
  read_folders(opened, key);
  read_maintenance_word(opened, key);
  if (opened == ERROR_SUCCESS) RegCloseKey(key);
  if (program_state().owns_instance) hand_folders_to_settings();
  check_rtl_language();
}
