// What the choices and toggles of the spoken settings menu stand for: which choice is current
// and what choosing it, or switching a toggle, does to the settings.
#include "atlas_locks.h"
#include "atlas_lists.h"
#include "atlas_rule.h"
#include "detect_atlas.h"
#include "options.h"
#include "remote_link.h"
#include "render.h"
#include "settings_change_links.h"
#include "settings_lifecycle.h"
#include "settings_menu_internal.h"
#include "speech_server_link.h"
#include "synth_params.h"
#include "synth_voices.h"
#include "verbosity.h"

namespace {

constexpr DWORD SPEECH_LEVEL = 3;
constexpr int SPEAK_AT_ONCE = 1;
constexpr DWORD VF_USE_MOUSE = 4;
constexpr DWORD LINK_ATTRIBUTE = 0x80;
// Attribute bits the label and menu words never take from item 31.
constexpr DWORD LABEL_MENU_EXCLUDED = 0x7F000;
constexpr DWORD ROLES_SCREEN = 0x3E;
constexpr DWORD ROLES_ALL = 0x3F;

int menu_busy = 0;

void map_changed_and_applied() {
  mark_current_map_changed();
  apply_settings();
}

LONG option_value(DWORD option_id) {
  LONG value = 0;
  if (!get_option(option_id, &value, OPTION_VOICE_ROLE, 0, 0)) return -1;
  return value;
}

// ---- Volume and speed ----

SynthParamIndex value_set_param(DWORD id) { return id == MENU_VOLUME ? PARAM_VOLUME : PARAM_SPEED; }

const DWORD* value_set(DWORD id) {
  if (reader_settings == nullptr || reader_settings->current_synth_system == nullptr) return nullptr;
  SYNTH_SCP_RECORD& record = reader_settings->current_synth_system->record;
  return id == MENU_VOLUME ? record.volume9 : record.speed9;
}

// The parameter's absolute value: minimum plus the first voice's value, or the live value.
LONG absolute_value(int p, const PARAM_DESCRIPTION& row) {
  SynthUserSettings* user = menu_synth_user();
  SynthVoice* voice = user != nullptr ? static_cast<SynthVoice*>(user->voices_head) : nullptr;
  if (voice != nullptr && voice->vblock != nullptr && static_cast<DWORD>(p) < voice->len)
    return row.minimum + static_cast<LONG>(voice->vblock[p]);
  return row.minimum + (speech_link.live_values != nullptr ? speech_link.live_values[p] : 0);
}

int value_set_checked(DWORD id, DWORD k) {
  int p = param_index(value_set_param(id));
  const PARAM_DESCRIPTION* row = param_row(p);
  const DWORD* set = value_set(id);
  if (row == nullptr || set == nullptr || k > 8) return 0;
  LONG value = absolute_value(p, *row);
  LONG maximum = row->minimum + static_cast<LONG>(row->count) - 1;
  LONG low = k > 0 ? static_cast<LONG>(set[k - 1]) + 1 : row->minimum;
  LONG high = k < 8 ? static_cast<LONG>(set[k]) : maximum;
  return value >= low && value <= high ? 1 : 0;
}

void value_set_action(DWORD id, DWORD k) {
  int p = param_index(value_set_param(id));
  const PARAM_DESCRIPTION* row = param_row(p);
  const DWORD* set = value_set(id);
  if (row == nullptr || set == nullptr || k > 8) return;
  set_shared_param(p, static_cast<LONG>(set[k]) - row->minimum);
  apply_settings();
}

// ---- Synthesiser, language and voice ----

void switch_synth(DWORD unit) {
  if (static_cast<LONG>(unit) == speech_link.current_unit) return;
  menu_busy = 1;
  settings_menu_calls.reset_synth_tables();
  settings_menu_calls.close_synth();
  settings_menu_calls.save_settings_now();
  speech_link.current_unit = static_cast<LONG>(unit);
  settings_menu_calls.open_synth(1);
  menu_busy = 0;
}

void choose_language(DWORD choice) {
  SynthUserSettings* user = menu_synth_user();
  if (user == nullptr) return;
  DWORD language = static_cast<DWORD>(language_value_of_choice(static_cast<int>(choice)));
  if (language == 0 || language == user->record.screen_language) return;
  user->record.screen_language = language;
  choose_voices(reader_settings, nullptr);
}

// The chosen voice takes the screen roles (and the prompt role when both languages are one)
// from the voices that held them.
void choose_voice(DWORD n) {
  SynthUserSettings* user = menu_synth_user();
  SynthVoice* chosen = user != nullptr ? nth_voice_of_language(n) : nullptr;
  if (chosen == nullptr || chosen == role_voice(1)) return;
  DWORD mask = user->record.screen_language == user->record.prompt_language ? ROLES_ALL : ROLES_SCREEN;
  for (int role = (mask & 1) != 0 ? 0 : 1; role < VOICE_ROLES; ++role) {
    SynthVoice* voice = role_voice(role);
    if (voice != nullptr) voice->flags &= ~mask;
  }
  chosen->flags |= mask;
  choose_voices(reader_settings, nullptr);
}

// ---- Text attributes ----

DWORD attribute_bits(const WORD* low_word) { return read_attribute_word(low_word); }

void set_attribute_bits(WORD* low_word, DWORD mask, int on) {
  write_attribute_word(low_word, (read_attribute_word(low_word) & ~mask) | (on ? mask : 0));
}

void set_blank_lines(int on) {
  OutputSettings* set = menu_output_settings();
  if (set == nullptr) return;
  set->text_blanklines = on ? 1 : 0;
  set->docread_blank_lines = set->text_blanklines;
  map_changed_and_applied();
}

void set_attributes(DWORD mask, int on) {
  OutputSettings* set = menu_output_settings();
  if (set == nullptr) return;
  set_attribute_bits(&set->vf_attrs_low_word, mask, on);
  set_attribute_bits(&set->docread_attrs_low_word, mask, on);
  set_attribute_bits(&set->text_attrs_low_word, mask, on);
  if ((mask & LABEL_MENU_EXCLUDED) == 0) {
    set_attribute_bits(&set->label_attrs_low_word, mask, on);
    set_attribute_bits(&set->menu_attrs_low_word, mask, on);
  }
  map_changed_and_applied();
}

void set_links(int on) {
  OutputSettings* set = menu_output_settings();
  if (set == nullptr) return;
  for (WORD* word : {&set->vf_attrs_low_word, &set->docread_attrs_low_word, &set->label_attrs_low_word,
                     &set->menu_attrs_low_word, &set->text_attrs_low_word})
    set_attribute_bits(word, LINK_ATTRIBUTE, on);
  map_changed_and_applied();
}

// ---- Output settings of the current record ----

int output_checked(DWORD id, DWORD value) {
  OutputSettings* set = menu_output_settings();
  if (set == nullptr) return 0;
  switch (id) {
    case MENU_ECHO: return set->echo_type == value;
    case MENU_NUMBERS: return set->text_numbers == value;
    case MENU_PUNCTUATION: return set->text_punc == value;
    case MENU_ATTRIBUTES:
      return value == 0 ? set->text_blanklines != 0 : (attribute_bits(&set->text_attrs_low_word) & value) != 0;
    case MENU_KEYBOARD_OR_MOUSE: return ((set->vf_flags & VF_USE_MOUSE) != 0) == (value != 0);
    default: return 0;
  }
}

void output_action(DWORD id, DWORD value, int on) {
  OutputSettings* set = menu_output_settings();
  if (set == nullptr) return;
  switch (id) {
    case MENU_ECHO:
      set->echo_type = static_cast<BYTE>(value);
      map_changed_and_applied();
      return;
    case MENU_NUMBERS:
      set->text_numbers = set->menu_numbers = set->docread_numbers = set->vf_numbers = static_cast<WORD>(value);
      set->label_numbers = static_cast<BYTE>(value);
      map_changed_and_applied();
      return;
    case MENU_PUNCTUATION:
      set->text_punc = set->label_punc = set->menu_punc = set->docread_punc = set->vf_punc =
          static_cast<BYTE>(value);
      map_changed_and_applied();
      return;
    case MENU_ATTRIBUTES:
      if (value == 0) set_blank_lines(on);
      else set_attributes(value, on);
      return;
    case MENU_KEYBOARD_OR_MOUSE:
      set->vf_flags = value != 0 ? set->vf_flags | VF_USE_MOUSE : set->vf_flags & ~VF_USE_MOUSE;
      mark_current_map_changed();
      return;
    default: return;
  }
}

// ---- Global settings bytes ----

struct GlobalByte {
  DWORD id;
  BYTE GlobalSettings::*field;
  bool mark_changed;
  bool apply;
};

const GlobalByte global_bytes[] = {
    {MENU_CAPS_TYPE, &GlobalSettings::caps_type, true, true},
    {MENU_READER_KEY_TIMEOUT, &GlobalSettings::quorvel_key_timeout, true, false},
    {MENU_KEY_TIMEOUT, &GlobalSettings::sayro_key_timeout, true, false},
    {MENU_SPEECH_WHEN_LOCKED, &GlobalSettings::speech_when_phone_locked, false, false},
    {MENU_MOUSE_STOPPED, &GlobalSettings::announce_mouse_stopped, false, false},
    {MENU_VERBOSE_ALPHABET, &GlobalSettings::verbose_alphabet, true, true},
    {MENU_COMMAND_TIMEOUT, &GlobalSettings::sayro_command_timeout, true, false},
    {MENU_AUTO_SPEECH, &GlobalSettings::auto_speech, true, true},
};

const GlobalByte* global_byte_of(DWORD id) {
  for (const GlobalByte& row : global_bytes)
    if (row.id == id) return &row;
  return nullptr;
}

void global_byte_action(const GlobalByte& row, DWORD value) {
  reader_settings->global.*row.field = static_cast<BYTE>(value);
  if (row.mark_changed) mark_settings_changed();
  if (row.apply) apply_settings();
}

// ---- Detection map of the menu's application ----

void move_application_to_map(DWORD index) {
  Detect_Atlas* chosen = nth_detection_map(index);
  Applic* application = menu_application();
  if (chosen == nullptr || application == nullptr) return;
  {
    DetectLockHold hold(true);
    remove_from_all(application, first_detect_atlas());
    AtlasRule* rule = new (std::nothrow) AtlasRule(application, chosen);
    if (rule != nullptr) rule->move_to_head();
  }
  application_detect_atlas_link();
}

// The choice is current; the actions of most items then do nothing.
bool repeats_nothing(DWORD id) {
  switch (id) {
    case MENU_VOLUME:
    case MENU_SPEED:
    case MENU_NUMBERS:
    case MENU_PUNCTUATION:
    case MENU_ATTRIBUTES:
    case MENU_ATTENUATION: return false;
    default: return true;
  }
}

void speech_on_action(DWORD value) {
  if (value == 0) {
    speak_prompt(PROMPT_SPEECH_OFF, SPEECH_LEVEL, SPEAK_AT_ONCE);
    reset_render_stop_flag();
  }
  set_option(OPTION_SPEECH_ON, static_cast<LONG>(value), 0, 0);
}

void delimiter_action(DWORD field, DWORD value) {
  BYTE* byte = delimiter_byte(field);
  if (byte == nullptr) return;
  *byte = static_cast<BYTE>(value);
  mark_settings_changed();
}

bool is_delimiter_parent(const SimpleGuiItem* parent) {
  const SimpleGuiItem* grand = parent != nullptr ? parent->parent_item() : nullptr;
  return grand != nullptr && (grand->record.simplegui_flags & MENU_VALUE) == 0 &&
         grand->record.simplegui_function == MENU_DELIMITERS &&
         (parent->record.simplegui_flags & MENU_VALUE) != 0;
}

}  // namespace

int menu_switching_synth() { return menu_busy; }

int menu_choice_checked(DWORD id, DWORD value, const SimpleGuiItem* parent) {
  if (reader_settings == nullptr) return 0;
  if (is_delimiter_parent(parent)) {
    BYTE* byte = delimiter_byte(id);
    return byte != nullptr && *byte == value ? 1 : 0;
  }
  if (const GlobalByte* row = global_byte_of(id)) return reader_settings->global.*row->field == value;
  switch (id) {
    case MENU_VOLUME:
    case MENU_SPEED: return value_set_checked(id, value);
    case MENU_SYNTH: return speech_link.current_unit == static_cast<LONG>(value);
    case MENU_SPEECH_ON: return option_value(OPTION_SPEECH_ON) == static_cast<LONG>(value);
    case MENU_VERBOSITY_SCHEME: return reader_settings->global.verbosity_scheme == value;
    case MENU_DETECTION_MAP:
      return detection_map_index(reader_settings->current_detect_map) == static_cast<LONG>(value);
    case MENU_SYNTH_LANGUAGE: {
      SynthUserSettings* user = menu_synth_user();
      return user != nullptr &&
             language_choice_of_value(static_cast<LONG>(user->record.screen_language)) ==
                 static_cast<int>(value);
    }
    case MENU_VOICE: return menu_synth_user() != nullptr && current_voice_number() == value;
    case MENU_ATTENUATION: return attenuation_level() == value;
    case MENU_CAPS: return option_value(OPTION_CAPS) == static_cast<LONG>(value);
    default: return output_checked(id, value);
  }
}

void menu_choice_action(DWORD id, DWORD value, int on, const SimpleGuiItem* parent) {
  if (reader_settings == nullptr) return;
  if (is_delimiter_parent(parent)) {
    if (!menu_choice_checked(id, value, parent)) delimiter_action(id, value);
    return;
  }
  if (repeats_nothing(id) && menu_choice_checked(id, value, parent)) return;
  if (const GlobalByte* row = global_byte_of(id)) {
    global_byte_action(*row, value);
    return;
  }
  switch (id) {
    case MENU_VOLUME:
    case MENU_SPEED: value_set_action(id, value); return;
    case MENU_SYNTH: switch_synth(value); return;
    case MENU_SPEECH_ON: speech_on_action(value); return;
    case MENU_VERBOSITY_SCHEME:
      set_current_scheme(value);
      apply_settings();
      return;
    case MENU_DETECTION_MAP: move_application_to_map(value); return;
    case MENU_SYNTH_LANGUAGE: choose_language(value); return;
    case MENU_VOICE: choose_voice(value); return;
    case MENU_ATTENUATION: set_attenuation_level(value); return;
    case MENU_CAPS:
      set_option(OPTION_CAPS, static_cast<LONG>(value), 0, 0);
      apply_settings();
      return;
    default: output_action(id, value, on); return;
  }
}

int menu_toggle_checked(DWORD id) {
  if (reader_settings == nullptr) return 0;
  OutputSettings* set = menu_output_settings();
  switch (id) {
    case MENU_REMOTE_LINK: {
      DWORD state = settings_menu_calls.remote_server_status();
      return state == REMOTE_STARTING || state == REMOTE_RUNNING;
    }
    case MENU_MONITOR_MARKERS: return set != nullptr && set->monitor_markers != 0;
    case MENU_BLANK_LINES: return set != nullptr && set->text_blanklines != 0;
    case MENU_LINKS: return set != nullptr && (set->text_attrs_low_word & LINK_ATTRIBUTE) != 0;
    default: return 0;
  }
}

void menu_toggle_action(DWORD id, int on) {
  if (reader_settings == nullptr) return;
  switch (id) {
    case MENU_REMOTE_LINK: switch_remote_link(); return;
    case MENU_MONITOR_MARKERS: set_option(OPTION_MONITOR_MARKERS, on, 0, 0); return;
    case MENU_BLANK_LINES: set_blank_lines(on); return;
    case MENU_LINKS: set_links(on); return;
    default: return;
  }
}
