#include "gdi/surfaces/surface.h"

#include <cstring>

namespace host::gdi {

LONG stride_for(LONG width, int bits) { return ((width * bits + 31) / 32) * 4; }

SurfaceRef make_memory_surface(LONG width, LONG height, ColorFormat color, bool top_down) {
  int bits = bits_per_pixel(color.format);
  if (width <= 0 || height <= 0 || bits == 0 || width > 0x4000 || height > 0x4000) return nullptr;
  auto surface = std::make_shared<Surface>();
  LONG stride = stride_for(width, bits);
  size_t size = static_cast<size_t>(stride) * height;
  surface->bits_storage.reset(new (std::nothrow) uint8_t[size]);
  if (!surface->bits_storage) return nullptr;
  std::memset(surface->bits_storage.get(), 0, size);
  SURFOBJ& so = surface->object;
  so.sizlBitmap = SIZEL{width, height};
  so.cjBits = static_cast<ULONG>(size);
  so.pvBits = surface->bits_storage.get();
  so.pvScan0 = top_down ? so.pvBits : surface->bits_storage.get() + size - stride;
  so.lDelta = top_down ? stride : -stride;
  so.iUniq = 1;
  so.iBitmapFormat = color.format;
  so.iType = STYPE_BITMAP;
  so.fjBitmap = top_down ? BMF_TOPDOWN : 0;
  surface->color = std::move(color);
  return surface;
}

SurfaceRef make_driver_surface(DHSURF dhsurf, SIZEL size, ColorFormat color, USHORT type) {
  auto surface = std::make_shared<Surface>();
  SURFOBJ& so = surface->object;
  so.dhsurf = dhsurf;
  so.sizlBitmap = size;
  so.iUniq = 1;
  so.iBitmapFormat = color.format;
  so.iType = type;
  so.fjBitmap = BMF_TOPDOWN;
  surface->color = std::move(color);
  return surface;
}

}  // namespace host::gdi
