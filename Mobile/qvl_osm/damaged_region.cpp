#include "damaged_region.h"

#include "model_status.h"

HRGN damaged_region = nullptr;

void add_damaged_rect(const RECT* rect) {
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

void DeleteDamagedRegions(void) {
  if (damaged_region != nullptr) DeleteObject(damaged_region);
  damaged_region = nullptr;
}

void ClearDamagedRegions(void) {
  HRGN old = damaged_region;
  damaged_region = CreateRectRgn(0, 0, 0, 0);
  if (old != nullptr) DeleteObject(old);
}
