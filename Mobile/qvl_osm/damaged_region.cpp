#include "damaged_region.h"

#include "model_status.h"
#include "rect_intersection.h"

HRGN damaged_region = nullptr;

namespace {

// The rectangles added since the region was last brought up to date. A repaint damages the
// same places many times over (a list's background, then each row and each text run inside
// it), so a rectangle inside one already waiting is dropped, and the rest are united into the
// platform region once, when the pump or the join of the containers is done.
constexpr int MOST_WAITING = 32;
RECT waiting[MOST_WAITING];
int waiting_count = 0;

// Rectangles already united into the region `united_into` (the batches of one repaint each
// bring the same large rectangle and many inside it): one inside them adds nothing to the
// region and is not united again. Forgotten whenever the region is cleared or replaced.
constexpr int MOST_UNITED = 8;
RECT united[MOST_UNITED];
int united_count = 0;
HRGN united_into = nullptr;

void forget_united() {
  united_count = 0;
  united_into = nullptr;
}

bool already_united(const RECT& rect) {
  if (damaged_region == nullptr || damaged_region != united_into) return false;
  for (int i = 0; i < united_count; ++i)
    if (rect_holds(united[i], rect)) return true;
  return false;
}

// Keeps a rectangle now in the region, in place of those it holds; when full, the oldest
// goes.
void note_united(const RECT& rect) {
  if (rect.left >= rect.right || rect.top >= rect.bottom) return;
  if (united_into != damaged_region) {
    united_count = 0;
    united_into = damaged_region;
  }
  int kept = 0;
  for (int i = 0; i < united_count; ++i)
    if (!rect_holds(rect, united[i])) united[kept++] = united[i];
  united_count = kept;
  if (united_count == MOST_UNITED) {
    for (int i = 1; i < MOST_UNITED; ++i) united[i - 1] = united[i];
    --united_count;
  }
  united[united_count++] = rect;
}

void unite(const RECT* rect) {
  if (damaged_region == nullptr) {
    damaged_region = CreateRectRgnIndirect(rect);
    if (damaged_region == nullptr) note_model_out_of_memory();
    else note_united(*rect);
    return;
  }
  HRGN added = CreateRectRgnIndirect(rect);
  if (added == nullptr) {
    note_model_out_of_memory();
    return;
  }
  if (CombineRgn(damaged_region, damaged_region, added, RGN_OR) != ERROR) note_united(*rect);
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
  if (already_united(*rect)) return;
  int kept = 0;
  for (int i = 0; i < waiting_count; ++i) {
    if (rect_holds(waiting[i], *rect)) return;
    if (!rect_holds(*rect, waiting[i])) waiting[kept++] = waiting[i];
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
  forget_united();
  if (damaged_region != nullptr) DeleteObject(damaged_region);
  damaged_region = nullptr;
}

void ClearDamagedRegions(void) {
  waiting_count = 0;
  forget_united();
  HRGN old = damaged_region;
  damaged_region = CreateRectRgn(0, 0, 0, 0);
  if (old != nullptr) DeleteObject(old);
}
