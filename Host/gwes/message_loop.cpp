// Retrieving and dispatching: GetMessageW, PeekMessageW, WaitMessage, the message waits and
// DispatchMessageW. Sent messages run inside the retrieval calls.
#include "gwes/internal/keyboard.h"
#include "gwes/internal/messaging.h"
#include "gwes/internal/window_events.h"
#include "kernel/internal/clock.h"

#include <algorithm>

namespace host::gwes {
namespace {

// Lock held through `guard`: waits on the queue (and `extra` objects) until the queue's
// condition holds, an extra object is signalled, the next timer of interest is due, or
// `deadline` passes. Returns the kernel's wait result (the queue is index extra.size()).
DWORD wait_on_queue(KernelGuard& guard, MessageQueue& queue, std::vector<KernelObject*> extra,
                    uint64_t timer_due, uint64_t deadline) {
  uint64_t now = clock::now_ms();
  uint64_t until = std::min(timer_due, deadline);
  DWORD timeout = until == UINT64_MAX ? INFINITE : static_cast<DWORD>(until > now ? until - now : 0);
  extra.push_back(&queue);
  return wait_for_objects_locked(guard, extra, false, timeout);
}

bool retrieve(MSG& out, const MessageFilter& filter, bool remove, bool wait) {
  Thread& self = Thread::current();
  KernelGuard guard(kernel_lock());
  ThreadState& state = thread_state(self);
  MessageQueue& queue = *state.queue;
  for (;;) {
    while (run_one_sent(guard, state)) {
    }
    if (queue_take(queue, filter, remove, out)) {
      state.last_message = out;
      return true;
    }
    if (!wait) return false;
    queue.waiting_with_filter = true;
    queue.wait_filter = filter;
    wait_on_queue(guard, queue, {}, next_timer_due(queue, filter), UINT64_MAX);
    queue.waiting_with_filter = false;
  }
}

// A pointer message taken from the queue while the thread has not captured the pointer: the
// window under the point is first sent WM_SETCURSOR with the hit-test code and the message, as
// the platform does for each stylus press, move and lift.
constexpr WORD hit_client = 1;  // HTCLIENT: the phone's windows have no frame to hit

void send_set_cursor(const MSG& taken) {
  if (taken.message < WM_MOUSEFIRST || taken.message > WM_MOUSELAST || taken.message == WM_MOUSEWHEEL) return;
  if (taken.hwnd == nullptr || GetCapture() != nullptr || !IsWindow(taken.hwnd)) return;
  SendMessageW(taken.hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(taken.hwnd),
               MAKELPARAM(hit_client, taken.message));
}

bool filter_window_is_valid(HWND hWnd) {
  if (hWnd == nullptr || hWnd == reinterpret_cast<HWND>(-1)) return true;
  KernelGuard guard(kernel_lock());
  if (find_window(hWnd) != nullptr) return true;
  SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return false;
}

}  // namespace
}  // namespace host::gwes

using namespace host;
using namespace host::gwes;

extern "C" {

BOOL WINAPI GetMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax) {
  if (lpMsg == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  if (!filter_window_is_valid(hWnd)) return -1;
  retrieve(*lpMsg, {hWnd, wMsgFilterMin, wMsgFilterMax}, true, true);
  send_set_cursor(*lpMsg);
  return lpMsg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL WINAPI PeekMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax,
                         UINT wRemoveMsg) {
  if (lpMsg == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!filter_window_is_valid(hWnd)) return FALSE;
  bool remove = (wRemoveMsg & PM_REMOVE) != 0;
  if (!retrieve(*lpMsg, {hWnd, wMsgFilterMin, wMsgFilterMax}, remove, false)) return FALSE;
  if (remove) send_set_cursor(*lpMsg);
  return TRUE;
}

BOOL WINAPI WaitMessage(void) {
  Thread& self = Thread::current();
  KernelGuard guard(kernel_lock());
  MessageQueue& queue = *thread_state(self).queue;
  queue.waiting_with_filter = false;
  for (;;) {
    queue.wait_mask = QS_ALLINPUT;
    if (queue.can_acquire(self)) return TRUE;
    wait_on_queue(guard, queue, {}, queue.next_timer_due(), UINT64_MAX);
  }
}

DWORD WINAPI MsgWaitForMultipleObjectsEx(DWORD nCount, const HANDLE* pHandles, DWORD dwMilliseconds,
                                         DWORD dwWakeMask, DWORD dwFlags) {
  if (nCount > MAXIMUM_WAIT_OBJECTS - 1 || (nCount > 0 && pHandles == nullptr)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  std::vector<ObjectRef> held;
  std::vector<KernelObject*> objects;
  for (DWORD i = 0; i < nCount; ++i) {
    ObjectRef object = handle_lookup(pHandles[i]);
    if (!object || !object->is_waitable()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return WAIT_FAILED;
    }
    objects.push_back(object.get());
    held.push_back(std::move(object));
  }
  // FIXME: MWMO_WAITALL waits for any object or input, not for all the objects.
  (void)dwFlags;
  Thread& self = Thread::current();
  KernelGuard guard(kernel_lock());
  MessageQueue& queue = *thread_state(self).queue;
  uint64_t deadline =
      dwMilliseconds == INFINITE ? UINT64_MAX : clock::now_ms() + dwMilliseconds;
  for (;;) {
    queue.waiting_with_filter = false;
    queue.wait_mask = dwWakeMask;
    uint64_t timer_due = (dwWakeMask & QS_TIMER) ? queue.next_timer_due() : UINT64_MAX;
    DWORD result = wait_on_queue(guard, queue, objects, timer_due, deadline);
    if (result != WAIT_TIMEOUT) return result;
    if (clock::now_ms() >= deadline) return WAIT_TIMEOUT;
  }
}

DWORD WINAPI MsgWaitForMultipleObjects(DWORD nCount, const HANDLE* pHandles, BOOL fWaitAll,
                                       DWORD dwMilliseconds, DWORD dwWakeMask) {
  return MsgWaitForMultipleObjectsEx(nCount, pHandles, dwMilliseconds, dwWakeMask,
                                     fWaitAll ? MWMO_WAITALL : 0);
}

DWORD WINAPI GetQueueStatus(UINT flags) {
  Thread& self = Thread::current();
  KernelGuard guard(kernel_lock());
  UINT status = thread_state(self).queue->status() & flags;
  return MAKELONG(status, status);
}

LRESULT WINAPI DispatchMessageW(const MSG* lpMsg) {
  if (lpMsg == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (lpMsg->message == WM_TIMER && lpMsg->lParam != 0) {
    auto proc = reinterpret_cast<TIMERPROC>(lpMsg->lParam);
    proc(lpMsg->hwnd, WM_TIMER, lpMsg->wParam, GetTickCount());
    return 0;
  }
  if (lpMsg->hwnd == nullptr) return 0;
  {
    KernelGuard guard(kernel_lock());
    Window* window = find_window(lpMsg->hwnd);
    if (window == nullptr) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    if (window->thread.get() != &Thread::current()) {
      SetLastError(ERROR_ACCESS_DENIED);
      return 0;
    }
  }
  return call_window(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}

// A key-down becomes a character message, put first in the queue so that it is read next.
BOOL WINAPI TranslateMessage(const MSG* lpMsg) {
  if (lpMsg == nullptr) return FALSE;
  UINT message = lpMsg->message;
  if (message != WM_KEYDOWN && message != WM_SYSKEYDOWN) {
    return (message == WM_KEYUP || message == WM_SYSKEYUP) ? TRUE : FALSE;
  }
  Thread& self = Thread::current();
  KernelGuard guard(kernel_lock());
  ThreadState& state = thread_state(self);
  const BYTE* keys = state.key_state;
  bool shift = (keys[VK_SHIFT] & 0x80) != 0;
  bool caps = (keys[VK_CAPITAL] & 0x01) != 0;
  WCHAR c = character_of(static_cast<UINT>(lpMsg->wParam), shift, caps);
  if ((keys[VK_CONTROL] & 0x80) && ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')))
    c = static_cast<WCHAR>(c & 0x1F);
  if (c == 0) return TRUE;
  UINT char_message = message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
  MSG translated = make_message(lpMsg->hwnd, char_message, c, lpMsg->lParam);
  state.queue->posted.push_front(translated);
  state.queue->wake_waiters();
  return TRUE;
}

DWORD WINAPI GetMessagePos(void) {
  Thread& self = Thread::current();
  KernelGuard guard(kernel_lock());
  const MSG& last = thread_state(self).last_message;
  return MAKELONG(last.pt.x, last.pt.y);
}

LONG WINAPI GetMessageTime(void) {
  Thread& self = Thread::current();
  KernelGuard guard(kernel_lock());
  return static_cast<LONG>(thread_state(self).last_message.time);
}

}  // extern "C"
