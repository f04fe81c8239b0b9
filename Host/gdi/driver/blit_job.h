// One blit as the driver runs it: every target pixel of the clip rectangles gets the raster
// operation of its mask bit over the pattern colour, the (translated) source pixel and the
// destination pixel. Covers plain, masked, stretched and transparent blits.
#pragma once

#include <vector>

#include "colors.h"
#include "pixels.h"

namespace host_display {

struct BlitJob {
  PixelView target;
  PixelView source;   // invalid when the operation has no source
  PixelView mask;     // invalid without a mask
  RECTL target_rect{};
  RECTL source_rect{};  // same size as target_rect unless stretching
  POINTL mask_origin{};
  ULONG pattern = 0;
  BYTE fore = 0xCC;   // where the mask is 1, or everywhere without a mask
  BYTE back = 0xCC;   // where the mask is 0
  const Translation* translation = nullptr;
  bool transparent = false;
  ULONG transparent_value = 0;  // a source value that is left out
  std::vector<RECTL> clips;
};

void run_blit(BlitJob& job);

}  // namespace host_display
