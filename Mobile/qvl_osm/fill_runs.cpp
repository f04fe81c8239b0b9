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

// The union of the later fills of one surface, as the walk back through a run gathers them.
// Most questions are answered from the rectangles alone (outside their bounds, inside one of
// them, touching none); the platform region is made, from the rectangles not yet in it, only
// for a rectangle that several of them share.
class CoveredArea {
 public:
  explicit CoveredArea(int most) : rects_(static_cast<RECT*>(calloc(most > 0 ? most : 1, sizeof(RECT)))) {}
  ~CoveredArea() {
    free(rects_);
    if (region_ != nullptr) DeleteObject(region_);
  }
  CoveredArea(const CoveredArea&) = delete;
  CoveredArea& operator=(const CoveredArea&) = delete;

  bool empty() const { return count_ == 0; }

  // Whether the (non-empty) rectangle lies wholly inside the union; false when unsure (no
  // memory).
  bool holds(const RECT& rect) {
    if (!within(bounds_, rect)) return false;
    bool touches = false;
    for (int i = 0; i < count_; ++i) {
      if (within(rects_[i], rect)) return true;
      touches = touches || meets(rects_[i], rect);
    }
    if (!touches) return false;
    if (!bring_region_up_to_date()) return false;
    HRGN rest = CreateRectRgnIndirect(&rect);
    if (rest == nullptr) return false;
    bool inside = CombineRgn(rest, rest, region_, RGN_DIFF) == NULLREGION;
    DeleteObject(rest);
    return inside;
  }

  // Adds a non-empty rectangle; false when there is no room.
  bool add(const RECT& rect) {
    if (rects_ == nullptr) return false;
    if (count_ == 0) bounds_ = rect;
    else UnionRect(&bounds_, &bounds_, &rect);
    rects_[count_++] = rect;
    return true;
  }

 private:
  static bool within(const RECT& outer, const RECT& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
  }
  static bool meets(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
  }

  bool bring_region_up_to_date() {
    for (; in_region_ < count_; ++in_region_) {
      HRGN added = CreateRectRgnIndirect(&rects_[in_region_]);
      if (added == nullptr) return false;
      if (region_ == nullptr) {
        region_ = added;
        continue;
      }
      int kind = CombineRgn(region_, region_, added, RGN_OR);
      DeleteObject(added);
      if (kind == ERROR) return false;
    }
    return region_ != nullptr;
  }

  RECT* rects_;
  int count_ = 0;
  int in_region_ = 0;
  RECT bounds_{};
  HRGN region_ = nullptr;
};

// Walks the run from the last fill back for the surface of the last fill not yet handled;
// false when every fill was handled.
bool prepare_one_surface(uint8_t** fills, bool* handled, int count) {
  int last = count - 1;
  while (last >= 0 && handled[last]) --last;
  if (last < 0) return false;
  OSM_FILL_MSG first;
  memcpy(&first, fills[last], sizeof first);
  CoveredArea covered(last + 1);
  for (int i = last; i >= 0; --i) {
    if (handled[i]) continue;
    OSM_FILL_MSG fill;
    memcpy(&fill, fills[i], sizeof fill);
    if (fill.destination != first.destination) continue;
    handled[i] = true;
    RECT rect{fill.left, fill.top, fill.left + fill.width, fill.top + fill.height};
    if (IsRectEmpty(&rect)) continue;
    if (!covered.empty() && covered.holds(rect)) {
      int16_t skipped = OSM_MSG_SKIPPED_12;
      memcpy(fills[i], &skipped, sizeof skipped);
    } else {
      covered.add(rect);
    }
  }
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
