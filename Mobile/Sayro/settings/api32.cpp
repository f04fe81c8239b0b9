// The external settings interface. Each request is copied out of the shared block before it
// is checked and served, and the answer written back afterwards, so that a client that
// changes the block meanwhile cannot change what is served.
#include "api32.h"

#include <string.h>

#include "heap_strings.h"
#include "reader_windows.h"
#include "settings_change_links.h"
#include "settings_lifecycle.h"
#include "settings_menu.h"
#include "settings_schema.h"
#include "speech_server_link.h"
#include "synth_open.h"
#include "tagged_files.h"

namespace {

// The magnifier refresh after a setting changed through the interface: layout and styles.
constexpr DWORD MAGNIFIER_FULL_REFRESH = 7;

// Until the reader core sets its command runner, no command id is known.
int no_such_command(DWORD) { return API32_UNKNOWN; }

constexpr WORD FIELD_CURRENT_SYNTH = 1273;
constexpr WORD FIELD_SYNTH_IDENTIFIER = 1192;
constexpr WORD FIELD_BRAILLE_IDENTIFIER = 1193;
constexpr DWORD UNKNOWN_PROBE_BIT = 0x80000000;
constexpr int LIMIT_AND_16 = -3;
constexpr int LIMIT_AND_32 = -2;
constexpr int LIMIT_NONE = -1;

HANDLE api32_event = nullptr;
HANDLE api32_mapping = nullptr;
API32_SHARE* api32_block = nullptr;
bool changes_open = true;

// One request as copied out of the block.
struct API32_REQUEST {
  DWORD status;
  DWORD id;
  DWORD length;
  BYTE data[API32_DATA_SIZE];
  bool answer_status;  // false: the block's status stays as it was
};

// The product key's switch: absent or nonzero keeps sets and commands open.
bool read_changes_switch() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, API32_SWITCH_KEY, 0, 0, &key) != ERROR_SUCCESS) return true;
  DWORD value = 1;
  DWORD type = 0;
  DWORD size = sizeof(value);
  LONG result = RegQueryValueExW(key, API32_SWITCH_VALUE, nullptr, &type,
                                 reinterpret_cast<BYTE*>(&value), &size);
  RegCloseKey(key);
  return result != ERROR_SUCCESS || type != REG_DWORD || value != 0;
}

void signal_client() {
  if (api32_event != nullptr) SetEvent(api32_event);
}

DWORD read_unsigned(const BYTE* data, int size) {
  DWORD value = 0;
  memcpy(&value, data, size);
  return value;
}

void write_unsigned(BYTE* data, int size, DWORD value) { memcpy(data, &value, size); }

DWORD width_maximum(int size) { return size >= 4 ? 0xFFFFFFFF : (1u << (8 * size)) - 1; }

// Brings a raw value into the field's limits, in place. A pair whose first value is above the
// second is taken as (second, first); a maximum beyond the field's width is cut to it.
void limit_value(BYTE* data, int size, int limit1, int limit2) {
  if (limit1 == LIMIT_AND_16) {
    write_unsigned(data, 2, read_unsigned(data, 2) & static_cast<WORD>(limit2));
    return;
  }
  if (limit1 == LIMIT_AND_32) {
    write_unsigned(data, 4, read_unsigned(data, 4) & static_cast<DWORD>(limit2));
    return;
  }
  if (limit1 == LIMIT_NONE || (size != 1 && size != 2 && size != 4)) return;
  DWORD low = static_cast<DWORD>(limit1);
  DWORD high = static_cast<DWORD>(limit2);
  if (low > high) {
    DWORD swap = low;
    low = high;
    high = swap;
  }
  DWORD widest = width_maximum(size);
  if (high > widest) high = widest;
  if (low > high) low = high;
  DWORD value = read_unsigned(data, size);
  if (value < low) value = low;
  if (value > high) value = high;
  write_unsigned(data, size, value);
}

// 1 when the wide text ends within the data.
bool wide_text_ends(const BYTE* data) {
  for (DWORD i = 0; i + 1 < API32_DATA_SIZE; i += 2)
    if (data[i] == 0 && data[i + 1] == 0) return true;
  return false;
}

bool narrow_text_ends(const BYTE* data) { return memchr(data, 0, API32_DATA_SIZE) != nullptr; }

struct FOUND_SETTING {
  void* address;
  int group;
  int size;
  int limit1;
  int limit2;
};

// The lookup; a not-found answer (2, or the status left for a probe) is written here.
bool look_up(API32_REQUEST& request, FOUND_SETTING& found) {
  if (setting_lookup(&found.address, &found.group, &found.size, &found.limit1, &found.limit2,
                     static_cast<WORD>(request.id)) == 1 &&
      request.id <= 0xFFFF)
    return true;
  if ((request.id & UNKNOWN_PROBE_BIT) != 0)
    request.answer_status = false;
  else
    request.status = API32_UNKNOWN;
  return false;
}

void get_text(API32_REQUEST& request, const FOUND_SETTING& found) {
  DWORD room = request.length;
  memset(request.data, 0, room);
  if (found.size == field_wide_string) {
    const WCHAR* text = *static_cast<WCHAR**>(found.address);
    DWORD characters = room >= 2 ? (room - 2) / 2 : 0;
    for (DWORD i = 0; text != nullptr && i < characters && text[i] != 0; ++i)
      memcpy(request.data + 2 * i, &text[i], 2);
  } else {
    const char* text = *static_cast<char**>(found.address);
    DWORD bytes = room >= 1 ? room - 1 : 0;
    for (DWORD i = 0; text != nullptr && i < bytes && text[i] != 0; ++i) request.data[i] = text[i];
  }
  request.status = API32_DONE;
}

void serve_get(API32_REQUEST& request) {
  FOUND_SETTING found{};
  if (!look_up(request, found)) return;
  if (found.size > 0 && found.size < stored_wide_string) {
    if (static_cast<DWORD>(found.size) == request.length) {
      memcpy(request.data, found.address, found.size);
      request.status = API32_DONE;
    } else {
      request.status = API32_BAD_LENGTH;
      request.length = found.size;
    }
    return;
  }
  if (found.size == field_wide_string || found.size == field_narrow_string) {
    get_text(request, found);
    return;
  }
  request.status = API32_BAD_LENGTH;
}

// The synthesiser that the settings now name replaces the open one.
void switch_synthesiser() {
  api32_synth_calls.reset_synth_tables();
  api32_synth_calls.close_synth();
  api32_synth_calls.save_settings_now();
  speech_link.current_unit = -1;
  api32_synth_calls.open_synth(0);
}

void set_raw(API32_REQUEST& request, const FOUND_SETTING& found) {
  if (static_cast<DWORD>(found.size) != request.length) {
    request.status = API32_BAD_LENGTH;
    request.length = found.size;
    return;
  }
  if (request.id == FIELD_SYNTH_IDENTIFIER || request.id == FIELD_BRAILLE_IDENTIFIER) {
    request.status = API32_READ_ONLY;
    return;
  }
  limit_value(request.data, found.size, found.limit1, found.limit2);
  request.status = API32_DONE;
  if (memcmp(found.address, request.data, found.size) == 0) return;
  memcpy(found.address, request.data, found.size);
  apply_settings();
  settings_menu_calls.magnifier_update(MAGNIFIER_FULL_REFRESH);
  mark_current_map_changed();
  mark_settings_changed();
}

void set_text(API32_REQUEST& request, const FOUND_SETTING& found) {
  // The character group's record is a copy of a model character: its texts belong to the
  // model and are not the reader's to replace.
  if (found.group == GROUP_CHARACTER) {
    request.status = API32_READ_ONLY;
    return;
  }
  if (found.size == field_wide_string) {
    if (!wide_text_ends(request.data)) {
      request.status = API32_BAD_LENGTH;
      return;
    }
    WCHAR text[API32_DATA_SIZE / 2];
    memcpy(text, request.data, sizeof(text));
    SetString(static_cast<WCHAR**>(found.address), text);
  } else {
    if (!narrow_text_ends(request.data)) {
      request.status = API32_BAD_LENGTH;
      return;
    }
    SetString(static_cast<char**>(found.address), reinterpret_cast<const char*>(request.data));
  }
  request.status = API32_DONE;
  if (found.size == field_wide_string && request.id == FIELD_CURRENT_SYNTH) switch_synthesiser();
}

void serve_set(API32_REQUEST& request) {
  FOUND_SETTING found{};
  if (!look_up(request, found)) return;
  if (!changes_open) {
    request.status = API32_READ_ONLY;
    return;
  }
  if (found.size > 0 && found.size < stored_wide_string) {
    set_raw(request, found);
    return;
  }
  if (found.size == field_wide_string || found.size == field_narrow_string) {
    set_text(request, found);
    return;
  }
  request.status = API32_BAD_LENGTH;
}

void serve_command(API32_REQUEST& request) {
  if (!changes_open) {
    request.status = API32_NOT_IN_MODE;
    return;
  }
  request.status = static_cast<DWORD>(api32_run_command(request.id));
}

API32_REQUEST copy_request(const volatile API32_SHARE* block) {
  API32_REQUEST request{};
  request.status = block->status;
  request.id = block->id;
  request.length = block->length;
  for (DWORD i = 0; i < API32_DATA_SIZE; ++i) request.data[i] = block->data[i];
  request.answer_status = true;
  return request;
}

void write_answer(volatile API32_SHARE* block, const API32_REQUEST& request) {
  if (request.answer_status) block->status = request.status;
  block->length = request.length;
  for (DWORD i = 0; i < API32_DATA_SIZE; ++i) block->data[i] = request.data[i];
}

}  // namespace

int (*api32_run_command)(DWORD command_id) = no_such_command;

API32_SYNTH_CALLS api32_synth_calls = {reset_synth_tables, close_synth, save_settings_now,
                                       open_synth};

void reset_api32_synth_calls() {
  api32_synth_calls = {reset_synth_tables, close_synth, save_settings_now, open_synth};
}

int api32_open(HWND reader_window) {
  if (api32_event == nullptr) api32_event = CreateEventW(nullptr, TRUE, FALSE, API32_EVENT_NAME);
  bool created = false;
  if (api32_mapping == nullptr) {
    api32_mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                       sizeof(API32_SHARE), API32_SHARE_NAME);
    if (api32_mapping == nullptr) return API32_NO_MAPPING;
    created = GetLastError() != ERROR_ALREADY_EXISTS;
  }
  if (api32_block == nullptr) {
    api32_block = static_cast<API32_SHARE*>(
        MapViewOfFile(api32_mapping, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(API32_SHARE)));
    if (api32_block == nullptr) return API32_NO_VIEW;
    if (created) {
      memset(api32_block, 0, sizeof(API32_SHARE));
      api32_block->data_size = API32_DATA_SIZE;
    }
  }
  changes_open = read_changes_switch();
  api32_block->opened = 1;
  api32_block->reader_window = static_cast<DWORD>(reinterpret_cast<uintptr_t>(reader_window));
  return API32_OPENED;
}

void api32_close() {
  if (api32_block != nullptr) {
    api32_block->reader_window = 0;
    UnmapViewOfFile(api32_block);
    api32_block = nullptr;
  }
  if (api32_mapping != nullptr) CloseHandle(api32_mapping);
  if (api32_event != nullptr) CloseHandle(api32_event);
  api32_mapping = nullptr;
  api32_event = nullptr;
}

void api32_serve(WPARAM kind, LPARAM tag) {
  volatile API32_SHARE* block = api32_block;
  if (block == nullptr) {
    signal_client();
    return;
  }
  if (block->tag != static_cast<DWORD>(tag)) return;
  API32_REQUEST request = copy_request(block);
  if (active_dialog != nullptr) {
    block->status = API32_BUSY;
  } else if (request.length > API32_DATA_SIZE) {
    block->status = API32_BAD_LENGTH;
  } else {
    if (kind == API32_GET) serve_get(request);
    if (kind == API32_SET) serve_set(request);
    if (kind == API32_COMMAND) serve_command(request);
    if (kind == API32_GET || kind == API32_SET || kind == API32_COMMAND)
      write_answer(block, request);
  }
  signal_client();
}
