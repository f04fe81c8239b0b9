// The open synthesiser's parameters: their descriptions, the live values, the checks, names and
// steps of a value, and the volume and speed value sets kept in the system record and in
// "synths.ini" per synthesiser.
#pragma once

#include <windows.h>

#include "zym32.h"

// The places of the parameter indices in the speech link's index array.
enum SynthParamIndex {
  PARAM_VOLUME = 0,
  PARAM_SPEED = 1,
  PARAM_PITCH = 2,
  PARAM_PROSODY = 3,
  PARAM_LANGUAGE = 4,
  PARAM_VOICELANG = 5,
};

constexpr BYTE PARAM_KIND_CHOICES = 2;
constexpr BYTE PARAM_KIND_TAKES_MINUS_ONE = 128;

// The client library's calls the parameters make, and the folder of "synths.ini".
struct SynthParamCalls {
  decltype(&ZymQueryParam) query_param;
  decltype(&ZymGetVoice) get_voice;
  decltype(&ZymQueryParamValue) query_param_value;
  decltype(&ZymQueryParamChoice) query_param_choice;
  const WCHAR* (*defaults_folder)();
};
extern SynthParamCalls synth_param_calls;
void reset_synth_param_calls();

// Reads the descriptions and the live values (voice 0) of the unit's parameters.
void build_param_table(DWORD unit);
// Forgets the table and the indices.
void free_param_table();
void free_param_values();
DWORD param_count();
// The row of a parameter; null for -1 or an index beyond the table.
const PARAM_DESCRIPTION* param_row(int p);
// The reader's name of a parameter's role; null when it has none.
const WCHAR* param_name(int p);
int param_index(SynthParamIndex which);
// The live value of the volume, speed... parameter; 0 when the synthesiser has none.
LONG live_param_value(SynthParamIndex which);

int value_choice_index(int p, LONG value);
LONG choice_value(int p, int index);
bool param_value_accepted(DWORD unit, int p, LONG value);
LONG valid_param_value(DWORD unit, int p, LONG value);
// The synthesiser's text for a value of a parameter (0xFFFFFFFF: its voice list), asked for its
// length first; null when it has none. The caller frees it with delete[].
WCHAR* synth_choice_text(DWORD param, LONG value, DWORD language);
// A new heap text (delete[]) naming the value: its choice text, else minimum + value.
WCHAR* param_value_text(int p, LONG value, DWORD language);
LONG language_value_of_choice(int choice);
int language_choice_of_value(LONG value);

DWORD volume_step();
DWORD speed_step();
LONG param_step_clamped(int p, LONG value, int steps);
LONG param_step_wrapped(int p, LONG value, int steps);

// Loads or settles the volume and speed sets of the current system record.
void init_value_sets(bool new_record);
