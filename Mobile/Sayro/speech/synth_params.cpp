// The open synthesiser's parameters and value sets.
#include "synth_params.h"

#include <algorithm>
#include <new>

#include "ini_profile.h"
#include "ini_text.h"
#include "reader_settings.h"
#include "settings_files.h"
#include "speech_server_link.h"

namespace {

PARAM_DESCRIPTION* table = nullptr;
const WCHAR** names = nullptr;
DWORD table_count = 0;

const WCHAR* const role_names[] = {u"volume",  u"speed",   u"pitch",     u"prosody", u"wordpause",
                                   u"phrasepause", nullptr, u"language", u"balance", u"treble",
                                   u"middle",  u"bass",    u"fader",     u"voicelang"};
constexpr DWORD ROLES = sizeof(role_names) / sizeof(role_names[0]);

// The index slot a role sets; -1 for roles without one.
int index_of_role(WORD role) {
  switch (role) {
    case 0: return PARAM_VOLUME;
    case 1: return PARAM_SPEED;
    case 2: return PARAM_PITCH;
    case 3: return PARAM_PROSODY;
    case 7: return PARAM_LANGUAGE;
    case 13: return PARAM_VOICELANG;
    default: return -1;
  }
}

// The settings' defaults folder; the root folder before the settings set one.
const WCHAR* settings_defaults_folder() {
  return settings_folders.defaults != nullptr ? settings_folders.defaults : u"";
}

constexpr SynthParamCalls library_calls = {ZymQueryParam, ZymGetVoice, ZymQueryParamValue,
                                           ZymQueryParamChoice, settings_defaults_folder};

DWORD unit() {
  return speech_link.current_unit > 0 ? static_cast<DWORD>(speech_link.current_unit) : 0;
}

bool takes_minus_one(const PARAM_DESCRIPTION& row) {
  return (row.kind & PARAM_KIND_TAKES_MINUS_ONE) != 0;
}
bool is_choice_list(const PARAM_DESCRIPTION& row) { return (row.kind & PARAM_KIND_CHOICES) != 0; }

// The value of a choice, with its success.
bool query_choice(DWORD on_unit, int p, int index, LONG* value) {
  return synth_param_calls.query_param_value(on_unit, static_cast<DWORD>(p),
                                             static_cast<DWORD>(index), value) == 0;
}

int find_choice(DWORD on_unit, int p, LONG value) {
  const PARAM_DESCRIPTION* row = param_row(p);
  for (DWORD i = 0; row != nullptr && i < row->count; ++i) {
    LONG choice = 0;
    if (query_choice(on_unit, p, static_cast<int>(i), &choice) && choice == value)
      return static_cast<int>(i);
  }
  return -1;
}

bool language_accepted(DWORD on_unit, int p, LONG* value) {
  if (reader_settings == nullptr) return false;
  const SynthUserSettings* user = reader_settings->current_synth_user;
  DWORD candidates[3] = {reader_settings->global.system_language,
                         user ? user->record.prompt_language : 0,
                         user ? user->record.screen_language : 0};
  for (int i = 0; i < (user ? 3 : 1); ++i) {
    if (!param_value_accepted(on_unit, p, static_cast<LONG>(candidates[i]))) continue;
    *value = static_cast<LONG>(candidates[i]);
    return true;
  }
  return false;
}

SynthSystemSettings* current_system() {
  return reader_settings != nullptr ? reader_settings->current_synth_system : nullptr;
}

// The step of the live value of a parameter over a set: k + 1 for the first of the first
// `last` entries the value is not above, else last + 1.
DWORD step_over(int p, const DWORD* set, DWORD last) {
  const PARAM_DESCRIPTION* row = param_row(p);
  if (row == nullptr || set == nullptr || speech_link.live_values == nullptr) return 1;
  LONG shown = row->minimum + speech_link.live_values[p];
  for (DWORD k = 0; k < last; ++k)
    if (shown <= static_cast<LONG>(set[k])) return k + 1;
  return last + 1;
}

struct SetView {
  DWORD* entries;
  DWORD length;
  DWORD step;
};

// The set a volume or speed parameter steps over, with the current step.
bool stepping_set(int p, SetView* view) {
  SynthSystemSettings* system = current_system();
  if (p < 0 || system == nullptr) return false;
  if (p == param_index(PARAM_VOLUME)) {
    *view = {system->record.volume10, 10, volume_step()};
    return true;
  }
  if (p == param_index(PARAM_SPEED)) {
    *view = {system->record.speed9, 9, speed_step()};
    return true;
  }
  return false;
}

LONG set_value(int p, const SetView& view, int i) {
  return static_cast<LONG>(view.entries[i]) - param_row(p)->minimum;
}

// "synths.ini" in the defaults folder.
void value_sets_file(WCHAR* path) {
  _snwprintf(path, MAX_PATH, u"%s\\synths.ini", synth_param_calls.defaults_folder());
}

void section_name(int p, WCHAR* section, size_t size) {
  const PARAM_DESCRIPTION* row = param_row(p);
  WCHAR index_text[16];
  const WCHAR* name = param_name(p);
  if (name == nullptr) {
    _snwprintf(index_text, 16, u"%d", p);
    name = index_text;
  }
  LONG maximum = row->minimum + static_cast<LONG>(row->count) - 1;
  _snwprintf(section, size, u"%S_%s_%d_%d", speech_link.description.short_name, name,
             row->minimum, maximum);
}

void key_name(DWORD entry, DWORD length, WCHAR* key) {
  _snwprintf(key, 16, u"%dof%d", static_cast<int>(entry + 1), static_cast<int>(length));
}

bool in_order(const DWORD* set, DWORD n, DWORD minimum, DWORD maximum) {
  for (DWORD i = 0; i < n; ++i) {
    DWORD floor = i == 0 ? minimum : set[i - 1];
    if (set[i] < floor || set[i] > maximum) return false;
  }
  return true;
}

bool load_set(int p, DWORD* set, DWORD n) {
  const PARAM_DESCRIPTION* row = param_row(p);
  WCHAR file[MAX_PATH];
  WCHAR section[128];
  WCHAR key[16];
  value_sets_file(file);
  section_name(p, section, 128);
  // The file is read once for all the set's keys; a missing key reads as -1.
  IniText text = ReadIniText(file);
  DWORD loaded[10];
  for (DWORD i = 0; i < n; ++i) {
    key_name(i, n, key);
    WCHAR value[1024];
    ReadIniStringFrom(text, section, key, u"-1", value, 1024);
    loaded[i] = static_cast<DWORD>(_wtoi(value));
  }
  DWORD maximum = static_cast<DWORD>(row->minimum + static_cast<LONG>(row->count) - 1);
  if (!in_order(loaded, n, static_cast<DWORD>(row->minimum), maximum)) return false;
  std::copy(loaded, loaded + n, set);
  return true;
}

// The set's keys in one rewrite of the file (the sets have 9 and 10 keys).
void write_set(int p, const DWORD* set, DWORD n) {
  constexpr DWORD MOST = 10;
  WCHAR file[MAX_PATH];
  WCHAR section[128];
  value_sets_file(file);
  section_name(p, section, 128);
  for (DWORD first = 0; first < n; first += MOST) {
    WCHAR keys[MOST][16];
    WCHAR values[MOST][16];
    LPCWSTR key_list[MOST];
    LPCWSTR value_list[MOST];
    DWORD count = std::min(MOST, n - first);
    for (DWORD i = 0; i < count; ++i) {
      key_name(first + i, n, keys[i]);
      _snwprintf(values[i], 16, u"%u", set[first + i]);
      key_list[i] = keys[i];
      value_list[i] = values[i];
    }
    WriteIniStrings(section, key_list, value_list, count, file);
  }
}

void fill_default_set(const PARAM_DESCRIPTION& row, DWORD* set, DWORD n) {
  for (DWORD i = 0; i < n; ++i)
    set[i] = static_cast<DWORD>(row.minimum) + ((row.count - 1) * (i + 1)) / n;
}

void init_value_set(int p, DWORD* set, DWORD n, bool new_record) {
  const PARAM_DESCRIPTION* row = param_row(p);
  if (row == nullptr || load_set(p, set, n)) return;
  DWORD maximum = static_cast<DWORD>(row->minimum + static_cast<LONG>(row->count) - 1);
  bool keep = !new_record && set[0] != set[n - 1] &&
              in_order(set, n, static_cast<DWORD>(row->minimum), maximum);
  if (!keep) fill_default_set(*row, set, n);
  write_set(p, set, n);
}

}  // namespace

SynthParamCalls synth_param_calls = library_calls;
void reset_synth_param_calls() { synth_param_calls = library_calls; }

void free_param_values() {
  delete[] speech_link.live_values;
  speech_link.live_values = nullptr;
}

void free_param_table() {
  delete[] table;
  delete[] names;
  table = nullptr;
  names = nullptr;
  table_count = 0;
  for (int& index : speech_link.param_index) index = -1;
}

void build_param_table(DWORD on_unit) {
  free_param_table();
  free_param_values();
  DWORD count = speech_link.description.param_count;
  table = new (std::nothrow) PARAM_DESCRIPTION[count ? count : 1]();
  names = new (std::nothrow) const WCHAR*[count ? count : 1]();
  if (table == nullptr || names == nullptr) return free_param_table();
  table_count = count;
  for (DWORD i = 0; i < count; ++i) {
    if (synth_param_calls.query_param(on_unit, i, &table[i]) != 0) {
      table[i] = {};
      continue;
    }
    WORD role = table[i].role;
    names[i] = role < ROLES ? role_names[role] : nullptr;
    int slot = index_of_role(role);
    if (slot >= 0) speech_link.param_index[slot] = static_cast<int>(i);
  }
  speech_link.live_values = new (std::nothrow) LONG[count ? count : 1]();
  if (speech_link.live_values != nullptr && count > 0)
    synth_param_calls.get_voice(on_unit, 0, speech_link.live_values);
}

DWORD param_count() { return table_count; }

const PARAM_DESCRIPTION* param_row(int p) {
  return p >= 0 && static_cast<DWORD>(p) < table_count ? &table[p] : nullptr;
}

const WCHAR* param_name(int p) { return param_row(p) ? names[p] : nullptr; }

int param_index(SynthParamIndex which) { return speech_link.param_index[which]; }

LONG live_param_value(SynthParamIndex which) {
  int p = param_index(which);
  return param_row(p) != nullptr && speech_link.live_values != nullptr ? speech_link.live_values[p]
                                                                      : 0;
}

int value_choice_index(int p, LONG value) {
  const PARAM_DESCRIPTION* row = param_row(p);
  if (row == nullptr) return 0;
  if (takes_minus_one(*row) && value == -1) return -1;
  if (is_choice_list(*row)) {
    int found = find_choice(unit(), p, value);
    if (found >= 0) return found;
  } else if (static_cast<DWORD>(value) < row->count) {
    return static_cast<int>(value);
  }
  return takes_minus_one(*row) ? -1 : static_cast<int>(row->count / 2);
}

LONG choice_value(int p, int index) {
  const PARAM_DESCRIPTION* row = param_row(p);
  if (row == nullptr) return 0;
  if (index >= 0) index = std::min(index, static_cast<int>(row->count) - 1);
  else index = takes_minus_one(*row) ? -1 : 0;
  LONG value = 0;
  return query_choice(unit(), p, index, &value) ? value : 0;
}

bool param_value_accepted(DWORD on_unit, int p, LONG value) {
  const PARAM_DESCRIPTION* row = param_row(p);
  if (row == nullptr) return false;
  if (!is_choice_list(*row)) return static_cast<DWORD>(value) < row->count;
  return find_choice(on_unit, p, value) >= 0;
}

LONG valid_param_value(DWORD on_unit, int p, LONG value) {
  const PARAM_DESCRIPTION* row = param_row(p);
  if (row == nullptr) return 0;
  if (param_value_accepted(on_unit, p, value)) return value;
  if (!is_choice_list(*row)) return static_cast<LONG>(row->count / 2);
  LONG replacement = 0;
  if (p == param_index(PARAM_LANGUAGE) && language_accepted(on_unit, p, &replacement))
    return replacement;
  return query_choice(on_unit, p, 0, &replacement) ? replacement : 0;
}

WCHAR* synth_choice_text(DWORD param, LONG value, DWORD language) {
  DWORD length = 0;
  if (synth_param_calls.query_param_choice(unit(), param, value, language, nullptr, &length) != 0)
    return nullptr;
  DWORD size = std::max<DWORD>(length, 32);
  WCHAR* text = new (std::nothrow) WCHAR[size]();
  if (text == nullptr) return nullptr;
  DWORD given = size;
  if (synth_param_calls.query_param_choice(unit(), param, value, language, text, &given) == 0) {
    text[size - 1] = 0;
    return text;
  }
  delete[] text;
  return nullptr;
}

WCHAR* param_value_text(int p, LONG value, DWORD language) {
  const PARAM_DESCRIPTION* row = param_row(p);
  WCHAR* text = row ? synth_choice_text(static_cast<DWORD>(p), value, language) : nullptr;
  if (text != nullptr) return text;
  WCHAR* number = new (std::nothrow) WCHAR[16];
  if (number != nullptr) _snwprintf(number, 16, u"%d", (row ? row->minimum : 0) + value);
  return number;
}

LONG language_value_of_choice(int choice) {
  int p = param_index(PARAM_LANGUAGE);
  LONG value = 0;
  return param_row(p) != nullptr && query_choice(unit(), p, choice, &value) ? value : 0;
}

int language_choice_of_value(LONG value) {
  int found = find_choice(unit(), param_index(PARAM_LANGUAGE), value);
  return found >= 0 ? found : 0;
}

DWORD volume_step() {
  SynthSystemSettings* system = current_system();
  return step_over(param_index(PARAM_VOLUME), system ? system->record.volume10 : nullptr, 9);
}

DWORD speed_step() {
  SynthSystemSettings* system = current_system();
  return step_over(param_index(PARAM_SPEED), system ? system->record.speed9 : nullptr, 8);
}

LONG param_step_clamped(int p, LONG value, int steps) {
  SetView view;
  if (stepping_set(p, &view)) {
    int i = static_cast<int>(view.step) + steps - 1;
    i = std::clamp(i, 0, static_cast<int>(view.length) - 1);
    return set_value(p, view, i);
  }
  const PARAM_DESCRIPTION* row = param_row(p);
  if (row == nullptr) return 0;
  int stride = std::max(static_cast<int>(row->count / 40), 1);
  return choice_value(p, value_choice_index(p, value) + stride * steps);
}

LONG param_step_wrapped(int p, LONG value, int steps) {
  SetView view;
  if (stepping_set(p, &view)) {
    int i = static_cast<int>(view.step) + steps - 1;
    if (i < 0 || i >= static_cast<int>(view.length)) i = 0;
    return set_value(p, view, i);
  }
  const PARAM_DESCRIPTION* row = param_row(p);
  if (row == nullptr) return 0;
  int count = static_cast<int>(row->count);
  int low = takes_minus_one(*row) ? -1 : 0;
  int i = value_choice_index(p, value) + steps;
  if (i >= count) i = low;
  if (i < low) i = count - 1;
  return choice_value(p, i);
}

void init_value_sets(bool new_record) {
  SynthSystemSettings* system = current_system();
  if (system == nullptr) return;
  int volume = param_index(PARAM_VOLUME);
  int speed = param_index(PARAM_SPEED);
  init_value_set(volume, system->record.volume9, 9, new_record);
  init_value_set(volume, system->record.volume10, 10, new_record);
  init_value_set(speed, system->record.speed9, 9, new_record);
}
