// The rectangle rules shared by the model, the situation library and the reader: a RECT covers
// left <= x < right and top <= y < bottom, and is empty when right <= left or bottom <= top.
// No predicate normalises its arguments; rect_normalise does so on request.
#pragma once

#include <windows.h>

// r covers no point (right <= left or bottom <= top). Inline, as the two tests below: detection
// asks them of every pair of rectangles it relates.
inline bool rect_is_empty(const RECT* r) { return r->right <= r->left || r->bottom <= r->top; }
// a lies inside b (equal edges count as inside; emptiness is not tested).
inline BOOL rect_in_rect(const RECT* a, const RECT* b) {
  return b->left <= a->left && a->right <= b->right && b->top <= a->top && a->bottom <= b->bottom;
}
// The vertical (horizontal) spans overlap; false when either rectangle is empty along that axis.
BOOL rects_overlap_vertically(const RECT* a, const RECT* b);
BOOL rects_overlap_horizontally(const RECT* a, const RECT* b);
// Both are non-empty and share at least one point.
inline BOOL rects_intersect(const RECT* a, const RECT* b) {
  if (rect_is_empty(a) || rect_is_empty(b)) return FALSE;
  return a->left < b->right && b->left < a->right && a->top < b->bottom && b->top < a->bottom;
}
// As rects_intersect, except that an `a` of zero width is a vertical line that meets b also on
// b's right edge.
BOOL rect_meets_rect(const RECT* a, const RECT* b);
// The rectangles share an edge or overlap along one; meeting at a corner counts.
BOOL rects_touch(const RECT* a, const RECT* b);
// As rects_touch, but the shared stretch must be at least one pixel long.
BOOL rects_touch_strict(const RECT* a, const RECT* b);
// Joins b onto a when they abut with the same span; false (a unchanged) otherwise.
BOOL rect_join(RECT* a, const RECT* b);
// p lies in r (left and top edges inside, right and bottom outside); false for null pointers.
BOOL point_in_rect(const POINT* p, const RECT* r);

LONG rect_width(const RECT* r);
LONG rect_height(const RECT* r);
// Centres, rounding towards zero.
LONG rect_centre_x(const RECT* r);
LONG rect_centre_y(const RECT* r);
// Each edge of a lies within `tolerance` of the same edge of b.
BOOL rects_near(const RECT* a, const RECT* b, LONG tolerance);
// An empty a becomes b (true); otherwise a grows to cover b too (false).
BOOL rect_union(RECT* a, const RECT* b);
// Width times height, as a 32-bit product.
LONG rect_area(const RECT* r);
// Orders left and right, then top and bottom.
void rect_normalise(RECT* r);
BOOL rect_is_zero(const RECT* r);
void rect_scale(RECT* r, LONG factor);
