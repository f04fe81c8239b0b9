// What one drawing call needs, resolved under the engine lock inside the graphics process:
// the device context, its device and driver table, the surface drawn on, where the context
// lies on it and the region drawing is clipped to.
#pragma once

#include "gdi/dc/device_context.h"
#include "gdi/process/graphics_call.h"

namespace host::gdi {

class DrawTarget {
 public:
  // Sets the last error and tests false when the handle is no device context, its device is
  // disabled, or its window is gone.
  explicit DrawTarget(HDC hdc);
  explicit operator bool() const { return ready_; }

  DeviceContext& dc() const { return *dc_; }
  Device& device() const { return *device_; }
  DRVENABLEDATA& table() const { return *device_->table; }
  Surface& surface() const { return *surface_; }
  SURFOBJ* surface_object() const { return &surface_->object; }
  const DcState& state() const { return dc_->state; }
  const Region& clip() const { return clip_; }
  POINT origin() const { return geometry_.origin; }

  // Logical coordinates to the surface's; rectangles come out with left <= right, top <= bottom.
  POINT to_surface(LONG x, LONG y) const;
  RECTL to_surface(LONG left, LONG top, LONG right, LONG bottom) const;
  // A colour as the surface stores it.
  ULONG surface_color(COLORREF color) const;
  POINTL* brush_origin();

 private:
  GraphicsCall call_;
  DcRef dc_;
  DeviceRef device_;
  SurfaceRef surface_;
  DcGeometry geometry_;
  Region clip_;
  POINTL brush_origin_{};
  bool ready_ = false;
};

// A source device context of a blit: its surface and the offset of its logical coordinates.
struct BlitSource {
  SurfaceRef surface;
  POINT origin{0, 0};
  DcRef dc;
};
// False (last error set) when the handle is no usable device context.
bool blit_source(HDC hdc, BlitSource& source);

}  // namespace host::gdi
