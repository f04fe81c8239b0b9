// The reader's side of the external settings interface: the named block and event, opened at
// the reader's start and closed at its stop, and one request answered per window message.
// Any local program may use it; the product key's value "ExternalSettings" = 0 closes the
// sets and commands (gets stay open).
#pragma once

#include <windows.h>

#include "api32_share.h"

// Results of api32_open.
constexpr int API32_OPENED = 0;
constexpr int API32_NO_MAPPING = 4;
constexpr int API32_NO_VIEW = 5;

#define API32_SWITCH_KEY u"Software\\Quorvel\\Sayro"
#define API32_SWITCH_VALUE u"ExternalSettings"

// Creates the event, the mapping and its view (each once) and writes the reader window and
// `opened` into the block; a new block is cleared first. 0, or 4 / 5 as above.
int api32_open(HWND reader_window);
// Clears `reader_window` and lets go of the view, the mapping and the event.
void api32_close();
// Answers the request of that kind whose tag is in the block, then signals the event.
void api32_serve(WPARAM kind, LPARAM tag);

// The synthesiser switch after `CurrentSynth` was set; the speech link's by default.
struct API32_SYNTH_CALLS {
  void (*reset_synth_tables)();
  void (*close_synth)();
  void (*save_settings_now)();
  int (*open_synth)(int keep_name);
};
extern API32_SYNTH_CALLS api32_synth_calls;
void reset_api32_synth_calls();

// Runs a command of the reader's command table by its id: 0 done, 2 unknown, 4 not in the
// hot-key mode. The reader core sets it; until then every id is unknown.
extern int (*api32_run_command)(DWORD command_id);
