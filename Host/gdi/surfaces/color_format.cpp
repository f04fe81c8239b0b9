#include "gdi/surfaces/color_format.h"

#include <bit>
#include <climits>

namespace host::gdi {
namespace {

// Scales an 8-bit channel into a mask and back.
ULONG channel_to_mask(BYTE value, ULONG mask) {
  if (mask == 0) return 0;
  int shift = std::countr_zero(mask);
  ULONG max = mask >> shift;
  return ((value * max + 127) / 255) << shift;
}

BYTE channel_from_mask(ULONG pixel, ULONG mask) {
  if (mask == 0) return 0;
  int shift = std::countr_zero(mask);
  ULONG max = mask >> shift;
  return static_cast<BYTE>((((pixel & mask) >> shift) * 255 + max / 2) / max);
}

int distance(const RGBQUAD& entry, COLORREF color) {
  int dr = entry.rgbRed - GetRValue(color);
  int dg = entry.rgbGreen - GetGValue(color);
  int db = entry.rgbBlue - GetBValue(color);
  return dr * dr + dg * dg + db * db;
}

}  // namespace

int bits_per_pixel(ULONG format) {
  switch (format) {
    case BMF_1BPP: return 1;
    case BMF_2BPP: return 2;
    case BMF_4BPP: return 4;
    case BMF_8BPP: return 8;
    case BMF_16BPP: return 16;
    case BMF_24BPP: return 24;
    case BMF_32BPP: return 32;
    default: return 0;
  }
}

ULONG format_for_bits(int bits) {
  switch (bits) {
    case 1: return BMF_1BPP;
    case 2: return BMF_2BPP;
    case 4: return BMF_4BPP;
    case 8: return BMF_8BPP;
    case 16: return BMF_16BPP;
    case 24: return BMF_24BPP;
    case 32: return BMF_32BPP;
    default: return 0;
  }
}

ColorFormat ColorFormat::rgb565() { return ColorFormat{}; }

ColorFormat ColorFormat::rgb555() {
  ColorFormat f;
  f.masks[0] = 0x7C00;
  f.masks[1] = 0x03E0;
  f.masks[2] = 0x001F;
  return f;
}

ColorFormat ColorFormat::direct(int bits) {
  ColorFormat f;
  f.format = format_for_bits(bits);
  f.masks[0] = 0x00FF0000;
  f.masks[1] = 0x0000FF00;
  f.masks[2] = 0x000000FF;
  return f;
}

ColorFormat ColorFormat::monochrome() {
  return indexed(1, {RGBQUAD{0, 0, 0, 0}, RGBQUAD{255, 255, 255, 0}});
}

ColorFormat ColorFormat::indexed(int bits, std::vector<RGBQUAD> colors) {
  ColorFormat f;
  f.format = format_for_bits(bits);
  f.masks[0] = f.masks[1] = f.masks[2] = 0;
  // A table may be shorter than the depth allows; values past its end read as black.
  f.palette = std::move(colors);
  return f;
}

ULONG ColorFormat::from_rgb(COLORREF color) const {
  if (is_indexed()) {
    ULONG best = 0;
    int best_distance = INT_MAX;
    for (ULONG i = 0; i < palette.size(); ++i) {
      int d = distance(palette[i], color);
      if (d < best_distance) {
        best_distance = d;
        best = i;
      }
    }
    return best;
  }
  return channel_to_mask(GetRValue(color), masks[0]) | channel_to_mask(GetGValue(color), masks[1]) |
         channel_to_mask(GetBValue(color), masks[2]);
}

COLORREF ColorFormat::to_rgb(ULONG value) const {
  if (is_indexed()) {
    if (value >= palette.size()) return 0;
    const RGBQUAD& e = palette[value];
    return RGB(e.rgbRed, e.rgbGreen, e.rgbBlue);
  }
  return RGB(channel_from_mask(value, masks[0]), channel_from_mask(value, masks[1]),
             channel_from_mask(value, masks[2]));
}

bool ColorFormat::operator==(const ColorFormat& other) const {
  if (format != other.format) return false;
  if (is_indexed()) {
    if (palette.size() != other.palette.size()) return false;
    for (size_t i = 0; i < palette.size(); ++i) {
      const RGBQUAD& a = palette[i];
      const RGBQUAD& b = other.palette[i];
      if (a.rgbRed != b.rgbRed || a.rgbGreen != b.rgbGreen || a.rgbBlue != b.rgbBlue) return false;
    }
    return true;
  }
  return masks[0] == other.masks[0] && masks[1] == other.masks[1] && masks[2] == other.masks[2];
}

}  // namespace host::gdi
