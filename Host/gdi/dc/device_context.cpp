#include "gdi/dc/device_context.h"

#include <host/window_surface.h>

#include <map>

#include "kernel/internal/thread.h"

#include "gdi/objects/stock_objects.h"
#include "gdi/text/font_object.h"

namespace host::gdi {
namespace {

bool is_device_context(const GdiObject* object) {
  return object != nullptr && is_device_context_type(object->object_type());
}

// Lock held. The device contexts of each process, by process id.
std::map<DWORD, std::vector<HDC>>& dcs_by_process() {
  static auto* dcs = new std::map<DWORD, std::vector<HDC>>;
  return *dcs;
}

}  // namespace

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
  GdiGuard guard(gdi_lock());
  auto owner = dcs_by_process().find(owner_process);
  if (owner == dcs_by_process().end()) return;
  std::erase(owner->second, handle);
  if (owner->second.empty()) dcs_by_process().erase(owner);
}

SurfaceRef DeviceContext::surface() const {
  if (kind == DcKind::memory) return state.bitmap.object ? state.bitmap.object->surface : nullptr;
  return device ? device->surface() : nullptr;
}

Surface* DeviceContext::surface_locked() const {
  if (kind == DcKind::memory)
    return state.bitmap.object ? state.bitmap.object->surface.get() : nullptr;
  return device ? device->surface_locked() : nullptr;
}

namespace {

// A process that ends gives back the device contexts it still holds, as on the platform.
void release_dcs_of(Process& process) {
  GdiGuard guard(gdi_lock());
  std::vector<HDC> left = std::move(dcs_by_process()[process.id]);
  dcs_by_process().erase(process.id);
  for (HDC dc : left) gdi_remove(dc);
}

const bool release_at_process_end = [] {
  on_process_end(release_dcs_of);
  return true;
}();

}  // namespace

DcRef dc_create(DcKind kind, DeviceRef device) {
  auto dc = std::make_shared<DeviceContext>(kind, std::move(device));
  GdiGuard guard(gdi_lock());
  dc->handle = static_cast<HDC>(gdi_insert(dc));
  dc->owner_process = GetCurrentProcessId();
  dcs_by_process()[dc->owner_process].push_back(dc->handle);
  return dc;
}

DcRef dc_from_handle(HDC hdc) {
  GdiObjectRef object = gdi_lookup(hdc);
  if (is_device_context(object.get())) return std::static_pointer_cast<DeviceContext>(object);
  SetLastError(ERROR_INVALID_HANDLE);
  return nullptr;
}

DeviceContext* dc_search_locked(HDC hdc) {
  GdiObject* object = gdi_find_locked(hdc);
  if (is_device_context(object)) return static_cast<DeviceContext*>(object);
  SetLastError(ERROR_INVALID_HANDLE);
  return nullptr;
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
