// Reading and writing an option's value: where each option lives (the current record and its
// twin in the dialogs' copy, the global settings, the speech state, the reader words), and the
// marks and application that follow a change.
#include "option_links.h"
#include "option_values.h"
#include "options.h"
#include "reader_settings.h"
#include "settings_change_links.h"
#include "settings_lifecycle.h"
#include "settings_menu.h"
#include "settings_schema.h"
#include "speech_server_link.h"
#include "synth_languages.h"
#include "synth_params.h"
#include "synth_voices.h"
#include "verbosity.h"

namespace {

constexpr DWORD LAST_PUNCTUATION = 4;
constexpr DWORD LAST_ECHO_TYPE = 3;
constexpr DWORD TEXT_SELECTION_COMMAND = 706;
constexpr DWORD MAG_FLAG_DISPLAY_SWITCH = 0x4000000;

void set_punctuation(OutputSettings& record, BYTE level) {
  record.text_punc = record.label_punc = record.menu_punc = record.docread_punc =
      record.vf_punc = level;
}

bool punctuation_is(const OutputSettings& record, BYTE level) {
  return record.text_punc == level && record.label_punc == level && record.menu_punc == level &&
         record.docread_punc == level && record.vf_punc == level;
}

// The mark of a changed record: the map marked changed, then the twin given the same change.
template <class Copy>
void mark_record_and_twin(Copy copy_to_twin) {
  mark_current_map_changed();
  OutputSettings* twin = dialog_twin_output_settings();
  if (twin != nullptr) copy_to_twin(*twin);
}

// A changed record committed: marked, copied to the twin, the menu refreshed when asked, and
// the settings applied.
template <class Copy>
void commit(Copy copy_to_twin, bool refresh_menu) {
  mark_record_and_twin(copy_to_twin);
  if (refresh_menu) option_links().refresh_reader_menu();
  apply_settings_and_refresh_menu(0);
}

void set_vf_flag(OutputSettings& record, DWORD flag, LONG value) {
  DWORD wanted = value != 0 ? flag : 0;
  if ((record.vf_flags & flag) == wanted) return;
  record.vf_flags = (record.vf_flags & ~flag) | wanted;
  commit([&](OutputSettings& twin) { twin.vf_flags = (twin.vf_flags & ~flag) | wanted; }, false);
}

void set_monitor_markers(OutputSettings& record, LONG value) {
  BYTE markers = static_cast<BYTE>(value);
  if (record.monitor_markers == markers) return;
  record.monitor_markers = markers;
  commit([&](OutputSettings& twin) { twin.monitor_markers = markers; }, false);
}

void set_speech_on(OutputSettings& record, LONG value) {
  if (!synth_is_open()) return;
  bool on = value != 0;
  if (speech_link.speech_on == on) return;
  speech_link.speech_on = on;
  record.voice_on = on ? 1 : 0;
  CURRENT_FOCUS_VIEW* focus = option_links().current_focus();
  if (on && focus != nullptr && focus->speech_resumed != nullptr) *focus->speech_resumed = 1;
  commit([&](OutputSettings& twin) { twin.voice_on = on ? 1 : 0; }, true);
}

void set_punctuation_option(OutputSettings& record, LONG value) {
  BYTE level = static_cast<BYTE>(value < 0 ? 0 : value > 4 ? LAST_PUNCTUATION : value);
  if (punctuation_is(record, level)) return;
  set_punctuation(record, level);
  commit([&](OutputSettings& twin) { set_punctuation(twin, level); }, true);
}

void set_caps_bit(OutputSettings& record, bool on) {
  for (WORD* word : {&record.vf_attrs_low_word, &record.text_attrs_low_word}) {
    DWORD bits = read_attribute_word(word);
    write_attribute_word(word, on ? bits | CAPS_ATTRIBUTE : bits & ~CAPS_ATTRIBUTE);
  }
}

void set_caps(OutputSettings& record, LONG value) {
  LONG caps = value < 0 ? 0 : value > 2 ? 2 : value;
  if (caps == 2 && !synth_has_special_code(0)) caps = 1;
  set_caps_bit(record, caps != 0);
  mark_current_map_changed();
  if (caps != 0) {
    reader_settings->global.caps_type = static_cast<BYTE>(caps - 1);
    mark_settings_changed();
  }
  OutputSettings* twin = dialog_twin_output_settings();
  if (twin != nullptr) {
    set_caps_bit(*twin, caps != 0);
    option_links().refresh_reader_menu();
  }
  apply_settings();
  apply_settings_and_refresh_menu(0);
}

void set_echo_type(OutputSettings& record, LONG value) {
  BYTE echo = static_cast<BYTE>(value < 0 ? LAST_ECHO_TYPE : value > 3 ? 0 : value);
  if (record.echo_type == echo) return;
  record.echo_type = echo;
  mark_record_and_twin([&](OutputSettings& twin) { twin.echo_type = echo; });
}

void set_columns(OutputSettings& record, LONG value) {
  BYTE columns = static_cast<BYTE>(value);
  if (record.columns == columns) return;
  record.columns = columns;
  mark_current_map_changed();
  option_links().refresh_current_situation();
  option_links().update_focus_after_move(3);
  OutputSettings* twin = dialog_twin_output_settings();
  if (twin != nullptr) twin->columns = columns;
  apply_settings_and_refresh_menu(0);
}

// Writes the attribute's bits: the selected word, then the five words of each record (the
// capitals bit only in the text and virtual-focus words).
void set_attribute(const ATTRIBUTE_WORD& attribute, LONG value) {
  DWORD mask = attribute.mask;
  DWORD wanted = value != 0 ? mask : 0;
  if ((read_attribute_word(attribute.word) & mask) == wanted) return;
  write_attribute_word(attribute.word, (read_attribute_word(attribute.word) & ~mask) | wanted);
  auto write_words = [&](OutputSettings& record) {
    auto set_bits = [](WORD* word, DWORD bits, DWORD to) {
      write_attribute_word(word, (read_attribute_word(word) & ~bits) | (to & bits));
    };
    DWORD without_caps = mask & ~CAPS_ATTRIBUTE;
    set_bits(&record.vf_attrs_low_word, mask, wanted);
    set_bits(&record.text_attrs_low_word, mask, wanted);
    set_bits(&record.docread_attrs_low_word, without_caps, wanted);
    set_bits(&record.label_attrs_low_word, without_caps, wanted);
    set_bits(&record.menu_attrs_low_word, without_caps, wanted);
  };
  write_words(*current_output_settings(reader_settings));
  if (attribute.twin != nullptr) {
    write_attribute_word(attribute.twin, (read_attribute_word(attribute.twin) & ~mask) | wanted);
    write_words(*dialog_twin_output_settings());
  }
}

void set_language(LONG value) {
  int language = param_index(PARAM_LANGUAGE);
  if (language < 0) return;
  DWORD chosen = static_cast<DWORD>(valid_param_value(open_synth_unit(), language, value));
  for (ReaderSettings* settings : {dialog_settings, reader_settings})
    if (settings != nullptr && settings->current_synth_user != nullptr)
      settings->current_synth_user->record.screen_language = chosen;
  if (reader_settings != nullptr) choose_voices(reader_settings, nullptr);
  if (dialog_settings != nullptr) choose_voices(dialog_settings, nullptr);
  option_links().refresh_reader_menu();
}

void set_global_switch(BYTE GlobalSettings::*field, LONG value) {
  if (reader_settings == nullptr) return;
  reader_settings->global.*field = value != 0 ? 1 : 0;
  mark_settings_changed();
  apply_settings_and_refresh_menu(0);
}

// The magnifier's display switch: kept in the settings file, and the magnifier's next update
// switches the display device when the bit changed.
void set_magnifier_switch(LONG value) {
  if (reader_settings == nullptr) return;
  DWORD& flags = reader_settings->global.mag_flags;
  DWORD wanted = value != 0 ? MAG_FLAG_DISPLAY_SWITCH : 0;
  if ((flags & MAG_FLAG_DISPLAY_SWITCH) == wanted) return;
  flags = (flags & ~MAG_FLAG_DISPLAY_SWITCH) | wanted;
  mark_settings_changed();
  settings_menu_calls.magnifier_update(0);
}

void set_synth_value(DWORD option_id, LONG value) {
  int p = synth_param_of_option(option_id);
  if (p < 0) return;
  set_param_value(p, value);
  apply_settings_and_refresh_menu(0);
}

// The options that live in the current record; false when the id is none of them.
bool set_record_option(OutputSettings& record, DWORD option_id, LONG value, DWORD part,
                       DWORD bit) {
  switch (option_id) {
    case OPTION_VF_AUTO_SWITCH:
    case OPTION_VF_AUTO_SCROLL:
    case OPTION_VF_STICKY_INTERACTIVE:
      set_vf_flag(record, vf_flag_of_option(option_id), value);
      return true;
    case OPTION_SPEECH_ON:
      set_speech_on(record, value);
      return true;
    case OPTION_ATTRIBUTE: {
      ATTRIBUTE_WORD attribute = attribute_word(part, bit);
      if (attribute.mask != 0) set_attribute(attribute, value);
      return true;
    }
    case OPTION_PUNCTUATION:
      set_punctuation_option(record, value);
      return true;
    case OPTION_CAPS:
      set_caps(record, value);
      return true;
    case OPTION_CHAR_ECHO:
      set_echo_type(record, value);
      return true;
    case OPTION_COLUMNS:
      set_columns(record, value);
      return true;
    case OPTION_MONITOR_MARKERS:
      set_monitor_markers(record, value);
      return true;
    default:
      return false;
  }
}

int status_option_value(DWORD option_id, LONG* value) {
  LONG first, second;
  if (!system_status_value(option_id, &first, &second)) return 0;
  *value = second == -1 ? first
                        : static_cast<LONG>((static_cast<long long>(first) + second) / 2);
  return 1;
}

int caps_value(const OutputSettings& record) {
  if ((read_attribute_word(&record.text_attrs_low_word) & CAPS_ATTRIBUTE) == 0) return 0;
  return synth_has_special_code(0) && reader_settings->global.caps_type != 0 ? 2 : 1;
}

// The options that live in the current record; -1 when the id is none of them.
int get_record_option(const OutputSettings& record, DWORD option_id, LONG* value) {
  switch (option_id) {
    case OPTION_PUNCTUATION: *value = record.text_punc; return 1;
    case OPTION_CAPS: *value = caps_value(record); return 1;
    case OPTION_CHAR_ECHO: *value = record.echo_type; return 1;
    case OPTION_COLUMNS: *value = record.columns; return 1;
    case OPTION_MONITOR_MARKERS: *value = record.monitor_markers; return 1;
    default: return -1;
  }
}

}  // namespace

bool synth_is_open() { return speech_link.handle != 0; }

DWORD open_synth_unit() {
  return speech_link.current_unit > 0 ? static_cast<DWORD>(speech_link.current_unit) : 0;
}

int synth_param_of_option(DWORD option_id) {
  if (option_id == OPTION_VOLUME) return param_index(PARAM_VOLUME);
  if (option_id == OPTION_SPEED) return param_index(PARAM_SPEED);
  return -1;
}

DWORD vf_flag_of_option(DWORD option_id) {
  switch (option_id) {
    case OPTION_VF_AUTO_SWITCH: return VF_AUTO_SWITCH_OFF;
    case OPTION_VF_AUTO_SCROLL: return VF_AUTO_SCROLL_OFF;
    case OPTION_VF_STICKY_INTERACTIVE: return VF_STICKY_INTERACTIVE;
    default: return 0;
  }
}

LONG global_switch(DWORD option_id) {
  switch (option_id) {
    case OPTION_SPEECH_WHEN_PHONE_LOCKED: return reader_settings->global.speech_when_phone_locked;
    case OPTION_VERBOSE_ALPHABET: return reader_settings->global.verbose_alphabet;
    default: return reader_settings->global.auto_speech;
  }
}

DWORD* current_vf_flags() {
  CURRENT_FOCUS_VIEW* focus = option_links().current_focus();
  return focus != nullptr ? focus->vf_flags : nullptr;
}

int get_option(DWORD option_id, LONG* value, DWORD voice_role, DWORD part, DWORD bit) {
  const OutputSettings* record = current_output_settings(reader_settings);
  if (record != nullptr) {
    int found = get_record_option(*record, option_id, value);
    if (found >= 0) return found;
  }
  switch (option_id) {
    case OPTION_VOLUME:
    case OPTION_SPEED: {
      int p = synth_param_of_option(option_id);
      return p >= 0 ? get_voice_param(p, value, voice_role) : 0;
    }
    case OPTION_VF_LOCK:
      *value = vf_lock_flag;
      return 1;
    case OPTION_VF_REMEMBER: {
      const DWORD* flags = current_vf_flags();
      if (flags == nullptr) return 0;
      *value = (*flags & VF_REMEMBER_POSITION) != 0 ? 1 : 0;
      return 1;
    }
    case OPTION_SPEECH_ON:
      if (!synth_is_open()) return 0;
      *value = speech_link.speech_on ? 1 : 0;
      return 1;
    case OPTION_ATTRIBUTE: {
      ATTRIBUTE_WORD attribute = attribute_word(part, bit);
      if (attribute.mask == 0) return 0;
      *value = (read_attribute_word(attribute.word) & attribute.mask) == attribute.mask ? 1 : 0;
      return 1;
    }
    case OPTION_NETWORK_CONNECTED:
    case OPTION_EXTERNAL_POWER:
    case OPTION_BATTERY_PERCENT:
    case OPTION_BACKUP_BATTERY_PERCENT:
    case OPTION_VOLUME_PERCENT:
    case OPTION_STORAGE_AVAILABLE:
    case OPTION_PROGRAM_MEMORY_AVAILABLE:
      return status_option_value(option_id, value);
    case OPTION_LANGUAGE: {
      const SynthUserSettings* user =
          reader_settings != nullptr ? reader_settings->current_synth_user : nullptr;
      if (param_index(PARAM_LANGUAGE) < 0 || user == nullptr) return 0;
      *value = static_cast<LONG>(user->record.screen_language);
      return 1;
    }
    case OPTION_VERBOSITY:
      *value = static_cast<LONG>(current_scheme() + 1);
      return 1;
    case OPTION_MAGNIFY_ON:
      if (reader_settings == nullptr) return 0;
      *value = (reader_settings->global.mag_flags & MAG_FLAG_DISPLAY_SWITCH) != 0 ? 1 : 0;
      return 1;
    default:
      return 0;
  }
}

void set_option(DWORD option_id, LONG value, DWORD part, DWORD bit) {
  OutputSettings* record = current_output_settings(reader_settings);
  if (record != nullptr && set_record_option(*record, option_id, value, part, bit)) return;
  switch (option_id) {
    case OPTION_VOLUME:
    case OPTION_SPEED:
      set_synth_value(option_id, value);
      break;
    case OPTION_VF_LOCK:
      vf_lock_flag = value;
      break;
    case OPTION_VF_REMEMBER: {
      DWORD* flags = current_vf_flags();
      if (flags != nullptr)
        *flags = (*flags & ~VF_REMEMBER_POSITION) | ((value & 1) != 0 ? VF_REMEMBER_POSITION : 0);
      break;
    }
    case OPTION_SPEAK_MODE:
      mode_change_flag = value != 0 ? 1 : 0;
      break;
    case OPTION_VF_SELECT:
      if (!vf_available_flag) break;
      if (value != 0)
        option_links().begin_text_selection(TEXT_SELECTION_COMMAND);
      else
        option_links().end_text_selection();
      break;
    case OPTION_LANGUAGE:
      set_language(value);
      break;
    case OPTION_VERBOSITY:
      set_current_scheme(scheme_index_of_number(static_cast<DWORD>(value)));
      break;
    case OPTION_SPEECH_WHEN_PHONE_LOCKED:
      set_global_switch(&GlobalSettings::speech_when_phone_locked, value);
      break;
    case OPTION_VERBOSE_ALPHABET:
      set_global_switch(&GlobalSettings::verbose_alphabet, value);
      break;
    case OPTION_AUTO_SPEECH:
      set_global_switch(&GlobalSettings::auto_speech, value);
      break;
    case OPTION_MAGNIFY_ON:
      set_magnifier_switch(value);
      break;
    default:
      break;
  }
}
