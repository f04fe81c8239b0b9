// Posting: messages to a window's queue, to a thread, and the quit flag.
#include "kernel/internal/call_trace.h"
#include "gwes/internal/message_trace.h"
#include "gwes/internal/messaging.h"

#include <host/message_observer.h>

#include <atomic>

namespace host::gwes {

void post_to_thread(Thread& thread, const MSG& message) {
  MessageQueue& queue = *thread_state(thread).queue;
  queue.posted.push_back(message);
  queue.wake_waiters();
}

namespace {

std::atomic<PostedMessageObserver> posted_message_observer{nullptr};

BOOL post_message(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  Thread& self = Thread::current();
  KernelGuard guard(kernel_lock());
  if (hWnd == nullptr) {
    post_to_thread(self, make_message(nullptr, Msg, wParam, lParam));
    return TRUE;
  }
  if (hWnd == HWND_BROADCAST) {
    for (Window* window : desktop()->children)
      post_to_thread(*window->thread, make_message(window->handle, Msg, wParam, lParam));
    return TRUE;
  }
  Window* window = find_window(hWnd);
  if (window == nullptr || window->thread == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  post_to_thread(*window->thread, make_message(hWnd, Msg, wParam, lParam));
  return TRUE;
}

}  // namespace
}  // namespace host::gwes

using namespace host;
using namespace host::gwes;

extern "C" {

BOOL WINAPI PostMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  if (is_traced_message(Msg))
    trace_call("PostMessageW", [&] { return trace_message(hWnd, Msg, wParam, lParam); });
  if (PostedMessageObserver observer = posted_message_observer.load(std::memory_order_relaxed))
    observer(hWnd, Msg, wParam);
  return post_message(hWnd, Msg, wParam, lParam);
}

// A live thread without a queue gets one here, so that a thread message posted right after
// the thread starts is not lost.
BOOL WINAPI PostThreadMessageW(DWORD idThread, UINT Msg, WPARAM wParam, LPARAM lParam) {
  if (is_traced_message(Msg))
    trace_call("PostThreadMessageW", [&] { return trace_message(nullptr, Msg, wParam, lParam); });
  Thread::current();
  KernelGuard guard(kernel_lock());
  ThreadRef thread = find_thread(idThread);
  if (!thread || thread->finished) {
    SetLastError(ERROR_INVALID_THREAD_ID);
    return FALSE;
  }
  post_to_thread(*thread, make_message(nullptr, Msg, wParam, lParam));
  return TRUE;
}

void WINAPI PostQuitMessage(int nExitCode) {
  host::trace_call("PostQuitMessage", [&] { return host::trace_number(nExitCode); });
  Thread& self = Thread::current();
  KernelGuard guard(kernel_lock());
  MessageQueue& queue = *thread_state(self).queue;
  queue.quit_posted = true;
  queue.quit_code = nExitCode;
  queue.wake_waiters();
}

}  // extern "C"

namespace host {

void observe_posted_messages(PostedMessageObserver observer) { gwes::posted_message_observer.store(observer); }

}  // namespace host
