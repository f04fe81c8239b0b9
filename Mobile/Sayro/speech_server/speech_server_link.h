// The reader's side of the speech server: attaching the reader window, opening one synthesiser
// unit at a time, cycling through the units, the server's notifications and stopping speech.
// While no unit is open the "No Speech" synthesiser stands in and speaking calls are skipped.
#pragma once

#include <windows.h>

#include "zym32.h"

// The message the server posts to the reader window.
#define WM_READER_SERVER_NOTIFY (WM_USER + 3)

constexpr int SYNTH_PARAM_ROLES = 6;

struct SpeechLinkState {
  SYNTH_DESCRIPTION description;
  LONG current_unit = -1;  // -1: chosen by name at the next open; 0: "No Speech"
  DWORD cycle_position = 0;
  DWORD handle = 0;
  // A handle whose close the server could not take (it was going away); closed again before
  // the next open, since a restarted server takes the client back with that unit still open.
  DWORD unclosed_handle = 0;
  bool opening = false;
  WCHAR silence_file[MAX_PATH] = {};
  bool silence_file_set = false;
  bool idle = true;
  bool halted = true;
  bool speech_on = true;
  int param_index[SYNTH_PARAM_ROLES] = {-1, -1, -1, -1, -1, -1};
  LONG* live_values = nullptr;
};

extern SpeechLinkState speech_link;

// The client library's calls the link makes; the library's exports by default.
struct ZymCalls {
  decltype(&ZymInit) init;
  decltype(&ZymEnd) end;
  decltype(&ZymControl) control;
  decltype(&ZymQuerySynth) query_synth;
  decltype(&ZymOpenSynth) open_synth;
  decltype(&ZymCloseSynth) close_synth;
  decltype(&ZymMute) mute;
  decltype(&ZymRespond) respond;
  decltype(&ZymAppend) append;
  decltype(&ZymSpeak) speak;
  decltype(&ZymIndex) index;
};

extern ZymCalls zym_calls;
void reset_zym_calls();

// The work an open, a close and a cycle hand to the parts that own the synthesiser's tables,
// voices, settings files and the reader menu. Each does nothing until its owner installs it.
// Marking the settings changed, re-applying them and refreshing the menu go through the
// settings change links.
struct SynthOpenLinks {
  // Saves the language pairs before a close.
  void (*reset_synth_tables)();
  // Builds parameters, live values, character sets, languages and voices of the open unit.
  void (*build_synth_tables)(DWORD unit, bool new_user_record);
  // Initialises the value sets of the current system record.
  void (*init_value_sets)(bool new_record);
  // Forgets the language pairs.
  void (*forget_language_pairs)();
  // Chooses the role voices of the current user record; with a pattern, by that name (1 found).
  int (*choose_role_voices)(const WCHAR* pattern);
  void (*settle_voices)();
  void (*save_settings_now)();
  // Tells the reader menu that the synthesiser closes.
  void (*menu_note_speech_change)();
};

extern SynthOpenLinks synth_open_links;
void reset_synth_open_links();

int start_speech(HWND window);
void end_speech(bool stop_server);
void handle_server_notification(WPARAM wparam, LPARAM lparam);
void apply_server_notification(WPARAM code);
int open_synth(int keep_name);
void close_synth();
int cycle_synth(bool forward, const WCHAR* voice_pattern, const char* short_name);
void stop_speech();
void reset_no_speech();
DWORD synth_capability_flags();

struct LINKS_TABLE;
// The table's entries and stand-ins, for the walk over the program's links tables.
LINKS_TABLE synth_open_links_table();
