// Bitmaps: a surface behind an HBITMAP. The engine's own bitmaps (CreateBitmap,
// CreateDIBSection, compatible bitmaps the driver leaves to the engine), and surfaces the
// display driver manages (the display, its device bitmaps), whose handles the driver gets from
// the engine callbacks. A surface's hsurf is its HBITMAP.
#pragma once

#include "gdi/gdi_objects.h"
#include "gdi/surfaces/surface.h"

namespace host::gdi {

class BitmapObject : public GdiObject {
 public:
  explicit BitmapObject(SurfaceRef bitmap_surface, bool stock = false)
      : surface(std::move(bitmap_surface)), stock_(stock) {}
  ~BitmapObject() override;
  DWORD object_type() const override { return OBJ_BITMAP; }
  bool is_stock() const override { return stock_; }
  int describe(int size, void* buffer) const override;

  SurfaceRef surface;
  bool is_dib = false;            // made by CreateDIBSection
  BITMAPINFOHEADER dib_header{};  // its header, as given
  HDC selected_into = nullptr;    // the memory device context it is selected into

 private:
  bool stock_;
};

using BitmapRef = std::shared_ptr<BitmapObject>;

// Puts a bitmap into the object table and names its surface by the new handle.
HBITMAP bitmap_insert(const BitmapRef& bitmap);
// The bitmap behind a handle, or null with ERROR_INVALID_HANDLE.
BitmapRef bitmap_from_handle(HGDIOBJ handle);
// The 1 x 1 monochrome bitmap that a new memory device context starts with.
BitmapRef default_bitmap();
// The colour table of 4 and 8 bits per pixel bitmaps that come without one.
std::vector<RGBQUAD> default_palette(int bits);

}  // namespace host::gdi
