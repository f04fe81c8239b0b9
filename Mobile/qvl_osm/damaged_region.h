// The part of the display that drawing has changed since the reader last looked: a platform
// region, null until the first rectangle is added.
#pragma once

#include <windows.h>

EXTERN_C HRGN damaged_region;

// Unites the rectangle into the region, creating the region with the first one.
void add_damaged_rect(const RECT* rect);
// Deletes the region and leaves none.
EXTERN_C void DeleteDamagedRegions(void);
// Replaces the region with a new empty one.
EXTERN_C void ClearDamagedRegions(void);
