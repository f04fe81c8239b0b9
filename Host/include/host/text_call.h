// The text call being drawn on this thread. Between the two text escapes that the graphics
// engine sends the display driver around a string's glyph blits (6150 and 6151), a driver or
// a filter in the driver's table may ask which call of the engine the glyphs belong to: on the
// device such a filter finds these arguments on the caller's stack; the host offers them here.
#pragma once

#include "platform/types.h"

typedef struct HOST_TEXT_CALL {
  HDC hdc;              // the device context drawn on
  const WCHAR* string;  // the characters, not terminated
  UINT count;
  POINT position;       // top left of the first character cell, in the surface's coordinates
  RECT bounds;          // the cells of all characters, in the surface's coordinates
  UINT options;         // ETO_* of ExtTextOutW
  const INT* advances;  // the caller's advances, or null
} HOST_TEXT_CALL;

// Fills `call` and returns TRUE while a text call of the engine runs on this thread; FALSE
// (and `call` untouched) otherwise.
EXTERN_C BOOL WINAPI host_current_text_call(HOST_TEXT_CALL* call);
