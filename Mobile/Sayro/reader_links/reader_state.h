// The reader window's state: plain globals of the main thread (the reader thread), which alone
// reads and writes them.
#pragma once

#include <windows.h>

// Situations installed since the last one a key caused.
extern DWORD situation_counter;
// Set when a situation arrives that a key press caused; read by the operations engine.
extern int situation_from_key;
// The reader is paused: new situations are thrown away while set.
extern int paused;

extern int com_started;
extern int speech_start_result;
// 0..100, from WM_READER_PROGRESS.
extern DWORD progress_percent;
extern DWORD key_info_pair[2];
// The command of the last operation run from a key; 0 after any other kind of command.
extern DWORD last_command;
// How many times in a row the same operation came (0 for the first).
extern DWORD repeat_count;
// An operation the popup menu leaves to run after the next situation, and when it was left.
extern DWORD pending_command;
extern DWORD pending_command_time;
extern int anti_stutter;
// The key press word of RSIT_KEY_VALUE, consumed by special command 828.
extern DWORD stored_key_value;
// The character typed while keys are described, and the tick of the last described key.
extern WCHAR describe_char;
extern DWORD describe_time;
// Display power as the display interceptor last reported it (starts on).
extern int display_on;

// The action wait in progress.
struct ACTION_WAIT_STATE {
  int waiting;
  int keep_pumping;
  int new_situation_seen;
  int* abort_word;
};
extern ACTION_WAIT_STATE action_wait;

// A window the reader asked another part to show (a tool of the reader menu, drawn by the speech
// server or by the reader itself): the window in front when it was asked for and when. Until a
// situation shows another window with its focus, or the wait's limit passes, the situations met
// on the way (the window the menu uncovered, the tool half drawn) are installed and not said.
struct AWAITED_WINDOW {
  int active;
  HWND left_in_front;
  DWORD asked_tick;
};
extern AWAITED_WINDOW awaited_window;
// A new situation is installed and not said yet: the screen it shows was still being drawn.
extern int situation_held;
void await_new_window();

// Back to the state of a program that has not started its reader.
void reset_reader_state();
