// The prompts and texts that name an operation's parameter and an option's value, and the mode
// of the current focus.
#include "heap_strings.h"
#include "language_prompts.h"
#include "operation.h"
#include "option_links.h"
#include "option_prompts.h"
#include "options.h"
#include "qvl_pro_s.h"
#include "verbosity.h"

using namespace option_prompt;

namespace {

struct COMMAND_PROMPT {
  DWORD command;
  DWORD prompt;
};

// The reader commands an operation of type 70 runs, with their prompts; its parameter range
// 0..26 counts these pairs.
constexpr COMMAND_PROMPT reader_commands[] = {
    {1, CMD_HOTKEY_CONTROL_PANEL},
    {735, CMD_HOTKEY_POPUP_MENU},
    {203, CMD_HOTKEY_TRAIN_WINDOWS},
    {386, CMD_HOTKEY_TRAIN_WINDOWS_DELAY},
    {388, CMD_HOTKEY_GRAPHIC_TEACH},
    {389, CMD_HOTKEY_GRAPHIC_AUTO_TRAIN},
    {387, CMD_HOTKEY_GRAPHIC_AUTO_TRAIN_EXIT},
    {200, CMD_HOTKEY_SCREEN_REFRESH},
    {492, CMD_HOTKEY_SCREEN_PAUSE},
    {201, CMD_HOTKEY_NEXT_OFF},
    {202, CMD_HOTKEY_TOGGLE},
    {219, CMD_HOTKEY_HELP},
    {696, CMD_APP_KEYS},
    {697, CMD_HOTKEY_SCREEN_GRAB},
    {204, CMD_MAGNIFY_LINEVIEW_WINDOW},
    {216, CMD_MAGNIFY_LINEVIEW_DOCUMENT},
    {705, CMD_MAGNIFY_LINEVIEW_WINDOW_FOCUS},
    {706, CMD_MAGNIFY_LINEVIEW_DOCUMENT_FOCUS},
    {842, CMD_DOCREADER},
    {736, CMD_HOTKEY_KEY_DESCRIBE},
    {537, CMD_HOTKEY_ANTI_STUTTER},
    {141, CMD_mute_},
    {3, CMD_CONT_READ_MODE},
    {845, CMD_CONT_READ_MODE_FROM_MOUSE},
    {511, CMD_VF_SEARCH_VF},
    {828, CMD_ALT_MENU},
    {796, CMD_GUI_CLOSE},
};

DWORD reader_command_prompt(DWORD command) {
  for (const COMMAND_PROMPT& pair : reader_commands)
    if (pair.command == command) return pair.prompt;
  return null;
}

DWORD command_row_prompt(DWORD command) {
  DWORD prompt = option_links().command_prompt(command);
  return prompt != 0 ? prompt : static_cast<DWORD>(null);
}

// The first prompt of the family that names a parameter of the type, or 0 when the type names
// it otherwise.
DWORD parameter_family(DWORD type) {
  switch (type) {
    case 1: case 2: return OP_SCREEN_NAME;
    case 4: return spell_;
    case 12: case 36: return rp_bits;
    case 13: case 14: case 55: return ACTION_NAME;
    case 20: return OP_MOVE_VF_PLACE;
    case 22: return OP_CHANGE_FOCUS_LIST;
    case 26: return OP_CLICK_VF_LIST;
    case 29: return OP_BRAILLE_MOVE_AMOUNT;
    case 33: return SEARCH_DIRECTION_DESC;
    case 44: return OP_SPEECH_PRIORITY_LIST;
    case 45: return OP_DRAG_VF_LIST;
    case 60: case 79: return LIST_TYPE;
    case 61: case 78: return LIST_TYPE_EXACT;
    case 66: return OP_MOVE_LIVE_PLACE;
    case 69: return OP_BRAILLE_FUNC_LIST;
    case 71: return OP_SMART_MODE;
    case 72: case 73: return SYSTEM_STATUS_TYPE;
    case 75: return RESPEAK_TYPE;
    case 81: return SMART_PARAM_COMMANDS;
    default: return 0;
  }
}

bool is_option_type(DWORD type) {
  return (type >= 6 && type <= 10) || type == 39;
}

// Action classes whose parameter texts are left empty.
bool is_silent_action_class(DWORD action_class) {
  return action_class == 8 || action_class == 13 || action_class == 14;
}

WCHAR* prompt_text(DWORD prompt) {
  WCHAR* text = nullptr;
  NewString(&text, qvlpro_GetPromptW(static_cast<int>(prompt)));
  return text;
}

WCHAR* empty_text() {
  WCHAR* text = nullptr;
  NewString(&text, u"");
  return text;
}

}  // namespace

DWORD option_value_prompt(LONG parameter, DWORD type) {
  if (type < 1 || type > 81) return OP_SCREEN_NAME;
  DWORD p = static_cast<DWORD>(parameter);
  DWORD family = parameter_family(type);
  if (family != 0) return family + p;
  if (is_option_type(type)) return option_info_row(p)->name_prompt;
  switch (type) {
    case 51: case 56: return option_links().element_kind_prompt(p);
    case 58: case 59: return verbosity_state_prompt(p & 0xFFFF);
    case 70: return reader_command_prompt(p);
    case 74: return command_row_prompt(p);
    default: return OP_SCREEN_NAME;
  }
}

WCHAR* parameter_value_text(LONG parameter, DWORD type) {
  if ((type == 4 && parameter == 1) || ((type == 1 || type == 2) && parameter == 32))
    return empty_text();
  DWORD action_class = 0;
  if (type == 14 || type == 55) action_class = option_links().operation_class(parameter);
  if (type == 55 && is_silent_action_class(action_class)) return empty_text();
  WCHAR* text = nullptr;
  if (type == 14 || type == 55) NewString(&text, qvlpro_GetPromptW(ACTION_TYPE + action_class));
  AddString(&text, qvlpro_GetPromptW(static_cast<int>(option_value_prompt(parameter, type))));
  return text;
}

WCHAR* operation_parameter_text(const Operation* operation, LONG parameter) {
  return parameter_value_text(parameter, operation->op.id);
}

WCHAR* option_value_text(LONG value, DWORD option_id) {
  if (option_id == OPTION_LANGUAGE) return language_name(static_cast<DWORD>(value));
  return prompt_text(option_value_name(value, option_id));
}

WCHAR* operation_value_text(const Operation* operation, LONG value) {
  return option_value_text(value, operation->op.param);
}

DWORD focus_mode_code(DWORD kind, DWORD flags) {
  switch (kind) {
    case 0:
      return 0;
    case 1:
      switch (flags & 0x13) {
        case 0: return 2;
        case 1: return 3;
        case 2: return 4;
        case 0x10: return 7;
        case 0x11: return 8;
        case 0x12: return 9;
        default: return 1;
      }
    case 2: {
      constexpr DWORD by_flags[] = {6, 1, 5, 2};
      return by_flags[flags & 3];
    }
    default:
      return kind;
  }
}

DWORD focus_mode_code_prompt(DWORD code) {
  return option_value_name(static_cast<LONG>(code), OPTION_MODE);
}

DWORD focus_mode_prompt(DWORD kind, DWORD flags) {
  return focus_mode_code_prompt(focus_mode_code(kind, flags));
}
