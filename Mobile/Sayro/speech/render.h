// Rendering an utterance to speech: admission by speech level, the walk over blocks and items
// that makes text runs for the synthesiser, the separators between characters (spaces, pauses,
// sentence ends) and the starts of speech. One rendering state lives for the whole run of the
// reader, on its thread.
#pragma once

#include <windows.h>

// One of the synthesiser's special codes for the current language: a value below 0x10000 is a
// pause of that many milliseconds.
struct SynthSpecialCode {
  DWORD code;
  DWORD value;
};

// What the renderer asks of the owners of the synthesiser's voices and special codes. Each
// starts in the "No Speech" state: no role voices (runs take the live values), no special codes
// (pauses start speech early) and no language substitution.
// The synthesiser's languages and voices fill all three.
struct RenderLinks {
  // The parameter values of a role's voice; null when that voice does not exist.
  LONG* (*role_voice)(DWORD role);
  // The special codes of the current language and their number; null when there are none.
  const SynthSpecialCode* (*special_codes)(DWORD* count);
  // The synthesiser language that stands for a language of the character tables.
  DWORD (*reverse_substitute_language)(DWORD language);
};

extern RenderLinks render_links;
void reset_render_links();

// The state kept between renders.
struct RenderState {
  DWORD last_level = 3;
  bool remembered_speech_on = true;
  bool queued = true;
  bool reset = true;
  DWORD current_mark = 0;
  DWORD previous_mark = 0;
  bool need_space = false;
  DWORD space_count = 0;
  DWORD pause = 0;
  bool sentence_end = false;
  bool long_flag = false;
  DWORD spelling_counter = 0;
  DWORD run_kind = 0;
  DWORD run_language = 0;
  DWORD run_volume = 0;
  DWORD run_speed = 0;
  // The levels record of the block being rendered: its style and language choice.
  DWORD block_style = 0;
  DWORD block_language_choice = 0;
  // Set when the render text could not grow: the rest of the run is dropped.
  bool run_dropped = false;
};

extern RenderState render_state;

// Run kinds, passed to the synthesiser as the flags of an append.
constexpr DWORD RUN_PLAIN = 0;
constexpr DWORD RUN_QUOTED = 1;
constexpr DWORD RUN_SPELLED = 2;

// Makes an utterance of one prompt at the speech level and renders it when it holds a block.
void speak_prompt(int number, DWORD level, int mode);
void reset_render_stop_flag();
// Starts speaking what is queued (the silence file first, when one is set).
void start_speaking(DWORD mark);
// The last index mark reached; -1 with failed = 1 when no synthesiser is open or the call fails.
LONG last_index_reached(int* failed);
int is_speaking();

struct LINKS_TABLE;
// The table's entries and stand-ins, for the walk over the program's links tables.
LINKS_TABLE render_links_table();
