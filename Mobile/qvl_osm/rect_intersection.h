// Rectangle tests of the model, inline: the platform's intersection (the appliers clip every fill
// and text record with it, and a call into the platform for a few comparisons costs more than
// the comparisons), and whether two rectangles meet or one holds the other.
#pragma once

#include <windows.h>

// The overlap of a and b in `out` (which may be a or b) and true; without an overlap, or when
// either is empty or inverted, an all-zero rectangle and false.
inline bool intersect_rects(RECT* out, const RECT* a, const RECT* b) {
  RECT overlap{a->left > b->left ? a->left : b->left, a->top > b->top ? a->top : b->top,
               a->right < b->right ? a->right : b->right, a->bottom < b->bottom ? a->bottom : b->bottom};
  bool empty = a->right <= a->left || a->bottom <= a->top || b->right <= b->left ||
               b->bottom <= b->top || overlap.right <= overlap.left || overlap.bottom <= overlap.top;
  *out = empty ? RECT{0, 0, 0, 0} : overlap;
  return !empty;
}

// Whether the rectangles share an area (touching edges do not).
inline bool rects_meet(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Whether `inner` lies wholly inside `outer`.
inline bool rect_holds(const RECT& outer, const RECT& inner) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}
