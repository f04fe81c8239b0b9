#include "gdi/dc/draw_target.h"

#include <algorithm>

namespace host::gdi {

DrawTarget::DrawTarget(HDC hdc) {
  dc_ = dc_from_handle(hdc);
  if (!dc_) return;
  device_ = dc_->device;
  surface_ = dc_->surface();
  if (!device_ || !device_->is_enabled() || !surface_) {
    SetLastError(ERROR_INVALID_HANDLE);
    return;
  }
  if (!dc_geometry(*dc_, geometry_)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return;
  }
  clip_ = dc_clip_region(*dc_, geometry_);
  brush_origin_ = POINTL{dc_->state.brush_origin.x, dc_->state.brush_origin.y};
  ready_ = true;
}

POINT DrawTarget::to_surface(LONG x, LONG y) const {
  return POINT{x + geometry_.origin.x, y + geometry_.origin.y};
}

RECTL DrawTarget::to_surface(LONG left, LONG top, LONG right, LONG bottom) const {
  POINT a = to_surface(left, top);
  POINT b = to_surface(right, bottom);
  return RECTL{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

ULONG DrawTarget::surface_color(COLORREF color) const {
  return surface_->color.from_rgb(color & 0x00FFFFFF);
}

POINTL* DrawTarget::brush_origin() { return &brush_origin_; }

bool blit_source(HDC hdc, BlitSource& source) {
  source.dc = dc_from_handle(hdc);
  if (!source.dc) return false;
  source.surface = source.dc->surface();
  DcGeometry geometry;
  if (!source.surface || !dc_geometry(*source.dc, geometry)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  source.origin = geometry.origin;
  return true;
}

}  // namespace host::gdi
