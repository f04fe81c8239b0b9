#include "gdi/ddi/path_object.h"

#include <algorithm>
#include <climits>

#include "gdi/ddi/live_objects.h"

namespace host::gdi {
namespace {

LiveObjects<PATHOBJ>& live() {
  static auto* l = new LiveObjects<PATHOBJ>;
  return *l;
}

}  // namespace

EnginePath::EnginePath() {
  data_.owner = this;
  live().add(&data_.object);
}

EnginePath::~EnginePath() { live().remove(&data_.object); }

EnginePath* EnginePath::from(PATHOBJ* ppo) {
  return live().contains(ppo) ? reinterpret_cast<Data*>(ppo)->owner : nullptr;
}

void EnginePath::add_figure_scaled(const std::vector<POINT>& points, bool closed, LONG divisor) {
  if (points.empty() || divisor <= 0) return;
  Figure figure{{}, closed};
  for (const POINT& p : points)
    figure.points.push_back(POINTFIX{p.x * 16 / divisor, p.y * 16 / divisor});
  data_.object.cCurves += static_cast<ULONG>(points.size() - 1 + (closed ? 1 : 0));
  figures_.push_back(std::move(figure));
}

bool EnginePath::enumerate(PATHDATA* out) {
  if (next_ >= figures_.size()) {
    out->flags = 0;
    out->count = 0;
    out->pptfx = nullptr;
    return false;
  }
  Figure& figure = figures_[next_];
  out->flags = PD_BEGINSUBPATH | PD_ENDSUBPATH | (figure.closed ? PD_CLOSEFIGURE : 0) |
               (next_ == 0 ? PD_RESETSTYLE : 0);
  out->count = static_cast<ULONG>(figure.points.size());
  out->pptfx = figure.points.data();
  ++next_;
  return next_ < figures_.size();
}

RECTFX EnginePath::bounds() const {
  RECTFX r{LONG_MAX, LONG_MAX, LONG_MIN, LONG_MIN};
  for (const Figure& figure : figures_) {
    for (const POINTFIX& p : figure.points) {
      r.xLeft = std::min(r.xLeft, p.x);
      r.yTop = std::min(r.yTop, p.y);
      r.xRight = std::max(r.xRight, p.x);
      r.yBottom = std::max(r.yBottom, p.y);
    }
  }
  if (figures_.empty()) r = RECTFX{0, 0, 0, 0};
  return r;
}

RECTL EnginePath::pixel_bounds() const {
  RECTFX r = bounds();
  return RECTL{r.xLeft / 16, r.yTop / 16, r.xRight / 16 + 1, r.yBottom / 16 + 1};
}

}  // namespace host::gdi
