#include "rect_compare.h"

#include "rectangles.h"

namespace {

RECT grown(const RECT* r, int by) { return {r->left - by, r->top - by, r->right + by, r->bottom + by}; }

// Areas in 64 bits: a screen-sized product does not overflow, nor does any other.
LONGLONG area_of(const RECT* r) {
  return static_cast<LONGLONG>(r->right - r->left) * static_cast<LONGLONG>(r->bottom - r->top);
}

bool same_rect(const RECT* a, const RECT* b) {
  return a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

// The overlap of two intersecting rectangles.
RECT overlap_of(const RECT* a, const RECT* b) {
  return {a->left > b->left ? a->left : b->left, a->top > b->top ? a->top : b->top,
          a->right < b->right ? a->right : b->right, a->bottom < b->bottom ? a->bottom : b->bottom};
}

int compare_overlapping(const RECT* a, const RECT* b, int t) {
  RECT a_shrunk = grown(a, -t);
  RECT b_shrunk = grown(b, -t);
  if (rect_in_rect(&b_shrunk, a)) return rect_in_rect(&a_shrunk, b) ? 8 : 3;
  if (rect_in_rect(&a_shrunk, b)) return 2;
  LONGLONG half_a = area_of(a) / 2;
  LONGLONG half_b = area_of(b) / 2;
  RECT common = overlap_of(a, b);
  LONGLONG shared = area_of(&common);
  if (shared <= half_a && shared <= half_b) return 4;
  if (rects_near(a, b, t)) return 8;
  if (shared <= half_b) return 9;
  if (shared <= half_a) return 10;
  return 5;
}

}  // namespace

// Compared in place rather than through the platform's rectangle calls: detection asks this
// for every pair of locations it relates.
int rect_compare_rect(const RECT* a, const RECT* b, int t) {
  if (!rects_intersect(a, b)) return 0;
  if (same_rect(a, b)) return 1;
  if (rect_in_rect(a, b)) {
    if (t == 0) return 2;
    RECT a_grown = grown(a, 2 * t);
    return rect_in_rect(b, &a_grown) ? 6 : 2;
  }
  if (rect_in_rect(b, a)) {
    if (t == 0) return 3;
    RECT b_grown = grown(b, 2 * t);
    return rect_in_rect(a, &b_grown) ? 7 : 3;
  }
  if (t == 0) return 4;
  return compare_overlapping(a, b, t);
}

int rect_compare_rect_offset(const RECT* a, const RECT* b, int dx, int dy, int tolerance) {
  RECT moved = {b->left + dx, b->top + dy, b->right + dx, b->bottom + dy};
  return rect_compare_rect(a, &moved, tolerance);
}
