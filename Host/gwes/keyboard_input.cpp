// The keypad's input pipeline: each key event passes the low-level hook chain, then sets the
// key state and becomes a key message in the focus window's queue. Events injected while one
// is being handled (a hook injecting a key, another thread typing) wait their turn, so they
// are handled one at a time in order.
#include "gwes/internal/activation.h"
#include "gwes/internal/hooks.h"
#include "gwes/internal/hot_keys.h"
#include "gwes/internal/keyboard.h"
#include "gwes/internal/queue.h"
#include "kernel/internal/clock.h"
#include "kernel/internal/recorder.h"

#include <host/input_log.h>

#include <deque>
#include <utility>

namespace host::gwes {
namespace {

struct KeyEvent {
  BYTE virtual_key;
  WORD scan_code;
  DWORD flags;  // KEYEVENTF_*
  ULONG_PTR extra;
  HWND target;  // a fixed window (PostKeybdMessage), else the focus window
  std::vector<WCHAR> characters;
  bool run_hooks;
};

struct Pipeline {
  std::deque<KeyEvent> pending;
  bool draining = false;
  Recorder<InputLogEntry> log;
};

Pipeline& pipeline() {  // lock held
  static auto* p = new Pipeline;
  return *p;
}

bool is_down(UINT key) { return (async_key_states()[key] & 0x80) != 0; }

// Lock held. Puts the key message (and any characters) into the target window's queue.
void deliver_key(const KeyEvent& e, UINT message, bool up, bool alt) {
  HWND target = e.target ? e.target : keyboard_target();
  bool was_down = is_down(e.virtual_key);
  set_async_key(message, e.virtual_key);
  Window* window = find_window(target);
  pipeline().log.add({e.virtual_key, e.scan_code, up, false, window ? target : nullptr, message});
  if (window == nullptr || !window->thread) return;
  LPARAM lParam = 1 | ((e.scan_code & 0xFF) << 16) | ((e.flags & KEYEVENTF_EXTENDEDKEY) ? 1 << 24 : 0) |
                  (alt ? 1 << 29 : 0) | (was_down ? 1 << 30 : 0) | (up ? 1u << 31 : 0);
  MessageQueue& queue = *thread_state(*window->thread).queue;
  if (e.virtual_key != 0) queue.input.push_back(make_message(target, message, e.virtual_key, lParam));
  for (WCHAR c : e.characters) queue.input.push_back(make_message(target, WM_CHAR, c, lParam));
  queue.wake_waiters();
}

// Lock not held.
void handle(const KeyEvent& e) {
  bool up = (e.flags & KEYEVENTF_KEYUP) != 0;
  UINT message;
  bool alt;
  {
    KernelGuard guard(kernel_lock());
    alt = is_down(VK_MENU) && !is_down(VK_CONTROL);
  }
  message = up ? (alt ? WM_SYSKEYUP : WM_KEYUP) : (alt ? WM_SYSKEYDOWN : WM_KEYDOWN);
  if (e.run_hooks) {
    KBDLLHOOKSTRUCT record{e.virtual_key, e.scan_code, LLKHF_INJECTED, static_cast<DWORD>(clock::now_ms()), e.extra};
    if (e.flags & KEYEVENTF_EXTENDEDKEY) record.flags |= LLKHF_EXTENDED;
    if (alt) record.flags |= LLKHF_ALTDOWN;
    if (up) record.flags |= LLKHF_UP;
    if (run_hook_chain(nullptr, HC_ACTION, message, reinterpret_cast<LPARAM>(&record)) != 0) {
      KernelGuard guard(kernel_lock());
      pipeline().log.add({e.virtual_key, e.scan_code, up, true, nullptr, message});
      return;
    }
  }
  KernelGuard guard(kernel_lock());
  if (e.target == nullptr && take_hot_key(e.virtual_key, up)) {
    set_async_key(message, e.virtual_key);
    pipeline().log.add({e.virtual_key, e.scan_code, up, true, nullptr, message});
    return;
  }
  deliver_key(e, message, up, alt);
}

void inject(KeyEvent event) {
  Thread::current();
  KernelGuard guard(kernel_lock());
  Pipeline& p = pipeline();
  p.pending.push_back(std::move(event));
  if (p.draining) return;
  p.draining = true;
  while (!p.pending.empty()) {
    KeyEvent next = std::move(p.pending.front());
    p.pending.pop_front();
    guard.unlock();
    try {
      handle(next);
    } catch (...) {
      guard.lock();
      p.draining = false;
      throw;
    }
    guard.lock();
  }
  p.draining = false;
}

}  // namespace
}  // namespace host::gwes

namespace host {

std::vector<InputLogEntry> take_input_log() {
  KernelGuard guard(kernel_lock());
  return gwes::pipeline().log.take();
}

}  // namespace host

using namespace host;
using namespace host::gwes;

extern "C" {

void WINAPI keybd_event(BYTE bVk, BYTE bScan, DWORD dwFlags, ULONG_PTR dwExtraInfo) {
  inject({bVk, bScan, dwFlags, dwExtraInfo, nullptr, {}, true});
}

UINT WINAPI SendInput(UINT cInputs, LPINPUT pInputs, int cbSize) {
  if (pInputs == nullptr || cbSize != static_cast<int>(sizeof(INPUT))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  for (UINT i = 0; i < cInputs; ++i) {
    const INPUT& in = pInputs[i];
    if (in.type == INPUT_KEYBOARD) {
      inject({static_cast<BYTE>(in.ki.wVk), in.ki.wScan, in.ki.dwFlags, in.ki.dwExtraInfo, nullptr, {}, true});
    } else if (in.type == INPUT_MOUSE) {
      mouse_event(in.mi.dwFlags, in.mi.dx, in.mi.dy, in.mi.mouseData, in.mi.dwExtraInfo);
    }
  }
  return cInputs;
}

// Null names the calling thread's focus (or active) window; (HWND)-1 the foreground thread's.
BOOL WINAPI PostKeybdMessage(HWND hwnd, UINT VKey, KEY_STATE_FLAGS KeyStateFlags, UINT cCharacters,
                             UINT*, UINT* pCharacterBuffer) {
  HWND target = hwnd;
  {
    Thread& self = Thread::current();
    KernelGuard guard(kernel_lock());
    if (hwnd == reinterpret_cast<HWND>(-1)) {
      target = keyboard_target();
    } else if (hwnd == nullptr) {
      ThreadState& state = thread_state(self);
      target = find_window(state.focus) ? state.focus : state.active;
    }
    Window* window = find_window(target);
    if (window == nullptr) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
  }
  std::vector<WCHAR> characters;
  for (UINT i = 0; i < cCharacters && pCharacterBuffer != nullptr; ++i)
    characters.push_back(static_cast<WCHAR>(pCharacterBuffer[i]));
  DWORD flags = (KeyStateFlags & KeyStateDownFlag) ? 0 : KEYEVENTF_KEYUP;
  BYTE key = static_cast<BYTE>(VKey);
  inject({key, static_cast<WORD>(scan_code_of(key) & 0xFF), flags, 0, target, std::move(characters), key != 0});
  return TRUE;
}

}  // extern "C"
