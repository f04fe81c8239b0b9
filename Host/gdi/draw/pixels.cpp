// SetPixel and GetPixel. A pixel is set with a one-pixel pattern blit and read back through a
// copy into a one-pixel bitmap, so both pass the driver's table like every drawing.
#include <cstring>

#include "gdi/ddi/clip_object.h"
#include "gdi/draw/driver_calls.h"

using namespace host::gdi;

COLORREF WINAPI SetPixel(HDC hdc, int X, int Y, COLORREF crColor) {
  DrawTarget target(hdc);
  if (!target) return CLR_INVALID;
  POINT p = target.to_surface(X, Y);
  if (!target.clip().contains(p.x, p.y)) return CLR_INVALID;
  if (!pattern_blit(target, RECTL{p.x, p.y, p.x + 1, p.y + 1}, crColor, 0xF0)) return CLR_INVALID;
  return target.surface().color.to_rgb(target.surface_color(crColor));
}

COLORREF WINAPI GetPixel(HDC hdc, int nXPos, int nYPos) {
  DrawTarget target(hdc);
  if (!target) return CLR_INVALID;
  POINT p = target.to_surface(nXPos, nYPos);
  if (!target.clip().contains(p.x, p.y)) return CLR_INVALID;
  const Surface& surface = target.surface();
  SurfaceRef pixel = make_memory_surface(1, 1, surface.color, true);
  auto bitmap = std::make_shared<BitmapObject>(pixel);
  HBITMAP handle = bitmap_insert(bitmap);
  RECTL to{0, 0, 1, 1};
  POINTL from{p.x, p.y};
  BOOL done = target.table().DrvCopyBits != nullptr &&
              target.table().DrvCopyBits(&pixel->object, target.surface_object(), nullptr, nullptr,
                                         &to, &from);
  gdi_remove(handle);
  if (!done) return CLR_INVALID;
  ULONG value = 0;
  std::memcpy(&value, pixel->object.pvScan0, (bits_per_pixel(surface.color.format) + 7) / 8);
  if (surface.color.format == BMF_1BPP) value = (value >> 7) & 1;
  if (surface.color.format == BMF_4BPP) value = (value >> 4) & 0xF;
  return surface.color.to_rgb(value);
}
