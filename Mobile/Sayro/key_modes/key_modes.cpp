// Key modes and the parameter-adjust mode.
#include "key_modes.h"

#include <new>

#include "action_executor.h"
#include "focus_announcement.h"
#include "keyboard_modes.h"
#include "operations_engine.h"
#include "option_links.h"
#include "options.h"
#include "reader_dispatch.h"
#include "reader_links.h"
#include "reader_settings.h"
#include "reader_windows.h"
#include "settings_change_links.h"
#include "settings_lifecycle.h"
#include "speech_server_link.h"
#include "spoken_history.h"
#include "synth_params.h"
#include "utterance.h"

KeyModeState key_mode_state;

namespace {

struct KeyModeRow {
  DWORD mode_bit;
  DWORD setting;
};

constexpr KeyModeRow key_mode_rows[KEY_MODE_ROWS] = {
    {0, 0},          {0x10000, 0},    {0x20000, 0}, {0x40000, 0},
    {0x80000, 1},    {0x80000, 2},    {0x80000, 1837}, {0x80000, 31},
    {0x80000, 1124}, {0x80000, 32},   {0x80000, 7}};

constexpr DWORD SETTING_VOLUME = 1;
constexpr DWORD SETTING_SPEED = 2;
constexpr DWORD SETTING_PUNCTUATION = 31;
constexpr DWORD SETTING_CAPITALS = 32;
constexpr DWORD SETTING_CHAR_ECHO = 1124;
constexpr DWORD SETTING_VERBOSITY = 1837;
constexpr DWORD OPTION_SPEECH_ON = 17;

// The key timeout runs from the mode's opening, the command timeout from the last command run
// in it; the keys and timing page names each setting by its time.
constexpr UINT key_timeout_ms[] = {0, 1000, 1500, 2000, 5000, 10000};
constexpr UINT command_timeout_ms[] = {0, 500, 1000, 1500, 2000, 5000, 10000};

template <size_t N>
UINT timeout_of(const UINT (&table)[N], BYTE setting) {
  return setting < N ? table[setting] : 0;
}

// The timers are the reader window's own (timers 18 and 20 of its procedure).
HWND reader_window() { return reader_windows.reader_window; }

void stop_timer(UINT_PTR* timer, UINT_PTR id) {
  if (*timer == 0) return;
  KillTimer(reader_window(), id);
  *timer = 0;
}

void restart_timer(UINT_PTR* timer, UINT_PTR id, UINT milliseconds) {
  stop_timer(timer, id);
  if (milliseconds == 0) return;
  *timer = SetTimer(reader_window(), id, milliseconds, nullptr) != 0 ? id : 0;
}

void stop_key_timer() { stop_timer(&key_mode_state.key_timer, READER_TIMER_KEY_TIMEOUT); }
void stop_command_timer() {
  stop_timer(&key_mode_state.command_timer, READER_TIMER_COMMAND_TIMEOUT);
}

const GlobalSettings* global_settings() {
  return reader_settings != nullptr ? &reader_settings->global : nullptr;
}

BYTE key_timeout_setting() {
  const GlobalSettings* global = global_settings();
  return global != nullptr ? global->sayro_key_timeout : 0;
}

BYTE command_timeout_setting() {
  const GlobalSettings* global = global_settings();
  return global != nullptr ? global->sayro_command_timeout : 0;
}

bool is_selectable(DWORD setting) {
  switch (setting) {
    case SETTING_VOLUME: return param_index(PARAM_VOLUME) != -1;
    case SETTING_SPEED: return param_index(PARAM_SPEED) != -1;
    case SETTING_PUNCTUATION:
    case SETTING_CAPITALS:
    case SETTING_CHAR_ECHO:
    case SETTING_VERBOSITY: return speech_link.current_unit != -1;
    default: return false;
  }
}

void announce_param(DWORD setting, int with_name) {
  if (setting == 0) return;
  key_mode_state.announce_name = with_name;
  UString* target = key_mode_state.caller_utterance != nullptr ? key_mode_state.caller_utterance
                                                                : key_mode_state.command_utterance;
  announce_option(setting, target, 0, 0);
  key_mode_state.announce_name = 1;
}

void leave_param_setting() {
  if (key_mode_state.setting == 0) return;
  if (!key_mode_state.quiet) announce_param(key_mode_state.setting, 1);
  key_mode_state.setting = 0;
  save_settings();
}

// The synthesiser's value sets hold absolute values; the options count from the minimum.
void fill_from_synth_set(const DWORD* values, int count, SynthParamIndex which) {
  const PARAM_DESCRIPTION* row = param_row(param_index(which));
  if (row == nullptr) return;
  for (int i = 0; i < count; ++i) key_mode_state.allowed[i + 1] = LONG(values[i]) - row->minimum;
}

void fill_list(const LONG* values, int count, int first) {
  for (int i = 0; i < count; ++i) key_mode_state.allowed[first + i] = values[i];
}

void fill_allowed_values(DWORD setting) {
  const SynthSystemSettings* system =
      reader_settings != nullptr ? reader_settings->current_synth_system : nullptr;
  // The four system schemes: 0 text only, then 1 to 3 the others by their numbers.
  static constexpr LONG verbosity[] = {1, 2, 3, 4};
  static constexpr LONG punctuation[] = {0, 1, 2, 3, 4};
  // The fourth value is 4, which the option setter stores as 0.
  static constexpr LONG char_echo[] = {3, 0, 1, 4};
  static constexpr LONG capitals[] = {0, 1, 2};
  switch (setting) {
    case SETTING_VOLUME:
      if (system != nullptr) fill_from_synth_set(system->record.volume10, 10, PARAM_VOLUME);
      break;
    case SETTING_SPEED:
      if (system != nullptr) fill_from_synth_set(system->record.speed9, 9, PARAM_SPEED);
      break;
    case SETTING_VERBOSITY: fill_list(verbosity, 4, 0); break;
    case SETTING_PUNCTUATION: fill_list(punctuation, 5, 0); break;
    case SETTING_CHAR_ECHO: fill_list(char_echo, 4, 0); break;
    case SETTING_CAPITALS: fill_list(capitals, 3, 0); break;
    default: break;
  }
}

LONG current_value(DWORD setting) {
  LONG value = -1;
  if (!is_selectable(setting) || !get_option(setting, &value, 0, 0, 0)) return -1;
  return value;
}

void enter_param_setting(DWORD setting) {
  leave_param_setting();
  key_mode_state.setting = setting;
  for (LONG& value : key_mode_state.allowed) value = -1;
  key_mode_state.start_value = current_value(setting);
  fill_allowed_values(setting);
}

void set_key_mode(DWORD bit, DWORD setting) {
  if (key_mode_state.mode_bit == KEY_MODE_TIMEOUT_BIT) {
    stop_key_timer();
    spoken_history.recording = true;
  }
  if (key_mode_state.mode_bit == KEY_MODE_PARAMETER_BIT) leave_param_setting();
  key_mode_state.mode_bit = bit;
  if (bit == 0) {
    stop_key_timer();
    stop_command_timer();
    save_settings();
  } else if (bit == KEY_MODE_TIMEOUT_BIT) {
    spoken_history.recording = false;
    restart_timer(&key_mode_state.key_timer, READER_TIMER_KEY_TIMEOUT,
                  timeout_of(key_timeout_ms, key_timeout_setting()));
  } else if (bit == KEY_MODE_PARAMETER_BIT) {
    enter_param_setting(setting);
  }
}

void add_refusal(UString* utterance) {
  if (utterance != nullptr) utterance->add_prompt(PROMPT_REFUSAL, 0);
}

void set_param_value(LONG value) {
  set_option(key_mode_state.setting, value, 0, 0);
  mark_settings_changed();
  apply_settings();
  mark_current_map_changed();
}

// The index to step to from v (-1: none); *above_all when v is above every allowed value. A
// value between two allowed values is said as the larger one's step (a speed or volume the dial
// did not set), so Up goes on past that one and Down to the smaller.
int step_target(LONG v, bool up, bool* above_all) {
  const LONG* allowed = key_mode_state.allowed;
  int first = allowed[0] == -1 ? 1 : 0;
  int last = first;
  while (last < 11 && allowed[last] != -1) ++last;  // one past the list's end
  *above_all = false;
  for (int i = first; i < last; ++i) {
    if (allowed[i] == v) return up ? i + 1 : i - 1;
    if (allowed[i] > v) return up ? i + 1 : i - 1;
  }
  *above_all = true;
  return -1;
}

int step_value(bool up, DWORD from_operation) {
  UString* utterance = key_mode_state.command_utterance;
  LONG v = current_value(key_mode_state.setting);
  if (v == -1) {
    add_refusal(utterance);
    return 0;
  }
  bool above_all = false;
  int target = step_target(v, up, &above_all);
  if (above_all) return 0;
  mark_current_map_changed();
  int result = 0;
  if (target >= 0 && target < KEY_MODE_ALLOWED_VALUES && key_mode_state.allowed[target] != -1) {
    set_param_value(key_mode_state.allowed[target]);
    result = 1;
  }
  if (!from_operation) announce_param(key_mode_state.setting, 0);
  return result;
}

void leave_key_mode(DWORD from_operation) {
  select_param_mode(from_operation ? 1 : 0, nullptr);
  key_mode_state.quiet = 0;
}

int parameter_command(DWORD command, DWORD from_operation) {
  DWORD setting = key_mode_state.setting;
  if (command == CMD_SMART_BACK || command == CMD_SMART_PARAM_LEFT_SOFT) {
    leave_key_mode(from_operation);
    return 1;
  }
  if (command == CMD_SMART_PARAM_BACK) {
    set_param_value(key_mode_state.start_value);
    leave_key_mode(from_operation);
    return 1;
  }
  if (command == CMD_SMART_PARAM_RIGHT_SOFT) {
    announce_param(setting, 1);
    return 0;
  }
  if (command == CMD_SMART_PARAM_0 && setting == SETTING_VOLUME) {
    toggle_option(OPTION_SPEECH_ON, 0, 0);
    announce_option(OPTION_SPEECH_ON, key_mode_state.command_utterance, 0, 0);
    key_mode_state.quiet = 1;
    select_param_mode(0, nullptr);
    key_mode_state.quiet = 0;
    return 0;
  }
  if (command >= CMD_SMART_PARAM_0 && command <= CMD_SMART_PARAM_9) {
    LONG value = key_mode_state.allowed[command - CMD_SMART_PARAM_0];
    if (value == -1) {
      add_refusal(key_mode_state.command_utterance);
      return 1;
    }
    set_param_value(value);
    select_param_mode(0, nullptr);
    return 0;
  }
  if (command == CMD_SMART_PARAM_UP || command == CMD_SMART_PARAM_DOWN) {
    return step_value(command == CMD_SMART_PARAM_UP, from_operation);
  }
  if (command == CMD_SMART_PARAM_LEFT || command == CMD_SMART_PARAM_RIGHT) {
    add_refusal(key_mode_state.command_utterance);
    return 0;
  }
  if (command == CMD_SMART_PARAM_ENTER) {
    if (!from_operation) {
      leave_key_mode(0);
      return 1;
    }
    key_mode_state.quiet = 1;
    announce_param(setting, 1);
    select_param_mode(1, nullptr);
    key_mode_state.quiet = 0;
    return 1;
  }
  return 0;
}

void timeout_expired(UINT_PTR* timer, UINT_PTR id) {
  if (*timer == 0) return;
  reader_command_links.run_operation_and_speak(OPERATION_KEY_TIMEOUT, 0, 0, 0, 0);
  if (*timer == 0) return;
  stop_timer(timer, id);
  param_mode_command(CMD_SMART_BACK, 0);
}

void param_mode_command_link(DWORD number, DWORD data) { param_mode_command(number, data); }

DWORD current_key_mode() { return key_mode_state.index; }

int select_param_mode_link(DWORD index, UString* utterance) {
  return select_param_mode(index, utterance);
}

}  // namespace

void reset_key_modes() {
  key_mode_state = KeyModeState{};
  key_mode_state.announce_name = 1;
  for (LONG& value : key_mode_state.allowed) value = -1;
}

int select_param_mode(DWORD index, UString* utterance) {
  key_mode_state.caller_utterance = utterance;
  if (index >= KEY_MODE_ROWS) {
    key_mode_state.caller_utterance = nullptr;
    return 1;
  }
  const KeyModeRow& row = key_mode_rows[index];
  if (row.setting != 0 && !is_selectable(row.setting)) {
    key_mode_state.caller_utterance = nullptr;
    return 0;
  }
  set_reader_mode_bits(row.mode_bit, KEY_MODE_BITS);
  if (index != key_mode_state.index) {
    if (row.mode_bit == key_mode_state.mode_bit && row.mode_bit == KEY_MODE_PARAMETER_BIT) {
      enter_param_setting(row.setting);
    } else {
      set_key_mode(row.mode_bit, row.setting);
    }
    key_mode_state.index = index;
    // The verbosity dial says the scheme in force as it opens, so that the user knows where the
    // digits and Up and Down start from.
    if (row.setting == SETTING_VERBOSITY) announce_param(row.setting, 1);
  }
  key_mode_state.caller_utterance = nullptr;
  return 1;
}

int param_mode_command(DWORD command, DWORD from_operation) {
  UString* utterance = new (std::nothrow) UString;
  UString* outer = key_mode_state.command_utterance;
  key_mode_state.command_utterance = utterance;
  int result = 0;
  if (key_mode_state.setting == 0) {
    if (command == CMD_SMART_BACK) select_param_mode(0, nullptr);
  } else {
    result = parameter_command(command, from_operation);
  }
  key_mode_state.command_utterance = outer;
  if (utterance != nullptr && utterance->block_count != 0) utterance->render(1);
  delete utterance;
  return result;
}

void restart_command_timer(DWORD command, UString* utterance) {
  if (command == CMD_SMART_EXT_BACK || command == CMD_SMART_KEY_MODE3_BACK ||
      command == CMD_SMART_PARAM_BACK) {
    select_param_mode(0, utterance);
    return;
  }
  if (key_mode_state.mode_bit != KEY_MODE_TIMEOUT_BIT) return;
  // The mode's own prompt is left out of the spoken history; what its commands say is kept.
  spoken_history.recording = true;
  stop_key_timer();
  restart_timer(&key_mode_state.command_timer, READER_TIMER_COMMAND_TIMEOUT,
                timeout_of(command_timeout_ms, command_timeout_setting()));
}

void key_timeout_expired() {
  timeout_expired(&key_mode_state.key_timer, READER_TIMER_KEY_TIMEOUT);
}

void command_timeout_expired() {
  timeout_expired(&key_mode_state.command_timer, READER_TIMER_COMMAND_TIMEOUT);
}

int command_timer_running() { return key_mode_state.command_timer != 0 ? 1 : 0; }

int param_announce_value_only() {
  return key_mode_state.index != 0 && key_mode_state.announce_name == 0 ? 1 : 0;
}

void fill_key_mode_links(READER_SETTINGS_LINKS* settings) {
  settings->param_mode_command = param_mode_command_link;
  settings->key_timeout_expired = key_timeout_expired;
  settings->command_timeout_expired = command_timeout_expired;
}
void fill_key_mode_links(OPERATIONS_ENGINE_LINKS* engine) {
  engine->command_timer_running = command_timer_running;
  engine->restart_command_timer = restart_command_timer;
}
void fill_key_mode_links(ACTION_EXECUTOR_LINKS* executor) { executor->select_param_mode = select_param_mode_link; }
void fill_key_mode_links(OPTION_LINKS* option_entries) {
  option_entries->announce_value_only = param_announce_value_only;
}
void fill_key_mode_links(FOCUS_CHANGE_LINKS* focus) { focus->parameter_key_mode = current_key_mode; }
