// Bench hook of the window system: a function told of every message sent to a window (before
// it is delivered), so that a benchmark can mark the moment a program sends a request.
#pragma once

#include <windows.h>

namespace host {

using SentMessageObserver = void (*)(HWND window, UINT message);

// Installs the observer (null removes it). It runs on the sending thread, with no lock held.
void observe_sent_messages(SentMessageObserver observer);

}  // namespace host
