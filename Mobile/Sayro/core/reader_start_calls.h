// The message monitor's calls that the reader start and stop make: its exports by default;
// tests put others in their place to see a refusing or slow hook.
#pragma once

#include "qvlwinhk.h"

struct READER_START_CALLS {
  int (*init_winhook)(WINHOOK_SIT** sit, DWORD* seconds, DWORD mode, DWORD index);
  int (*close_winhook)(DWORD index);
  void (*set_reader)(HWND reader_window);
};

extern READER_START_CALLS reader_start_calls;
void reset_reader_start_calls();
