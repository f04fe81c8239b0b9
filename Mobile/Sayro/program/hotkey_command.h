// One row of the reader's command tables, as the message monitor hands it back with a matched
// key: 29 words. The reader window reads the kind, the command number, the flags, the mode
// mask and the command id; the tables themselves belong to the keyboard-mode code.
#pragma once

#include <windows.h>

struct HOTKEY_COMMAND {
  DWORD mode_mask;
  LONG kind;
  DWORD command;
  DWORD default_key_a[6];
  DWORD default_key_b[6];
  DWORD flags;
  DWORD type;
  DWORD prompt;
  LONG binding_count;
  DWORD* bindings;
  LONG selected_binding;
  DWORD command_id;
  const char* name;
  DWORD state;
  DWORD further[5];
};

// Kinds of a row.
constexpr LONG COMMAND_KIND_NONE = -1;
constexpr LONG COMMAND_KIND_CHARACTER = 3;
constexpr LONG COMMAND_KIND_MAGNIFIER = 4;
constexpr LONG COMMAND_KIND_OPERATION = 5;
constexpr LONG COMMAND_KIND_SPECIAL = 6;
constexpr LONG COMMAND_KIND_TEXT_ENTRY = 7;
constexpr LONG COMMAND_KIND_READING_CURSOR = 9;
constexpr LONG COMMAND_KIND_KEY_DESCRIPTION = 10;

// Flag bit 0 set: every queued press of the row runs; clear: a burst of one row runs once.
constexpr DWORD COMMAND_FLAG_EACH_PRESS = 1;
// Hot-key modes 16 to 19 in the mode mask.
constexpr DWORD COMMAND_MODES_16_TO_19 = 0xF0000;
