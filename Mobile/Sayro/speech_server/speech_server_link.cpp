// The speech link state and its operations on the reader thread.
#include "speech_server_link.h"
#include "links_tables.h"

#include "heap_strings.h"
#include "reader_settings.h"
#include "settings_change_links.h"
#include "spoken_history.h"

#include <string.h>
#include <wchar.h>

SpeechLinkState speech_link;

namespace {

constexpr DWORD QUERY_LANGUAGE = 44;
constexpr DWORD CAPABILITY_MASK = 28;
const WCHAR NO_SPEECH_NAME[] = u"No Speech";
const char NO_SPEECH_SHORT[] = "NOSPEECH";

const ZymCalls library_calls = {ZymInit,      ZymEnd,        ZymControl, ZymQuerySynth,
                                ZymOpenSynth, ZymCloseSynth, ZymMute,    ZymRespond,
                                ZymAppend,    ZymSpeak,      ZymIndex};

void nothing() {}
void nothing_unit(DWORD, bool) {}
void nothing_flag(bool) {}
int no_voice_choice(const WCHAR*) { return 0; }

const SynthOpenLinks no_owners = {nothing, nothing_unit,    nothing_flag, nothing,
                                  no_voice_choice, nothing, nothing, nothing};

void set_current_synth_name(const WCHAR* name) {
  if (reader_settings == nullptr) return;
  DeleteString(&reader_settings->CurrentSynth);
  NewString(&reader_settings->CurrentSynth, name);
}

void clear_param_indices() {
  for (int& index : speech_link.param_index) index = -1;
}

void free_live_values() {
  delete[] speech_link.live_values;
  speech_link.live_values = nullptr;
}

void make_default_records_current() {
  if (reader_settings == nullptr) return;
  reader_settings->current_synth_user = reader_settings->default_synth_user;
  reader_settings->current_synth_system = reader_settings->default_synth_system;
}

// The dialog settings' current user record takes the default record's identity and languages.
void copy_default_user_into_dialog() {
  if (dialog_settings == nullptr || dialog_settings->current_synth_user == nullptr) return;
  if (reader_settings->default_synth_user == nullptr) return;
  const SYNTH_UCP_RECORD& from = reader_settings->default_synth_user->record;
  SYNTH_UCP_RECORD& to = dialog_settings->current_synth_user->record;
  memcpy(to.identifier, from.identifier, sizeof to.identifier);
  to.caps_beep = from.caps_beep;
  to.repeats_beep = from.repeats_beep;
  to.prompt_language = from.prompt_language;
  to.screen_language = from.screen_language;
}

bool same_identifier(const BYTE* identifier, const char* short_name) {
  return memcmp(identifier, short_name, 16) == 0;
}

// The first synthesiser record of a list named by the short name, or a new one made from the
// default record and appended; `made` tells which.
template <class Record>
Record* record_for(List2** head, List2** tail, const Record* defaults, const char* short_name,
                   bool* made) {
  for (List2* item = *head; item != nullptr; item = item->next) {
    auto* record = static_cast<Record*>(item);
    if (same_identifier(record->record.identifier, short_name)) return record;
  }
  auto* record = new (std::nothrow) Record(head, tail);
  if (record == nullptr) return nullptr;
  if (defaults != nullptr) record->record = defaults->record;
  memcpy(record->record.identifier, short_name, 16);
  *made = true;
  return record;
}

// The unit whose wide name equals `CurrentSynth`; 0 for "No Speech" when no unit carries it.
LONG unit_by_name(LONG units) {
  const WCHAR* wanted = reader_settings != nullptr ? reader_settings->CurrentSynth : nullptr;
  if (wanted == nullptr || wanted[0] == 0) return 1;
  SYNTH_DESCRIPTION description;
  for (LONG unit = 1; unit <= units; ++unit) {
    if (zym_calls.query_synth(unit, &description, QUERY_LANGUAGE) != 0) continue;
    description.name[127] = 0;
    if (wcscmp(description.name, wanted) == 0) return unit;
  }
  return wcscmp(wanted, NO_SPEECH_NAME) == 0 ? 0 : 1;
}

void close_held_handle() {
  DWORD old = speech_link.handle;
  if (old == 0) return;
  speech_link.handle = 0;
  if (zym_calls.close_synth(old) != 0) speech_link.unclosed_handle = old;
}

void close_unclosed_handle() {
  DWORD old = speech_link.unclosed_handle;
  speech_link.unclosed_handle = 0;
  if (old != 0) zym_calls.close_synth(old);
}

// Steps of an open once the unit's handle is held: the records and the tables.
void take_up_open_unit() {
  history_entry_under_way_clear();
  speech_link.halted = true;
  const char* short_name = speech_link.description.short_name;
  bool new_user = false;
  bool new_system = false;
  if (reader_settings != nullptr) {
    SynthUserSettings* user =
        record_for(&reader_settings->synth_users_head, &reader_settings->synth_users_tail,
                   reader_settings->default_synth_user, short_name, &new_user);
    if (user != nullptr) reader_settings->current_synth_user = user;
  }
  synth_open_links.build_synth_tables(static_cast<DWORD>(speech_link.current_unit), new_user);
  synth_open_links.choose_role_voices(nullptr);
  mark_settings_changed();
  if (reader_settings != nullptr) {
    SynthSystemSettings* system =
        record_for(&reader_settings->synth_systems_head, &reader_settings->synth_systems_tail,
                   reader_settings->default_synth_system, short_name, &new_system);
    if (system != nullptr) reader_settings->current_synth_system = system;
  }
  synth_open_links.init_value_sets(new_system);
  set_current_synth_name(speech_link.description.name);
}

void finish_open() {
  synth_open_links.settle_voices();
  apply_settings_and_refresh_menu(0);
  speech_link.opening = false;
}

}  // namespace

ZymCalls zym_calls = library_calls;
SynthOpenLinks synth_open_links = no_owners;

void reset_zym_calls() { zym_calls = library_calls; }
void reset_synth_open_links() { synth_open_links = no_owners; }

int start_speech(HWND window) {
  speech_link.silence_file[0] = 0;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Quorvel\\Sayro", 0, KEY_READ, &key) ==
      ERROR_SUCCESS) {
    DWORD size = sizeof speech_link.silence_file;
    DWORD type = 0;
    if (RegQueryValueExW(key, u"SilenceFile", nullptr, &type,
                         reinterpret_cast<BYTE*>(speech_link.silence_file),
                         &size) == ERROR_SUCCESS) {
      speech_link.silence_file_set = true;
    }
    // A value that fills the buffer is cut to stay terminated.
    speech_link.silence_file[MAX_PATH - 1] = 0;
    RegCloseKey(key);
  }
  DWORD result = zym_calls.init(ZYM_KIND_PRIMARY, window, WM_READER_SERVER_NOTIFY);
  return result == 0 || result == ZYM_ERR_ALREADY_ATTACHED ? 0 : static_cast<int>(result);
}

void end_speech(bool stop_server) {
  zym_calls.end();
  if (stop_server) zym_calls.control(ZYM_CONTROL_QUIT_SERVER, 0);
}

void handle_server_notification(WPARAM wparam, LPARAM) {
  if ((wparam & 0xFF) == 1) {
    zym_calls.respond();
    return;
  }
  apply_server_notification(wparam);
}

void apply_server_notification(WPARAM code) {
  switch (code & 0xFF) {
    case 3:
      speech_link.idle = true;
      break;
    case 4:
    case 6:
      synth_open_links.reset_synth_tables();
      close_synth();
      synth_open_links.save_settings_now();
      speech_link.idle = true;
      break;
    case 5:
    case 7:
      // A notification re-entered during an open leaves the open under way alone.
      if (speech_link.opening) break;
      speech_link.current_unit = -1;
      open_synth(0);
      break;
    default:
      break;
  }
}

int open_synth(int keep_name) {
  if (speech_link.opening) return 0;
  speech_link.opening = true;
  LONG units = zym_calls.control(ZYM_CONTROL_SYNTH_COUNT, 0);
  clear_param_indices();
  free_live_values();
  make_default_records_current();
  bool opened_or_failed_late = false;
  if (units > 0) {
    if (speech_link.current_unit == -1) speech_link.current_unit = unit_by_name(units);
    synth_open_links.forget_language_pairs();
    if (zym_calls.query_synth(speech_link.current_unit, &speech_link.description,
                              QUERY_LANGUAGE) == 0) {
      speech_link.description.short_name[15] = 0;
      speech_link.description.name[127] = 0;
      close_held_handle();
      close_unclosed_handle();
      DWORD handle = 0;
      opened_or_failed_late = true;
      if (zym_calls.open_synth(speech_link.current_unit, &handle) == 0) {
        speech_link.handle = handle;
        take_up_open_unit();
      } else {
        speech_link.handle = 0;
        reset_no_speech();
      }
    }
  }
  if (!opened_or_failed_late) {
    reset_no_speech();
    if (keep_name != 0) set_current_synth_name(speech_link.description.name);
  }
  finish_open();
  return 0;
}

void close_synth() {
  clear_history();
  synth_open_links.menu_note_speech_change();
  if (speech_link.handle != 0) {
    zym_calls.mute(speech_link.handle);
    speech_link.halted = true;
    close_held_handle();
  }
  clear_param_indices();
  free_live_values();
  synth_open_links.forget_language_pairs();
  reset_no_speech();
  apply_settings_and_refresh_menu(0);
}

int cycle_synth(bool forward, const WCHAR* voice_pattern, const char* short_name) {
  LONG units = zym_calls.control(ZYM_CONTROL_SYNTH_COUNT, 0);
  if (units < 2) return 0;
  DWORD count = static_cast<DWORD>(units);
  DWORD position = speech_link.cycle_position != 0
                       ? speech_link.cycle_position
                       : static_cast<DWORD>(speech_link.current_unit < 0 ? 0 : speech_link.current_unit);
  position = forward ? position + 1 : (position <= 1 ? count : position - 1);
  if (position > count) position = 1;
  speech_link.cycle_position = position;
  synth_open_links.reset_synth_tables();
  close_synth();
  synth_open_links.save_settings_now();
  speech_link.current_unit = static_cast<LONG>(position);
  open_synth(1);
  if (short_name != nullptr && short_name[0] != 0 &&
      strncmp(short_name, speech_link.description.short_name, 16) != 0) {
    return 0;
  }
  if (voice_pattern == nullptr) return 1;
  return synth_open_links.choose_role_voices(voice_pattern);
}

void stop_speech() {
  if (!speech_link.speech_on || speech_link.handle == 0) {
    speech_link.idle = true;
    return;
  }
  history_commit();
  if (zym_calls.mute(speech_link.handle) != 0) {
    speech_link.idle = true;
    return;
  }
  speech_link.halted = true;
  speech_link.idle = false;
}

void reset_no_speech() {
  clear_param_indices();
  memset(&speech_link.description, 0, sizeof speech_link.description);
  wcscpy(speech_link.description.name, NO_SPEECH_NAME);
  strcpy(speech_link.description.short_name, NO_SPEECH_SHORT);
  if (speech_link.live_values == nullptr) speech_link.live_values = new (std::nothrow) LONG[1];
  if (speech_link.live_values != nullptr) speech_link.live_values[0] = 0;
  speech_link.current_unit = 0;
  if (reader_settings == nullptr) return;
  make_default_records_current();
  copy_default_user_into_dialog();
  synth_open_links.choose_role_voices(nullptr);
  mark_settings_changed();
}

DWORD synth_capability_flags() {
  if (speech_link.handle == 0) return 0;
  return speech_link.description.capabilities & CAPABILITY_MASK;
}

LINKS_TABLE synth_open_links_table() {
  static constexpr LINK_ENTRY entries[] = {
      LINK_ENTRY_OF(SynthOpenLinks, reset_synth_tables),
      LINK_ENTRY_OF(SynthOpenLinks, build_synth_tables),
      LINK_ENTRY_OF(SynthOpenLinks, init_value_sets),
      LINK_ENTRY_OF(SynthOpenLinks, forget_language_pairs),
      LINK_ENTRY_OF(SynthOpenLinks, choose_role_voices),
      LINK_ENTRY_OF(SynthOpenLinks, settle_voices),
      LINK_ENTRY_OF(SynthOpenLinks, save_settings_now),
      LINK_ENTRY_OF(SynthOpenLinks, menu_note_speech_change)};
  return links_table("SynthOpenLinks", synth_open_links, no_owners, entries);
}
