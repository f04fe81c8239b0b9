// The window part of a window rule: the patterns and style words a window must match.
#pragma once

#include <windows.h>

#include "window_kinds.h"

struct WIN_DETRULE {
  WCHAR* classname;    // class-name pattern
  WCHAR* windowtextW;  // title pattern
  STYLE_MASK_VALUE style[2];  // by STYLE_WORD
  DWORD level;         // the window's relation
  DWORD control_id;    // 0: any
  DWORD style_set;     // the window kind's row (its id in map files)
  DWORD flags;
};
