#include "gdi/objects/bitmap.h"

#include <cstring>

#include "gdi/ddi/device.h"
#include "gdi/objects/describe.h"

namespace host::gdi {

BitmapObject::~BitmapObject() {
  if (surface && surface->object.iType == STYPE_DEVBITMAP) release_device_bitmap(*surface);
}

int BitmapObject::describe(int size, void* buffer) const {
  const SURFOBJ& so = surface->object;
  int bits = bits_per_pixel(so.iBitmapFormat);
  BITMAP bitmap{0, so.sizlBitmap.cx, so.sizlBitmap.cy, 0, 1, static_cast<WORD>(bits), nullptr};
  if (is_dib) {
    bitmap.bmWidthBytes = stride_for(so.sizlBitmap.cx, bits);
    bitmap.bmBits = so.pvBits;
    if (buffer != nullptr && size >= static_cast<int>(sizeof(DIBSECTION))) {
      DIBSECTION section{};
      section.dsBm = bitmap;
      section.dsBmih = dib_header;
      std::memcpy(section.dsBitfields, surface->color.masks, sizeof(section.dsBitfields));
      return describe_as(section, size, buffer);
    }
  } else {
    bitmap.bmWidthBytes = ((so.sizlBitmap.cx * bits + 15) / 16) * 2;
  }
  return describe_as(bitmap, size, buffer);
}

HBITMAP bitmap_insert(const BitmapRef& bitmap) {
  GdiGuard guard(gdi_lock());
  HGDIOBJ handle = gdi_insert(bitmap);
  bitmap->surface->object.hsurf = reinterpret_cast<HSURF>(handle);
  return static_cast<HBITMAP>(handle);
}

BitmapRef bitmap_from_handle(HGDIOBJ handle) {
  BitmapRef bitmap = gdi_lookup_as<BitmapObject>(handle);
  if (!bitmap) SetLastError(ERROR_INVALID_HANDLE);
  return bitmap;
}

BitmapRef default_bitmap() {
  static BitmapRef* bitmap = [] {
    auto* made = new BitmapRef(std::make_shared<BitmapObject>(
        make_memory_surface(1, 1, ColorFormat::monochrome(), true), true));
    bitmap_insert(*made);
    return made;
  }();
  return *bitmap;
}

std::vector<RGBQUAD> default_palette(int bits) {
  std::vector<RGBQUAD> colors;
  if (bits == 1) return ColorFormat::monochrome().palette;
  if (bits == 4) {
    static const BYTE vga[16][3] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                    {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                                    {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                    {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
    for (const auto& c : vga) colors.push_back(RGBQUAD{c[2], c[1], c[0], 0});
    return colors;
  }
  // 8 bits: a 6 x 6 x 6 colour cube, then grey steps.
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b)
        colors.push_back(RGBQUAD{static_cast<BYTE>(b * 51), static_cast<BYTE>(g * 51),
                                 static_cast<BYTE>(r * 51), 0});
  for (int i = 0; colors.size() < 256; ++i) {
    BYTE grey = static_cast<BYTE>(8 + i * 6);
    colors.push_back(RGBQUAD{grey, grey, grey, 0});
  }
  return colors;
}

}  // namespace host::gdi
