// The relation of two rectangles, with a tolerance in pixels:
//   0 no common area            1 equal
//   2 a inside b                3 b inside a
//   4 overlap (with a tolerance: common area at most half of each)
//   5 common area more than half of each, edges not near
//   6 a inside b, b inside a grown by 2t    7 b inside a, a inside b grown by 2t
//   8 near: each shrunk by t inside the other, or mostly common with all edges within t
//   9 common area more than half of a only   10 more than half of b only
// Codes 5 to 10 and the tolerant readings of 2, 3 and 8 occur only with a tolerance.
#pragma once

#include <windows.h>

int rect_compare_rect(const RECT* a, const RECT* b, int tolerance);
// rect_compare_rect of a and b moved by (dx, dy).
int rect_compare_rect_offset(const RECT* a, const RECT* b, int dx, int dy, int tolerance);
