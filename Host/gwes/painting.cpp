// Invalid areas and painting. A window's update area is kept as its bounding rectangle;
// WM_PAINT is made by the queue while a visible window has one.
#include "gwes/internal/queue.h"
#include "gwes/internal/window_dc.h"

#include <algorithm>
#include <atomic>

namespace host::gwes {
namespace {

std::atomic<const WindowDcProvider*> provider{nullptr};

bool is_empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

RECT client_area(const Window* window) {
  RECT c = client_rect_in_window(window);
  return {0, 0, c.right - c.left, c.bottom - c.top};
}

RECT intersect(const RECT& a, const RECT& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

// Lock held.
void add_update(Window* window, const RECT* rect, bool erase, bool children) {
  RECT area = rect ? intersect(*rect, client_area(window)) : client_area(window);
  if (!is_empty(area)) {
    if (window->has_update) {
      RECT& u = window->update;
      u = {std::min(u.left, area.left), std::min(u.top, area.top), std::max(u.right, area.right),
           std::max(u.bottom, area.bottom)};
    } else {
      window->update = area;
      set_update_pending(window, true);
    }
    window->erase_pending = window->erase_pending || erase;
    if (window->thread) wake_queue(*window->thread);
  }
  if (children)
    for (Window* child : window->children) add_update(child, nullptr, erase, true);
}

// Lock held.
void remove_update(Window* window, const RECT* rect, bool children) {
  if (rect == nullptr || (rect->left <= window->update.left && rect->top <= window->update.top &&
                          rect->right >= window->update.right && rect->bottom >= window->update.bottom)) {
    set_update_pending(window, false);
    window->erase_pending = false;
    window->update = {};
  }
  // FIXME: a rectangle that covers only part of the update area leaves all of it to paint.
  if (children)
    for (Window* child : window->children) remove_update(child, nullptr, true);
}

bool region_box(HRGN region, RECT& box) { return region != nullptr && GetRgnBox(region, &box) != ERROR; }

bool change_update(HWND hwnd, const RECT* rect, bool invalidate, bool erase, bool children) {
  KernelGuard guard(kernel_lock());
  if (hwnd == nullptr) {
    for (Window* window : all_windows())
      if (window->thread) add_update(window, nullptr, erase, false);
    return true;
  }
  Window* window = find_window(hwnd);
  if (window == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  if (invalidate)
    add_update(window, rect, erase, children);
  else
    remove_update(window, rect, children);
  return true;
}

RECT screen_rect(const Window* window) {
  POINT origin = window_origin(window);
  return {origin.x, origin.y, origin.x + window->rect.right - window->rect.left,
          origin.y + window->rect.bottom - window->rect.top};
}

}  // namespace

void invalidate_screen_area(Window* window, const RECT& area) {
  if (!is_visible(window) || window->thread == nullptr) return;
  RECT part = intersect(area, screen_rect(window));
  if (is_empty(part)) return;
  POINT client = client_origin(window);
  RECT local{part.left - client.x, part.top - client.y, part.right - client.x, part.bottom - client.y};
  add_update(window, &local, true, false);
  for (Window* child : window->children) invalidate_screen_area(child, part);
}

void uncover_below(Window* window) { uncover_below(window, screen_rect(window)); }

void uncover_below(Window* window, const RECT& area) {
  Window* parent = window->parent;
  if (parent == nullptr) return;
  auto& siblings = parent->children;
  auto at = std::find(siblings.begin(), siblings.end(), window);
  for (auto below = at == siblings.end() ? siblings.begin() : at + 1; below != siblings.end(); ++below)
    invalidate_screen_area(*below, area);
  if (parent != desktop()) {
    // The parent's own client area, without its children (each was handled above).
    POINT client = client_origin(parent);
    RECT local = intersect(area, screen_rect(parent));
    if (!is_empty(local)) {
      OffsetRect(&local, -client.x, -client.y);
      add_update(parent, &local, true, false);
    }
  }
}

void install_window_dc_provider(const WindowDcProvider* p) { provider = p; }
const WindowDcProvider* window_dc_provider() { return provider; }

}  // namespace host::gwes

using namespace host;
using namespace host::gwes;

extern "C" {

BOOL WINAPI InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase) {
  return change_update(hWnd, lpRect, true, bErase != FALSE, false) ? TRUE : FALSE;
}

BOOL WINAPI ValidateRect(HWND hWnd, const RECT* lpRect) {
  return change_update(hWnd, lpRect, false, false, false) ? TRUE : FALSE;
}

BOOL WINAPI InvalidateRgn(HWND hWnd, HRGN hRgn, BOOL bErase) {
  RECT box;
  return InvalidateRect(hWnd, region_box(hRgn, box) ? &box : nullptr, bErase);
}

BOOL WINAPI ValidateRgn(HWND hWnd, HRGN hRgn) {
  RECT box;
  return ValidateRect(hWnd, region_box(hRgn, box) ? &box : nullptr);
}

BOOL WINAPI GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL) {
  KernelGuard guard(kernel_lock());
  Window* window = find_window(hWnd);
  if (window == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (lpRect != nullptr) *lpRect = window->has_update ? window->update : RECT{};
  return window->has_update ? TRUE : FALSE;
}

int WINAPI GetUpdateRgn(HWND hWnd, HRGN hRgn, BOOL bErase) {
  RECT box{};
  if (!GetUpdateRect(hWnd, &box, bErase)) return IsWindow(hWnd) ? (SetRectRgn(hRgn, 0, 0, 0, 0), NULLREGION) : ERROR;
  return SetRectRgn(hRgn, box.left, box.top, box.right, box.bottom) ? SIMPLEREGION : ERROR;
}

HDC WINAPI BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint) {
  if (lpPaint == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  *lpPaint = PAINTSTRUCT{};
  bool erase = false;
  {
    KernelGuard guard(kernel_lock());
    Window* window = find_window(hWnd);
    if (window == nullptr) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    if (window->has_update) lpPaint->rcPaint = window->update;
    erase = window->erase_pending;
    remove_update(window, nullptr, false);
  }
  // The caret leaves the screen while the window paints; fRestore, reserved for the system,
  // tells EndPaint to show it again.
  lpPaint->fRestore = HideCaret(hWnd);
  const WindowDcProvider* dcs = window_dc_provider();
  lpPaint->hdc = dcs ? dcs->get_dc(hWnd, false, &lpPaint->rcPaint) : nullptr;
  if (erase) lpPaint->fErase = SendMessageW(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(lpPaint->hdc), 0) ? FALSE : TRUE;
  // The system's own parts of the window, outside the client area the program paints.
  if (dcs) paint_standard_bars(hWnd);
  return lpPaint->hdc;
}

BOOL WINAPI EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint) {
  const WindowDcProvider* dcs = window_dc_provider();
  if (dcs && lpPaint && lpPaint->hdc) dcs->release_dc(hWnd, lpPaint->hdc);
  if (lpPaint && lpPaint->fRestore) ShowCaret(hWnd);
  return TRUE;
}

BOOL WINAPI UpdateWindow(HWND hWnd) {
  std::vector<HWND> due;
  {
    KernelGuard guard(kernel_lock());
    Window* window = find_window(hWnd);
    if (window == nullptr) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    std::vector<Window*> pending{window};
    while (!pending.empty()) {
      Window* w = pending.back();
      pending.pop_back();
      if (w->has_update && is_visible(w)) due.push_back(w->handle);
      for (Window* child : w->children) pending.push_back(child);
    }
  }
  for (HWND handle : due) SendMessageW(handle, WM_PAINT, 0, 0);
  return TRUE;
}

BOOL WINAPI RedrawWindow(HWND hWnd, const RECT* lprcUpdate, HRGN hrgnUpdate, UINT flags) {
  RECT box;
  const RECT* area = region_box(hrgnUpdate, box) ? &box : lprcUpdate;
  bool children = (flags & RDW_ALLCHILDREN) != 0;
  if (flags & RDW_INVALIDATE) {
    if (!change_update(hWnd, area, true, (flags & RDW_ERASE) != 0, children)) return FALSE;
  } else if (flags & RDW_VALIDATE) {
    if (!change_update(hWnd, area, false, false, children)) return FALSE;
  }
  if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) UpdateWindow(hWnd);
  return TRUE;
}

}  // extern "C"
