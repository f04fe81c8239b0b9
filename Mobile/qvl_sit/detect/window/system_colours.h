// The snapshot of the system colours (`sysc`) that detection and the focus rules read.
#pragma once

#include <sys_colours.h>

extern SYS_COLOURS sysc;

// Loads the colours once (later calls do nothing).
void load_system_colours();
// Reads again every colour the platform has, and the shell colour scheme.
void refresh_system_colours();
// Tells the model of every existing colour.
void report_system_colours();
// On a change of the system colours: refresh, then report them all.
void on_system_colour_change();
// Loads when needed and writes the kept colours back to the platform.
void restore_system_colours();
