// Text entry: the user types a short text into the reader itself (the find command's search
// text) with spoken feedback. While it is active the reader is in hot-key mode 8; typed
// characters and the editing keys reach text_entry_key. Runs on the reader thread.
#pragma once

#include <windows.h>

#include "levels.h"

class UString;

constexpr DWORD TEXT_ENTRY_BUFFER_STEP = 64;
constexpr DWORD TEXT_ENTRY_UTTERANCE_MODE = 4;
constexpr int PROMPT_TEXT_DELETE_FIELD = 13;
constexpr int PROMPT_TEXT_END_OF_LINE = 1075;
constexpr int PROMPT_TEXT_START_OF_LINE = 1077;

// Called with 0 when the text was accepted, 1 when the entry was cancelled.
typedef void (*TEXT_ENTRY_END)(int cancelled);

struct TEXT_ENTRY_STATE {
  bool active = false;
  TEXT_ENTRY_END end = nullptr;
  // The caller's string (new[] of WCHAR, from the same heap as the buffer) and capacity.
  WCHAR** caller_string = nullptr;
  DWORD* caller_capacity = nullptr;
  WCHAR* buffer = nullptr;
  DWORD capacity = 0;
  DWORD length = 0;
  DWORD cursor = 0;
  bool whole_text = false;
  bool speak_deletions = false;
  int pending_prompt = 0;
};
extern TEXT_ENTRY_STATE text_entry;

// What a key adds to its utterance, and the deleted-text record that the prompt
// "text_delete" reads. The defaults work on the utterance itself.
struct TEXT_ENTRY_SPEECH {
  void (*add_characters)(UString& utterance, const WCHAR* text, DWORD first, int count,
                         const levels* record);
  void (*add_prompt)(UString& utterance, int prompt);
  void (*fill_deleted_text)(const WCHAR* text, int count);
  void (*empty_deleted_text)();
  void (*render)(UString& utterance, int mode);
};
extern TEXT_ENTRY_SPEECH text_entry_speech;
// Null slots take the defaults.
void set_text_entry_speech(const TEXT_ENTRY_SPEECH* speech);

void start_text_entry(WCHAR** caller_string, DWORD* caller_capacity, TEXT_ENTRY_END end, int prompt);
void text_entry_key(DWORD code, DWORD character, DWORD render_mode);
int text_entry_active();
// An empty hook of the reader's state changes (1 start and settings loaded, 0 stop).
void state_change_hook(int state, DWORD data);
// Frees the buffer and clears the state (for a new start in the same process).
void reset_text_entry();

struct LINKS_TABLE;
// The table's entries and stand-ins, for the walk over the program's links tables.
LINKS_TABLE text_entry_speech_table();
