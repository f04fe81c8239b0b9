// Timers: kept in the owning thread's queue; a due timer yields one WM_TIMER at a time,
// made when the queue is read (see message_queue.cpp).
#include "gwes/internal/queue.h"
#include "kernel/internal/clock.h"

#include <algorithm>

namespace host::gwes {
namespace {

constexpr UINT minimum_interval = 10;

Timer* find_timer(MessageQueue& queue, HWND window, UINT_PTR id) {
  for (Timer& timer : queue.timers)
    if (timer.window == window && timer.id == id) return &timer;
  return nullptr;
}

UINT_PTR new_thread_timer_id(MessageQueue& queue) {
  static UINT_PTR next = 0x7F00;
  do {
    if (++next == 0) next = 1;
  } while (find_timer(queue, nullptr, next) != nullptr);
  return next;
}

}  // namespace
}  // namespace host::gwes

using namespace host;
using namespace host::gwes;

extern "C" {

UINT_PTR WINAPI SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc) {
  Thread& self = Thread::current();
  KernelGuard guard(kernel_lock());
  if (hWnd != nullptr) {
    Window* window = find_window(hWnd);
    if (window == nullptr) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    if (window->thread.get() != &self) {
      SetLastError(ERROR_ACCESS_DENIED);
      return 0;
    }
  }
  MessageQueue& queue = *thread_state(self).queue;
  UINT_PTR id = nIDEvent;
  Timer* timer = (hWnd != nullptr || id != 0) ? find_timer(queue, hWnd, id) : nullptr;
  if (timer == nullptr) {
    if (hWnd == nullptr) id = new_thread_timer_id(queue);
    queue.timers.push_back(Timer{hWnd, id, 0, nullptr, 0});
    timer = &queue.timers.back();
  }
  timer->interval = std::max(uElapse, minimum_interval);
  timer->proc = lpTimerFunc;
  timer->due = clock::now_ms() + timer->interval;
  if (hWnd == nullptr) return id;
  return id != 0 ? id : 1;
}

BOOL WINAPI KillTimer(HWND hWnd, UINT_PTR uIDEvent) {
  Thread& self = Thread::current();
  KernelGuard guard(kernel_lock());
  MessageQueue& queue = *thread_state(self).queue;
  auto& timers = queue.timers;
  auto found = std::find_if(timers.begin(), timers.end(),
                            [&](const Timer& t) { return t.window == hWnd && t.id == uIDEvent; });
  if (found == timers.end()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  timers.erase(found);
  return TRUE;
}

}  // extern "C"
