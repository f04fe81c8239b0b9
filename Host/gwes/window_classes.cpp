// Window classes: per simulated process, plus the classes of the system seen by all.
#include "kernel/internal/call_trace.h"
#include "gwes/internal/window.h"
#include "gwes/internal/icons.h"

#include <algorithm>

namespace host::gwes {
namespace {

struct ClassTable {
  std::vector<ClassRef> classes;
  ATOM next_atom = 0xC000;
};

ClassTable& classes() {
  static auto* t = new ClassTable;
  return *t;
}

ClassRef find_exact(const std::u16string& name, DWORD process_id) {
  for (auto& c : classes().classes)
    if (c->process_id == process_id && same_text_ignoring_case(c->name, name)) return c;
  return nullptr;
}

ClassRef find_by_atom(ATOM atom, DWORD process_id) {
  for (auto& c : classes().classes)
    if (c->atom == atom && (c->process_id == process_id || c->process_id == 0)) return c;
  return nullptr;
}

ClassRef make_class(const WNDCLASSW& info, DWORD process_id) {
  auto c = std::make_shared<WindowClass>();
  c->name = to_string(info.lpszClassName);
  c->process_id = process_id;
  c->atom = classes().next_atom++;
  c->info = info;
  c->info.lpszClassName = nullptr;
  c->info.lpszMenuName = nullptr;
  if (info.lpszMenuName != nullptr && !IS_INTRESOURCE(info.lpszMenuName))
    c->menu_name = to_string(info.lpszMenuName);
  c->class_extra.assign(std::max(0, info.cbClsExtra), 0);
  classes().classes.push_back(c);
  return c;
}

const bool registered_process_end_hook = [] {
  on_process_end([](Process& process) {
    KernelGuard guard(kernel_lock());
    auto& list = classes().classes;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const ClassRef& c) { return c->process_id == process.id; }),
               list.end());
  });
  return true;
}();

// The class's small icon: its icon in the small size, made once.
HICON small_icon_of(WindowClass& c, int size) {
  IconPicture picture;
  if (c.small_icon == nullptr && icon_picture(c.info.hIcon, size, picture))
    c.small_icon = create_icon(std::move(picture));
  return c.small_icon;
}

}  // namespace

ClassRef find_class(const std::u16string& name, DWORD process_id) {
  if (ClassRef own = find_exact(name, process_id)) return own;
  return find_exact(name, 0);
}

void register_system_class(const WNDCLASSW& info) {
  if (!find_exact(to_string(info.lpszClassName), 0)) make_class(info, 0);
}

// A class named by a string or by its atom, as CreateWindowExW and GetClassInfoW accept.
ClassRef find_class_by_name_or_atom(LPCWSTR name, DWORD process_id) {
  if (name == nullptr) return nullptr;
  if (IS_INTRESOURCE(name))
    return find_by_atom(static_cast<ATOM>(reinterpret_cast<uintptr_t>(name)), process_id);
  return find_class(to_string(name), process_id);
}

}  // namespace host::gwes

using namespace host;
using namespace host::gwes;

extern "C" {

ATOM WINAPI RegisterClassW(const WNDCLASSW* lpWndClass) {
  host::trace_call("RegisterClassW", [&] {
    return lpWndClass != nullptr ? host::trace_text(lpWndClass->lpszClassName) : std::string();
  });
  if (lpWndClass == nullptr || lpWndClass->lpszClassName == nullptr ||
      IS_INTRESOURCE(lpWndClass->lpszClassName) || *lpWndClass->lpszClassName == 0 ||
      lpWndClass->cbWndExtra < 0 || lpWndClass->cbClsExtra < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  DWORD process_id = Thread::current().process->id;
  KernelGuard guard(kernel_lock());
  if (find_exact(to_string(lpWndClass->lpszClassName), process_id)) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  return make_class(*lpWndClass, process_id)->atom;
}

BOOL WINAPI UnregisterClassW(LPCWSTR lpClassName, HINSTANCE) {
  host::trace_call("UnregisterClassW", [&] { return host::trace_text(lpClassName); });
  DWORD process_id = Thread::current().process->id;
  KernelGuard guard(kernel_lock());
  sweep_ended_threads();
  ClassRef c = IS_INTRESOURCE(lpClassName) ? find_class_by_name_or_atom(lpClassName, process_id)
                                           : find_exact(to_string(lpClassName), process_id);
  if (!c || c->process_id != process_id) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  if (c->window_count > 0) {
    SetLastError(ERROR_CLASS_HAS_WINDOWS);
    return FALSE;
  }
  auto& list = classes().classes;
  list.erase(std::remove(list.begin(), list.end(), c), list.end());
  return TRUE;
}

BOOL WINAPI GetClassInfoW(HINSTANCE, LPCWSTR lpClassName, LPWNDCLASSW lpWndClass) {
  DWORD process_id = Thread::current().process->id;
  KernelGuard guard(kernel_lock());
  ClassRef c = find_class_by_name_or_atom(lpClassName, process_id);
  if (!c) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  if (lpWndClass != nullptr) {
    *lpWndClass = c->info;
    lpWndClass->lpszClassName = c->name.c_str();
    lpWndClass->lpszMenuName = c->menu_name.empty() ? nullptr : c->menu_name.c_str();
  }
  return TRUE;
}

int WINAPI GetClassNameW(HWND hWnd, LPWSTR lpClassName, int nMaxCount) {
  KernelGuard guard(kernel_lock());
  Window* window = find_window(hWnd);
  if (window == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (lpClassName == nullptr || nMaxCount <= 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  const std::u16string& name = window->window_class->name;
  int count = std::min<int>(name.size(), nMaxCount - 1);
  std::copy_n(name.begin(), count, lpClassName);
  lpClassName[count] = 0;
  return count;
}

DWORD WINAPI GetClassLongW(HWND hWnd, int nIndex) {
  int small_icon_size = nIndex == GCL_HICONSM ? GetSystemMetrics(SM_CXSMICON) : 0;  // not under the lock
  KernelGuard guard(kernel_lock());
  Window* window = find_window(hWnd);
  if (window == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  const WindowClass& c = *window->window_class;
  switch (nIndex) {
    case GCL_STYLE: return c.info.style;
    case GCL_WNDPROC: return reinterpret_cast<DWORD>(c.info.lpfnWndProc);
    case GCL_CBWNDEXTRA: return c.info.cbWndExtra;
    case GCL_CBCLSEXTRA: return c.info.cbClsExtra;
    case GCL_HBRBACKGROUND: return reinterpret_cast<DWORD>(c.info.hbrBackground);
    case GCL_HCURSOR: return reinterpret_cast<DWORD>(c.info.hCursor);
    case GCL_HICON: return reinterpret_cast<DWORD>(c.info.hIcon);
    case GCL_HICONSM: return reinterpret_cast<DWORD>(small_icon_of(*window->window_class, small_icon_size));
  }
  if (nIndex >= 0 && static_cast<size_t>(nIndex) + sizeof(DWORD) <= c.class_extra.size()) {
    DWORD value = 0;
    std::copy_n(c.class_extra.data() + nIndex, sizeof(value), reinterpret_cast<BYTE*>(&value));
    return value;
  }
  SetLastError(ERROR_INVALID_INDEX);
  return 0;
}

DWORD WINAPI SetClassLongW(HWND hWnd, int nIndex, LONG dwNewLong) {
  KernelGuard guard(kernel_lock());
  Window* window = find_window(hWnd);
  if (window == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  WindowClass& c = *window->window_class;
  DWORD previous = 0;
  switch (nIndex) {
    case GCL_STYLE:
      previous = c.info.style;
      c.info.style = dwNewLong;
      return previous;
    case GCL_HBRBACKGROUND:
      previous = reinterpret_cast<DWORD>(c.info.hbrBackground);
      c.info.hbrBackground = reinterpret_cast<HBRUSH>(dwNewLong);
      return previous;
  }
  if (nIndex >= 0 && static_cast<size_t>(nIndex) + sizeof(DWORD) <= c.class_extra.size()) {
    std::copy_n(c.class_extra.data() + nIndex, sizeof(previous), reinterpret_cast<BYTE*>(&previous));
    std::copy_n(reinterpret_cast<const BYTE*>(&dwNewLong), sizeof(dwNewLong), c.class_extra.data() + nIndex);
    return previous;
  }
  SetLastError(ERROR_INVALID_INDEX);
  return 0;
}

}  // extern "C"
