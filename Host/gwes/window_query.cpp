// Questions about the window tree: relations, z-order walks, searches and owners.
#include "kernel/internal/call_trace.h"
#include "gwes/internal/window.h"

#include <algorithm>

namespace host::gwes {
namespace {

Window* lookup_or_fail(HWND hwnd) {
  Window* window = find_window(hwnd);
  if (window == nullptr) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return window;
}

Window* sibling(Window* window, int step) {
  if (window->parent == nullptr) return nullptr;
  auto& siblings = window->parent->children;
  auto at = std::find(siblings.begin(), siblings.end(), window);
  if (at == siblings.end()) return nullptr;
  long index = (at - siblings.begin()) + step;
  if (index < 0 || index >= static_cast<long>(siblings.size())) return nullptr;
  return siblings[index];
}

void collect_descendants(const Window* window, std::vector<HWND>& out) {
  for (Window* child : window->children) {
    out.push_back(child->handle);
    collect_descendants(child, out);
  }
}

bool enumerate(const std::vector<HWND>& handles, WNDENUMPROC proc, LPARAM lParam) {
  for (HWND handle : handles) {
    if (!IsWindow(handle)) continue;
    if (!proc(handle, lParam)) return false;
  }
  return true;
}

}  // namespace
}  // namespace host::gwes

using namespace host;
using namespace host::gwes;

extern "C" {

BOOL WINAPI IsWindow(HWND hWnd) {
  KernelGuard guard(kernel_lock());
  return find_window(hWnd) != nullptr;
}

BOOL WINAPI IsWindowVisible(HWND hWnd) {
  KernelGuard guard(kernel_lock());
  Window* window = find_window(hWnd);
  return window != nullptr && is_visible(window);
}

BOOL WINAPI IsChild(HWND hWndParent, HWND hWnd) {
  KernelGuard guard(kernel_lock());
  Window* parent = find_window(hWndParent);
  Window* window = find_window(hWnd);
  if (parent == nullptr || window == nullptr) return FALSE;
  for (Window* w = window->parent; w != nullptr && w != desktop(); w = w->parent)
    if (w == parent) return TRUE;
  return FALSE;
}

HWND WINAPI GetDesktopWindow(void) {
  KernelGuard guard(kernel_lock());
  register_builtin_classes();
  return desktop()->handle;
}

HWND WINAPI GetWindow(HWND hWnd, UINT uCmd) {
  KernelGuard guard(kernel_lock());
  Window* window = lookup_or_fail(hWnd);
  if (window == nullptr) return nullptr;
  Window* result = nullptr;
  switch (uCmd) {
    case GW_CHILD: result = window->children.empty() ? nullptr : window->children.front(); break;
    case GW_HWNDNEXT: result = sibling(window, 1); break;
    case GW_HWNDPREV: result = sibling(window, -1); break;
    case GW_HWNDFIRST:
      result = window->parent ? window->parent->children.front() : nullptr;
      break;
    case GW_HWNDLAST:
      result = window->parent ? window->parent->children.back() : nullptr;
      break;
    case GW_OWNER: result = window->owner; break;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
  }
  return result ? result->handle : nullptr;
}

// A child's parent; for a pop-up window its owner; else none.
HWND WINAPI GetParent(HWND hWnd) {
  KernelGuard guard(kernel_lock());
  Window* window = lookup_or_fail(hWnd);
  if (window == nullptr) return nullptr;
  if (window->style & WS_CHILD) return window->parent ? window->parent->handle : nullptr;
  if ((window->style & WS_POPUP) && window->owner) return window->owner->handle;
  return nullptr;
}

HWND WINAPI SetParent(HWND hWndChild, HWND hWndNewParent) {
  KernelGuard guard(kernel_lock());
  Window* window = lookup_or_fail(hWndChild);
  if (window == nullptr) return nullptr;
  Window* parent = hWndNewParent ? lookup_or_fail(hWndNewParent) : desktop();
  if (parent == nullptr) return nullptr;
  for (Window* w = parent; w != nullptr; w = w->parent)
    if (w == window) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
  Window* previous = window->parent;
  auto& old_siblings = previous->children;
  old_siblings.erase(std::remove(old_siblings.begin(), old_siblings.end(), window), old_siblings.end());
  window->parent = parent;
  parent->children.insert(parent->children.begin(), window);
  return previous ? previous->handle : nullptr;
}

HWND WINAPI FindWindowW(LPCWSTR lpClassName, LPCWSTR lpWindowName) {
  host::trace_call("FindWindowW", [&] { return host::trace_text(lpClassName); });
  Thread::current();
  KernelGuard guard(kernel_lock());
  register_builtin_classes();
  for (Window* window : desktop()->children) {
    if (lpClassName != nullptr) {
      if (IS_INTRESOURCE(lpClassName)) {
        if (window->window_class->atom != static_cast<ATOM>(reinterpret_cast<uintptr_t>(lpClassName)))
          continue;
      } else if (!same_text_ignoring_case(window->window_class->name, to_string(lpClassName))) {
        continue;
      }
    }
    if (lpWindowName != nullptr && !same_text_ignoring_case(window->text, to_string(lpWindowName)))
      continue;
    return window->handle;
  }
  return nullptr;
}

BOOL WINAPI EnumWindows(WNDENUMPROC lpEnumFunc, LPARAM lParam) {
  if (lpEnumFunc == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::vector<HWND> handles;
  {
    KernelGuard guard(kernel_lock());
    for (Window* window : desktop()->children) handles.push_back(window->handle);
  }
  return enumerate(handles, lpEnumFunc, lParam) ? TRUE : FALSE;
}

BOOL WINAPI EnumChildWindows(HWND hWndParent, WNDENUMPROC lpEnumFunc, LPARAM lParam) {
  if (lpEnumFunc == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::vector<HWND> handles;
  {
    KernelGuard guard(kernel_lock());
    Window* parent = hWndParent ? lookup_or_fail(hWndParent) : desktop();
    if (parent == nullptr) return FALSE;
    collect_descendants(parent, handles);
  }
  return enumerate(handles, lpEnumFunc, lParam) ? TRUE : FALSE;
}

DWORD WINAPI GetWindowThreadProcessId(HWND hWnd, LPDWORD lpdwProcessId) {
  KernelGuard guard(kernel_lock());
  Window* window = lookup_or_fail(hWnd);
  if (window == nullptr) return 0;
  if (lpdwProcessId != nullptr) *lpdwProcessId = window->process_id;
  return window->thread_id;
}

int WINAPI GetDlgCtrlID(HWND hWnd) {
  KernelGuard guard(kernel_lock());
  Window* window = lookup_or_fail(hWnd);
  if (window == nullptr || !(window->style & WS_CHILD)) return 0;
  return window->id;
}

HWND WINAPI GetDlgItem(HWND hDlg, int nIDDlgItem) {
  KernelGuard guard(kernel_lock());
  Window* dialog = lookup_or_fail(hDlg);
  if (dialog == nullptr) return nullptr;
  for (Window* child : dialog->children)
    if (child->id == nIDDlgItem) return child->handle;
  SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
  return nullptr;
}

}  // extern "C"
