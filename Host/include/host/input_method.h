// The simulated input method: tests and scenarios give a window's input context a
// composition in progress and an input mode, which the input-method calls then report.
#pragma once

#include <windows.h>

#include <string>

namespace host {

// The composition being typed in `window`: its text, the cursor and the start of the last
// change (characters). False when the window does not exist.
bool set_composition(HWND window, const std::u16string& text, int cursor, int delta_start);
// The word the mode escape reports for `window`'s input context.
bool set_input_mode(HWND window, DWORD mode);

}  // namespace host
