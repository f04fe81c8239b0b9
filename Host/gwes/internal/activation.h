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
// Lock held. The topmost visible, enabled top-level window other than `leaving`, or null.
HWND next_foreground_window(HWND leaving);
// Lock not held. The window about to disappear gives up focus and activation: an active window
// passes it to its owner. Without one, when it was the foreground window and `pass_on` holds,
// the top-level window that is to take the keys once it has gone is returned (whichever
// program it belongs to; the caller makes it the foreground window); null otherwise.
HWND release_focus_and_activation(HWND hwnd, bool pass_on);

}  // namespace host::gwes
