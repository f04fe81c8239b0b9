#include "rectangles.h"

#include <stdint.h>

namespace {

// Both spans [a_low, a_high) and [b_low, b_high) share a stretch; `strict` asks for at least
// one pixel, otherwise meeting ends count.
bool spans_meet(LONG a_low, LONG a_high, LONG b_low, LONG b_high, bool strict) {
  return strict ? a_low < b_high && b_low < a_high : a_low <= b_high && b_low <= a_high;
}

bool touch(const RECT* a, const RECT* b, bool strict) {
  if (a->left == b->right || b->left == a->right)
    return spans_meet(a->top, a->bottom, b->top, b->bottom, strict);
  if (a->top == b->bottom || b->top == a->bottom)
    return spans_meet(a->left, a->right, b->left, b->right, strict);
  return false;
}

// 32-bit results that wrap as the device's arithmetic does, without signed overflow.
LONG wrapping_product(LONG a, LONG b) {
  return static_cast<LONG>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

LONG wrapping_difference(LONG high, LONG low) {
  return static_cast<LONG>(static_cast<uint32_t>(high) - static_cast<uint32_t>(low));
}

// Halves a sum of two coordinates towards zero; 64-bit so that the sum cannot overflow.
LONG centre(LONG low, LONG high) {
  return static_cast<LONG>((static_cast<int64_t>(low) + high) / 2);
}

bool within(LONG a, LONG b, LONG tolerance) {
  int64_t difference = static_cast<int64_t>(a) - b;
  return difference >= -static_cast<int64_t>(tolerance) && difference <= tolerance;
}

}  // namespace

BOOL rects_overlap_vertically(const RECT* a, const RECT* b) {
  if (a->top >= a->bottom || b->top >= b->bottom) return FALSE;
  return a->top < b->bottom && b->top < a->bottom;
}

BOOL rects_overlap_horizontally(const RECT* a, const RECT* b) {
  if (a->left >= a->right || b->left >= b->right) return FALSE;
  return a->left < b->right && b->left < a->right;
}

BOOL rect_meets_rect(const RECT* a, const RECT* b) {
  if (a->left != a->right) return rects_intersect(a, b);
  if (a->top >= a->bottom || rect_is_empty(b)) return FALSE;
  return b->left <= a->left && a->left <= b->right && a->top < b->bottom && b->top < a->bottom;
}

BOOL rects_touch(const RECT* a, const RECT* b) { return touch(a, b, false); }

BOOL rects_touch_strict(const RECT* a, const RECT* b) { return touch(a, b, true); }

BOOL rect_join(RECT* a, const RECT* b) {
  if (a->top == b->top && a->bottom == b->bottom) {
    if (a->left == b->right) {
      a->left = b->left;
      return TRUE;
    }
    if (a->right == b->left) {
      a->right = b->right;
      return TRUE;
    }
    return FALSE;
  }
  if (a->left == b->left && a->right == b->right) {
    if (a->top == b->bottom) {
      a->top = b->top;
      return TRUE;
    }
    if (a->bottom == b->top) {
      a->bottom = b->bottom;
      return TRUE;
    }
  }
  return FALSE;
}

BOOL point_in_rect(const POINT* p, const RECT* r) {
  if (p == nullptr || r == nullptr) return FALSE;
  return r->left <= p->x && p->x < r->right && r->top <= p->y && p->y < r->bottom;
}

LONG rect_width(const RECT* r) { return wrapping_difference(r->right, r->left); }

LONG rect_height(const RECT* r) { return wrapping_difference(r->bottom, r->top); }

LONG rect_centre_x(const RECT* r) { return centre(r->left, r->right); }

LONG rect_centre_y(const RECT* r) { return centre(r->top, r->bottom); }

BOOL rects_near(const RECT* a, const RECT* b, LONG tolerance) {
  return within(a->left, b->left, tolerance) && within(a->right, b->right, tolerance) &&
         within(a->top, b->top, tolerance) && within(a->bottom, b->bottom, tolerance);
}

BOOL rect_union(RECT* a, const RECT* b) {
  if (rect_is_empty(a)) {
    *a = *b;
    return TRUE;
  }
  if (b->left < a->left) a->left = b->left;
  if (b->top < a->top) a->top = b->top;
  if (b->right > a->right) a->right = b->right;
  if (b->bottom > a->bottom) a->bottom = b->bottom;
  return FALSE;
}

LONG rect_area(const RECT* r) { return wrapping_product(rect_height(r), rect_width(r)); }

void rect_normalise(RECT* r) {
  if (r->right < r->left) {
    LONG left = r->right;
    r->right = r->left;
    r->left = left;
  }
  if (r->bottom < r->top) {
    LONG top = r->bottom;
    r->bottom = r->top;
    r->top = top;
  }
}

BOOL rect_is_zero(const RECT* r) {
  return r->left == 0 && r->top == 0 && r->right == 0 && r->bottom == 0;
}

void rect_scale(RECT* r, LONG factor) {
  r->left = wrapping_product(r->left, factor);
  r->top = wrapping_product(r->top, factor);
  r->right = wrapping_product(r->right, factor);
  r->bottom = wrapping_product(r->bottom, factor);
}
