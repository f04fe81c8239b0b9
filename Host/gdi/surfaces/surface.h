// A drawing surface as the engine keeps it: the SURFOBJ that display drivers receive, the
// colour format of its pixels, and for the engine's own bitmaps the bits themselves.
#pragma once

#include <memory>

#include "gdi/surfaces/color_format.h"

namespace host::gdi {

class Device;

class Surface {
 public:
  SURFOBJ object{};           // object.hsurf is the surface's handle in the object table
  ColorFormat color;
  std::weak_ptr<Device> device;  // the driver's device, for its surfaces and device bitmaps
  bool is_display = false;

  LONG width() const { return object.sizlBitmap.cx; }
  LONG height() const { return object.sizlBitmap.cy; }
  RECTL bounds() const { return RECTL{0, 0, width(), height()}; }
  HGDIOBJ handle() const { return reinterpret_cast<HGDIOBJ>(object.hsurf); }
  // A drawing changed the surface.
  void touched() { ++object.iUniq; }

  std::unique_ptr<uint8_t[]> bits_storage;  // the engine's bitmaps only
};

using SurfaceRef = std::shared_ptr<Surface>;

// Bytes of one row: rows are padded to 32 bits.
LONG stride_for(LONG width, int bits);
// A zeroed bitmap of the engine; rows bottom-up unless top_down, as device-independent
// bitmaps store them. Null when the size is not positive or too large.
SurfaceRef make_memory_surface(LONG width, LONG height, ColorFormat color, bool top_down);
// A surface the driver manages (the display, a device bitmap): no bits the engine can see.
SurfaceRef make_driver_surface(DHSURF dhsurf, SIZEL size, ColorFormat color, USHORT type);

}  // namespace host::gdi
