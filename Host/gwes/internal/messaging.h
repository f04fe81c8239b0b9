// The one path of sent messages between threads, shared by every send variant, by hook
// calls and by the waits that run sent messages while they wait.
#pragma once

#include "gwes/internal/queue.h"

namespace host::gwes {

// Lock held through `guard`. Runs the oldest item sent to this thread (the lock is released
// while it runs) and replies to it. False when none was waiting.
bool run_one_sent(KernelGuard& guard, ThreadState& state);
// Lock held. Answers a sent item and wakes its sender.
void reply(SentItem& item, LRESULT result);
// Lock held through `guard`. Queues `item` for `target` and, unless it wants no reply, waits
// for the answer, running items sent to this thread meanwhile (unless `block`). False on a
// time-out or when the target thread ended first; the item is then withdrawn.
bool deliver(KernelGuard& guard, const ThreadRef& target, const SentRef& item, DWORD timeout_ms,
             bool block);

enum class SendMode { wait, timeout, notify };
struct SendRequest {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  SendMode mode;
  UINT flags;       // SMTO_*
  UINT timeout_ms;
};
// Lock not held. Sends directly on the window's own thread, else through its queue.
// False (last error set) for a bad window, a time-out or an ended receiver.
bool send_message(const SendRequest& request, LRESULT& result);

// Lock held. Appends a posted message to a thread's queue (made when missing).
void post_to_thread(Thread& thread, const MSG& message);

}  // namespace host::gwes
