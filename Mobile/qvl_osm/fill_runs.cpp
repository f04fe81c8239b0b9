#include "fill_runs.h"

#include <windows.h>

#include <stdlib.h>
#include <string.h>

#include <drawing_records.h>

namespace {

int16_t type_at(const uint8_t* record) {
  int16_t type;
  memcpy(&type, record, sizeof type);
  return type;
}

// Whether the rectangle lies wholly inside the region.
bool rect_inside(HRGN region, const RECT& rect) {
  HRGN rest = CreateRectRgnIndirect(&rect);
  if (rest == nullptr) return false;
  bool inside = CombineRgn(rest, rest, region, RGN_DIFF) == NULLREGION;
  DeleteObject(rest);
  return inside;
}

// Walks the run from the last fill back for the surface of the last fill not yet handled;
// false when every fill was handled.
bool prepare_one_surface(uint8_t** fills, bool* handled, int count) {
  int last = count - 1;
  while (last >= 0 && handled[last]) --last;
  if (last < 0) return false;
  OSM_FILL_MSG first;
  memcpy(&first, fills[last], sizeof first);
  HRGN region = nullptr;
  for (int i = last; i >= 0; --i) {
    if (handled[i]) continue;
    OSM_FILL_MSG fill;
    memcpy(&fill, fills[i], sizeof fill);
    if (fill.destination != first.destination) continue;
    handled[i] = true;
    RECT rect{fill.left, fill.top, fill.left + fill.width, fill.top + fill.height};
    if (IsRectEmpty(&rect)) continue;
    if (region != nullptr && rect_inside(region, rect)) {
      int16_t skipped = OSM_MSG_SKIPPED_12;
      memcpy(fills[i], &skipped, sizeof skipped);
    } else if (region == nullptr) {
      region = CreateRectRgnIndirect(&rect);
    } else {
      HRGN added = CreateRectRgnIndirect(&rect);
      if (added != nullptr) CombineRgn(region, region, added, RGN_OR);
      if (added != nullptr) DeleteObject(added);
    }
  }
  if (region != nullptr) DeleteObject(region);
  return true;
}

}  // namespace

int count_fill_run(uint8_t* records, size_t bytes, size_t offset, int limit) {
  int count = 0;
  while (count < limit && offset < bytes) {
    size_t length = osm_message_length(records + offset, bytes - offset);
    if (length == 0 || length > bytes - offset || type_at(records + offset) != OSM_MSG_FILL)
      break;
    ++count;
    offset += length;
  }
  return count;
}

void prepare_fill_run(uint8_t* records, size_t bytes, size_t offset, int count) {
  auto** fills = static_cast<uint8_t**>(calloc(count, sizeof(uint8_t*)));
  auto* handled = static_cast<bool*>(calloc(count, sizeof(bool)));
  if (fills != nullptr && handled != nullptr) {
    int found = 0;
    while (found < count && offset < bytes) {
      size_t length = osm_message_length(records + offset, bytes - offset);
      if (length == 0 || length > bytes - offset) break;
      // Fills too short to hold a whole fill are left alone.
      handled[found] = length < sizeof(OSM_FILL_MSG);
      fills[found++] = records + offset;
      offset += length;
    }
    while (prepare_one_surface(fills, handled, found)) {
    }
  }
  free(fills);
  free(handled);
}
