// Key modes: the short-lived modes of the keypad (the key-timeout mode, key modes 2 and 3, and
// the parameter-adjust mode that turns the keypad into a dial for one setting), their reader
// mode bits, the key and command timeouts (timers 18 and 20 of the reader window) and the
// parameter-adjust commands. Reader thread only.
#pragma once

#include <windows.h>

class UString;

constexpr DWORD KEY_MODE_ROWS = 11;
constexpr DWORD KEY_MODE_TIMEOUT_BIT = 0x10000;
constexpr DWORD KEY_MODE_PARAMETER_BIT = 0x80000;
constexpr DWORD KEY_MODE_BITS = 0xF4000;  // cleared before a row's bit is set
constexpr int KEY_MODE_ALLOWED_VALUES = 12;
constexpr int PROMPT_REFUSAL = 2100;
constexpr DWORD OPERATION_KEY_TIMEOUT = 608;

// Commands of the key modes.
constexpr DWORD CMD_SMART_BACK = 851;
constexpr DWORD CMD_SMART_EXT_BACK = 872;
// The back key of key mode 3 (hot-key mode 18, whose commands 891..911 have no rows in the
// command table): leaves the key mode like the back keys of the other modes.
constexpr DWORD CMD_SMART_KEY_MODE3_BACK = 893;
constexpr DWORD CMD_SMART_PARAM_HOME = 912;
constexpr DWORD CMD_SMART_PARAM_LEFT_SOFT = 913;
constexpr DWORD CMD_SMART_PARAM_BACK = 914;
constexpr DWORD CMD_SMART_PARAM_RIGHT_SOFT = 915;
constexpr DWORD CMD_SMART_PARAM_0 = 916;
constexpr DWORD CMD_SMART_PARAM_9 = 925;
constexpr DWORD CMD_SMART_PARAM_LEFT = 928;
constexpr DWORD CMD_SMART_PARAM_RIGHT = 929;

struct KeyModeState {
  DWORD index;
  DWORD mode_bit;
  DWORD setting;  // 0: not in the parameter-adjust mode
  LONG allowed[KEY_MODE_ALLOWED_VALUES];
  LONG start_value;
  int quiet;
  int announce_name;
  UString* caller_utterance;
  UString* command_utterance;
  UINT_PTR key_timer;
  UINT_PTR command_timer;
};
extern KeyModeState key_mode_state;

// Back to no key mode, no timers (the timers of the reader window are not touched).
void reset_key_modes();

// 1 done, 0 refused.
int select_param_mode(DWORD index, UString* utterance);
int param_mode_command(DWORD command, DWORD from_operation);
void restart_command_timer(DWORD command, UString* utterance);
void key_timeout_expired();
void command_timeout_expired();
int command_timer_running();
// 1 while a key mode is selected and announcements leave the option's name out.
int param_announce_value_only();

// The key modes' entries in the reader window, the operations engine, the action executor, the
// options and the focus announcement (which stays quiet while a key mode is selected).
struct READER_SETTINGS_LINKS;
struct OPERATIONS_ENGINE_LINKS;
struct ACTION_EXECUTOR_LINKS;
struct OPTION_LINKS;
struct FOCUS_CHANGE_LINKS;
void fill_key_mode_links(READER_SETTINGS_LINKS* settings);
void fill_key_mode_links(OPERATIONS_ENGINE_LINKS* engine);
void fill_key_mode_links(ACTION_EXECUTOR_LINKS* executor);
void fill_key_mode_links(OPTION_LINKS* option_entries);
void fill_key_mode_links(FOCUS_CHANGE_LINKS* focus);
