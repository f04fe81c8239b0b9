// Palettes a driver creates through the engine (EngCreatePalette).
#pragma once

#include <vector>

#include "gdi/gdi_objects.h"

namespace host::gdi {

class PaletteObject : public GdiObject {
 public:
  DWORD object_type() const override { return OBJ_PAL; }
  ULONG mode = 0;
  std::vector<ULONG> colors;  // indexed palettes
  ULONG masks[3] = {0, 0, 0};  // bit field palettes
};

}  // namespace host::gdi
