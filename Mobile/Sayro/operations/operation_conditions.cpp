// The condition of a step: the status of the previous step, a setting (the parameter table,
// ids 1 to 18) or a state of the reader, the phone or the focus area (the variable table, ids
// 1 to 42). An id outside its table is unknown, and an unknown value never holds.
#include "area.h"
#include "focus.h"
#include "labels.h"
#include "options.h"
#include "operations_engine.h"
#include "patterns.h"
#include "phone_state.h"
#include "reader_settings.h"
#include "reader_situation.h"
#include "settings_schema.h"
#include "speech_server_link.h"
#include "system_info.h"

namespace {

constexpr DWORD PARAMETER_IDS = 19;  // 1..18
constexpr DWORD VARIABLE_IDS = 43;   // 1..42
constexpr DWORD LABEL_SCAN_COMPARE_TYPE = 105;
constexpr DWORD LABEL_OVERRIDE_ON = 3717;
constexpr DWORD LABEL_OVERRIDE_OFF = 3718;
constexpr LONG SIM_NOT_INSERTED_CODE = 0x88000064;
constexpr DWORD AREA_FLAG_BIT_9 = 0x200;

LONG one_or_two(bool on) { return on ? 2 : 1; }
LONG setting_plus_one(BYTE setting) { return static_cast<LONG>(setting) + 1; }

const GlobalSettings* global_settings() {
  return reader_settings != nullptr ? &reader_settings->global : nullptr;
}

bool speech_is_on() {
  LONG on = 0;
  return get_option(OPTION_SPEECH_ON, &on, OPTION_VOICE_ROLE, 0, 0) != 0 && on != 0;
}

// Parameter 11: bit 4 of the current record's `vf flags`, which the label-scan store of a
// label-scanning focus overrides.
bool columns_parameter(LONG* value) {
  OutputSettings* record = current_output_settings(reader_settings);
  if (record == nullptr) return false;
  *value = one_or_two((record->vf_flags & 0x10) != 0);
  Focus* focus = current_situation != nullptr ? current_situation->chosen_focus : nullptr;
  if (focus != nullptr && focus->CompareType() == LABEL_SCAN_COMPARE_TYPE) {
    DWORD word = label_store.word;
    if (word == LABEL_OVERRIDE_ON) *value = 2;
    if (word == LABEL_OVERRIDE_OFF) *value = 1;
  }
  return true;
}

int parameter_value(DWORD id, LONG* value) {
  const GlobalSettings* global = global_settings();
  const OPERATIONS_ENGINE_LINKS& links = operations_engine_links();
  switch (id) {
    case 5: *value = one_or_two(speech_link.handle != 0 && speech_is_on()); return 1;
    case 6: case 7: case 8: case 10: *value = 1; return 1;
    case 11: return columns_parameter(value) ? 1 : 0;
    case 12: case 14: *value = 2; return 1;
    case 16: *value = one_or_two(links.key_describe_mode() != 0); return 1;
    case 17: *value = one_or_two(links.command_timer_running() != 0); return 1;
    default: break;
  }
  if (global == nullptr) return 0;
  switch (id) {
    case 1: *value = setting_plus_one(global->announce_mag_change); return 1;
    case 2: *value = setting_plus_one(global->announce_braille_change); return 1;
    case 3: *value = setting_plus_one(global->braille_mag_change); return 1;
    case 4: *value = setting_plus_one(global->braille_braille_change); return 1;
    case 13: *value = setting_plus_one(global->click_read); return 1;
    case 15: *value = setting_plus_one(global->speech_when_phone_locked); return 1;
    case 18: *value = setting_plus_one(global->auto_speech); return 1;
    case 9: {
      OutputSettings* record = current_output_settings(reader_settings);
      if (record == nullptr) return 0;
      *value = setting_plus_one(record->physical_wrap);
      return 1;
    }
    default: return 0;
  }
}

// The state bytes of variables 2..13, 15..18, 20 and 26.
int state_of_variable(DWORD id) {
  using S = AREA_STATE;
  static constexpr S first_states[] = {S::checked, S::greyed,  S::readonly, S::default_control,
                                       S::orientation, S::scroll, S::focus, S::edit,
                                       S::heading, S::button, S::selected, S::busy};
  static constexpr S later_states[] = {S::expanded, S::sort, S::open, S::symbol};
  if (id >= 2 && id <= 13) return static_cast<int>(first_states[id - 2]);
  if (id >= 15 && id <= 18) return static_cast<int>(later_states[id - 15]);
  if (id == 20) return static_cast<int>(S::border);
  if (id == 26) return static_cast<int>(S::visited);
  return -1;
}

Area* focus_area_now() {
  return current_situation != nullptr ? current_situation->current_info.focus_area : nullptr;
}

// Variable 27: which comes first up the context area's parents, a screen or a window-level
// area of the focus analysis.
LONG context_area_placement() {
  Area* area = operations_engine.context_area;
  if (area == nullptr) return 0;
  const FocusInfo* info = current_situation != nullptr ? &current_situation->current_info : nullptr;
  for (Area* step = area->parent_area(); step != nullptr; step = step->parent_area()) {
    if (step->type == SCREEN) return 1;
    if (info != nullptr && (step == info->inner_window_area || step == info->top_window_area))
      return 2;
  }
  return 0;
}

bool phone_word_set(PHONE_STATE_WORD word) { return phone_state().word[word] > 0; }

LONG sim_state_value() {
  operations_engine_links().update_phone_status();
  if (phone_word_set(PS_SIM_NOT_INSERTED)) return 2;
  if (phone_word_set(PS_SIM_FAILED)) return 3;
  return 1;
}

LONG call_state_value() {
  operations_engine_links().update_phone_status();
  if (phone_word_set(PS_CALL_PRESENT)) {
    if (phone_word_set(PS_CALL_CONNECTED)) return 4;
    if (phone_word_set(PS_CALL_ON_HOLD)) return 5;
    if (phone_word_set(PS_DIALLING)) return 6;
    return 3;
  }
  return phone_word_set(PS_MISSED_CALL) ? 2 : 1;
}

bool device_locked() {
  read_lock_state();
  return phone_word_set(PS_LOCKED);
}

LONG oem_pattern_value(const WCHAR* pattern) {
  if (pattern == nullptr) return 0;
  WCHAR oem[sizeof(qvl_systeminfo.oem_info) / sizeof(WCHAR) + 1] = {};
  for (size_t i = 0; i + 1 < sizeof(oem) / sizeof(WCHAR); ++i) oem[i] = qvl_systeminfo.oem_info[i];
  return one_or_two(MatchPattern(oem, pattern, nullptr) != 0);
}

// Variables that need no focus area.
int reader_variable(DWORD id, const WCHAR* text, LONG* value) {
  const OPERATIONS_ENGINE_LINKS& links = operations_engine_links();
  ReaderSituation* situation = current_situation;
  switch (id) {
    case 22:
      *value = operations_engine.context_area != nullptr ? operations_engine.context_mark + 1 : 1;
      return 1;
    case 23: *value = one_or_two(links.pointer_button_held() != 0); return 1;
    case 27: *value = context_area_placement(); return 1;
    case 30: *value = static_cast<LONG>(focus_text_kind()) + 1; return 1;
    case 31: case 33: *value = 1; return 1;
    case 32: *value = 7; return 1;
    case 34: *value = static_cast<LONG>(operations_engine.recorded_focus_mode) + 1; return 1;
    case 35: *value = sim_state_value(); return 1;
    case 36: *value = call_state_value(); return 1;
    case 37:
      links.update_power_status();
      *value = phone_state().word[PS_BATTERY_PERCENT_UNKNOWN] + 1;
      return 1;
    case 38:
      links.update_phone_status();
      *value = phone_state().word[PS_RADIO_OFF] + 1;
      return 1;
    case 39: *value = one_or_two(device_locked()); return 1;
    case 40: *value = oem_pattern_value(text); return 1;
    case 41: *value = links.text_selection_state() + 1; return 1;
    case 42: {
      const GlobalSettings* global = global_settings();
      if (global != nullptr && global->speech_when_phone_locked != 0)
        *value = 2;
      else
        *value = device_locked() ? 1 : 2;
      return 1;
    }
    default: break;
  }
  if (situation == nullptr) return 0;
  switch (id) {
    case 19: *value = static_cast<LONG>(situation->current_info.focus_kind) + 1; return 1;
    case 24:
      *value = static_cast<LONG>(focus_mode_code(situation->reading_mode, situation->mode_flags)) + 1;
      return 1;
    case 25: *value = one_or_two((situation->mode_flags & MODE_DOCUMENT_READ) != 0); return 1;
    case 28: *value = one_or_two(situation->reading_mode == READ_PHYSICAL_WITH_CURSOR_KEYS); return 1;
    case 29: *value = one_or_two((situation->mode_flags & 0x10) != 0); return 1;
    default: return -1;  // a focus-area variable or none
  }
}

int focus_area_variable(DWORD id, LONG* value) {
  Area* area = focus_area_now();
  if (area == nullptr) return 0;
  int state = state_of_variable(id);
  if (state >= 0) {
    *value = area->states[state];
    return 1;
  }
  switch (id) {
    case 1: *value = static_cast<LONG>(stored_index_of_type(area->type)); return 1;
    case 14: *value = one_or_two((area->flags & AREA_FLAG_BIT_9) != 0); return 1;
    case 21: *value = 0; return 1;  // a byte that detection never fills
    default: return 0;
  }
}

int variable_value(DWORD id, const WCHAR* text, LONG* value) {
  if (id == 0 || id >= VARIABLE_IDS) return 0;
  int known = reader_variable(id, text, value);
  if (known >= 0) return known;
  return focus_area_variable(id, value);
}

}  // namespace

int evaluate_condition(const OPERATION_KEYTEST* condition, DWORD previous_status, LONG* value) {
  switch (condition->condition) {
    case TEST_RETURN:
      *value = static_cast<LONG>(previous_status);
      return 1;
    case TEST_PARAMETERS:
      if (condition->id == 0 || condition->id >= PARAMETER_IDS) return 0;
      return parameter_value(condition->id, value);
    case TEST_VARIABLES:
      return variable_value(condition->id, condition->text, value);
    default:
      return 0;
  }
}
