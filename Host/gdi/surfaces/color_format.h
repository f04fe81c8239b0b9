// How a surface stores a colour: its bitmap format, and the bit fields (16 and 32 bits per
// pixel) or the colour table (1, 4 and 8 bits per pixel) that give its pixel values meaning.
#pragma once

#include <vector>

#include <winddi.h>

#include "gdi/gdi_windows.h"

namespace host::gdi {

int bits_per_pixel(ULONG format);        // BMF_* to bits; 0 for an unknown format
ULONG format_for_bits(int bits);         // bits to BMF_*; 0 when there is none

struct ColorFormat {
  ULONG format = BMF_16BPP;
  ULONG masks[3] = {0xF800, 0x07E0, 0x001F};  // red, green, blue
  std::vector<RGBQUAD> palette;

  static ColorFormat rgb565();
  static ColorFormat rgb555();
  static ColorFormat direct(int bits);       // 24 and 32 bits: 0x00RRGGBB
  static ColorFormat monochrome();           // black, white
  static ColorFormat indexed(int bits, std::vector<RGBQUAD> colors);

  bool is_indexed() const { return format == BMF_1BPP || format == BMF_4BPP || format == BMF_8BPP; }
  // The pixel value nearest to an RGB colour, and the colour of a pixel value.
  ULONG from_rgb(COLORREF color) const;
  COLORREF to_rgb(ULONG value) const;
  bool operator==(const ColorFormat& other) const;
};

}  // namespace host::gdi
