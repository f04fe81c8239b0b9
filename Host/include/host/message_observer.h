// Bench hooks of the window system: functions told of every message sent to a window (before
// it is delivered) and of every message posted to a window, so that a benchmark can mark the
// moment a program sends a request or posts a notice.
#pragma once

#include <windows.h>

namespace host {

using SentMessageObserver = void (*)(HWND window, UINT message);

// Installs the observer (null removes it). It runs on the sending thread, with no lock held.
void observe_sent_messages(SentMessageObserver observer);

using PostedMessageObserver = void (*)(HWND window, UINT message, WPARAM wParam);

// Installs the observer (null removes it). It runs on the posting thread, with no lock held,
// on each call of PostMessageW before the message is queued (so before the receiver can run).
void observe_posted_messages(PostedMessageObserver observer);

}  // namespace host
