// Logical palettes: a list of colours that the nearest-colour search and DIB colour tables
// use. The host's displays run at 16 bits or more, so realizing one maps nothing.
#pragma once

#include <vector>

#include "gdi/gdi_objects.h"

namespace host::gdi {

class PaletteObject : public GdiObject {
 public:
  PaletteObject(std::vector<PALETTEENTRY> entries, bool stock) : entries(std::move(entries)), stock_(stock) {}
  DWORD object_type() const override { return OBJ_PAL; }
  bool is_stock() const override { return stock_; }
  // GetObjectW of a palette: its number of entries, a WORD.
  int describe(int size, void* buffer) const override;

  std::vector<PALETTEENTRY> entries;

 private:
  bool stock_;
};

// The stock DEFAULT_PALETTE: the 16 colours of a 4-bit device.
GdiObjectRef make_default_palette();

}  // namespace host::gdi
