// Lock-held clean-ups and notices that several parts of the window system share.
#pragma once

#include "gwes/internal/window.h"

namespace host::gwes {

// A window leaves the tree: focus, activation, capture, caret, its timers and its queued
// messages forget it.
void forget_window(Window* window);

// Calls the window procedure of `hwnd` on the calling thread (lock not held); 0 when the
// window is gone.
LRESULT call_window(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace host::gwes
