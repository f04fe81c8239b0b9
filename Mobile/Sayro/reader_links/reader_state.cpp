#include "reader_state.h"

DWORD situation_counter = 0;
int situation_from_key = 0;
int paused = 0;
int com_started = 0;
int speech_start_result = 0;
DWORD progress_percent = 0;
DWORD key_info_pair[2] = {};
DWORD last_command = 0;
DWORD repeat_count = 0;
DWORD pending_command = 0;
DWORD pending_command_time = 0;
int anti_stutter = 0;
DWORD stored_key_value = 0;
WCHAR describe_char = 0;
DWORD describe_time = 0;
int display_on = 1;
ACTION_WAIT_STATE action_wait = {};
AWAITED_WINDOW awaited_window = {};
int situation_held = 0;

void await_new_window() { awaited_window = {1, GetForegroundWindow(), GetTickCount()}; }

void reset_reader_state() {
  situation_counter = 0;
  situation_from_key = 0;
  paused = 0;
  com_started = 0;
  speech_start_result = 0;
  progress_percent = 0;
  key_info_pair[0] = key_info_pair[1] = 0;
  last_command = 0;
  repeat_count = 0;
  pending_command = 0;
  pending_command_time = 0;
  anti_stutter = 0;
  stored_key_value = 0;
  describe_char = 0;
  describe_time = 0;
  display_on = 1;
  action_wait = {};
  awaited_window = {};
  situation_held = 0;
}
