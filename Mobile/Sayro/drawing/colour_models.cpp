// RGB to and from hue, lightness and saturation, in integers: the hue runs on a circle of
// 1536, six sectors of 256 from red (red 0, yellow 256, green 512, cyan 768, blue 1024,
// magenta 1280).
#include "drawing_utilities.h"

#include <algorithm>

namespace {

int hue_of(int red, int green, int blue, int largest, int smallest) {
  int range = largest - smallest;
  if (red == largest)
    return green == smallest ? 1280 + (largest - blue) * 256 / range : 256 - (largest - green) * 256 / range;
  if (green == largest)
    return blue == smallest ? 256 + (largest - red) * 256 / range : 768 - (largest - blue) * 256 / range;
  return red == smallest ? 768 + (largest - green) * 256 / range : 1280 - (largest - red) * 256 / range;
}

}  // namespace

void rgb_to_hsl(COLORREF colour, int* hue, int* lightness, int* saturation) {
  int red = GetRValue(colour), green = GetGValue(colour), blue = GetBValue(colour);
  int largest = std::max({red, green, blue});
  int smallest = std::min({red, green, blue});
  int light = (largest + smallest) / 2;
  *lightness = light;
  if (light == 0 || largest == smallest) {
    *hue = 0;
    *saturation = 0;
    return;
  }
  int spread = light < 128 ? largest + smallest : 512 - largest - smallest;
  *saturation = (largest - smallest) * 255 / spread;
  *hue = hue_of(red, green, blue, largest, smallest);
}

COLORREF hsl_to_rgb(int hue, int lightness, int saturation) {
  int high = lightness < 128 ? lightness + lightness * saturation / 255
                             : lightness - lightness * saturation / 255 + saturation;
  int low = 2 * lightness - high;
  int sector = hue / 256;
  if (high == 0 || sector > 6 || sector < 0) return RGB(0, 0, 0);
  int rise = (high - lightness) * 2 * (hue % 256) / 256;
  switch (sector) {
    case 0:
    case 6: return RGB(high, low + rise, low);
    case 1: return RGB(high - rise, high, low);
    case 2: return RGB(low, high, low + rise);
    case 3: return RGB(low, high - rise, high);
    case 4: return RGB(low + rise, low, high);
    default: return RGB(high, low, high - rise);
  }
}
