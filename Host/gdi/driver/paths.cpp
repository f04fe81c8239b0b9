// StrokePath (lines one pixel wide, or square pens of a geometric width) and FillPath
// (polygons, alternate or winding, sampled at pixel centres).
#include <algorithm>
#include <cstdlib>

#include "clip_rects.h"
#include "driver_state.h"
#include "entries.h"
#include "pixels.h"
#include "raster.h"

namespace host_display {
namespace {

struct Segment {
  POINTFIX from;
  POINTFIX to;
};

// The path's segments: each record continues the figure unless it begins a new one, and a
// closed figure gets its last point joined to its first.
std::vector<Segment> path_segments(PATHOBJ* ppo, bool close_all) {
  std::vector<Segment> segments;
  const ENGCALLBACKS& e = engine();
  if (ppo == nullptr || e.PATHOBJ_vEnumStart == nullptr || e.PATHOBJ_bEnum == nullptr)
    return segments;
  e.PATHOBJ_vEnumStart(ppo);
  POINTFIX first{}, last{};
  bool open = false, more = true;
  while (more) {
    PATHDATA data{};
    more = e.PATHOBJ_bEnum(ppo, &data) != FALSE;
    for (ULONG i = 0; i < data.count; ++i) {
      POINTFIX p = data.pptfx[i];
      if (i == 0 && ((data.flags & PD_BEGINSUBPATH) || !open)) {
        first = p;
        open = true;
      } else {
        segments.push_back(Segment{last, p});
      }
      last = p;
    }
    bool ends = (data.flags & PD_ENDSUBPATH) != 0 || !more;
    if (ends && open && ((data.flags & PD_CLOSEFIGURE) || close_all) &&
        (first.x != last.x || first.y != last.y))
      segments.push_back(Segment{last, first});
    if (ends) open = false;
  }
  return segments;
}

LONG to_pixel(FIX value) { return (value + 8) >> 4; }

struct Pen {
  const PixelView& view;
  const std::vector<RECTL>& clips;
  BYTE code;
  ULONG color;
  LONG width;

  void plot(LONG x, LONG y) const {
    LONG from = -(width - 1) / 2;
    for (LONG dy = from; dy < from + width; ++dy)
      for (LONG dx = from; dx < from + width; ++dx) {
        LONG px = x + dx, py = y + dy;
        if (!inside_any(clips, px, py)) continue;
        ULONG d = view.get(px, py);
        view.set(px, py, apply_rop3(code, color, 0, d) & view.value_mask());
      }
  }
};

// Bresenham from `a` to `b`, leaving out `b` (the next segment or nobody draws it).
void draw_line(const Pen& pen, LONG x0, LONG y0, LONG x1, LONG y1) {
  LONG dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  LONG sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  LONG error = dx + dy;
  while (x0 != x1 || y0 != y1) {
    pen.plot(x0, y0);
    LONG twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x0 += sx;
    }
    if (twice <= dx) {
      error += dx;
      y0 += sy;
    }
  }
}

LONG floor_div16(LONG value) { return value >= 0 ? value / 16 : -((-value + 15) / 16); }

// The first pixel whose centre is at or right of a crossing.
LONG first_pixel_from(FIX x) { return floor_div16(x - 8 + 15); }

struct Crossing {
  FIX x;
  int direction;
};

void fill_row(const PixelView& view, const std::vector<RECTL>& clips, LONG y,
              std::vector<Crossing>& crossings, bool winding, BYTE code, ULONG color) {
  std::sort(crossings.begin(), crossings.end(),
            [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
  int count = 0;
  for (size_t i = 0; i + 1 < crossings.size(); ++i) {
    count += winding ? crossings[i].direction : 1;
    bool inside = winding ? count != 0 : (count % 2) == 1;
    if (!inside) continue;
    LONG from = first_pixel_from(crossings[i].x);
    LONG to = first_pixel_from(crossings[i + 1].x);
    for (const RECTL& r : clips) {
      if (y < r.top || y >= r.bottom) continue;
      for (LONG x = std::max(from, r.left); x < std::min(to, r.right); ++x) {
        ULONG d = view.get(x, y);
        view.set(x, y, apply_rop3(code, color, 0, d) & view.value_mask());
      }
    }
  }
}

}  // namespace

BOOL stroke_path(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ*, BRUSHOBJ* pbo, POINTL*,
                 LINEATTRS* plineattrs, MIX mix) {
  PixelView view;
  if (!view_of(pso, view)) return FALSE;
  std::vector<RECTL> clips = clip_rects(pco, view.bounds(), view.bounds());
  LONG width = 1;
  if (plineattrs != nullptr && (plineattrs->fl & LA_GEOMETRIC) && plineattrs->elWidth.l > 1)
    width = plineattrs->elWidth.l;
  Pen pen{view, clips, rop3_of_rop2(mix & 0xFF), pbo != nullptr ? pbo->iSolidColor : 0, width};
  for (const Segment& s : path_segments(ppo, false))
    draw_line(pen, to_pixel(s.from.x), to_pixel(s.from.y), to_pixel(s.to.x), to_pixel(s.to.y));
  return TRUE;
}

BOOL fill_path(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL*, MIX mix,
               FLONG flOptions) {
  PixelView view;
  if (!view_of(pso, view)) return FALSE;
  std::vector<RECTL> clips = clip_rects(pco, view.bounds(), view.bounds());
  std::vector<Segment> edges = path_segments(ppo, true);
  if (edges.empty()) return TRUE;
  FIX top = edges[0].from.y, bottom = top;
  for (const Segment& e : edges) {
    top = std::min({top, e.from.y, e.to.y});
    bottom = std::max({bottom, e.from.y, e.to.y});
  }
  BYTE code = rop3_of_rop2(mix & 0xFF);
  ULONG color = pbo != nullptr ? pbo->iSolidColor : 0;
  bool winding = (flOptions & FP_WINDINGMODE) != 0;
  std::vector<Crossing> crossings;
  for (LONG y = std::max<LONG>(0, floor_div16(top)); y <= floor_div16(bottom) && y < view.height;
       ++y) {
    FIX centre = y * 16 + 8;
    crossings.clear();
    for (const Segment& e : edges) {
      bool down = e.from.y <= centre && centre < e.to.y;
      bool up = e.to.y <= centre && centre < e.from.y;
      if (!down && !up) continue;
      FIX x = e.from.x + static_cast<FIX>((static_cast<long long>(centre - e.from.y) *
                                           (e.to.x - e.from.x)) / (e.to.y - e.from.y));
      crossings.push_back(Crossing{x, down ? 1 : -1});
    }
    fill_row(view, clips, y, crossings, winding, code, color);
  }
  return TRUE;
}

}  // namespace host_display
