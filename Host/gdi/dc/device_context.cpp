#include "gdi/dc/device_context.h"

#include <host/window_surface.h>

#include "gdi/objects/stock_objects.h"
#include "gdi/text/font_object.h"

namespace host::gdi {

DeviceContext::DeviceContext(DcKind dc_kind, DeviceRef dc_device)
    : kind(dc_kind), device(std::move(dc_device)) {
  state.pen = {stock_pen(BLACK_PEN), stock_handle(BLACK_PEN)};
  state.brush = {stock_brush(WHITE_BRUSH), stock_handle(WHITE_BRUSH)};
  state.font = {stock_font(SYSTEM_FONT), stock_handle(SYSTEM_FONT)};
  if (kind == DcKind::memory) {
    BitmapRef bitmap = default_bitmap();
    state.bitmap = {bitmap, bitmap->surface->handle()};
  }
}

DeviceContext::~DeviceContext() {
  BitmapObject* bitmap = state.bitmap.object.get();
  if (bitmap != nullptr && bitmap->selected_into == handle) bitmap->selected_into = nullptr;
}

SurfaceRef DeviceContext::surface() const {
  if (kind == DcKind::memory) return state.bitmap.object ? state.bitmap.object->surface : nullptr;
  return device ? device->surface() : nullptr;
}

DcRef dc_create(DcKind kind, DeviceRef device) {
  auto dc = std::make_shared<DeviceContext>(kind, std::move(device));
  dc->handle = static_cast<HDC>(gdi_insert(dc));
  return dc;
}

DcRef dc_from_handle(HDC hdc) {
  DcRef dc = gdi_lookup_as<DeviceContext>(hdc);
  if (!dc) SetLastError(ERROR_INVALID_HANDLE);
  return dc;
}

void dc_mark_bitmap(DeviceContext& dc, const Selected<BitmapObject>& from,
                    const Selected<BitmapObject>& to) {
  if (from.object && from.object->selected_into == dc.handle) from.object->selected_into = nullptr;
  if (to.object && !to.object->is_stock()) to.object->selected_into = dc.handle;
}

bool dc_geometry(const DeviceContext& dc, DcGeometry& geometry) {
  SurfaceRef surface = dc.surface();
  RECT bounds{0, 0, surface ? surface->width() : 0, surface ? surface->height() : 0};
  if (dc.kind != DcKind::window) {
    geometry.window_origin = POINT{0, 0};
    geometry.visible = Region(bounds);
  } else {
    WindowSurface window{};
    if (!host::window_surface(dc.window, dc.whole_window, window)) return false;
    geometry.window_origin = POINT{window.origin.left, window.origin.top};
    geometry.visible = Region::from_rects(window.visible).intersected(bounds);
  }
  geometry.origin = POINT{geometry.window_origin.x + dc.state.viewport_origin.x,
                          geometry.window_origin.y + dc.state.viewport_origin.y};
  return true;
}

Region dc_clip_region(const DeviceContext& dc, const DcGeometry& geometry) {
  if (!dc.state.clip) return geometry.visible;
  Region clip = *dc.state.clip;
  clip.offset(geometry.window_origin.x, geometry.window_origin.y);
  return Region::combine(geometry.visible, clip, RegionOp::intersect);
}

}  // namespace host::gdi
