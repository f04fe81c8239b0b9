// The rectangles a drawing may touch: the target rectangle cut by the clip object and the
// surface's bounds. A null clip, or the value -1 a filter uses for its own calls, means no
// clipping.
#pragma once

#include <winddi.h>

#include <vector>

namespace host_display {

std::vector<RECTL> clip_rects(CLIPOBJ* clip, const RECTL& target, const RECTL& surface_bounds);
RECTL intersection(const RECTL& a, const RECTL& b);
inline bool is_empty(const RECTL& r) { return r.left >= r.right || r.top >= r.bottom; }
// True when a point lies in one of the rectangles.
bool inside_any(const std::vector<RECTL>& rects, LONG x, LONG y);

}  // namespace host_display
