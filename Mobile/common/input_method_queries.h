// Questions to the input method about a window of the calling process: its composition string
// and its input mode. Asked by the process agent for other processes and by the situation
// library for its own.
#pragma once

#include <windows.h>

// The composition string into `text` (room for `text_bytes` bytes), its cursor and the start
// of its last change into positions[0] and positions[1] (low 16 bits). 1 when it fit (then
// terminated), else the characters needed with the terminator; negative: the input method's
// error.
LONG read_composition_string(HWND target, DWORD* positions, WCHAR* text, DWORD text_bytes);
// The input mode of the window's input context, 0 to 7.
LONG read_input_mode(HWND target);
// The input mode for the value of the mode escape of an input context.
LONG input_mode_from_escape(DWORD value);
