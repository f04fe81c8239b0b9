// Selecting objects into device contexts, and the calls that describe them.
#include <cstring>

#include "gdi/dc/device_context.h"
#include "gdi/process/graphics_call.h"
#include "gdi/regions/region_object.h"
#include "gdi/text/font_object.h"

namespace host::gdi {
namespace {

template <class T>
HGDIOBJ swap_selected(Selected<T>& slot, std::shared_ptr<T> object, HGDIOBJ handle) {
  HGDIOBJ previous = slot.handle;
  slot = Selected<T>{std::move(object), handle};
  return previous;
}

HGDIOBJ select_bitmap(DeviceContext& dc, const BitmapRef& bitmap, HGDIOBJ handle) {
  if (dc.kind != DcKind::memory) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (bitmap->selected_into != nullptr && bitmap->selected_into != dc.handle) {
    SetLastError(ERROR_INVALID_PARAMETER);  // a bitmap is in one device context at a time
    return nullptr;
  }
  Selected<BitmapObject> next{bitmap, handle};
  dc_mark_bitmap(dc, dc.state.bitmap, next);
  return swap_selected(dc.state.bitmap, bitmap, handle);
}

}  // namespace
}  // namespace host::gdi

using namespace host::gdi;

HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ hgdiobj) {
  GdiGuard guard(gdi_lock());
  DcRef dc = dc_from_handle(hdc);
  if (!dc) return nullptr;
  GdiObjectRef object = gdi_lookup(hgdiobj);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (auto pen = std::dynamic_pointer_cast<PenObject>(object))
    return swap_selected(dc->state.pen, pen, hgdiobj);
  if (auto brush = std::dynamic_pointer_cast<BrushObject>(object))
    return swap_selected(dc->state.brush, brush, hgdiobj);
  if (auto font = std::dynamic_pointer_cast<FontObject>(object))
    return swap_selected(dc->state.font, font, hgdiobj);
  if (auto bitmap = std::dynamic_pointer_cast<BitmapObject>(object))
    return select_bitmap(*dc, bitmap, hgdiobj);
  if (std::dynamic_pointer_cast<RegionObject>(object)) {
    int result = SelectClipRgn(hdc, static_cast<HRGN>(hgdiobj));
    return reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(result));
  }
  SetLastError(ERROR_INVALID_HANDLE);
  return nullptr;
}

HGDIOBJ WINAPI GetCurrentObject(HDC hdc, UINT uObjectType) {
  GdiGuard guard(gdi_lock());
  DcRef dc = dc_from_handle(hdc);
  if (!dc) return nullptr;
  switch (uObjectType) {
    case OBJ_PEN: return dc->state.pen.handle;
    case OBJ_BRUSH: return dc->state.brush.handle;
    case OBJ_FONT: return dc->state.font.handle;
    case OBJ_BITMAP: return dc->state.bitmap.handle;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
  }
}

int WINAPI GetObjectW(HGDIOBJ hgdiobj, int cbBuffer, LPVOID lpvObject) {
  GdiGuard guard(gdi_lock());
  GdiObjectRef object = gdi_lookup(hgdiobj);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return object->describe(cbBuffer, lpvObject);
}

HBITMAP WINAPI CreateCompatibleBitmap(HDC hdc, int nWidth, int nHeight) {
  GraphicsCall call;
  DcRef dc = dc_from_handle(hdc);
  if (!dc) return nullptr;
  if (nWidth <= 0 || nHeight <= 0) return CreateBitmap(1, 1, 1, 1, nullptr);
  SurfaceRef like = dc->surface();
  DeviceRef device = dc->device;
  bool device_format = like && device && device->is_enabled() && like->color == device->color();
  if (device_format && device->table->DrvCreateDeviceBitmap != nullptr) {
    HBITMAP handle =
        device->table->DrvCreateDeviceBitmap(device->pdev, SIZEL{nWidth, nHeight}, 0);
    if (BitmapRef bitmap = gdi_lookup_as<BitmapObject>(handle)) {
      bitmap->surface->device = device;
      bitmap->surface->color = device->color();
      bitmap->surface->object.dhpdev = device->pdev;
      bitmap->surface->object.hdev = reinterpret_cast<HDEV>(device.get());
      return handle;
    }
  }
  ColorFormat color = like ? like->color : ColorFormat::rgb565();
  SurfaceRef surface = make_memory_surface(nWidth, nHeight, std::move(color), true);
  if (!surface) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  return bitmap_insert(std::make_shared<BitmapObject>(surface));
}

UINT WINAPI GetDIBColorTable(HDC hdc, UINT uStartIndex, UINT cEntries, RGBQUAD* pColors) {
  GdiGuard guard(gdi_lock());
  DcRef dc = dc_from_handle(hdc);
  if (!dc || dc->kind != DcKind::memory || pColors == nullptr) return 0;
  const ColorFormat& color = dc->state.bitmap.object->surface->color;
  if (!color.is_indexed() || uStartIndex >= color.palette.size()) return 0;
  UINT count = std::min<UINT>(cEntries, static_cast<UINT>(color.palette.size()) - uStartIndex);
  std::memcpy(pColors, color.palette.data() + uStartIndex, count * sizeof(RGBQUAD));
  return count;
}

UINT WINAPI SetDIBColorTable(HDC hdc, UINT uStartIndex, UINT cEntries, const RGBQUAD* pColors) {
  GdiGuard guard(gdi_lock());
  DcRef dc = dc_from_handle(hdc);
  if (!dc || dc->kind != DcKind::memory || pColors == nullptr) return 0;
  BitmapObject& bitmap = *dc->state.bitmap.object;
  ColorFormat& color = bitmap.surface->color;
  if (!bitmap.is_dib || !color.is_indexed() || uStartIndex >= color.palette.size()) return 0;
  UINT count = std::min<UINT>(cEntries, static_cast<UINT>(color.palette.size()) - uStartIndex);
  std::memcpy(color.palette.data() + uStartIndex, pColors, count * sizeof(RGBQUAD));
  return count;
}
