// Device contexts: where drawing goes (the display, a window on it, a memory bitmap, a driver's
// own device), with the selected objects and drawing attributes that SaveDC keeps.
#pragma once

#include <optional>
#include <vector>

#include "gdi/ddi/device.h"
#include "gdi/objects/bitmap.h"
#include "gdi/objects/brush.h"
#include "gdi/objects/pen.h"
#include "gdi/regions/region.h"

namespace host::gdi {

class FontObject;

enum class DcKind { display, window, memory };

// An object selected into a device context, kept alive while it is selected.
template <class T>
struct Selected {
  std::shared_ptr<T> object;
  HGDIOBJ handle = nullptr;
};

struct DcState {
  Selected<PenObject> pen;
  Selected<BrushObject> brush;
  Selected<FontObject> font;
  Selected<BitmapObject> bitmap;  // memory device contexts
  HPALETTE palette = nullptr;     // SelectPalette's; null: the default palette
  std::optional<Region> clip;   // device units, relative to the window origin
  COLORREF text_color = RGB(0, 0, 0);
  COLORREF background_color = RGB(255, 255, 255);
  int background_mode = OPAQUE;
  int rop2 = R2_COPYPEN;
  UINT text_align = TA_LEFT | TA_TOP;
  int stretch_mode = BLACKONWHITE;
  POINT position{0, 0};          // current position, logical
  POINT brush_origin{0, 0};
  POINT viewport_origin{0, 0};
};

class DeviceContext : public GdiObject {
 public:
  DeviceContext(DcKind kind, DeviceRef device);
  ~DeviceContext() override;
  DWORD object_type() const override { return kind == DcKind::memory ? OBJ_MEMDC : OBJ_DC; }

  // The surface drawn on: the device's surface, or the selected bitmap's.
  SurfaceRef surface() const;
  // The same without a reference of its own, for a caller that holds gdi_lock.
  Surface* surface_locked() const;

  DcKind kind;
  DeviceRef device;
  HWND window = nullptr;       // window device contexts
  bool whole_window = false;   // GetWindowDC rather than GetDC
  bool from_get_dc = false;    // to be given back with ReleaseDC
  DWORD owner_process = 0;     // its device contexts go when the process ends
  HDC handle = nullptr;
  DcState state;
  std::vector<DcState> saved;  // SaveDC, oldest first
};

using DcRef = std::shared_ptr<DeviceContext>;

// Makes a device context with the default objects and puts it into the table.
DcRef dc_create(DcKind kind, DeviceRef device);
// The device context behind a handle, or null with ERROR_INVALID_HANDLE.
DcRef dc_from_handle(HDC hdc);
// The search behind dc_find_locked, for a context not in its recent place.
DeviceContext* dc_search_locked(HDC hdc);
// Only device contexts report these kinds: a cheaper test than a dynamic cast.
inline bool is_device_context_type(DWORD type) { return type == OBJ_DC || type == OBJ_MEMDC; }
// The caller holds gdi_lock: the device context, valid while the lock is held, or null with
// ERROR_INVALID_HANDLE. Inline for a context found lately, as every text's recording asks.
inline DeviceContext* dc_find_locked(HDC hdc) {
  const RecentObject& place = recent_object_place(hdc);
  if (place.value == gdi_handle_value(hdc) && place.object != nullptr &&
      is_device_context_type(place.type))
    return static_cast<DeviceContext*>(place.object);
  return dc_search_locked(hdc);
}
// A memory device context changes its bitmap: the bitmaps' owner marks follow.
void dc_mark_bitmap(DeviceContext& dc, const Selected<BitmapObject>& from,
                    const Selected<BitmapObject>& to);

// Where a device context lies on its surface: the offset of logical (0, 0) and of the clip
// region's origin, and the part of the surface it may draw on, in surface coordinates.
struct DcGeometry {
  POINT window_origin{0, 0};
  POINT origin{0, 0};  // window origin plus viewport origin
  Region visible;
};
// False when the window of a window device context is gone.
bool dc_geometry(const DeviceContext& dc, DcGeometry& geometry);
// The region drawing is clipped to: the visible part cut by the clip region.
Region dc_clip_region(const DeviceContext& dc, const DcGeometry& geometry);

}  // namespace host::gdi
