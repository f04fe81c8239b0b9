// Where windows are: rectangles, coordinates, moving, z-order, showing and window regions.
#include "gwes/internal/activation.h"
#include "gwes/internal/queue.h"
#include "gwes/internal/window_events.h"

#include <host/window_switches.h>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <vector>

namespace host {
namespace {

std::atomic<int> client_rect_failures{0};

}  // namespace

void fail_next_client_rect_reads(int count) { client_rect_failures.store(count > 0 ? count : 0); }

}  // namespace host

namespace host::gwes {
namespace {

bool client_rect_read_fails() {
  int left = client_rect_failures.load();
  while (left > 0)
    if (client_rect_failures.compare_exchange_weak(left, left - 1)) return true;
  return false;
}

Window* lookup_or_fail(HWND hwnd) {
  Window* window = find_window(hwnd);
  if (window == nullptr) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return window;
}

bool point_in(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

RECT screen_rect_of(const Window* window) {
  POINT origin = window_origin(window);
  return {origin.x, origin.y, origin.x + window->rect.right - window->rect.left,
          origin.y + window->rect.bottom - window->rect.top};
}

bool hit(const Window* window, POINT screen) {
  RECT r = screen_rect_of(window);
  if (!point_in(r, screen)) return false;
  if (!window->has_region) return true;
  POINT local{screen.x - r.left, screen.y - r.top};
  return std::any_of(window->region.begin(), window->region.end(),
                     [&](const RECT& part) { return point_in(part, local); });
}

// The deepest visible, enabled window under a screen point, searching `parent`'s children.
Window* deepest_at(Window* parent, POINT screen) {
  for (Window* child : parent->children) {
    if (!(child->style & WS_VISIBLE) || !hit(child, screen)) continue;
    if (child->style & WS_DISABLED) return nullptr;
    Window* deeper = deepest_at(child, screen);
    return deeper ? deeper : child;
  }
  return nullptr;
}

// The windows a raised window owns (a dialog's menu bar and title band) stay above it, in
// their order.
void keep_owned_above(Window* window) {
  auto& siblings = window->parent->children;
  auto is_owned = [window](const Window* w) { return w->owner == window && !(w->ex_style & WS_EX_TOPMOST); };
  std::vector<Window*> owned;
  std::copy_if(siblings.begin(), siblings.end(), std::back_inserter(owned), is_owned);
  if (owned.empty()) return;
  siblings.erase(std::remove_if(siblings.begin(), siblings.end(), is_owned), siblings.end());
  auto at = std::find(siblings.begin(), siblings.end(), window);
  siblings.insert(at, owned.begin(), owned.end());
}

// Topmost windows stay above the others among their siblings.
void place_in_z_order(Window* window, HWND after) {
  auto& siblings = window->parent->children;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
  auto first_plain = std::find_if(siblings.begin(), siblings.end(),
                                  [](Window* w) { return !(w->ex_style & WS_EX_TOPMOST); });
  bool topmost = (window->ex_style & WS_EX_TOPMOST) != 0;
  if (after == HWND_BOTTOM) {
    siblings.push_back(window);
  } else if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
    siblings.insert(topmost ? siblings.begin() : first_plain, window);
  } else {
    auto at = std::find_if(siblings.begin(), siblings.end(), [&](Window* w) { return w->handle == after; });
    siblings.insert(at == siblings.end() ? siblings.begin() : at + 1, window);
  }
  if (after != HWND_BOTTOM) keep_owned_above(window);
}

// The window's place among its siblings, 0 the topmost.
size_t z_place(const Window* window) {
  const auto& siblings = window->parent->children;
  return static_cast<size_t>(std::find(siblings.begin(), siblings.end(), window) - siblings.begin());
}

// Whether a window raised from `old_place` rose above a shown sibling that overlaps it (a
// hidden one covered nothing of it).
bool rose_above_shown_sibling(const Window* window, size_t old_place) {
  const auto& siblings = window->parent->children;
  RECT area = screen_rect_of(window);
  for (size_t place = z_place(window) + 1; place <= old_place && place < siblings.size(); ++place) {
    const Window* sibling = siblings[place];
    RECT other = screen_rect_of(sibling), common{};
    if (is_visible(sibling) && IntersectRect(&common, &area, &other)) return true;
  }
  return false;
}

// A window lowered under siblings it covered: they show again where they overlap it.
void uncover_above(Window* window) {
  RECT area = screen_rect_of(window);
  for (Window* sibling : window->parent->children) {
    if (sibling == window) break;
    invalidate_screen_area(sibling, area);
  }
}

void invalidate_all(Window* window) {
  set_update_pending(window, true);
  window->erase_pending = true;
  RECT client = client_rect_in_window(window);
  window->update = {0, 0, client.right - client.left, client.bottom - client.top};
  for (Window* child : window->children) invalidate_all(child);
  if (window->thread) wake_queue(*window->thread);
}

}  // namespace

}  // namespace host::gwes

using namespace host;
using namespace host::gwes;

extern "C" {

BOOL WINAPI GetWindowRect(HWND hWnd, LPRECT lpRect) {
  KernelGuard guard(kernel_lock());
  Window* window = lookup_or_fail(hWnd);
  if (window == nullptr || lpRect == nullptr) return FALSE;
  *lpRect = screen_rect_of(window);
  return TRUE;
}

BOOL WINAPI GetClientRect(HWND hWnd, LPRECT lpRect) {
  if (client_rect_read_fails()) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  KernelGuard guard(kernel_lock());
  Window* window = lookup_or_fail(hWnd);
  if (window == nullptr || lpRect == nullptr) return FALSE;
  RECT client = client_rect_in_window(window);
  *lpRect = {0, 0, client.right - client.left, client.bottom - client.top};
  return TRUE;
}

BOOL WINAPI ClientToScreen(HWND hWnd, LPPOINT lpPoint) {
  KernelGuard guard(kernel_lock());
  Window* window = lookup_or_fail(hWnd);
  if (window == nullptr || lpPoint == nullptr) return FALSE;
  POINT origin = client_origin(window);
  lpPoint->x += origin.x;
  lpPoint->y += origin.y;
  return TRUE;
}

BOOL WINAPI ScreenToClient(HWND hWnd, LPPOINT lpPoint) {
  KernelGuard guard(kernel_lock());
  Window* window = lookup_or_fail(hWnd);
  if (window == nullptr || lpPoint == nullptr) return FALSE;
  POINT origin = client_origin(window);
  lpPoint->x -= origin.x;
  lpPoint->y -= origin.y;
  return TRUE;
}

int WINAPI MapWindowPoints(HWND hWndFrom, HWND hWndTo, LPPOINT lpPoints, UINT cPoints) {
  KernelGuard guard(kernel_lock());
  POINT from{0, 0}, to{0, 0};
  if (hWndFrom != nullptr) {
    Window* window = lookup_or_fail(hWndFrom);
    if (window == nullptr) return 0;
    from = client_origin(window);
  }
  if (hWndTo != nullptr) {
    Window* window = lookup_or_fail(hWndTo);
    if (window == nullptr) return 0;
    to = client_origin(window);
  }
  LONG dx = from.x - to.x, dy = from.y - to.y;
  for (UINT i = 0; i < cPoints; ++i) {
    lpPoints[i].x += dx;
    lpPoints[i].y += dy;
  }
  return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

BOOL WINAPI SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags) {
  bool moved = false, sized = false;
  RECT client{};
  POINT position{};
  {
    KernelGuard guard(kernel_lock());
    Window* window = lookup_or_fail(hWnd);
    if (window == nullptr || window == desktop()) return FALSE;
    RECT r = window->rect;
    RECT old_screen = screen_rect_of(window);
    size_t old_place = z_place(window);
    if (!(uFlags & SWP_NOMOVE)) {
      moved = X != r.left || Y != r.top;
      r = {X, Y, X + r.right - r.left, Y + r.bottom - r.top};
    }
    if (!(uFlags & SWP_NOSIZE)) {
      sized = cx != r.right - r.left || cy != r.bottom - r.top;
      r.right = r.left + std::max(cx, 0);
      r.bottom = r.top + std::max(cy, 0);
    }
    window->rect = r;
    if (!(uFlags & SWP_NOZORDER)) {
      if (hWndInsertAfter == HWND_TOPMOST) window->ex_style |= WS_EX_TOPMOST;
      if (hWndInsertAfter == HWND_NOTOPMOST) window->ex_style &= ~WS_EX_TOPMOST;
      place_in_z_order(window, hWndInsertAfter);
    }
    bool redraw = !(uFlags & SWP_NOREDRAW) && is_visible(window);
    if ((sized || (uFlags & SWP_FRAMECHANGED)) && !(uFlags & SWP_NOREDRAW)) invalidate_all(window);
    // What the window left shows again below it; where it now lies, or what it rose above,
    // it paints itself.
    if (redraw && (moved || sized)) uncover_below(window, old_screen);
    if (redraw && (moved || (z_place(window) < old_place && rose_above_shown_sibling(window, old_place))))
      invalidate_all(window);
    if (redraw && z_place(window) > old_place) uncover_above(window);
    RECT c = client_rect_in_window(window);
    client = {0, 0, c.right - c.left, c.bottom - c.top};
    position = {r.left, r.top};
  }
  if (uFlags & SWP_SHOWWINDOW) ShowWindow(hWnd, (uFlags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
  if (uFlags & SWP_HIDEWINDOW) ShowWindow(hWnd, SW_HIDE);
  if (sized) SendMessageW(hWnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
  if (moved) SendMessageW(hWnd, WM_MOVE, 0, MAKELPARAM(position.x, position.y));
  return TRUE;
}

BOOL WINAPI MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint) {
  UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | (bRepaint ? 0 : SWP_NOREDRAW);
  return SetWindowPos(hWnd, nullptr, X, Y, nWidth, nHeight, flags);
}

BOOL WINAPI BringWindowToTop(HWND hWnd) {
  return SetWindowPos(hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// Minimising keeps the window as it is shown but marks it minimised, puts it at the bottom of
// its siblings and, when it was active, activates the next visible top-level window.
static BOOL minimise_window(HWND hWnd) {
  bool was_visible = false, was_active = false;
  HWND next = nullptr;
  {
    KernelGuard guard(kernel_lock());
    Window* window = lookup_or_fail(hWnd);
    if (window == nullptr) return FALSE;
    was_visible = (window->style & WS_VISIBLE) != 0;
    window->style |= WS_MINIMIZE;
    was_active = thread_state(Thread::current()).active == hWnd;
  }
  SetWindowPos(hWnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  release_focus_and_activation(hWnd, false);  // the next window of this thread, below

  if (!was_active) return was_visible ? TRUE : FALSE;
  {
    KernelGuard guard(kernel_lock());
    Window* window = find_window(hWnd);
    if (window == nullptr) return was_visible ? TRUE : FALSE;
    for (Window* sibling : window->parent->children) {
      if (sibling == window || !is_top_level(sibling) || !is_visible(sibling)) continue;
      if (sibling->style & (WS_DISABLED | WS_MINIMIZE)) continue;
      if (sibling->thread.get() != &Thread::current()) continue;
      next = sibling->handle;
      break;
    }
  }
  if (next != nullptr) activate(next);
  return was_visible ? TRUE : FALSE;
}

// Returns whether the window was visible before.
BOOL WINAPI ShowWindow(HWND hWnd, int nCmdShow) {
  if (nCmdShow == SW_MINIMIZE) return minimise_window(hWnd);
  bool was_visible = false, show = nCmdShow != SW_HIDE, activate_it = false;
  HWND next_foreground = nullptr;
  {
    KernelGuard guard(kernel_lock());
    Window* window = lookup_or_fail(hWnd);
    if (window == nullptr) return FALSE;
    was_visible = (window->style & WS_VISIBLE) != 0;
    if (show) window->style &= ~WS_MINIMIZE;
    bool no_activate = nCmdShow == SW_SHOWNA || nCmdShow == SW_SHOWNOACTIVATE ||
                       nCmdShow == SW_SHOWMINNOACTIVE || (window->ex_style & WS_EX_NOACTIVATE);
    activate_it = show && !no_activate && is_top_level(window) &&
                  window->thread.get() == &Thread::current();
  }
  if (show != was_visible) {
    SendMessageW(hWnd, WM_SHOWWINDOW, show, 0);
    // A hidden window without an owner hands the keys to the top-level window below it.
    if (!show) next_foreground = release_focus_and_activation(hWnd, true);
    KernelGuard guard(kernel_lock());
    Window* window = find_window(hWnd);
    if (window == nullptr) return was_visible;
    if (show) {
      window->style |= WS_VISIBLE;
      invalidate_all(window);
    } else {
      if (is_visible(window)) uncover_below(window);
      window->style &= ~WS_VISIBLE;
    }
  }
  if (next_foreground != nullptr && IsWindow(next_foreground)) SetForegroundWindow(next_foreground);
  if (activate_it) activate(hWnd);
  return was_visible ? TRUE : FALSE;
}

BOOL WINAPI IsIconic(HWND hWnd) {
  KernelGuard guard(kernel_lock());
  Window* window = find_window(hWnd);
  return window != nullptr && (window->style & WS_MINIMIZE) != 0 ? TRUE : FALSE;
}

HWND WINAPI WindowFromPoint(POINT Point) {
  KernelGuard guard(kernel_lock());
  Window* window = deepest_at(desktop(), Point);
  return window ? window->handle : nullptr;
}

HWND WINAPI ChildWindowFromPoint(HWND hWndParent, POINT Point) {
  KernelGuard guard(kernel_lock());
  Window* parent = lookup_or_fail(hWndParent);
  if (parent == nullptr) return nullptr;
  POINT origin = client_origin(parent);
  POINT screen{Point.x + origin.x, Point.y + origin.y};
  for (Window* child : parent->children)
    if (hit(child, screen)) return child->handle;
  return hit(parent, screen) || parent == desktop() ? parent->handle : nullptr;
}

// The system owns the region from here on: its rectangles are kept and the object deleted.
int WINAPI SetWindowRgn(HWND hWnd, HRGN hRgn, BOOL bRedraw) {
  std::vector<RECT> rects;
  if (hRgn != nullptr) {
    DWORD size = GetRegionData(hRgn, 0, nullptr);
    std::vector<BYTE> data(size);
    auto* region = reinterpret_cast<RGNDATA*>(data.data());
    if (size == 0 || GetRegionData(hRgn, size, region) == 0) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    auto* first = reinterpret_cast<RECT*>(region->Buffer);
    rects.assign(first, first + region->rdh.nCount);
  }
  {
    KernelGuard guard(kernel_lock());
    Window* window = lookup_or_fail(hWnd);
    if (window == nullptr) return 0;
    window->has_region = hRgn != nullptr;
    window->region = std::move(rects);
    if (bRedraw) invalidate_all(window);
  }
  if (hRgn != nullptr) DeleteObject(hRgn);
  return 1;
}

int WINAPI GetWindowRgn(HWND hWnd, HRGN hRgn) {
  std::vector<RECT> rects;
  {
    KernelGuard guard(kernel_lock());
    Window* window = lookup_or_fail(hWnd);
    if (window == nullptr || !window->has_region) return ERROR;
    rects = window->region;
  }
  std::vector<BYTE> data(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
  auto* region = reinterpret_cast<RGNDATA*>(data.data());
  region->rdh = {sizeof(RGNDATAHEADER), RDH_RECTANGLES, static_cast<DWORD>(rects.size()),
                 static_cast<DWORD>(rects.size() * sizeof(RECT)), {0, 0, 0, 0}};
  for (const RECT& r : rects) UnionRect(&region->rdh.rcBound, &region->rdh.rcBound, &r);
  std::copy(rects.begin(), rects.end(), reinterpret_cast<RECT*>(region->Buffer));
  HRGN made = ExtCreateRegion(nullptr, static_cast<DWORD>(data.size()), region);
  if (made == nullptr) return ERROR;
  int kind = CombineRgn(hRgn, made, nullptr, RGN_COPY);
  DeleteObject(made);
  return kind;
}

}  // extern "C"
