// The message monitor's calls that the reader start and stop make, and the maintenance link's
// calls of an import: their exports by default; tests put others in their place to see a
// refusing or slow hook or an import request.
#pragma once

#include "qvlwinhk.h"
#include "remote_link.h"

struct READER_START_CALLS {
  int (*init_winhook)(WINHOOK_SIT** sit, DWORD* seconds, DWORD mode, DWORD index);
  int (*close_winhook)(DWORD index);
  void (*set_reader)(HWND reader_window);
  const WCHAR* (*get_import_filename)();
  void (*reload_import_done)();
};

extern READER_START_CALLS reader_start_calls;
void reset_reader_start_calls();
