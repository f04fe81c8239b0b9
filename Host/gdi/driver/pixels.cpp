#include "pixels.h"

#include "driver_state.h"

namespace host_display {

int bits_of_format(ULONG format) {
  switch (format) {
    case BMF_1BPP: return 1;
    case BMF_4BPP: return 4;
    case BMF_8BPP: return 8;
    case BMF_16BPP: return 16;
    case BMF_24BPP: return 24;
    case BMF_32BPP: return 32;
    default: return 0;
  }
}

bool view_of(const SURFOBJ* surface, PixelView& view) {
  if (surface == nullptr) return false;
  if (surface->iType == STYPE_BITMAP) {
    view.scan0 = static_cast<uint8_t*>(surface->pvScan0);
    view.stride = surface->lDelta;
    view.width = surface->sizlBitmap.cx;
    view.height = surface->sizlBitmap.cy;
    view.bits = bits_of_format(surface->iBitmapFormat);
    return view.valid();
  }
  DriverSurface* own = surface_of(surface->dhsurf);
  if (own == nullptr) return false;
  view.scan0 = own->bits.data();
  view.stride = own->stride;
  view.width = own->width;
  view.height = own->height;
  view.bits = bits_of_format(own->format);
  return view.valid();
}

}  // namespace host_display
