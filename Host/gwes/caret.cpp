// The caret of each GUI thread, its blink time, and GetGUIThreadInfo. A shown caret blinks:
// a timer on its window inverts its rectangle on the screen at the blink time, and hiding,
// moving or destroying it inverts the rectangle back first.
#include "gwes/internal/activation.h"
#include "gwes/internal/queue.h"
#include "gwes/internal/system_settings.h"

namespace host::gwes {
namespace {

UINT blink_time_ms = 500;  // lock held

// The blink timer's id on the caret's window; application timers use small ids.
constexpr UINT_PTR caret_blink_timer = 0x7FFFCA7E;

ThreadState* caret_owner_state(Thread& self, HWND hwnd) {
  ThreadState* state = existing_thread_state(self);
  if (state == nullptr || state->caret_window == nullptr) return nullptr;
  if (hwnd != nullptr && hwnd != state->caret_window) return nullptr;
  return state;
}

// What a caret call does on the screen, worked out under the lock and done after it: the
// drawing goes through the graphics engine, whose lock comes before the kernel's.
struct CaretDrawing {
  enum class Timer { keep, start, stop };
  HWND window = nullptr;
  std::vector<RECT> inversions;
  Timer timer = Timer::keep;
  UINT blink_time = 0;
};

void invert(HWND window, const RECT& r) {
  HDC dc = GetDC(window);
  if (dc == nullptr) return;
  PatBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, DSTINVERT);
  ReleaseDC(window, dc);
}

void CALLBACK blink(HWND window, UINT, UINT_PTR, DWORD);

void perform(const CaretDrawing& drawing) {
  for (const RECT& r : drawing.inversions) invert(drawing.window, r);
  if (drawing.timer == CaretDrawing::Timer::start)
    SetTimer(drawing.window, caret_blink_timer, drawing.blink_time, blink);
  if (drawing.timer == CaretDrawing::Timer::stop) KillTimer(drawing.window, caret_blink_timer);
}

// Takes the caret off the screen and stops its blinking (lock held).
void take_down(ThreadState& state, CaretDrawing& drawing) {
  drawing.window = state.caret_window;
  if (state.caret_drawn) drawing.inversions.push_back(state.caret_rect);
  state.caret_drawn = false;
  if (state.caret_hide_count == 0) drawing.timer = CaretDrawing::Timer::stop;
}

// Puts a shown caret on the screen and starts its blinking (lock held).
void put_up(ThreadState& state, CaretDrawing& drawing) {
  drawing.window = state.caret_window;
  drawing.inversions.push_back(state.caret_rect);
  state.caret_drawn = true;
  drawing.timer = CaretDrawing::Timer::start;
  drawing.blink_time = blink_time_ms;
}

void CALLBACK blink(HWND window, UINT, UINT_PTR, DWORD) {
  Thread& self = Thread::current();
  CaretDrawing drawing;
  {
    KernelGuard guard(kernel_lock());
    ThreadState* state = caret_owner_state(self, window);
    if (state == nullptr || state->caret_hide_count != 0) return;
    drawing.window = window;
    drawing.inversions.push_back(state->caret_rect);
    state->caret_drawn = !state->caret_drawn;
  }
  perform(drawing);
}

}  // namespace
}  // namespace host::gwes

using namespace host;
using namespace host::gwes;

extern "C" {

BOOL WINAPI CreateCaret(HWND hWnd, HBITMAP, int nWidth, int nHeight) {
  Thread& self = Thread::current();
  CaretDrawing previous;
  {
    KernelGuard guard(kernel_lock());
    Window* window = find_window(hWnd);
    if (window == nullptr || window->thread.get() != &self) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    ThreadState& state = thread_state(self);
    if (state.caret_window != nullptr) take_down(state, previous);
    state.caret_window = hWnd;
    state.caret_rect = {0, 0, nWidth > 0 ? nWidth : metric(SM_CXBORDER), nHeight > 0 ? nHeight : metric(SM_CYBORDER)};
    state.caret_hide_count = 1;
  }
  if (previous.window != nullptr) perform(previous);
  return TRUE;
}

BOOL WINAPI DestroyCaret(void) {
  Thread& self = Thread::current();
  CaretDrawing drawing;
  {
    KernelGuard guard(kernel_lock());
    ThreadState* state = caret_owner_state(self, nullptr);
    if (state == nullptr) return FALSE;
    take_down(*state, drawing);
    state->caret_window = nullptr;
  }
  perform(drawing);
  return TRUE;
}

BOOL WINAPI ShowCaret(HWND hWnd) {
  Thread& self = Thread::current();
  CaretDrawing drawing;
  {
    KernelGuard guard(kernel_lock());
    ThreadState* state = caret_owner_state(self, hWnd);
    if (state == nullptr) return FALSE;
    if (state->caret_hide_count == 0) return TRUE;
    if (--state->caret_hide_count == 0) put_up(*state, drawing);
  }
  perform(drawing);
  return TRUE;
}

BOOL WINAPI HideCaret(HWND hWnd) {
  Thread& self = Thread::current();
  CaretDrawing drawing;
  {
    KernelGuard guard(kernel_lock());
    ThreadState* state = caret_owner_state(self, hWnd);
    if (state == nullptr) return FALSE;
    take_down(*state, drawing);
    ++state->caret_hide_count;
  }
  perform(drawing);
  return TRUE;
}

// A shown caret appears at once at its new place and blinks from there.
BOOL WINAPI SetCaretPos(int X, int Y) {
  Thread& self = Thread::current();
  CaretDrawing drawing;
  {
    KernelGuard guard(kernel_lock());
    ThreadState* state = caret_owner_state(self, nullptr);
    if (state == nullptr) return FALSE;
    bool shown = state->caret_hide_count == 0;
    if (shown) take_down(*state, drawing);
    RECT& r = state->caret_rect;
    r = {X, Y, X + (r.right - r.left), Y + (r.bottom - r.top)};
    if (shown) put_up(*state, drawing);
  }
  perform(drawing);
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
