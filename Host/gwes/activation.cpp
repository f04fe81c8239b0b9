// Focus, activation, the foreground window, capture and enabled state.
#include "gwes/internal/activation.h"
#include "gwes/internal/messaging.h"
#include "gwes/internal/window_events.h"

namespace host::gwes {
namespace {

bool contains(const Window* outer, const Window* inner) {
  for (; inner != nullptr; inner = inner->parent)
    if (inner == outer) return true;
  return false;
}

// The thread that owns the foreground window, or null.
Thread* foreground_thread() {
  Window* window = find_window(foreground_window());
  return window && window->thread ? window->thread.get() : nullptr;
}

}  // namespace

HWND& foreground_window() {
  static HWND window = nullptr;
  if (window != nullptr && find_window(window) == nullptr) window = nullptr;
  return window;
}

HWND keyboard_target() {
  Thread* thread = foreground_thread();
  if (thread == nullptr) return nullptr;
  ThreadState* state = existing_thread_state(*thread);
  if (state != nullptr && find_window(state->focus) != nullptr) return state->focus;
  return foreground_window();
}

void activate(HWND top) {
  Thread& self = Thread::current();
  HWND previous = nullptr;
  {
    KernelGuard guard(kernel_lock());
    ThreadState& state = thread_state(self);
    foreground_window() = top;
    previous = find_window(state.active) ? state.active : nullptr;
    if (previous == top) return;
    state.active = top;
  }
  if (previous != nullptr) call_window(previous, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(top));
  call_window(top, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(previous));
}

HWND next_foreground_window(HWND leaving) {
  for (Window* sibling : desktop()->children) {
    if (sibling->handle == leaving || !is_top_level(sibling) || !is_visible(sibling)) continue;
    if (sibling->destroying || (sibling->style & (WS_DISABLED | WS_MINIMIZE)) != 0) continue;
    return sibling->handle;
  }
  return nullptr;
}

HWND release_focus_and_activation(HWND hwnd, bool pass_on) {
  Thread& self = Thread::current();
  HWND lost_focus = nullptr;
  HWND owner = nullptr;
  HWND next = nullptr;
  bool was_active = false;
  {
    KernelGuard guard(kernel_lock());
    ThreadState& state = thread_state(self);
    Window* window = find_window(hwnd);
    if (window == nullptr) return nullptr;
    Window* focus = find_window(state.focus);
    if (focus != nullptr && contains(window, focus)) {
      lost_focus = state.focus;
      state.focus = nullptr;
    }
    if (state.active == hwnd) {
      was_active = true;
      state.active = nullptr;
      bool was_foreground = foreground_window() == hwnd;
      if (was_foreground) foreground_window() = nullptr;
      Window* owner_window = window->owner;
      if (owner_window != nullptr && is_visible(owner_window) && !(owner_window->style & WS_DISABLED))
        owner = owner_window->handle;
      else if (was_foreground && pass_on)
        next = next_foreground_window(hwnd);
    }
  }
  if (lost_focus != nullptr) call_window(lost_focus, WM_KILLFOCUS, 0, 0);
  if (was_active && owner != nullptr) activate(owner);
  return owner != nullptr ? nullptr : next;
}

}  // namespace host::gwes

using namespace host;
using namespace host::gwes;

extern "C" {

HWND WINAPI SetFocus(HWND hWnd) {
  Thread& self = Thread::current();
  HWND previous = nullptr;
  HWND top = nullptr;
  bool needs_activation = false;
  {
    KernelGuard guard(kernel_lock());
    ThreadState& state = thread_state(self);
    previous = find_window(state.focus) ? state.focus : nullptr;
    if (hWnd != nullptr) {
      Window* window = find_window(hWnd);
      if (window == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
      }
      if (window->thread.get() != &self) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
      }
      top = top_level_of(window)->handle;
      needs_activation = state.active != top;
    }
  }
  if (needs_activation) activate(top);
  {
    KernelGuard guard(kernel_lock());
    ThreadState& state = thread_state(self);
    HWND current = find_window(state.focus) ? state.focus : nullptr;
    if (current == hWnd) return previous;
    state.focus = hWnd;
    previous = current;
  }
  if (previous != nullptr) call_window(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hWnd), 0);
  if (hWnd != nullptr) call_window(hWnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
  return previous;
}

HWND WINAPI GetFocus(void) {
  Thread& self = Thread::current();
  KernelGuard guard(kernel_lock());
  ThreadState* state = existing_thread_state(self);
  return state && find_window(state->focus) ? state->focus : nullptr;
}

HWND WINAPI SetActiveWindow(HWND hWnd) {
  Thread& self = Thread::current();
  HWND previous = nullptr;
  HWND top = nullptr;
  {
    KernelGuard guard(kernel_lock());
    Window* window = find_window(hWnd);
    if (window == nullptr || window->thread.get() != &self) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    ThreadState& state = thread_state(self);
    previous = find_window(state.active) ? state.active : nullptr;
    top = top_level_of(window)->handle;
  }
  activate(top);
  return previous;
}

HWND WINAPI GetActiveWindow(void) {
  Thread& self = Thread::current();
  KernelGuard guard(kernel_lock());
  ThreadState* state = existing_thread_state(self);
  return state && find_window(state->active) ? state->active : nullptr;
}

// A window of another thread is activated on its own thread, without waiting for it.
BOOL WINAPI SetForegroundWindow(HWND hWnd) {
  Thread& self = Thread::current();
  KernelGuard guard(kernel_lock());
  Window* window = find_window(hWnd);
  if (window == nullptr || window == desktop()) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  HWND top = top_level_of(window)->handle;
  ThreadRef thread = window->thread;
  foreground_window() = top;
  // The foreground window comes to the top of the z-order, above the windows it was behind.
  guard.unlock();
  SetWindowPos(top, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  guard.lock();
  if (thread.get() == &self) {
    guard.unlock();
    activate(top);
    return TRUE;
  }
  auto item = std::make_shared<SentItem>();
  item->wants_reply = false;
  // The window's thread activates it later; by then another window may have been brought to
  // the front (a message box shown as a pop-up closes), which that stale activation must not
  // push back.
  item->run = [top] {
    {
      KernelGuard check(kernel_lock());
      if (foreground_window() != top) return LRESULT{0};
    }
    activate(top);
    return LRESULT{0};
  };
  deliver(guard, thread, item, 0, false);
  return TRUE;
}

HWND WINAPI GetForegroundWindow(void) {
  KernelGuard guard(kernel_lock());
  return foreground_window();
}

BOOL WINAPI GetForegroundInfo(GET_FOREGROUND_INFO* pgfi) {
  if (pgfi == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *pgfi = GET_FOREGROUND_INFO{};
  KernelGuard guard(kernel_lock());
  Thread* thread = foreground_thread();
  ThreadState* state = thread ? existing_thread_state(*thread) : nullptr;
  if (state != nullptr) {
    pgfi->hwndActive = find_window(state->active) ? state->active : nullptr;
    pgfi->hwndFocus = find_window(state->focus) ? state->focus : nullptr;
  }
  pgfi->hwndKeyboardDest = keyboard_target();
  return TRUE;
}

BOOL WINAPI EnableWindow(HWND hWnd, BOOL bEnable) {
  bool was_disabled = false;
  {
    KernelGuard guard(kernel_lock());
    Window* window = find_window(hWnd);
    if (window == nullptr) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    was_disabled = (window->style & WS_DISABLED) != 0;
    if (was_disabled == !bEnable) return was_disabled ? TRUE : FALSE;
    if (bEnable)
      window->style &= ~WS_DISABLED;
    else
      window->style |= WS_DISABLED;
  }
  if (!bEnable && GetFocus() == hWnd) SetFocus(nullptr);
  SendMessageW(hWnd, WM_ENABLE, bEnable, 0);
  return was_disabled ? TRUE : FALSE;
}

BOOL WINAPI IsWindowEnabled(HWND hWnd) {
  KernelGuard guard(kernel_lock());
  Window* window = find_window(hWnd);
  return window != nullptr && !(window->style & WS_DISABLED);
}

HWND WINAPI SetCapture(HWND hWnd) {
  Thread& self = Thread::current();
  KernelGuard guard(kernel_lock());
  ThreadState& state = thread_state(self);
  HWND previous = state.capture;
  state.capture = find_window(hWnd) ? hWnd : nullptr;
  return previous;
}

HWND WINAPI GetCapture(void) {
  Thread& self = Thread::current();
  KernelGuard guard(kernel_lock());
  ThreadState* state = existing_thread_state(self);
  return state && find_window(state->capture) ? state->capture : nullptr;
}

BOOL WINAPI ReleaseCapture(void) {
  Thread& self = Thread::current();
  KernelGuard guard(kernel_lock());
  thread_state(self).capture = nullptr;
  return TRUE;
}

}  // extern "C"
