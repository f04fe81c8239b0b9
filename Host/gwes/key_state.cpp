// The state of the keys (as the input pipeline sets it, and as each thread has read it)
// and the pointer position.
#include "gwes/internal/keyboard.h"
#include "gwes/internal/queue.h"

#include <atomic>

namespace host::gwes {
namespace {

BYTE async_states[256] = {};  // lock held
std::atomic<LONG> cursor_x{0};
std::atomic<LONG> cursor_y{0};

// Left and right keys also move their generic key.
UINT generic_of(UINT key) {
  switch (key) {
    case VK_LSHIFT: case VK_RSHIFT: return VK_SHIFT;
    case VK_LCONTROL: case VK_RCONTROL: return VK_CONTROL;
    case VK_LMENU: case VK_RMENU: return VK_MENU;
  }
  return 0;
}

void set_key(BYTE* states, UINT key, bool down) {
  if (down && !(states[key] & 0x80)) states[key] ^= 0x01;  // the toggle flips on each press
  states[key] = static_cast<BYTE>(down ? (states[key] | 0x80) : (states[key] & ~0x80));
}

}  // namespace

const BYTE* async_key_states() { return async_states; }

void update_key_state(BYTE* states, UINT message, WPARAM virtual_key) {
  UINT key = static_cast<UINT>(virtual_key) & 0xFF;
  bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
  if (message != WM_KEYDOWN && message != WM_KEYUP && message != WM_SYSKEYDOWN && message != WM_SYSKEYUP)
    return;
  set_key(states, key, down);
  if (UINT generic = generic_of(key)) set_key(states, generic, down);
}

void set_async_key(UINT message, WPARAM virtual_key) { update_key_state(async_states, message, virtual_key); }

POINT cursor_position() { return {cursor_x.load(), cursor_y.load()}; }

void set_cursor_position(POINT point) {
  cursor_x = point.x;
  cursor_y = point.y;
}

}  // namespace host::gwes

using namespace host;
using namespace host::gwes;

extern "C" {

// High bit: down now; low bit: the key's toggle state (Caps Lock on, ...).
SHORT WINAPI GetAsyncKeyState(int vKey) {
  if (vKey < 0 || vKey > 255) return 0;
  KernelGuard guard(kernel_lock());
  BYTE state = async_states[vKey];
  return static_cast<SHORT>(((state & 0x80) ? 0x8000 : 0) | (state & 0x01));
}

// The state as of the key messages this thread has read; a thread without a queue sees the
// keyboard's current state.
SHORT WINAPI GetKeyState(int nVirtKey) {
  if (nVirtKey < 0 || nVirtKey > 255) return 0;
  Thread& self = Thread::current();
  KernelGuard guard(kernel_lock());
  ThreadState* state = existing_thread_state(self);
  BYTE value = state ? state->key_state[nVirtKey] : async_states[nVirtKey];
  return static_cast<SHORT>(((value & 0x80) ? 0xFF80 : 0) | (value & 0x01));
}

BOOL WINAPI GetCursorPos(LPPOINT lpPoint) {
  if (lpPoint == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *lpPoint = cursor_position();
  return TRUE;
}

BOOL WINAPI SetCursorPos(int X, int Y) {
  set_cursor_position({X, Y});
  return TRUE;
}

}  // extern "C"
