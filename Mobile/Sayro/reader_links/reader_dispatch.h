// The reader window's message handling: its procedure with the first stage that runs during
// an action wait, the dispatch of WM_READER_EVENT codes, the key and special commands, the
// main thread's pumps and the action wait. Everything here runs on the reader thread.
#pragma once

#include <windows.h>

#include "reader_contract.h"

// The reader start's codes besides those of reader_window.h.
constexpr int READER_START_NO_COM = 1;
constexpr int READER_START_HOOK_THREAD = 31;  // + Init_winhook's other results: 30 + r
constexpr int READER_START_SETTINGS_API = 40;  // + api32_open's result

// Timers of the reader window.
constexpr UINT_PTR READER_TIMER_CONTINUOUS_READING = 10;
constexpr UINT_PTR READER_TIMER_KEY_TIMEOUT = 18;
constexpr UINT_PTR READER_TIMER_COMMAND_TIMEOUT = 20;
// A situation installed and not said yet, while the window it awaits is drawn.
constexpr UINT_PTR READER_TIMER_HELD_SITUATION = 21;

// Reader mode bits that the handlers here change.
constexpr DWORD READER_MODE_KEY_CAPTURE = 0x10;
constexpr DWORD READER_MODE_HALTED = 0x40;
constexpr DWORD READER_MODE_SITUATION_PENDING = 0x200;
constexpr DWORD READER_MODE_ALLOW_THROUGH = 0x800;
constexpr DWORD READER_MODE_KEY_DESCRIBE = 0x1000;
constexpr DWORD READER_MODE_HOT_KEYS_OFF = 0x80000000u;
constexpr DWORD HOTKEY_MODE_KEY_DESCRIBE = 12;
// The hot-key mode of the sticky modes: it binds no key, so that the next key reaches the
// application.
constexpr DWORD HOTKEY_MODE_STICKY = 14;

// Special commands with a meaning here.
constexpr DWORD SPECIAL_SHOW_MENU = 1;
constexpr DWORD SPECIAL_STOP_SPEECH = 141;
constexpr DWORD SPECIAL_SCREEN_REFRESH = 200;
constexpr DWORD SPECIAL_ALLOW_THROUGH = 201;
constexpr DWORD SPECIAL_HOT_KEYS_TOGGLE = 202;
constexpr DWORD SPECIAL_NOTHING = 203;
constexpr DWORD SPECIAL_PAUSE = 492;
constexpr DWORD SPECIAL_FIND = 511;
constexpr DWORD SPECIAL_ANTI_STUTTER = 537;
constexpr DWORD SPECIAL_INFORMATION = 696;
constexpr DWORD SPECIAL_KEY_DESCRIBE = 736;
constexpr DWORD SPECIAL_MENU_LETTER = 828;
// The reader key: it waits 100 ms and leaves last_command and repeat_count alone.
constexpr DWORD OPERATION_READER_KEY = 652;
constexpr DWORD VIRTUAL_KEY_END_CALL = 115;  // VK_F4

// Prompts the handlers speak or show.
constexpr int PROMPT_PAUSE_ON = 1148;
constexpr int PROMPT_PAUSE_OFF = 1149;
constexpr int PROMPT_ANTI_STUTTER_ON = 1150;
constexpr int PROMPT_ANTI_STUTTER_OFF = 1151;
constexpr int PROMPT_HOT_KEYS_ON = 1154;
constexpr int PROMPT_HOT_KEYS_OFF = 1155;
constexpr int PROMPT_ALLOW_THROUGH = 1156;
constexpr int PROMPT_CHARACTER_KEY = 1864;  // rp_bits79
constexpr int PROMPT_ERROR_IN_PRODUCT = 2910;
constexpr int PROMPT_NO_SPEECH_SERVER = 2915;
constexpr int PROMPT_INTERCEPTOR_TITLE = 2924;
constexpr int PROMPT_INTERCEPTOR_MISSING = 2925;
constexpr int PROMPT_INTERCEPTOR_NOT_WORKING = 2926;
constexpr int PROMPT_KEY_DESCRIBE_ON = 3297;
constexpr int PROMPT_KEY_DESCRIBE_OFF = 3298;
constexpr int PROMPT_FIND = 3400;

// Result of run_action_wait.
constexpr int ACTION_WAIT_DONE = 1;
constexpr int ACTION_WAIT_TIMED_OUT = 2;

// What an action gives its wait.
struct ACTION_WAIT {
  DWORD minimum_ms;
  DWORD maximum_ms;
  int wait_for_object;
  const void* object;
};

LRESULT CALLBACK reader_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// The first stage while an action wait runs: 1 when it consumed the message (*result set).
int reader_window_preprocess(HWND window, UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result);
void dispatch_situation_message(WPARAM code, LPARAM data);
void reader_event(WPARAM code, LPARAM data);
void run_key_command(WPARAM code, LPARAM data);
void run_special_command(DWORD number);
void announce_key_command(WPARAM code, DWORD key_press);
void reader_halt();
void reader_stop();
// The handlers of codes 21, 26, 27, 29 and 30.
void complete_reader_start();
void reload_maps();
void import_settings_file();
void display_power_changed(int on);

int filter_reader_message(MSG* message);
void pump_messages();
int run_action_wait(const ACTION_WAIT* action);
void end_action_wait();

// Fills a local_smessage with the nine words and hands it to the agent client; its result.
DWORD local_send_request(DWORD word1, DWORD word2, DWORD word3, DWORD word4, DWORD word5, DWORD word6,
                         DWORD word7, DWORD word8, DWORD word9, int flag);

// The hook thread's control record and body.
struct HOOK_THREAD_CONTROL;
DWORD WINAPI hook_thread(void* control);
// The running hook thread's id (0 none), for the tests.
DWORD hook_thread_id();
