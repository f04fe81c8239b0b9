// Creating and destroying windows, and the clean-up when a window's process ends.
#include "kernel/internal/call_trace.h"
#include "gwes/internal/message_trace.h"
#include "gwes/internal/hot_keys.h"
#include "gwes/internal/activation.h"
#include "gwes/internal/queue.h"
#include "gwes/internal/system_settings.h"
#include "gwes/internal/window_events.h"

#include <algorithm>

namespace host::gwes {
namespace {

struct CreatePlan {
  ClassRef window_class;
  Window* parent = nullptr;
  Window* owner = nullptr;
};

// Lock held. Checks the class and the parent; the last error is set when it fails.
bool plan_window(LPCWSTR class_name, DWORD style, HWND parent_handle, CreatePlan& plan) {
  register_builtin_classes();
  plan.window_class = find_class_by_name_or_atom(class_name, Thread::current().process->id);
  if (!plan.window_class) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return false;
  }
  Window* named = nullptr;
  if (parent_handle != nullptr) {
    named = find_window(parent_handle);
    if (named == nullptr) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return false;
    }
  }
  if (style & WS_CHILD) {
    if (named == nullptr) {
      SetLastError(ERROR_TLW_WITH_WSCHILD);
      return false;
    }
    plan.parent = named;
  } else {
    plan.parent = desktop();
    plan.owner = named == nullptr || named == desktop() ? nullptr : top_level_of(named);
  }
  return true;
}

RECT initial_rect(const Window* parent, DWORD style, int x, int y, int width, int height) {
  bool child = (style & WS_CHILD) != 0;
  if (x == CW_USEDEFAULT) x = y = 0;
  if (width == CW_USEDEFAULT) {
    RECT screen = screen_rect();
    width = child ? 0 : screen.right - screen.left;
    height = child ? 0 : screen.bottom - screen.top;
  }
  (void)parent;
  return {x, y, x + width, y + height};
}

// Descendants of a window, parents before children.
void collect_tree(Window* window, std::vector<HWND>& out) {
  out.push_back(window->handle);
  for (Window* child : window->children) collect_tree(child, out);
}

const bool registered_process_end_hook = [] {
  on_process_end([](Process& process) {
    KernelGuard guard(kernel_lock());
    std::vector<HWND> handles;
    for (Window* window : all_windows())
      if (window->process_id == process.id && window->thread) handles.push_back(window->handle);
    for (HWND handle : handles)
      if (Window* window = find_window(handle)) discard_window(window);
  });
  return true;
}();

}  // namespace

void forget_window(Window* window) {
  HWND handle = window->handle;
  if (foreground_window() == handle) foreground_window() = nullptr;
  forget_hot_keys_of(handle);
  if (!window->thread) return;
  ThreadState* state = existing_thread_state(*window->thread);
  if (state == nullptr) return;
  if (state->focus == handle) state->focus = nullptr;
  if (state->active == handle) state->active = nullptr;
  if (state->capture == handle) state->capture = nullptr;
  if (state->caret_window == handle) {
    state->caret_window = nullptr;
    state->caret_drawn = false;
  }
  MessageQueue& queue = *state->queue;
  auto& timers = queue.timers;
  timers.erase(std::remove_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.window == handle; }),
               timers.end());
  auto for_window = [&](const MSG& msg) { return msg.hwnd == handle; };
  queue.posted.erase(std::remove_if(queue.posted.begin(), queue.posted.end(), for_window), queue.posted.end());
  queue.input.erase(std::remove_if(queue.input.begin(), queue.input.end(), for_window), queue.input.end());
}

}  // namespace host::gwes

using namespace host;
using namespace host::gwes;

extern "C" {

HWND WINAPI CreateWindowExW(DWORD dwExStyle, LPCWSTR lpClassName, LPCWSTR lpWindowName, DWORD dwStyle,
                            int X, int Y, int nWidth, int nHeight, HWND hWndParent, HMENU hMenu,
                            HINSTANCE hInstance, LPVOID lpParam) {
  host::trace_call("CreateWindowExW", [&] { return host::trace_text(lpClassName); });
  Thread& self = Thread::current();
  HWND hwnd = nullptr;
  CREATESTRUCTW create{lpParam, hInstance, hMenu, hWndParent, 0, 0, 0, 0,
                       static_cast<LONG>(dwStyle), lpWindowName, lpClassName, dwExStyle};
  {
    KernelGuard guard(kernel_lock());
    thread_state(self);
    CreatePlan plan;
    if (!plan_window(lpClassName, dwStyle, hWndParent, plan)) return nullptr;
    Window* window = create_window_record(plan.window_class, plan.parent, plan.owner);
    window->style = dwStyle & ~WS_VISIBLE;
    if (!(dwStyle & WS_CHILD)) window->style |= WS_CLIPSIBLINGS;
    window->ex_style = dwExStyle;
    window->id = static_cast<LONG>(reinterpret_cast<uintptr_t>(hMenu));
    window->instance = hInstance;
    window->rect = initial_rect(plan.parent, dwStyle, X, Y, nWidth, nHeight);
    window->text = to_string(lpWindowName);
    hwnd = window->handle;
    create.x = window->rect.left;
    create.y = window->rect.top;
    create.cx = window->rect.right - window->rect.left;
    create.cy = window->rect.bottom - window->rect.top;
  }
  if (call_window(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
    DestroyWindow(hwnd);
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  RECT client{};
  if (!GetClientRect(hwnd, &client)) return nullptr;  // destroyed during creation
  call_window(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
  call_window(hwnd, WM_MOVE, 0, MAKELPARAM(create.x, create.y));
  if (dwStyle & WS_VISIBLE) ShowWindow(hwnd, SW_SHOW);
  return IsWindow(hwnd) ? hwnd : nullptr;
}

BOOL WINAPI DestroyWindow(HWND hWnd) {
  host::trace_call("DestroyWindow", [&] { return host::gwes::trace_window_class(hWnd); });
  Thread& self = Thread::current();
  std::vector<HWND> owned;
  std::vector<HWND> tree;
  bool was_foreground = false;
  {
    KernelGuard guard(kernel_lock());
    Window* window = find_window(hWnd);
    if (window == nullptr || window == desktop()) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    if (window->thread.get() != &self) {
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
    if (window->destroying) return TRUE;
    window->destroying = true;
    was_foreground = foreground_window() == hWnd;
    for (Window* other : all_windows())
      if (other->owner == window) owned.push_back(other->handle);
    collect_tree(window, tree);
  }
  for (HWND handle : owned) DestroyWindow(handle);
  release_focus_and_activation(hWnd, false);  // the window below comes forward once it is gone
  for (HWND handle : tree) call_window(handle, WM_DESTROY, 0, 0);
  HWND next = nullptr;
  {
    KernelGuard guard(kernel_lock());
    if (Window* window = find_window(hWnd)) {
      if (is_visible(window)) uncover_below(window);
      discard_window(window);
    }
    if (was_foreground && foreground_window() == nullptr) next = next_foreground_window(nullptr);
  }
  // The foreground window gone with no owner to take over: the window below it comes forward,
  // so the keys reach the application the user sees.
  if (next != nullptr) SetForegroundWindow(next);
  return TRUE;
}

}  // extern "C"
