// The hot-key control blocks and this process's views of the tables that the reader publishes in
// named mappings, one mapping per set whose name carries the entry count.
#include <string.h>

#include "hook_state.h"

namespace {

const WCHAR* const set_prefixes[hotkey_set_count] = {u"HOT_KEY_DATA", u"HOT_KEY_DATA_DYN",
                                                     u"HOT_KEY_DATA_BRL"};
constexpr DWORD bytes_per_entry_row = HOTKEY_MODES * sizeof(HOTKEY_ENTRY);
constexpr DWORD largest_count = 0x7FFFFFFF / bytes_per_entry_row;

void set_mode_addresses(HOTKEYLISTS_LOCAL& local) {
  auto* entries = static_cast<HOTKEY_ENTRY*>(local.view);
  DWORD count = local.view ? static_cast<DWORD>(local.mapped_count) : 0;
  for (DWORD m = 0; m < HOTKEY_MODES; ++m) {
    local.modes[m].count = count;
    local.modes[m].entries = entries ? entries + m * count : nullptr;
  }
}

// Creates or opens the set's mapping for `count` entries per mode and maps it whole. A mapping of
// that name that is too small is refused, so the view never reaches past it.
bool map_set(HotKeySet set, DWORD count, LPWSTR name) {
  HOTKEYLISTS_LOCAL& local = process_state().locals[set];
  WCHAR mapping_name[HOTKEY_NAME_CHARS];
  wsprintfW(mapping_name, u"%s%d_%d", set_prefixes[set], HOTKEY_DATA_VERSION,
            static_cast<int>(count));
  DWORD size = count * bytes_per_entry_row;
  HANDLE mapping =
      CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, size, mapping_name);
  if (mapping == nullptr) return false;
  void* view = MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, size);
  if (view == nullptr) {
    DWORD error = GetLastError();
    CloseHandle(mapping);
    SetLastError(error);
    return false;
  }
  local.mapping = mapping;
  local.view = view;
  local.size = size;
  local.mapped_count = static_cast<LONG>(count);
  if (name != nullptr) wcscpy(name, mapping_name);
  return true;
}

}  // namespace

void release_local_view(HotKeySet set) {
  HOTKEYLISTS_LOCAL& local = process_state().locals[set];
  if (local.view != nullptr) UnmapViewOfFile(local.view);
  if (local.mapping != nullptr) CloseHandle(local.mapping);
  local = HOTKEYLISTS_LOCAL{};
}

void adjust_set(HotKeySet set, LPWSTR name) {
  if (name != nullptr) name[0] = 0;
  HOTKEYLISTS_LOCAL& local = process_state().locals[set];
  DWORD count = hook_state().sets[set].entries_per_mode;
  if (count != 0 && count != static_cast<DWORD>(local.mapped_count)) {
    release_local_view(set);
    if (count > largest_count) {
      SetLastError(ERROR_INVALID_PARAMETER);
    } else {
      map_set(set, count, name);
    }
  }
  set_mode_addresses(local);
}

extern "C" {

HOTKEYLISTS* get_hotkeylists() { return &hook_state().sets[normal_set]; }
HOTKEYLISTS* get_dynamic_hotkeylists() { return &hook_state().sets[dynamic_set]; }
HOTKEYLISTS* get_braille_hotkeylists() { return &hook_state().sets[braille_set]; }
HOTKEYLISTS_LOCAL* get_hotkeylists_local() { return &process_state().locals[normal_set]; }
HOTKEYLISTS_LOCAL* get_dynamic_hotkeylists_local() { return &process_state().locals[dynamic_set]; }
HOTKEYLISTS_LOCAL* get_braille_hotkeylists_local() { return &process_state().locals[braille_set]; }
HOTKEYLIST* get_global_all_hot() { return &hook_state().global_all_hot; }

void adjust_hotkey_data(LPWSTR name) { adjust_set(normal_set, name); }
void dynamic_adjust_hotkey_data(LPWSTR name) { adjust_set(dynamic_set, name); }
void braille_adjust_hotkey_data(LPWSTR name) { adjust_set(braille_set, name); }

}  // extern "C"
