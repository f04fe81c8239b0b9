// A location: where something is on the screen. A rectangle, and, when the shape is not a
// rectangle, a platform region that the location owns; the rectangle is then the region's
// box. Combinations keep this: one rectangle holds no region, an empty result is all 0.
#pragma once

#include <windows.h>

#include "region_data.h"

struct location {
  RECT rectangle;
  HRGN region;
};

// Clears the location (an old region is not freed), or makes it the rectangle.
void init_loc(location* loc);
void init_loc(location* loc, const RECT* r);
// Frees to's region and copies: from's region is copied when it has one.
void copy_loc(location* to, const location* from);
void copy_loc(location* to, const RECT* r);
// For a location without a region: its box, and a copy of the region when it has more than
// one rectangle; a null region clears the location.
void copy_loc(location* to, HRGN region);
// Hands from's fields over to `to` (which holds no region) and clears from.
void move_loc(location* to, location* from);
// As copy_loc(to, *region) but takes the region over (or frees it); *region becomes null.
void move_loc(location* to, HRGN* region);
// Frees the region; the rectangle stays.
void delete_loc_region(location* loc);
// Frees the region and clears everything.
void empty_loc(location* loc);
void offset_loc(location* loc, int dx, int dy);
void loc_box(RECT* out, const location* loc);

// New regions: a copy of `region` (null for null), or of the location's region or rectangle.
HRGN copy_region(HRGN region);
HRGN copy_region(const location* loc);
// The location's region data, or a one-rectangle block (data size 0) of its rectangle.
MY_RGNDATA* get_region(const location* loc);

BOOL location_empty(const location* loc);
BOOL pointin_loc(const POINT* p, const location* loc);
BOOL rect_in_loc(const RECT* r, const location* loc);
BOOL loc_in_loc(const location* a, const location* b);
BOOL loc_equal_loc(const location* a, const location* b);
BOOL loc_intersect_hrgn(const location* loc, HRGN region);

// Relation codes as rect_compare_rect gives them, for locations.
int loc_compare_loc(const location* a, const location* b, int tolerance);
int rect_compare_loc(const RECT* a, const location* b, int tolerance);
int loc_compare_loc_offset(const location* a, const location* b, int dx, int dy, int tolerance);

// Combines b into a with a region mode (RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF); returns the
// kind of the result (NULLREGION, SIMPLEREGION, COMPLEXREGION, or ERROR).
int location_combine_loc(location* a, const location* b, int mode);
int loc_diff_loc(location* a, const location* b);
int loc_diff_rect(location* a, const RECT* r);
// Unites r into the location, joining rectangles without a region where they line up.
void loc_or_rect(location* loc, const RECT* r);
// Combine the location (its region, or its rectangle) into `region`.
int region_or_loc(HRGN region, const location* loc);
int region_and_loc(HRGN region, const location* loc);
int region_diff_loc(HRGN region, const location* loc);
void CombineRectWithRgn(HRGN region, int left, int top, int right, int bottom, int mode);

// Touching (a shared edge stretch of at least one pixel, rects_touch_strict) between
// rectangles, locations and region data; 0 when region data cannot be read.
BOOL rect_touch_loc(const RECT* r, const location* loc);
BOOL loc_touch_loc(const location* a, const location* b);
BOOL rect_touch_rgn(const RECT* r, const MY_RGNDATA* data);
BOOL rgn_touch_rgn(const MY_RGNDATA* a, const MY_RGNDATA* b);
