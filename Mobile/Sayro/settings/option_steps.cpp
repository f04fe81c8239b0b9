// Stepping an option one value up or down, and toggling an on/off option.
#include "option_links.h"
#include "option_values.h"
#include "options.h"
#include "reader_settings.h"
#include "settings_change_links.h"
#include "settings_lifecycle.h"
#include "settings_schema.h"
#include "speech_server_link.h"
#include "synth_languages.h"
#include "synth_params.h"
#include "synth_voices.h"
#include "verbosity.h"

namespace {

constexpr LONG PUNCTUATION_LEVELS = 5;

LONG stored_value(DWORD option_id) {
  LONG value = 0;
  get_option(option_id, &value, OPTION_VOICE_ROLE, 0, 0);
  return value;
}

void step_synth_value(DWORD option_id, int steps) {
  int p = synth_param_of_option(option_id);
  if (p < 0) return;
  LONG live = speech_link.live_values != nullptr ? speech_link.live_values[p] : 0;
  set_param_value(p, param_step_clamped(p, live, steps));
  apply_settings_and_refresh_menu(0);
}

void step_language(int steps) {
  int language = param_index(PARAM_LANGUAGE);
  const SynthUserSettings* user =
      reader_settings != nullptr ? reader_settings->current_synth_user : nullptr;
  if (language < 0 || user == nullptr) return;
  LONG current = static_cast<LONG>(user->record.screen_language);
  set_option(OPTION_LANGUAGE, param_step_wrapped(language, current, steps), 0, 0);
}

bool scheme_qualifies(DWORD index) {
  const VerbosityScheme& scheme = reader_settings->speech_schemes[index];
  bool empty_user_slot = index >= SYSTEM_SCHEMES && scheme.kind == 1 && scheme.name == nullptr;
  return (scheme.flags & 1) != 0 && !empty_user_slot;
}

// The next scheme that qualifies after the current one, every index a candidate; the current
// one stays when none does.
void step_scheme_forward() {
  if (reader_settings == nullptr) return;
  DWORD start = current_scheme();
  DWORD found = start;
  for (DWORD index = (start + 1) % SCHEMES_PER_OUTPUT; index != start;
       index = (index + 1) % SCHEMES_PER_OUTPUT) {
    if (scheme_qualifies(index)) {
      found = index;
      break;
    }
  }
  set_current_scheme(found);
}

LONG next_caps(LONG caps) {
  if (caps == 0) return 1;
  if (caps == 1) return synth_has_special_code(0) ? 2 : 0;
  return 0;
}

LONG previous_caps(LONG caps) {
  bool special = synth_has_special_code(0);
  if (caps == 0) return special ? 2 : 1;
  return special && reader_settings != nullptr ? reader_settings->global.caps_type : 0;
}

void cycle_synthesiser(bool forward) { synth_choice_calls.cycle_synth(forward, nullptr, nullptr); }

// The byte an on/off option of the current record or the global settings holds; false when
// the option has none.
bool stored_byte(DWORD option_id, BYTE* value) {
  if (reader_settings == nullptr) return false;
  const OutputSettings* record = current_output_settings(reader_settings);
  switch (option_id) {
    case OPTION_COLUMNS:
      if (record == nullptr) return false;
      *value = record->columns;
      return true;
    case OPTION_MONITOR_MARKERS:
      if (record == nullptr) return false;
      *value = record->monitor_markers;
      return true;
    case OPTION_SPEECH_WHEN_PHONE_LOCKED:
      *value = reader_settings->global.speech_when_phone_locked;
      return true;
    case OPTION_VERBOSE_ALPHABET:
      *value = reader_settings->global.verbose_alphabet;
      return true;
    default:
      return false;
  }
}

}  // namespace

void next_option_value(DWORD option_id, DWORD, DWORD) {
  switch (option_id) {
    case OPTION_VOLUME:
    case OPTION_SPEED:
      step_synth_value(option_id, 1);
      break;
    case OPTION_SYNTH_INDEX:
      cycle_synthesiser(true);
      break;
    case OPTION_PUNCTUATION:
      set_option(option_id, (stored_value(option_id) + 1) % PUNCTUATION_LEVELS, 0, 0);
      break;
    case OPTION_CAPS:
      set_option(option_id, next_caps(stored_value(option_id)), 0, 0);
      break;
    case OPTION_CHAR_ECHO:
      set_option(option_id, stored_value(option_id) + 1, 0, 0);
      break;
    case OPTION_LANGUAGE:
      step_language(1);
      break;
    case OPTION_VERBOSITY:
      step_scheme_forward();
      break;
    default:
      break;
  }
}

void previous_option_value(DWORD option_id, DWORD, DWORD) {
  switch (option_id) {
    case OPTION_VOLUME:
    case OPTION_SPEED:
      step_synth_value(option_id, -1);
      break;
    case OPTION_SYNTH_INDEX:
      cycle_synthesiser(false);
      break;
    case OPTION_PUNCTUATION: {
      LONG level = stored_value(option_id);
      set_option(option_id, level == 0 ? PUNCTUATION_LEVELS - 1 : level - 1, 0, 0);
      break;
    }
    case OPTION_CAPS:
      set_option(option_id, previous_caps(stored_value(option_id)), 0, 0);
      break;
    case OPTION_CHAR_ECHO:
      set_option(option_id, stored_value(option_id) - 1, 0, 0);
      break;
    case OPTION_LANGUAGE:
      step_language(-1);
      break;
    default:
      break;
  }
}

void toggle_option(DWORD option_id, DWORD part, DWORD bit) {
  switch (option_id) {
    case OPTION_VF_LOCK:
      vf_lock_flag = vf_lock_flag == 0 ? 1 : 0;
      break;
    case OPTION_VF_REMEMBER: {
      DWORD* flags = current_vf_flags();
      if (flags != nullptr && (*flags & VF_BLOCKS_REMEMBER) == 0) *flags ^= VF_REMEMBER_POSITION;
      break;
    }
    case OPTION_VF_AUTO_SWITCH:
    case OPTION_VF_AUTO_SCROLL:
    case OPTION_VF_STICKY_INTERACTIVE: {
      const OutputSettings* record = current_output_settings(reader_settings);
      if (record != nullptr)
        set_option(option_id, (record->vf_flags & vf_flag_of_option(option_id)) == 0, 0, 0);
      break;
    }
    case OPTION_SPEECH_ON:
      set_option(option_id, speech_link.speech_on ? 0 : 1, 0, 0);
      break;
    case OPTION_ATTRIBUTE:
    case OPTION_MAGNIFY_ON: {
      LONG value = 0;
      if (get_option(option_id, &value, OPTION_VOICE_ROLE, part, bit))
        set_option(option_id, value == 0 ? 1 : 0, part, bit);
      break;
    }
    default: {
      BYTE value = 0;
      if (stored_byte(option_id, &value)) set_option(option_id, value == 0 ? 1 : 0, 0, 0);
      break;
    }
  }
}
