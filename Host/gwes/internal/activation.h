// Focus, activation and the foreground window.
#pragma once

#include "gwes/internal/window.h"

namespace host::gwes {

// Lock held. The foreground window (null when none or gone).
HWND& foreground_window();
// Lock held. Where keys go: the foreground thread's focus window, else the foreground window.
HWND keyboard_target();
// Lock not held. Makes a top-level window of the calling thread active (and foreground),
// with the activation messages.
void activate(HWND top);
// Lock not held. The window about to disappear gives up focus and activation.
void release_focus_and_activation(HWND hwnd);

}  // namespace host::gwes
