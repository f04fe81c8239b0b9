// The commands that keys and actions send to the reader window: the key's row by its kind,
// the special commands with their common tail, and the description of a key while keys are
// described.
#include <cstring>

#include "compatibility.h"
#include "detection_lock.h"
#include "hotkey_command.h"
#include "model_root.h"
#include "container.h"
#include "qvlwinhk.h"
#include "reader_dispatch.h"
#include "reader_levels.h"
#include "reader_links.h"
#include "reader_state.h"
#include "render.h"
#include "speech_server_link.h"
#include "utterance.h"
#include "virtual_key_map.h"

namespace {

constexpr DWORD PROMPT_LEVEL = 3;
constexpr int PROMPT_RENDER_MODE = 1;
constexpr DWORD READER_KEY_SLEEP_MS = 100;
constexpr DWORD SHORT_PAUSE_CODE = 0x10007;
constexpr DWORD SCREEN_BLACK = 0x42;  // BLACKNESS
constexpr UINT REDRAW_EVERYTHING = 0x185;
constexpr int LEAVE_READING_FOR_COMMAND = 66;
constexpr DWORD DESCRIBE_QUIET_MS = 300;
constexpr DWORD DESCRIBE_PAUSE_MS = 601;

void say(int prompt) { speak_prompt(prompt, PROMPT_LEVEL, PROMPT_RENDER_MODE); }

DWORD hotkey_mode() { return reader_command_links.hotkey_mode(); }
bool in_plain_modes() {
  DWORD mode = hotkey_mode();
  return mode == 0 || mode == 1 || mode == 10;
}
void mode_bits(DWORD set, DWORD clear) { reader_command_links.set_reader_mode_bits(set, clear); }

DWORD last_key_pressed() {
  const WINHOOK_SIT* sit = static_cast<const WINHOOK_SIT*>(winhook_sit);
  return sit != nullptr ? sit->last_key_down : 0;
}

void run_operation_key(const HOTKEY_COMMAND* row) {
  DWORD command = row->command;
  if (command != OPERATION_READER_KEY) repeat_count = command == last_command ? repeat_count + 1 : 0;
  if ((row->mode_mask & COMMAND_MODES_16_TO_19) != 0) reader_command_links.remember_mode_command(row->command_id);
  if (command == OPERATION_READER_KEY) {
    Sleep(READER_KEY_SLEEP_MS);
    if (last_key_pressed() == VIRTUAL_KEY_END_CALL) return;
  }
  reader_command_links.run_operation_and_speak(command, repeat_count, 1, 0, 0);
  if (command != OPERATION_READER_KEY) last_command = command;
}

// The black flash over the model's display and the redraw of every window.
void screen_refresh() {
  if (display != nullptr) {
    HDC screen = GetDC(nullptr);
    PatBlt(screen, 0, 0, display->width, display->height, SCREEN_BLACK);
    ReleaseDC(nullptr, screen);
  }
  ce_RedrawWindow(nullptr, nullptr, nullptr, REDRAW_EVERYTHING);
}

void allow_through() {
  if (!in_plain_modes()) return;
  say(PROMPT_ALLOW_THROUGH);
  mode_bits(READER_MODE_ALLOW_THROUGH, READER_MODE_HALTED);
}

void toggle_hot_keys() {
  if (in_plain_modes()) {
    mode_bits(READER_MODE_HALTED, READER_MODE_ALLOW_THROUGH);
    say(PROMPT_HOT_KEYS_OFF);
  } else if (hotkey_mode() == 6) {
    mode_bits(0, READER_MODE_ALLOW_THROUGH | READER_MODE_HALTED);
    say(PROMPT_HOT_KEYS_ON);
  }
}

// 1 when the common tail is to run.
int toggle_pause() {
  if (reader_situation_links.current_reading_mode() == 1) {
    paused = !paused;
    say(paused ? PROMPT_PAUSE_ON : PROMPT_PAUSE_OFF);
    if (paused) return 1;
  }
  screen_refresh();
  return 0;
}

void toggle_key_describe() {
  if (hotkey_mode() == HOTKEY_MODE_KEY_DESCRIBE) {
    mode_bits(0, READER_MODE_KEY_DESCRIBE);
    say(PROMPT_KEY_DESCRIBE_OFF);
  } else if (speech_link.handle != 0 && speech_link.speech_on) {
    mode_bits(READER_MODE_KEY_DESCRIBE, 0);
    say(PROMPT_KEY_DESCRIBE_ON);
  }
}

void menu_letter() {
  DWORD key = stored_key_value;
  stored_key_value = 0;
  if (key == 0) return;
  UINT character = MapVirtualKeyFallback(key & 0xFF, 2);
  if (character != 0) reader_command_links.activate_menu_letter(static_cast<WCHAR>(character));
}

// The numbers with an effect of their own; 1 when the common tail is to run.
int special_effect(DWORD number) {
  switch (number) {
    case SPECIAL_SHOW_MENU: reader_device_links.show_reader_menu(); return 1;
    case 3:
    case 844:
    case 845: reader_command_links.enter_or_leave_virtual_focus(number); return 1;
    case SPECIAL_STOP_SPEECH: stop_speech(); return 1;
    case SPECIAL_SCREEN_REFRESH: screen_refresh(); return 0;
    case SPECIAL_ALLOW_THROUGH: allow_through(); return 1;
    case SPECIAL_HOT_KEYS_TOGGLE: toggle_hot_keys(); return 1;
    case SPECIAL_NOTHING: return 0;
    case SPECIAL_PAUSE: return toggle_pause();
    case SPECIAL_FIND:
      if (reader_situation_links.current_reading_mode() != 0) reader_command_links.start_text_entry(PROMPT_FIND);
      return 1;
    case SPECIAL_ANTI_STUTTER:
      anti_stutter = !anti_stutter;
      say(anti_stutter ? PROMPT_ANTI_STUTTER_ON : PROMPT_ANTI_STUTTER_OFF);
      return 1;
    case SPECIAL_INFORMATION: reader_device_links.show_information_dialog(); return 1;
    case SPECIAL_KEY_DESCRIBE: toggle_key_describe(); return 1;
    case SPECIAL_MENU_LETTER: menu_letter(); return 1;
    default: return 1;
  }
}

void add_text_if_any(UString& utterance, const WCHAR* text, bool& said) {
  if (text == nullptr || text[0] == 0) return;
  utterance.add_text(text, 0);
  said = true;
}

bool describes_character() { return describe_char >= 32; }

// The command's part of a key description: its name, and for an operation what it does.
void describe_command(UString& utterance, const HOTKEY_COMMAND* row, bool& said) {
  bool character_row = row->kind == COMMAND_KIND_CHARACTER && describes_character();
  const WCHAR* name = character_row ? nullptr : reader_command_links.command_spoken_name(row);
  if (!character_row) describe_char = 0;
  if (row->kind != COMMAND_KIND_OPERATION) {
    if (character_row) {
      utterance.add_prompt(PROMPT_CHARACTER_KEY, 0);
      said = true;
    }
    add_text_if_any(utterance, name, said);
    last_command = 0;
    return;
  }
  DWORD command = row->command;
  repeat_count = command == last_command ? repeat_count + 1 : 0;
  if (reader_command_links.operation_has_actions(command)) {
    add_text_if_any(utterance, reader_command_links.operation_description(command), said);
    add_text_if_any(utterance, name, said);
    add_text_if_any(utterance, reader_command_links.operation_rule_text(command), said);
    add_text_if_any(utterance, reader_command_links.operation_map_text(command), said);
  }
  last_command = command;
}

bool is_reader_key(const HOTKEY_COMMAND* row) {
  return row != nullptr && row->kind == COMMAND_KIND_OPERATION && row->command == OPERATION_READER_KEY;
}

// While keys are described, the reader key still opens its mode, also in a hot-key mode that
// does not bind it, where it reaches the description: the sticky modes' mode binds no key. A
// sticky mode ends first, as the next key would have ended it. Only the key-describe mode of
// its own names every key. True when the reader key ran.
bool reader_key_opened_its_mode(const HOTKEY_COMMAND* row) {
  if (!is_reader_key(row) || hotkey_mode() == HOTKEY_MODE_KEY_DESCRIBE) return false;
  if (hotkey_mode() == HOTKEY_MODE_STICKY) reader_device_links.cancel_sticky_modes();
  run_key_command(RSIT_KEY_ACTION, reinterpret_cast<LPARAM>(row));
  return true;
}

}  // namespace

void run_key_command(WPARAM code, LPARAM data) {
  if (code == RSIT_SPECIAL_COMMAND) {
    run_special_command(static_cast<DWORD>(data));
    return;
  }
  const HOTKEY_COMMAND* row = reinterpret_cast<const HOTKEY_COMMAND*>(data);
  reader_command_links.count_command_use(row->command_id);
  if (row->kind == COMMAND_KIND_OPERATION) {
    run_operation_key(row);
    return;
  }
  last_command = 0;
  if (row->kind == COMMAND_KIND_SPECIAL) run_special_command(row->command);
  if (row->kind == COMMAND_KIND_TEXT_ENTRY && reader_command_links.text_entry_active())
    reader_command_links.text_entry_key(row->command, 0, 1);
  if (row->kind == COMMAND_KIND_READING_CURSOR) reader_command_links.enter_or_leave_virtual_focus(row->command);
}

void run_special_command(DWORD number) {
  if (reader_command_links.continuous_reading_active())
    reader_command_links.leave_continuous_reading(LEAVE_READING_FOR_COMMAND);
  if (!special_effect(number)) return;
  reader_device_links.run_sticky_mode_command(number);
  reader_settings_links.param_mode_command(number, 0);
}

void announce_key_command(WPARAM code, DWORD key_press) {
  DWORD key_flag = code == RSIT_ANNOUNCE_KEY_18 ? 32 : 0;
  const HOTKEY_COMMAND* row = reader_command_links.find_command_for_key(key_press, key_flag);
  if (reader_key_opened_its_mode(row)) return;
  UString utterance;
  bool said = false;
  if (row == nullptr)
    last_command = 0;
  else
    describe_command(utterance, row, said);
  if (said) utterance.add_item(SHORT_PAUSE_CODE, 0);
  bool quiet = false;
  DWORD since = GetTickCount() - describe_time;
  if (!describes_character()) {
    bool nameless = reader_command_links.key_name(key_press) == nullptr;
    if (!said && nameless && since < DESCRIBE_PAUSE_MS) {
      if (since < DESCRIBE_QUIET_MS)
        quiet = true;
      else
        utterance.add_item(SHORT_PAUSE_CODE, 0);
    } else {
      said = true;
    }
    const WCHAR* combination = reader_command_links.describe_key_combination(key_press);
    if (combination != nullptr && combination[0] != 0) utterance.add_text(combination, 0);
  } else {
    // A typed character is read as a character (its name for punctuation), not as text.
    MCHAR character = default_mchar;
    character.code = character.displayed_code = describe_char;
    utterance.add_mchar(&character, &char_levels, 0, 0, 0);
    said = true;
  }
  if (said) describe_time = GetTickCount();
  reader_command_links.release_description_texts();
  utterance.flush();
  if (!quiet && utterance.block_count != 0) utterance.render(said ? 1 : 0);
  describe_char = 0;
}
