// SetWindowsHookExW for low-level keyboard hooks, and the calls along their chain.
#include "kernel/internal/call_trace.h"
#include "gwes/internal/hooks.h"
#include "gwes/internal/messaging.h"

#include <host/window_switches.h>

#include <algorithm>
#include <atomic>

namespace host {
namespace {

std::atomic<int> hook_installation_failures{0};

bool hook_installation_fails() {
  int left = hook_installation_failures.load();
  while (left > 0)
    if (hook_installation_failures.compare_exchange_weak(left, left - 1)) return true;
  return false;
}

}  // namespace

void fail_next_hook_installations(int count) { hook_installation_failures.store(count > 0 ? count : 0); }

}  // namespace host

namespace host::gwes {
namespace {

struct Hook {
  HHOOK handle;
  HOOKPROC proc;
  ThreadRef thread;
};

std::vector<Hook>& hooks() {  // lock held; newest first
  static auto* list = new std::vector<Hook>;
  return *list;
}

// Lock held. The first live hook after `after` (or the first of all).
const Hook* next_hook(HHOOK after) {
  auto& list = hooks();
  list.erase(std::remove_if(list.begin(), list.end(), [](const Hook& h) { return h.thread->finished; }),
             list.end());
  auto it = list.begin();
  if (after != nullptr) {
    it = std::find_if(list.begin(), list.end(), [&](const Hook& h) { return h.handle == after; });
    if (it == list.end()) return nullptr;
    ++it;
  }
  return it == list.end() ? nullptr : &*it;
}

}  // namespace

LRESULT run_hook_chain(HHOOK after, int code, WPARAM wParam, LPARAM lParam) {
  Thread& self = Thread::current();
  for (;;) {
    KernelGuard guard(kernel_lock());
    const Hook* hook = next_hook(after);
    if (hook == nullptr) return 0;
    HOOKPROC proc = hook->proc;
    if (hook->thread.get() == &self) {
      guard.unlock();
      return proc(code, wParam, lParam);
    }
    ThreadRef thread = hook->thread;
    after = hook->handle;
    auto item = std::make_shared<SentItem>();
    item->run = [proc, code, wParam, lParam] { return proc(code, wParam, lParam); };
    if (deliver(guard, thread, item, hook_timeout_ms, false)) return item->result;
  }
}

}  // namespace host::gwes

using namespace host;
using namespace host::gwes;

extern "C" {

HHOOK WINAPI SetWindowsHookExW(int idHook, HOOKPROC lpfn, HINSTANCE, DWORD dwThreadId) {
  host::trace_call("SetWindowsHookExW", [&] { return host::trace_number(idHook); });
  if (idHook != WH_KEYBOARD_LL) {
    SetLastError(ERROR_INVALID_HOOK_FILTER);
    return nullptr;
  }
  if (lpfn == nullptr) {
    SetLastError(ERROR_INVALID_FILTER_PROC);
    return nullptr;
  }
  if (dwThreadId != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (hook_installation_fails()) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  Thread& self = Thread::current();
  KernelGuard guard(kernel_lock());
  static uintptr_t next = 0x00030000;
  thread_state(self);
  auto handle = reinterpret_cast<HHOOK>(next += 4);
  hooks().insert(hooks().begin(), Hook{handle, lpfn, std::static_pointer_cast<Thread>(self.shared_from_this())});
  return handle;
}

BOOL WINAPI UnhookWindowsHookEx(HHOOK hhk) {
  host::trace_call("UnhookWindowsHookEx");
  KernelGuard guard(kernel_lock());
  auto& list = hooks();
  auto found = std::find_if(list.begin(), list.end(), [&](const Hook& h) { return h.handle == hhk; });
  if (found == list.end()) {
    SetLastError(ERROR_INVALID_HOOK_HANDLE);
    return FALSE;
  }
  list.erase(found);
  return TRUE;
}

LRESULT WINAPI CallNextHookEx(HHOOK hhk, int nCode, WPARAM wParam, LPARAM lParam) {
  return run_hook_chain(hhk, nCode, wParam, lParam);
}

}  // extern "C"
