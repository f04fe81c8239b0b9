// A region behind an HRGN in the graphics object table.
#pragma once

#include "gdi/gdi_objects.h"
#include "gdi/regions/region.h"

namespace host::gdi {

// The only kind of object of type OBJ_REGION: region_from_handle relies on it.
class RegionObject final : public GdiObject {
 public:
  explicit RegionObject(Region initial = Region()) : region(std::move(initial)) {}
  DWORD object_type() const override { return OBJ_REGION; }

  Region region;  // guarded by gdi_lock()
};

// A new handle for the region; null (ERROR_NOT_ENOUGH_MEMORY) when it cannot be made.
HRGN region_handle_create(Region region);
// The region object, or null with ERROR_INVALID_HANDLE set. Hold gdi_lock() while using it.
std::shared_ptr<RegionObject> region_from_handle(HRGN handle);

// The rectangle with its corners swapped where needed, so left <= right and top <= bottom.
RECT normalized_rect(LONG left, LONG top, LONG right, LONG bottom);

}  // namespace host::gdi
