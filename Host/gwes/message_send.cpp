// Sending: SendMessageW, SendMessageTimeoutW and SendNotifyMessageW share one path; across
// threads the message goes through the receiver's queue and the sender waits for the reply
// while running the messages sent to itself.
#include "gwes/internal/message_trace.h"
#include "gwes/internal/messaging.h"
#include "gwes/internal/window_events.h"
#include "kernel/internal/call_trace.h"
#include "kernel/internal/clock.h"

#include <host/message_observer.h>

#include <algorithm>
#include <atomic>

namespace host::gwes {
namespace {

void withdraw(const ThreadRef& target, const SentRef& item) {
  ThreadState* state = existing_thread_state(*target);
  if (state == nullptr) return;
  auto& incoming = state->queue->incoming;
  incoming.erase(std::remove(incoming.begin(), incoming.end(), item), incoming.end());
}

std::vector<HWND> top_level_windows() {
  KernelGuard guard(kernel_lock());
  std::vector<HWND> handles;
  for (Window* window : desktop()->children) handles.push_back(window->handle);
  return handles;
}

}  // namespace

void reply(SentItem& item, LRESULT result) {
  if (item.replied) return;
  item.replied = true;
  item.result = result;
  item.wake_waiters();
}

bool run_one_sent(KernelGuard& guard, ThreadState& state) {
  if (state.queue->incoming.empty()) return false;
  SentRef item = state.queue->incoming.front();
  state.queue->incoming.pop_front();
  state.receiving.push_back(item);
  guard.unlock();
  LRESULT result = item->run();
  guard.lock();
  state.receiving.pop_back();
  reply(*item, result);
  return true;
}

bool deliver(KernelGuard& guard, const ThreadRef& target, const SentRef& item, DWORD timeout_ms,
             bool block) {
  if (target->finished) return false;
  MessageQueue& target_queue = *thread_state(*target).queue;
  target_queue.incoming.push_back(item);
  target_queue.wake_waiters();
  if (!item->wants_reply) return true;

  ThreadState& self = thread_state(Thread::current());
  uint64_t deadline = timeout_ms == INFINITE ? UINT64_MAX : clock::now_ms() + timeout_ms;
  for (;;) {
    if (item->replied) return true;
    uint64_t now = clock::now_ms();
    if (target->finished || now >= deadline) {
      withdraw(target, item);
      return false;
    }
    self.queue->waiting_with_filter = false;
    self.queue->wait_mask = block ? 0 : QS_SENDMESSAGE;
    KernelObject* objects[] = {item.get(), self.queue.get(), target.get()};
    DWORD wait = deadline == UINT64_MAX ? INFINITE : static_cast<DWORD>(deadline - now);
    DWORD result = wait_for_objects_locked(guard, objects, false, wait);
    if (result == WAIT_OBJECT_0 + 1) run_one_sent(guard, self);
  }
}

namespace {
std::atomic<SentMessageObserver> sent_message_observer{nullptr};
}  // namespace

bool send_message(const SendRequest& request, LRESULT& result) {
  result = 0;
  if (SentMessageObserver observer = sent_message_observer.load(std::memory_order_relaxed))
    observer(request.window, request.message);
  if (request.window == HWND_BROADCAST) {
    for (HWND window : top_level_windows()) {
      SendRequest one = request;
      one.window = window;
      LRESULT ignored;
      send_message(one, ignored);
    }
    return true;
  }
  Thread& self = Thread::current();
  KernelGuard guard(kernel_lock());
  Window* window = find_window(request.window);
  if (window == nullptr || window->thread == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  if (window->thread.get() == &self) {
    guard.unlock();
    result = call_window(request.window, request.message, request.wParam, request.lParam);
    return true;
  }
  ThreadRef target = window->thread;
  auto item = std::make_shared<SentItem>();
  item->wants_reply = request.mode != SendMode::notify;
  item->window = request.window;
  item->message = request.message;
  item->wParam = request.wParam;
  item->lParam = request.lParam;
  // The item outlives its run (the receiver holds it while it runs).
  item->run = [sent = item.get()] { return call_window(sent->window, sent->message, sent->wParam, sent->lParam); };
  DWORD timeout = request.mode == SendMode::timeout ? request.timeout_ms : INFINITE;
  if (!deliver(guard, target, item, timeout, (request.flags & SMTO_BLOCK) != 0)) {
    SetLastError(target->finished ? ERROR_INVALID_WINDOW_HANDLE : ERROR_TIMEOUT);
    return false;
  }
  result = item->result;
  return true;
}

LRESULT call_window(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WNDPROC proc = nullptr;
  {
    KernelGuard guard(kernel_lock());
    Window* window = find_window(hwnd);
    if (window != nullptr) proc = window->proc;
  }
  return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

}  // namespace host::gwes

using namespace host;
using namespace host::gwes;

extern "C" {

LRESULT WINAPI SendMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  if (is_traced_message(Msg))
    trace_call("SendMessageW", [&] { return trace_message(hWnd, Msg, wParam, lParam); });
  LRESULT result = 0;
  send_message({hWnd, Msg, wParam, lParam, SendMode::wait, 0, INFINITE}, result);
  return result;
}

LRESULT WINAPI SendMessageTimeoutW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam, UINT fuFlags,
                                   UINT uTimeout, DWORD_PTR* lpdwResult) {
  // WM_NULL with a time-out is how a program makes every process run once (a window scan).
  if (is_traced_message(Msg) || Msg == WM_NULL)
    trace_call("SendMessageTimeoutW", [&] { return trace_message(hWnd, Msg, wParam, lParam); });
  LRESULT result = 0;
  bool ok = send_message({hWnd, Msg, wParam, lParam, SendMode::timeout, fuFlags, uTimeout}, result);
  if (ok && lpdwResult != nullptr) *lpdwResult = static_cast<DWORD_PTR>(result);
  return ok ? TRUE : FALSE;
}

BOOL WINAPI SendNotifyMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  LRESULT ignored = 0;
  return send_message({hWnd, Msg, wParam, lParam, SendMode::notify, 0, 0}, ignored) ? TRUE : FALSE;
}

LRESULT WINAPI CallWindowProcW(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam,
                               LPARAM lParam) {
  return lpPrevWndFunc ? lpPrevWndFunc(hWnd, Msg, wParam, lParam) : 0;
}

BOOL WINAPI InSendMessage(void) {
  Thread& self = Thread::current();
  KernelGuard guard(kernel_lock());
  ThreadState* state = existing_thread_state(self);
  return state != nullptr && !state->receiving.empty();
}

BOOL WINAPI ReplyMessage(LRESULT lResult) {
  Thread& self = Thread::current();
  KernelGuard guard(kernel_lock());
  ThreadState* state = existing_thread_state(self);
  if (state == nullptr || state->receiving.empty()) return FALSE;
  SentItem& item = *state->receiving.back();
  if (!item.wants_reply || item.replied) return FALSE;
  reply(item, lResult);
  return TRUE;
}

}  // extern "C"

namespace host {

void observe_sent_messages(SentMessageObserver observer) { gwes::sent_message_observer.store(observer); }

}  // namespace host
