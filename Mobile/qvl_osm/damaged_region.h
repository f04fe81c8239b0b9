// The part of the display that drawing has changed since the reader last looked: a platform
// region, null until the first rectangle is added.
#pragma once

#include <windows.h>

EXTERN_C HRGN damaged_region;

// Adds the rectangle to the damage: it is united into the region, which the first rectangle
// creates, by unite_damaged_rects (a rectangle inside one added before is dropped).
void add_damaged_rect(const RECT* rect);
// Brings the region up to date with the rectangles added; the pump and the join of the
// containers do it before they return, so that the region is whole whenever the situation
// library reads it.
void unite_damaged_rects();
// True when nothing waits to be united and the region is null or empty.
bool damage_is_empty();
// Deletes the region and leaves none (rectangles not yet united with it too).
EXTERN_C void DeleteDamagedRegions(void);
// Replaces the region with a new empty one (rectangles not yet united with it are dropped).
EXTERN_C void ClearDamagedRegions(void);
