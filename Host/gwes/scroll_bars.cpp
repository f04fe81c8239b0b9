// Scroll bars: the values of a window's standard bars and of scroll-bar controls. A window
// has a standard bar when its style asks for one or once values were given to it.
#include "gwes/internal/window.h"

#include <host/window_surface.h>

#include <algorithm>

namespace host::gwes {
namespace {

// The bar `bar` of `hwnd` (lock held); null with the last error set when there is none.
ScrollBar* find_bar(HWND hwnd, int bar) {
  Window* window = find_window(hwnd);
  if (window == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  if (bar < SB_HORZ || bar > SB_CTL) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return &window->scroll_bars[bar];
}

bool style_has_bar(HWND hwnd, int bar) {
  Window* window = find_window(hwnd);
  if (bar == SB_HORZ) return (window->style & WS_HSCROLL) != 0;
  if (bar == SB_VERT) return (window->style & WS_VSCROLL) != 0;
  return true;
}

// The position kept inside the range, the page's last position being the range's end.
void clamp_position(ScrollBar& s) {
  int span = s.max - s.min + 1;
  if (s.page > static_cast<UINT>(std::max(span, 0))) s.page = static_cast<UINT>(std::max(span, 0));
  int last = s.max - std::max(static_cast<int>(s.page) - 1, 0);
  s.pos = std::clamp(s.pos, s.min, std::max(s.min, last));
}

int apply(ScrollBar& s, const SCROLLINFO& info) {
  if (info.fMask & SIF_RANGE) {
    s.min = info.nMin;
    s.max = std::max(info.nMax, info.nMin);
  }
  if (info.fMask & SIF_PAGE) s.page = info.nPage;
  if (info.fMask & SIF_POS) s.pos = info.nPos;
  s.set = true;
  clamp_position(s);
  return s.pos;
}

// Moves the children whose rectangle meets `within` (all without it) by (dx, dy).
void move_children(HWND parent, int dx, int dy, const RECT* within) {
  for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    RECT place;
    GetWindowRect(child, &place);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&place), 2);
    RECT common;
    if (within != nullptr && !IntersectRect(&common, &place, within)) continue;
    SetWindowPos(child, nullptr, place.left + dx, place.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

// The part of `area` that still shows moved contents after a move by (dx, dy).
RECT moved_part(const RECT& area, int dx, int dy) {
  RECT moved = area, kept{};
  OffsetRect(&moved, dx, dy);
  IntersectRect(&kept, &moved, &area);
  return kept;
}

// The strips of `area` a move by (dx, dy) leaves without contents, as one bounding rectangle.
RECT uncovered_by(const RECT& area, const RECT& kept) {
  if (IsRectEmpty(&kept)) return area;
  RECT strips{};
  RECT parts[4] = {{area.left, area.top, area.right, kept.top},
                   {area.left, kept.bottom, area.right, area.bottom},
                   {area.left, area.top, kept.left, area.bottom},
                   {kept.right, area.top, area.right, area.bottom}};
  for (const RECT& part : parts)
    if (!IsRectEmpty(&part)) UnionRect(&strips, &strips, &part);
  return strips;
}

// The parts of the window's client area that show on the screen (not covered by windows above,
// not off the screen's edge), in client coordinates.
HRGN visible_client_region(HWND hwnd) {
  HRGN visible = CreateRectRgn(0, 0, 0, 0);
  WindowSurface surface;
  if (visible == nullptr || !window_surface(hwnd, false, surface)) return visible;
  RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  for (RECT part : surface.visible) {
    if (!IntersectRect(&part, &part, &screen)) continue;
    OffsetRect(&part, -surface.origin.left, -surface.origin.top);
    HRGN piece = CreateRectRgnIndirect(&part);
    CombineRgn(visible, visible, piece, RGN_OR);
    DeleteObject(piece);
  }
  return visible;
}

// The part of `kept` whose source, (dx, dy) away, shows on the screen: only those bits can be
// copied; the rest of `kept` would receive whatever covers its source.
HRGN copyable_part(HWND hwnd, const RECT& kept, int dx, int dy) {
  HRGN copyable = visible_client_region(hwnd);
  HRGN target = CreateRectRgnIndirect(&kept);
  OffsetRgn(copyable, dx, dy);
  CombineRgn(copyable, copyable, target, RGN_AND);
  DeleteObject(target);
  return copyable;
}

// Bounding rectangle of `kept` less what was copied into it.
RECT not_copied(const RECT& kept, HRGN copied) {
  HRGN rest = CreateRectRgnIndirect(&kept);
  RECT box{};
  if (CombineRgn(rest, rest, copied, RGN_DIFF) != NULLREGION) GetRgnBox(rest, &box);
  DeleteObject(rest);
  return box;
}

// Copies, screen to screen, the window's bits that stay in view and whose source shows; gives
// what is left to repaint: the strips the move uncovered and the part of the destination whose
// source was covered or off the screen (the whole area when nothing could be copied).
RECT move_bits(HWND hwnd, const RECT& area, int dx, int dy) {
  RECT kept = moved_part(area, dx, dy);
  if (IsRectEmpty(&kept) || !IsWindowVisible(hwnd)) return area;
  HRGN copyable = copyable_part(hwnd, kept, dx, dy);
  if (copyable == nullptr) return area;
  RECT box{};
  HDC dc = GetRgnBox(copyable, &box) == NULLREGION ? nullptr : GetDC(hwnd);
  BOOL copied = FALSE;
  if (dc != nullptr) {
    ExtSelectClipRgn(dc, copyable, RGN_AND);
    copied = BitBlt(dc, kept.left, kept.top, kept.right - kept.left, kept.bottom - kept.top, dc,
                    kept.left - dx, kept.top - dy, SRCCOPY);
    ReleaseDC(hwnd, dc);
  }
  RECT left_over = uncovered_by(area, kept), missed = not_copied(kept, copyable);
  DeleteObject(copyable);
  if (!copied) return area;
  UnionRect(&left_over, &left_over, &missed);
  return left_over;
}

// Contents still to be painted travel with the move: the invalid part inside the area is
// marked again where it landed.
void move_update(HWND hwnd, const RECT& area, int dx, int dy) {
  RECT update, inside;
  if (!GetUpdateRect(hwnd, &update, FALSE) || !IntersectRect(&inside, &update, &area)) return;
  OffsetRect(&inside, dx, dy);
  if (IntersectRect(&inside, &inside, &area)) InvalidateRect(hwnd, &inside, TRUE);
}

// ---- Drawing the standard bars ----

// The bar's part of the window (window coordinates): beside or under the client area.
struct BarPlace {
  RECT whole;
  bool vertical;
};

void fill(HDC dc, const RECT& r, int colour) { FillRect(dc, &r, GetSysColorBrush(colour)); }

// A button at one end of the bar: its face, its frame and its arrow, a triangle pointing away
// from the track (grey while the bar cannot scroll).
void paint_arrow_button(HDC dc, const RECT& box, bool vertical, bool toward_end, bool enabled) {
  fill(dc, box, COLOR_BTNFACE);
  FrameRect(dc, &box, GetSysColorBrush(COLOR_BTNSHADOW));
  int across = vertical ? box.right - box.left : box.bottom - box.top;
  int along = vertical ? box.bottom - box.top : box.right - box.left;
  int steps = std::max(1, across / 3);
  int start = (along - steps) / 2;
  HBRUSH ink = GetSysColorBrush(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
  for (int step = 0; step < steps; ++step) {
    int half = toward_end ? steps - 1 - step : step;  // the triangle's half width on this line
    int middle = across / 2;
    RECT line = vertical ? RECT{box.left + middle - half, box.top + start + step, box.left + middle + half + 1,
                                box.top + start + step + 1}
                         : RECT{box.left + start + step, box.top + middle - half, box.left + start + step + 1,
                                box.top + middle + half + 1};
    FillRect(dc, &line, ink);
  }
}

void paint_bar(HDC dc, HWND hwnd, const BarPlace& place) {
  const RECT& r = place.whole;
  int thickness = place.vertical ? r.right - r.left : r.bottom - r.top;
  int length = place.vertical ? r.bottom - r.top : r.right - r.left;
  int button = std::min(thickness, length / 2);
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
  bool known = GetScrollInfo(hwnd, place.vertical ? SB_VERT : SB_HORZ, &info) != FALSE;
  int span = known ? info.nMax - info.nMin + 1 : 0;
  bool scrolls = known && span > 0 && (info.nPage == 0 || static_cast<int>(info.nPage) < span);
  RECT first = place.vertical ? RECT{r.left, r.top, r.right, r.top + button} : RECT{r.left, r.top, r.left + button, r.bottom};
  RECT last = place.vertical ? RECT{r.left, r.bottom - button, r.right, r.bottom}
                             : RECT{r.right - button, r.top, r.right, r.bottom};
  RECT track = place.vertical ? RECT{r.left, first.bottom, r.right, last.top} : RECT{first.right, r.top, last.left, r.bottom};
  fill(dc, track, COLOR_SCROLLBAR);
  paint_arrow_button(dc, first, place.vertical, false, scrolls);
  paint_arrow_button(dc, last, place.vertical, true, scrolls);
  int room = place.vertical ? track.bottom - track.top : track.right - track.left;
  if (!scrolls || room < 4) return;
  // The thumb: as long as the page is of the range, where the position lies in it.
  int thumb = info.nPage == 0 ? thickness : static_cast<int>(static_cast<long long>(room) * info.nPage / span);
  thumb = std::clamp(thumb, std::min(thickness / 2 + 1, room), room);
  int positions = span - std::max(static_cast<int>(info.nPage), 1);
  int offset = positions <= 0 ? 0 : static_cast<int>(static_cast<long long>(room - thumb) * (info.nPos - info.nMin) / positions);
  offset = std::clamp(offset, 0, room - thumb);
  RECT knob = place.vertical ? RECT{track.left, track.top + offset, track.right, track.top + offset + thumb}
                             : RECT{track.left + offset, track.top, track.left + offset + thumb, track.bottom};
  fill(dc, knob, COLOR_BTNFACE);
  FrameRect(dc, &knob, GetSysColorBrush(COLOR_BTNSHADOW));
}

}  // namespace

// The bars lie in the window's own rectangle, beside (or under) its client area, where no
// window procedure paints: the system draws them, else whatever was on the screen there stays.
void paint_standard_bars(HWND hwnd) {
  LONG style = GetWindowLongW(hwnd, GWL_STYLE);
  if ((style & (WS_VSCROLL | WS_HSCROLL)) == 0 || !IsWindowVisible(hwnd)) return;
  RECT outer{}, client{};
  GetWindowRect(hwnd, &outer);
  GetClientRect(hwnd, &client);
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  OffsetRect(&client, origin.x - outer.left, origin.y - outer.top);
  bool left_bar = (GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_LEFTSCROLLBAR) != 0;
  int bar_width = GetSystemMetrics(SM_CXVSCROLL), bar_height = GetSystemMetrics(SM_CYHSCROLL);
  HDC dc = GetWindowDC(hwnd);
  if (dc == nullptr) return;
  if (style & WS_VSCROLL) {
    RECT whole = left_bar ? RECT{client.left - bar_width, client.top, client.left, client.bottom}
                          : RECT{client.right, client.top, client.right + bar_width, client.bottom};
    paint_bar(dc, hwnd, {whole, true});
  }
  if (style & WS_HSCROLL) paint_bar(dc, hwnd, {{client.left, client.bottom, client.right, client.bottom + bar_height}, false});
  if ((style & WS_VSCROLL) && (style & WS_HSCROLL)) {
    RECT corner = left_bar ? RECT{client.left - bar_width, client.bottom, client.left, client.bottom + bar_height}
                           : RECT{client.right, client.bottom, client.right + bar_width, client.bottom + bar_height};
    fill(dc, corner, COLOR_BTNFACE);
  }
  ReleaseDC(hwnd, dc);
}

}  // namespace host::gwes

using namespace host;
using namespace host::gwes;

extern "C" {

int WINAPI SetScrollInfo(HWND hwnd, int fnBar, LPCSCROLLINFO lpsi, BOOL fRedraw) {
  if (lpsi == nullptr || lpsi->cbSize != sizeof(SCROLLINFO)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  int position = 0;
  {
    KernelGuard guard(kernel_lock());
    ScrollBar* bar = find_bar(hwnd, fnBar);
    if (bar == nullptr) return 0;
    position = apply(*bar, *lpsi);
  }
  if (fRedraw && fnBar != SB_CTL) paint_standard_bars(hwnd);
  return position;
}

BOOL WINAPI GetScrollInfo(HWND hwnd, int fnBar, LPSCROLLINFO lpsi) {
  if (lpsi == nullptr || lpsi->cbSize != sizeof(SCROLLINFO)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  KernelGuard guard(kernel_lock());
  ScrollBar* bar = find_bar(hwnd, fnBar);
  if (bar == nullptr) return FALSE;
  if (!bar->set && !style_has_bar(hwnd, fnBar)) {
    SetLastError(ERROR_NO_SCROLLBARS);
    return FALSE;
  }
  if ((lpsi->fMask & SIF_ALL) == 0) return FALSE;
  if (lpsi->fMask & SIF_RANGE) {
    lpsi->nMin = bar->min;
    lpsi->nMax = bar->max;
  }
  if (lpsi->fMask & SIF_PAGE) lpsi->nPage = bar->page;
  if (lpsi->fMask & SIF_POS) lpsi->nPos = bar->pos;
  if (lpsi->fMask & SIF_TRACKPOS) lpsi->nTrackPos = bar->track;
  return TRUE;
}

// The previous position.
int WINAPI SetScrollPos(HWND hWnd, int nBar, int nPos, BOOL) {
  KernelGuard guard(kernel_lock());
  ScrollBar* bar = find_bar(hWnd, nBar);
  if (bar == nullptr) return 0;
  int previous = bar->pos;
  apply(*bar, SCROLLINFO{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, nPos, 0});
  return previous;
}

int WINAPI GetScrollPos(HWND hWnd, int nBar) {
  KernelGuard guard(kernel_lock());
  ScrollBar* bar = find_bar(hWnd, nBar);
  return bar != nullptr ? bar->pos : 0;
}

BOOL WINAPI SetScrollRange(HWND hWnd, int nBar, int nMinPos, int nMaxPos, BOOL) {
  KernelGuard guard(kernel_lock());
  ScrollBar* bar = find_bar(hWnd, nBar);
  if (bar == nullptr) return FALSE;
  apply(*bar, SCROLLINFO{sizeof(SCROLLINFO), SIF_RANGE, nMinPos, nMaxPos, 0, 0, 0});
  return TRUE;
}

BOOL WINAPI GetScrollRange(HWND hWnd, int nBar, LPINT lpMinPos, LPINT lpMaxPos) {
  if (lpMinPos == nullptr || lpMaxPos == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  KernelGuard guard(kernel_lock());
  ScrollBar* bar = find_bar(hWnd, nBar);
  if (bar == nullptr) return FALSE;
  *lpMinPos = bar->min;
  *lpMaxPos = bar->max;
  return TRUE;
}

// The window's contents move by (dx, dy) within the scrolled area (the client area when none
// is given): the bits are copied on the screen where their source can be seen; the strips the
// move uncovered, the part whose source was covered or off the screen, and whatever was already
// invalid (moved along) are left to repaint.
int WINAPI ScrollWindowEx(HWND hWnd, int dx, int dy, const RECT* prcScroll, const RECT* prcClip, HRGN,
                          LPRECT prcUpdate, UINT flags) {
  RECT client;
  if (!GetClientRect(hWnd, &client)) return ERROR;
  RECT area = prcScroll != nullptr ? *prcScroll : client;
  if (prcClip != nullptr) IntersectRect(&area, &area, prcClip);
  RECT uncovered{};
  if (dx != 0 || dy != 0) {
    move_update(hWnd, area, dx, dy);
    uncovered = move_bits(hWnd, area, dx, dy);
  }
  if (flags & SW_SCROLLCHILDREN) move_children(hWnd, dx, dy, prcScroll);
  if (prcUpdate != nullptr) *prcUpdate = uncovered;
  if (IsRectEmpty(&uncovered)) return NULLREGION;
  if (flags & SW_INVALIDATE) InvalidateRect(hWnd, &uncovered, (flags & SW_ERASE) != 0);
  return SIMPLEREGION;
}

}  // extern "C"
