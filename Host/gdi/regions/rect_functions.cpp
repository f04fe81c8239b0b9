// Rectangle helpers. Right and bottom edges are exclusive: a rectangle whose right is not
// beyond its left, or whose bottom is not below its top, is empty.
#include <algorithm>

#include "gdi/gdi_windows.h"

namespace {

bool is_empty(const RECT& rect) { return rect.right <= rect.left || rect.bottom <= rect.top; }

// Coordinates wrap in 32 bits, as on the device.
LONG wrapping_add(LONG value, int delta) {
  return static_cast<LONG>(static_cast<uint32_t>(value) + static_cast<uint32_t>(delta));
}

BOOL fail_null() {
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}

}  // namespace

BOOL WINAPI SetRect(LPRECT lprc, int xLeft, int yTop, int xRight, int yBottom) {
  if (!lprc) return fail_null();
  *lprc = RECT{xLeft, yTop, xRight, yBottom};
  return TRUE;
}

BOOL WINAPI SetRectEmpty(LPRECT lprc) { return SetRect(lprc, 0, 0, 0, 0); }

BOOL WINAPI CopyRect(LPRECT lprcDst, const RECT* lprcSrc) {
  if (!lprcDst || !lprcSrc) return fail_null();
  *lprcDst = *lprcSrc;
  return TRUE;
}

BOOL WINAPI InflateRect(LPRECT lprc, int dx, int dy) {
  if (!lprc) return fail_null();
  lprc->left = wrapping_add(lprc->left, -dx);
  lprc->right = wrapping_add(lprc->right, dx);
  lprc->top = wrapping_add(lprc->top, -dy);
  lprc->bottom = wrapping_add(lprc->bottom, dy);
  return TRUE;
}

BOOL WINAPI OffsetRect(LPRECT lprc, int dx, int dy) {
  if (!lprc) return fail_null();
  lprc->left = wrapping_add(lprc->left, dx);
  lprc->right = wrapping_add(lprc->right, dx);
  lprc->top = wrapping_add(lprc->top, dy);
  lprc->bottom = wrapping_add(lprc->bottom, dy);
  return TRUE;
}

// No overlap (or an empty source) leaves an empty rectangle and answers FALSE. An empty source
// needs no test of its own: the overlap lies within it, so it is empty too.
BOOL WINAPI IntersectRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2) {
  if (!lprcDst || !lprcSrc1 || !lprcSrc2) return fail_null();
  RECT overlap{std::max(lprcSrc1->left, lprcSrc2->left), std::max(lprcSrc1->top, lprcSrc2->top),
               std::min(lprcSrc1->right, lprcSrc2->right),
               std::min(lprcSrc1->bottom, lprcSrc2->bottom)};
  if (is_empty(overlap)) {
    *lprcDst = RECT{0, 0, 0, 0};
    return FALSE;
  }
  *lprcDst = overlap;
  return TRUE;
}

// Empty sources take no part; two empty sources give an empty rectangle and FALSE.
BOOL WINAPI UnionRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2) {
  if (!lprcDst || !lprcSrc1 || !lprcSrc2) return fail_null();
  bool empty1 = is_empty(*lprcSrc1);
  bool empty2 = is_empty(*lprcSrc2);
  if (empty1 && empty2) {
    *lprcDst = RECT{0, 0, 0, 0};
    return FALSE;
  }
  if (empty1 || empty2) {
    *lprcDst = empty1 ? *lprcSrc2 : *lprcSrc1;
    return TRUE;
  }
  *lprcDst = RECT{std::min(lprcSrc1->left, lprcSrc2->left), std::min(lprcSrc1->top, lprcSrc2->top),
                  std::max(lprcSrc1->right, lprcSrc2->right),
                  std::max(lprcSrc1->bottom, lprcSrc2->bottom)};
  return TRUE;
}

// The bounding box of the first rectangle without the second: the first shrinks only when
// the second cuts it across its whole width (from the top or the bottom) or its whole height
// (from the left or the right). An empty result gives an empty rectangle and FALSE.
BOOL WINAPI SubtractRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2) {
  if (!lprcDst || !lprcSrc1 || !lprcSrc2) return fail_null();
  RECT result = *lprcSrc1;
  RECT cut;
  if (IntersectRect(&cut, lprcSrc1, lprcSrc2)) {
    if (cut.left == result.left && cut.right == result.right) {
      if (cut.top == result.top) result.top = cut.bottom;
      else if (cut.bottom == result.bottom) result.bottom = cut.top;
    } else if (cut.top == result.top && cut.bottom == result.bottom) {
      if (cut.left == result.left) result.left = cut.right;
      else if (cut.right == result.right) result.right = cut.left;
    }
  }
  if (is_empty(result)) {
    *lprcDst = RECT{0, 0, 0, 0};
    return FALSE;
  }
  *lprcDst = result;
  return TRUE;
}

BOOL WINAPI EqualRect(const RECT* lprc1, const RECT* lprc2) {
  if (!lprc1 || !lprc2) return fail_null();
  return lprc1->left == lprc2->left && lprc1->top == lprc2->top &&
                 lprc1->right == lprc2->right && lprc1->bottom == lprc2->bottom
             ? TRUE
             : FALSE;
}

BOOL WINAPI PtInRect(const RECT* lprc, POINT pt) {
  if (!lprc) return fail_null();
  return pt.x >= lprc->left && pt.x < lprc->right && pt.y >= lprc->top && pt.y < lprc->bottom
             ? TRUE
             : FALSE;
}

BOOL WINAPI IsRectEmpty(const RECT* lprc) { return !lprc || is_empty(*lprc) ? TRUE : FALSE; }
