// The caret of each GUI thread, its blink time, and GetGUIThreadInfo.
#include "gwes/internal/activation.h"
#include "gwes/internal/queue.h"
#include "gwes/internal/system_settings.h"

namespace host::gwes {
namespace {

UINT blink_time_ms = 500;  // lock held

ThreadState* caret_owner_state(Thread& self, HWND hwnd) {
  ThreadState* state = existing_thread_state(self);
  if (state == nullptr || state->caret_window == nullptr) return nullptr;
  if (hwnd != nullptr && hwnd != state->caret_window) return nullptr;
  return state;
}

}  // namespace
}  // namespace host::gwes

using namespace host;
using namespace host::gwes;

extern "C" {

BOOL WINAPI CreateCaret(HWND hWnd, HBITMAP, int nWidth, int nHeight) {
  Thread& self = Thread::current();
  KernelGuard guard(kernel_lock());
  Window* window = find_window(hWnd);
  if (window == nullptr || window->thread.get() != &self) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  ThreadState& state = thread_state(self);
  state.caret_window = hWnd;
  state.caret_rect = {0, 0, nWidth > 0 ? nWidth : metric(SM_CXBORDER), nHeight > 0 ? nHeight : metric(SM_CYBORDER)};
  state.caret_hide_count = 1;
  return TRUE;
}

BOOL WINAPI DestroyCaret(void) {
  Thread& self = Thread::current();
  KernelGuard guard(kernel_lock());
  ThreadState* state = caret_owner_state(self, nullptr);
  if (state == nullptr) return FALSE;
  state->caret_window = nullptr;
  return TRUE;
}

BOOL WINAPI ShowCaret(HWND hWnd) {
  Thread& self = Thread::current();
  KernelGuard guard(kernel_lock());
  ThreadState* state = caret_owner_state(self, hWnd);
  if (state == nullptr) return FALSE;
  if (state->caret_hide_count > 0) --state->caret_hide_count;
  return TRUE;
}

BOOL WINAPI HideCaret(HWND hWnd) {
  Thread& self = Thread::current();
  KernelGuard guard(kernel_lock());
  ThreadState* state = caret_owner_state(self, hWnd);
  if (state == nullptr) return FALSE;
  ++state->caret_hide_count;
  return TRUE;
}

BOOL WINAPI SetCaretPos(int X, int Y) {
  Thread& self = Thread::current();
  KernelGuard guard(kernel_lock());
  ThreadState* state = caret_owner_state(self, nullptr);
  if (state == nullptr) return FALSE;
  RECT& r = state->caret_rect;
  r = {X, Y, X + (r.right - r.left), Y + (r.bottom - r.top)};
  return TRUE;
}

BOOL WINAPI GetCaretPos(LPPOINT lpPoint) {
  Thread& self = Thread::current();
  KernelGuard guard(kernel_lock());
  ThreadState* state = caret_owner_state(self, nullptr);
  if (state == nullptr || lpPoint == nullptr) return FALSE;
  *lpPoint = {state->caret_rect.left, state->caret_rect.top};
  return TRUE;
}

UINT WINAPI GetCaretBlinkTime(void) {
  KernelGuard guard(kernel_lock());
  return blink_time_ms;
}

BOOL WINAPI SetCaretBlinkTime(UINT uMSeconds) {
  KernelGuard guard(kernel_lock());
  blink_time_ms = uMSeconds;
  return TRUE;
}

// Thread 0 names the foreground thread.
BOOL WINAPI GetGUIThreadInfo(DWORD idThread, LPGUITHREADINFO lpgui) {
  if (lpgui == nullptr || lpgui->cbSize != sizeof(GUITHREADINFO)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Thread::current();
  KernelGuard guard(kernel_lock());
  ThreadRef thread;
  if (idThread == 0) {
    Window* foreground = find_window(foreground_window());
    if (foreground != nullptr) thread = foreground->thread;
  } else {
    thread = find_thread(idThread);
  }
  if (!thread) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  ThreadState* state = existing_thread_state(*thread);
  *lpgui = GUITHREADINFO{sizeof(GUITHREADINFO), 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, {}};
  if (state == nullptr) return TRUE;
  auto live = [](HWND hwnd) { return find_window(hwnd) ? hwnd : nullptr; };
  lpgui->hwndActive = live(state->active);
  lpgui->hwndFocus = live(state->focus);
  lpgui->hwndCapture = live(state->capture);
  lpgui->hwndCaret = live(state->caret_window);
  if (lpgui->hwndCaret != nullptr) {
    lpgui->rcCaret = state->caret_rect;
    if (state->caret_hide_count == 0) lpgui->flags |= GUI_CARETBLINKING;
  }
  return TRUE;
}

}  // extern "C"
