// Window longs (style, ids, user data, procedure, extra bytes) and window text.
#include "gwes/internal/window.h"

#include <algorithm>
#include <cstring>

namespace host::gwes {
namespace {

bool extra_index_fits(const Window& window, int index) {
  return index >= 0 && static_cast<size_t>(index) + sizeof(LONG) <= window.extra.size();
}

bool own_process(const Window& window) { return window.process_id == Thread::current().process->id; }

}  // namespace
}  // namespace host::gwes

using namespace host;
using namespace host::gwes;

extern "C" {

LONG WINAPI GetWindowLongW(HWND hWnd, int nIndex) {
  KernelGuard guard(kernel_lock());
  Window* window = find_window(hWnd);
  if (window == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  switch (nIndex) {
    case GWL_WNDPROC: return reinterpret_cast<LONG>(window->proc);
    case GWL_HINSTANCE: return reinterpret_cast<LONG>(window->instance);
    case GWL_HWNDPARENT: {
      Window* up = (window->style & WS_CHILD) ? window->parent : window->owner;
      return up ? reinterpret_cast<LONG>(up->handle) : 0;
    }
    case GWL_STYLE: return static_cast<LONG>(window->style);
    case GWL_EXSTYLE: return static_cast<LONG>(window->ex_style);
    case GWL_USERDATA: return window->user_data;
    case GWL_ID: return window->id;
  }
  if (!extra_index_fits(*window, nIndex)) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  LONG value = 0;
  std::memcpy(&value, window->extra.data() + nIndex, sizeof(value));
  return value;
}

LONG WINAPI SetWindowLongW(HWND hWnd, int nIndex, LONG dwNewLong) {
  Thread::current();
  KernelGuard guard(kernel_lock());
  Window* window = find_window(hWnd);
  if (window == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  LONG previous = 0;
  auto swap = [&](auto& field, auto value) {
    previous = (LONG)(field);
    field = value;
    return previous;
  };
  switch (nIndex) {
    case GWL_WNDPROC:
      if (!own_process(*window)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return 0;
      }
      return swap(window->proc, reinterpret_cast<WNDPROC>(dwNewLong));
    case GWL_HINSTANCE: return swap(window->instance, reinterpret_cast<HINSTANCE>(dwNewLong));
    case GWL_STYLE: return swap(window->style, static_cast<DWORD>(dwNewLong));
    case GWL_EXSTYLE: return swap(window->ex_style, static_cast<DWORD>(dwNewLong));
    case GWL_USERDATA: return swap(window->user_data, dwNewLong);
    case GWL_ID: return swap(window->id, dwNewLong);
  }
  if (!extra_index_fits(*window, nIndex)) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  std::memcpy(&previous, window->extra.data() + nIndex, sizeof(previous));
  std::memcpy(window->extra.data() + nIndex, &dwNewLong, sizeof(dwNewLong));
  return previous;
}

// In the window's own process the text comes from the window (WM_GETTEXT); for a window of
// another process the system answers from the text it keeps, without calling into it.
int WINAPI GetWindowTextW(HWND hWnd, LPWSTR lpString, int nMaxCount) {
  Thread& self = Thread::current();
  std::u16string text;
  {
    KernelGuard guard(kernel_lock());
    Window* window = find_window(hWnd);
    if (window == nullptr) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    if (lpString == nullptr || nMaxCount <= 0) return 0;
    if (window->process_id == self.process->id) {
      guard.unlock();
      return static_cast<int>(SendMessageW(hWnd, WM_GETTEXT, nMaxCount, reinterpret_cast<LPARAM>(lpString)));
    }
    text = window->text;
  }
  int count = std::min<int>(text.size(), nMaxCount - 1);
  std::copy_n(text.begin(), count, lpString);
  lpString[count] = 0;
  return count;
}

int WINAPI GetWindowTextLengthW(HWND hWnd) {
  Thread& self = Thread::current();
  KernelGuard guard(kernel_lock());
  Window* window = find_window(hWnd);
  if (window == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (window->process_id != self.process->id) return static_cast<int>(window->text.size());
  guard.unlock();
  return static_cast<int>(SendMessageW(hWnd, WM_GETTEXTLENGTH, 0, 0));
}

BOOL WINAPI SetWindowTextW(HWND hWnd, LPCWSTR lpString) {
  if (!IsWindow(hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  return SendMessageW(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpString)) ? TRUE : FALSE;
}

}  // extern "C"
