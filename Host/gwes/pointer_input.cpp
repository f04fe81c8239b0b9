// Pointer events: mouse_event moves the pointer (absolute coordinates span 0-65535 across the
// screen) and puts button messages in the queue of the window under the point; a wheel turn
// becomes WM_MOUSEWHEEL in the focus window's queue. Every event is recorded with its extra
// information and the window it reached.
#include "gwes/internal/activation.h"
#include "gwes/internal/keyboard.h"
#include "gwes/internal/queue.h"
#include "gwes/internal/system_settings.h"
#include "kernel/internal/recorder.h"

#include <host/input_log.h>

namespace host::gwes {
namespace {

struct ButtonRow {
  DWORD flag;
  UINT message;
  UINT key;
  bool down;
};

constexpr ButtonRow buttons[] = {
    {MOUSEEVENTF_LEFTDOWN, WM_LBUTTONDOWN, VK_LBUTTON, true},
    {MOUSEEVENTF_LEFTUP, WM_LBUTTONUP, VK_LBUTTON, false},
    {MOUSEEVENTF_RIGHTDOWN, WM_RBUTTONDOWN, VK_RBUTTON, true},
    {MOUSEEVENTF_RIGHTUP, WM_RBUTTONUP, VK_RBUTTON, false},
    {MOUSEEVENTF_MIDDLEDOWN, WM_MBUTTONDOWN, VK_MBUTTON, true},
    {MOUSEEVENTF_MIDDLEUP, WM_MBUTTONUP, VK_MBUTTON, false},
};

WPARAM button_flags() {
  const BYTE* keys = async_key_states();
  WPARAM flags = 0;
  if (keys[VK_LBUTTON] & 0x80) flags |= MK_LBUTTON;
  if (keys[VK_RBUTTON] & 0x80) flags |= MK_RBUTTON;
  if (keys[VK_MBUTTON] & 0x80) flags |= MK_MBUTTON;
  if (keys[VK_SHIFT] & 0x80) flags |= MK_SHIFT;
  if (keys[VK_CONTROL] & 0x80) flags |= MK_CONTROL;
  return flags;
}

// Lock held. The window that has captured the pointer, if any.
HWND captured_window() {
  for (Window* window : all_windows()) {
    if (!window->thread) continue;
    ThreadState* state = existing_thread_state(*window->thread);
    if (state && state->capture == window->handle) return window->handle;
  }
  return nullptr;
}

// Lock held. Puts the message into the window's queue; false when there is no such window.
bool post_input(HWND target, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* window = find_window(target);
  if (window == nullptr || !window->thread) return false;
  MessageQueue& queue = *thread_state(*window->thread).queue;
  queue.input.push_back(make_message(target, message, wParam, lParam));
  queue.wake_waiters();
  return true;
}

// Lock held. A pointer message carries the point in the window's client coordinates.
void post_pointer_message(HWND target, UINT message, POINT screen) {
  Window* window = find_window(target);
  if (window == nullptr) return;
  POINT origin = client_origin(window);
  post_input(target, message, button_flags(), MAKELPARAM(screen.x - origin.x, screen.y - origin.y));
}

// Lock held. The wheel's turn goes to the focus window, with the point in screen coordinates.
HWND post_wheel_turn(DWORD delta, POINT screen) {
  HWND focus = keyboard_target();
  WPARAM keys_and_delta = MAKEWPARAM(button_flags(), static_cast<WORD>(delta));
  return post_input(focus, WM_MOUSEWHEEL, keys_and_delta, MAKELPARAM(screen.x, screen.y)) ? focus : nullptr;
}

Recorder<PointerLogEntry>& pointer_log() {
  static auto* log = new Recorder<PointerLogEntry>;
  return *log;
}

}  // namespace
}  // namespace host::gwes

namespace host {

std::vector<PointerLogEntry> take_pointer_log() { return gwes::pointer_log().take(); }

}  // namespace host

using namespace host;
using namespace host::gwes;

extern "C" {

void WINAPI mouse_event(DWORD dwFlags, DWORD dx, DWORD dy, DWORD dwData, ULONG_PTR dwExtraInfo) {
  POINT point = cursor_position();
  if (dwFlags & MOUSEEVENTF_ABSOLUTE) {
    RECT screen = screen_rect();
    point = {static_cast<LONG>((static_cast<uint64_t>(dx) * screen.right) / 65536),
             static_cast<LONG>((static_cast<uint64_t>(dy) * screen.bottom) / 65536)};
  } else if (dwFlags & MOUSEEVENTF_MOVE) {
    point = {point.x + static_cast<LONG>(dx), point.y + static_cast<LONG>(dy)};
  }
  set_cursor_position(point);
  HWND under = WindowFromPoint(point);
  KernelGuard guard(kernel_lock());
  HWND captured = captured_window();
  HWND target = captured ? captured : under;
  if (dwFlags & MOUSEEVENTF_MOVE) post_pointer_message(target, WM_MOUSEMOVE, point);
  for (const ButtonRow& row : buttons) {
    if (!(dwFlags & row.flag)) continue;
    set_async_key(row.down ? WM_KEYDOWN : WM_KEYUP, row.key);
    post_pointer_message(target, row.message, point);
  }
  HWND reached = find_window(target) ? target : nullptr;
  if (dwFlags & MOUSEEVENTF_WHEEL) reached = post_wheel_turn(dwData, point);
  pointer_log().add({dwFlags, point, dwData, dwExtraInfo, GetTickCount(), reached});
}

}  // extern "C"
