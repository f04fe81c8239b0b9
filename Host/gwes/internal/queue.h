// The message queue of a thread: sent messages waiting to run, posted messages, input,
// the quit flag and timers. A kernel object, so every message wait goes through the kernel's
// one wait path and the virtual clock sees it.
#pragma once

#include "gwes/internal/window.h"

#include <deque>
#include <functional>

namespace host::gwes {

// A message (or hook call) that one thread asks another to run and, usually, waits for.
// Waitable: signalled once replied.
class SentItem : public KernelObject {
 public:
  const char* kind() const override { return "sent message"; }
  bool is_waitable() const override { return true; }
  bool can_acquire(const Thread&) const override { return replied; }

  std::function<LRESULT()> run;  // called on the receiving thread, lock not held
  // A sent window message's own arguments, which `run` passes on (kept here, so that `run`
  // needs no storage of its own).
  HWND window = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  bool wants_reply = true;       // false for SendNotifyMessageW
  bool replied = false;          // lock held
  LRESULT result = 0;
};
using SentRef = std::shared_ptr<SentItem>;

struct Timer {
  HWND window = nullptr;
  UINT_PTR id = 0;
  UINT interval = 0;
  TIMERPROC proc = nullptr;
  uint64_t due = 0;  // clock milliseconds
};

// Which messages a retrieval or wait looks at.
struct MessageFilter {
  HWND window = nullptr;  // null: all; (HWND)-1: thread messages only
  UINT first = 0;
  UINT last = 0;
  bool accepts(HWND hwnd, UINT message) const;
};

// The first window in creation order of `owner` that waits for a paint, is visible and passes
// `filter`, or null; looks only at the owner's windows with an update pending (every look into
// a message queue asks this).
Window* first_window_needing_paint(const Thread& owner, const MessageFilter& filter);
// Sets or clears the window's pending update; every change of has_update goes through here.
void set_update_pending(Window* window, bool pending);

class MessageQueue : public KernelObject {
 public:
  explicit MessageQueue(Thread& owner) : owner(owner) {}
  const char* kind() const override { return "message queue"; }
  bool is_waitable() const override { return true; }
  // True when the current wait (filter or wake mask) would find something now.
  bool can_acquire(const Thread& thread) const override;

  Thread& owner;
  std::deque<SentRef> incoming;   // sent to this thread, not yet run
  std::deque<MSG> posted;
  std::deque<MSG> input;          // keyboard and pointer messages
  bool quit_posted = false;
  int quit_code = 0;
  std::vector<Timer> timers;

  // What the owner's current wait looks for.
  bool waiting_with_filter = false;
  MessageFilter wait_filter;
  UINT wait_mask = 0;

  // Status bits (QS_*) of what is in the queue now.
  UINT status() const;
  // The earliest timer due time, or UINT64_MAX.
  uint64_t next_timer_due() const;
};
using QueueRef = std::shared_ptr<MessageQueue>;

struct ThreadState {
  QueueRef queue;
  HWND focus = nullptr;
  HWND active = nullptr;
  HWND capture = nullptr;
  std::vector<SentRef> receiving;  // sent items this thread is running, innermost last
  BYTE key_state[256] = {};        // as of the key messages it has read
  MSG last_message{};
  // The caret.
  HWND caret_window = nullptr;
  RECT caret_rect{};
  int caret_hide_count = 1;
  bool caret_drawn = false;  // its rectangle is inverted on the screen now
};
using ThreadStateRef = std::shared_ptr<ThreadState>;

// Lock held. The thread's window state, made with its queue on its first message call.
ThreadState& thread_state(Thread& thread);
ThreadState* existing_thread_state(const Thread& thread);
// Lock held. True when `thread` has something retrievable under `filter`.
bool queue_has_message(const MessageQueue& queue, const MessageFilter& filter);

// Lock held. The retrieval of one message (not a sent one) under `filter`; generated
// messages (WM_PAINT, WM_TIMER) are made here. With `remove`, it is taken off the queue.
bool queue_take(MessageQueue& queue, const MessageFilter& filter, bool remove, MSG& out);

// Lock held. A message stamped with the time and the pointer position.
MSG make_message(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Lock held. The earliest due time of the timers `filter` accepts, or UINT64_MAX.
uint64_t next_timer_due(const MessageQueue& queue, const MessageFilter& filter);

// Lock held. Wakes the thread waiting on `window`'s queue after a change.
void wake_queue(Thread& thread);

}  // namespace host::gwes
