#include "clip_rects.h"

#include <algorithm>

#include "driver_state.h"

namespace host_display {

RECTL intersection(const RECTL& a, const RECTL& b) {
  return RECTL{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
               std::min(a.bottom, b.bottom)};
}

bool inside_any(const std::vector<RECTL>& rects, LONG x, LONG y) {
  for (const RECTL& r : rects)
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
  return false;
}

std::vector<RECTL> clip_rects(CLIPOBJ* clip, const RECTL& target, const RECTL& surface_bounds) {
  RECTL area = intersection(target, surface_bounds);
  std::vector<RECTL> rects;
  if (is_empty(area)) return rects;
  bool no_clip = clip == nullptr || clip == reinterpret_cast<CLIPOBJ*>(-1) ||
                 clip->iDComplexity == DC_TRIVIAL;
  if (no_clip) {
    rects.push_back(area);
    return rects;
  }
  if (clip->iDComplexity == DC_RECT) {
    RECTL r = intersection(area, clip->rclBounds);
    if (!is_empty(r)) rects.push_back(r);
    return rects;
  }
  const ENGCALLBACKS& e = engine();
  if (e.CLIPOBJ_cEnumStart == nullptr || e.CLIPOBJ_bEnum == nullptr) return rects;
  e.CLIPOBJ_cEnumStart(clip, FALSE, CT_RECTANGLES, CD_ANY, 0);
  struct {
    ULONG c;
    RECTL arcl[16];
  } batch;
  bool more = true;
  while (more) {
    more = e.CLIPOBJ_bEnum(clip, sizeof(batch), reinterpret_cast<ULONG*>(&batch)) != FALSE;
    for (ULONG i = 0; i < batch.c && i < 16; ++i) {
      RECTL r = intersection(area, batch.arcl[i]);
      if (!is_empty(r)) rects.push_back(r);
    }
  }
  return rects;
}

}  // namespace host_display
