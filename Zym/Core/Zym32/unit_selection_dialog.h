// The dialog in which the user picks a synthesiser or a Braille display of the server.
#pragma once

#include "requests.h"

// Resources of the library.
#define IDD_UNIT_SELECTION 101
#define IDR_UNIT_SELECTION_MENU 102
#define IDC_UNIT_LIST 1000

// Runs the dialog for ZYM_CONTROL_SELECT_SYNTH or ZYM_CONTROL_SELECT_BRAILLE on the calling
// (attached) thread: the chosen unit, or -1 when cancelled or impossible.
LONG zym_run_unit_selection(const ZymCall& call, DWORD kind);
