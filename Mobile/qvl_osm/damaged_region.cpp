#include "damaged_region.h"

#include "model_status.h"

HRGN damaged_region = nullptr;

namespace {

// The rectangles added since the region was last brought up to date. A repaint damages the
// same places many times over (a list's background, then each row and each text run inside
// it), so a rectangle inside one already waiting is dropped, and the rest are united into the
// platform region once, when the pump or the join of the containers is done.
constexpr int MOST_WAITING = 32;
RECT waiting[MOST_WAITING];
int waiting_count = 0;

bool holds(const RECT& outer, const RECT& inner) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

void unite(const RECT* rect) {
  if (damaged_region == nullptr) {
    damaged_region = CreateRectRgnIndirect(rect);
    if (damaged_region == nullptr) note_model_out_of_memory();
    return;
  }
  HRGN added = CreateRectRgnIndirect(rect);
  if (added == nullptr) {
    note_model_out_of_memory();
    return;
  }
  CombineRgn(damaged_region, damaged_region, added, RGN_OR);
  DeleteObject(added);
}

}  // namespace

void add_damaged_rect(const RECT* rect) {
  // An empty rectangle damages nothing, but the first one still makes the region.
  if (rect->left >= rect->right || rect->top >= rect->bottom) {
    unite_damaged_rects();
    unite(rect);
    return;
  }
  int kept = 0;
  for (int i = 0; i < waiting_count; ++i) {
    if (holds(waiting[i], *rect)) return;
    if (!holds(*rect, waiting[i])) waiting[kept++] = waiting[i];
  }
  waiting_count = kept;
  if (waiting_count == MOST_WAITING) unite_damaged_rects();
  waiting[waiting_count++] = *rect;
}

void unite_damaged_rects() {
  for (int i = 0; i < waiting_count; ++i) unite(&waiting[i]);
  waiting_count = 0;
}

bool damage_is_empty() {
  if (waiting_count != 0) return false;
  RECT box;
  return damaged_region == nullptr || GetRgnBox(damaged_region, &box) == NULLREGION;
}

void DeleteDamagedRegions(void) {
  waiting_count = 0;
  if (damaged_region != nullptr) DeleteObject(damaged_region);
  damaged_region = nullptr;
}

void ClearDamagedRegions(void) {
  waiting_count = 0;
  HRGN old = damaged_region;
  damaged_region = CreateRectRgn(0, 0, 0, 0);
  if (old != nullptr) DeleteObject(old);
}
