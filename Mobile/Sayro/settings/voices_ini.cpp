// "voices.ini": on a first start (no synthesiser named in the settings), the synthesisers to
// try for the reader's language, in key order: short name, language (hexadecimal) and voice
// pattern, separated by commas.
#include <stdio.h>
#include <string.h>

#include <new>

#include "heap_strings.h"
#include "ini_profile.h"
#include "settings_files.h"
#include "settings_lifecycle.h"
#include "speech_server_link.h"

SYNTH_CHOICE_CALLS synth_choice_calls = {open_synth, cycle_synth};

void reset_synth_choice_calls() { synth_choice_calls = {open_synth, cycle_synth}; }

// The window whose notification icon the stop removes.
HWND settings_notification_window = nullptr;

namespace {

constexpr int FIRST_VALUE_SIZE = 260;
constexpr int LAST_KEY = 99;
constexpr size_t SHORT_NAME_LENGTH = 16;

struct VoicesEntry {
  char short_name[SHORT_NAME_LENGTH + 1];
  DWORD language;
  WCHAR* pattern;  // heap string or null
};

int next_value_size(int size) {
  return size * 2 < VOICES_INI_VALUE_LIMIT ? size * 2 : VOICES_INI_VALUE_LIMIT;
}

// The value of a key, its buffer doubled while the value fills it, up to the limit.
WCHAR* read_value(const WCHAR* section, const WCHAR* key, const WCHAR* path) {
  for (int size = FIRST_VALUE_SIZE;; size = next_value_size(size)) {
    WCHAR* buffer = new (std::nothrow) WCHAR[size];
    if (buffer == nullptr) return nullptr;
    DWORD length = ReadIniString(section, key, u"", buffer, size, path);
    if (length + 1 < static_cast<DWORD>(size) || size >= VOICES_INI_VALUE_LIMIT) return buffer;
    delete[] buffer;
  }
}

DWORD parse_language(const WCHAR* text, const WCHAR* end) {
  DWORD value = 0;
  for (; text < end; ++text) {
    WCHAR c = *text;
    int digit = c >= u'0' && c <= u'9'   ? c - u'0'
                : c >= u'A' && c <= u'F' ? c - u'A' + 10
                : c >= u'a' && c <= u'f' ? c - u'a' + 10
                                         : -1;
    if (digit < 0) break;
    value = value * 16 + static_cast<DWORD>(digit);
  }
  return value;
}

VoicesEntry parse_entry(const WCHAR* value, DWORD system_language) {
  VoicesEntry entry = {{0}, 0, nullptr};
  const WCHAR* first = wcschr(value, u',');
  size_t name_length = first != nullptr ? static_cast<size_t>(first - value) : 0;
  if (name_length < 1 || name_length > SHORT_NAME_LENGTH) return entry;
  for (size_t index = 0; index < name_length; ++index)
    entry.short_name[index] = static_cast<char>(value[index]);
  const WCHAR* second = wcschr(first + 1, u',');
  if (second == nullptr) return entry;
  entry.language = parse_language(first + 1, second);
  if (entry.language == 0) entry.language = system_language;
  if (second[1] != 0) SetString(&entry.pattern, second + 1);
  return entry;
}

bool is_pending(const VoicesEntry& entry) {
  return entry.short_name[0] != 0 || entry.pattern != nullptr;
}

DWORD current_prompt_language() {
  SynthUserSettings* user = reader_settings->current_synth_user;
  return user != nullptr ? user->record.prompt_language : 0;
}

// Cycles through the synthesisers until one speaks the language in force with what the entry
// asks for, or the cycle comes back to the unit it started from.
void try_entry(VoicesEntry& entry) {
  DWORD language = reader_settings->global.system_language;
  LONG remembered = speech_link.current_unit;
  bool pending = is_pending(entry);
  do {
    if (current_prompt_language() == language && !pending) break;
    SynthUserSettings* user = reader_settings->current_synth_user;
    SYNTH_UCP_RECORD kept = user != nullptr ? user->record : sayro::synth_ucp_defaults;
    if (user != nullptr) {
      user->record.screen_language = language;
      user->record.prompt_language = language;
    }
    int cycled = synth_choice_calls.cycle_synth(true, entry.pattern,
                                                entry.short_name[0] ? entry.short_name : nullptr);
    if (cycled) {
      pending = false;
    } else if (!pending) {
      if (user != nullptr && user == reader_settings->current_synth_user) user->record = kept;
      break;
    }
  } while (speech_link.current_unit != remembered);
  if (!pending) {
    entry.short_name[0] = 0;
    DeleteString(&entry.pattern);
  }
}

// Tries one key; true when it is the last one to try.
bool try_key(const WCHAR* value) {
  GlobalSettings& global = reader_settings->global;
  DWORD old_language = global.system_language;
  VoicesEntry entry = parse_entry(value, old_language);
  bool last = entry.language == 0;
  if (!last) global.system_language = entry.language;
  try_entry(entry);
  if (current_prompt_language() == entry.language && !is_pending(entry)) last = true;
  DeleteString(&entry.pattern);
  global.system_language = old_language;
  return last;
}

void read_voices_ini() {
  const WCHAR* folder = settings_folders.defaults;
  if (folder == nullptr) return;
  WCHAR* path = settings_file_path(folder, u"voices.ini");
  if (path == nullptr) return;
  WCHAR section[16];
  _snwprintf(section, 15, u"%05d", static_cast<int>(reader_settings->global.system_language));
  section[15] = 0;
  for (int number = 1; number <= LAST_KEY; ++number) {
    WCHAR key[8];
    _snwprintf(key, 7, u"%02d", number);
    key[7] = 0;
    WCHAR* value = read_value(section, key, path);
    bool last = value == nullptr || try_key(value);
    delete[] value;
    if (last) break;
  }
  DeleteString(&path);
}

}  // namespace

void load_voices_ini(HWND reader_window) {
  settings_notification_window = reader_window;
  synth_choice_calls.open_synth(0);
  if (reader_settings != nullptr && reader_settings->CurrentSynth == nullptr) read_voices_ini();
  // The reader start refreshes the hot-key tables right after this.
}
