// What the option operations share inside the settings code: the bits they address and the
// state of the speech link and the current focus they ask about.
#pragma once

#include <windows.h>

// The capitals indication of the attribute words.
constexpr DWORD CAPS_ATTRIBUTE = 1u << 5;
// Bits of a record's `vf flags`.
constexpr DWORD VF_AUTO_SWITCH_OFF = 4;
constexpr DWORD VF_AUTO_SCROLL_OFF = 8;
constexpr DWORD VF_STICKY_INTERACTIVE = 16;

bool synth_is_open();
DWORD open_synth_unit();
// The parameter that volume or speed stands for; -1 for other options and when the open
// synthesiser has none.
int synth_param_of_option(DWORD option_id);
// The `vf flags` bit of options 14, 18 and 19; 0 for others.
DWORD vf_flag_of_option(DWORD option_id);
// The current virtual focus's flags word; null without one.
DWORD* current_vf_flags();
// The byte of options 2912, 2913 and 2916 in the global settings (reader_settings exists).
LONG global_switch(DWORD option_id);
