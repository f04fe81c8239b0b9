#include "colour_names.h"

namespace {

ConvertColourFunction model_convert_colour = nullptr;
const DWORD* model_colour_or_mask = nullptr;

DWORD convert(DWORD colour) { return model_convert_colour ? model_convert_colour(colour) : colour; }
DWORD or_mask() { return model_colour_or_mask ? *model_colour_or_mask : 0; }

struct StandardColour {
  DWORD colour;
  int number;
};

constexpr StandardColour standard_colours[] = {
    {0x000000, 0},  {0xFFFFF0, 1},  {0xFFFFFF, 1},  {0x000080, 2},  {0x00007F, 2},
    {0x008000, 3},  {0x007F00, 3},  {0x008080, 4},  {0x007F7F, 4},  {0x800000, 5},
    {0x7F0000, 5},  {0x800080, 6},  {0x7F007F, 6},  {0x808000, 7},  {0x7F7F00, 7},
    {0x808080, 8},  {0x7F7F7F, 8},  {0xC0C0C0, 9},  {0x0000FF, 10}, {0x00FF00, 11},
    {0x00FFFF, 12}, {0xFF0000, 13}, {0xFF00FF, 14}, {0xFFFF00, 15},
};

// The index of the first limit above the value, or the count when none is.
template <int N>
int step_of(int value, const int (&limits)[N]) {
  for (int i = 0; i < N; ++i) {
    if (value < limits[i]) return i;
  }
  return N;
}

// Step A has no step 1: below 41 is 0, below 90 is 2.
constexpr int step_a_limits[] = {41, 41, 90, 120, 150, 189, 211, 227};
constexpr int step_b_limits[] = {30, 60, 88, 110, 150, 175, 212, 230};
constexpr int hue_limits[] = {11, 25, 35, 46, 66, 107, 118, 126, 146, 185, 206, 226};

int hue_sector(int hue) {
  int sector = step_of(hue, hue_limits);
  return sector == 12 ? 0 : sector;
}

}  // namespace

void set_colour_model(ConvertColourFunction convert_colour, const DWORD* colour_or_mask) {
  model_convert_colour = convert_colour;
  model_colour_or_mask = colour_or_mask;
}

HLS hls_of(int red, int green, int blue) {
  unsigned r = red, g = green, b = blue;
  unsigned max = r > g ? (r > b ? r : b) : (g > b ? g : b);
  unsigned min = r < g ? (r < b ? r : b) : (g < b ? g : b);
  HLS out{static_cast<int>(((max + min) * 240 + 255) / 510), 0, 160};
  if (max == min) return out;
  unsigned d = max - min;
  unsigned sum = max + min;
  unsigned rest = out.lightness <= 120 ? sum : 510 - sum;
  out.saturation = static_cast<int>((d * 240 + rest / 2) / rest);
  int delta_r = static_cast<int>(((max - r) * 40 + d / 2) / d);
  int delta_g = static_cast<int>(((max - g) * 40 + d / 2) / d);
  int delta_b = static_cast<int>(((max - b) * 40 + d / 2) / d);
  if (r == max) {
    out.hue = delta_b - delta_g;
  } else if (g == max) {
    out.hue = 80 + delta_r - delta_b;
  } else {
    out.hue = 160 + delta_g - delta_r;
  }
  if (out.hue < 0) out.hue += 240;
  return out;
}

int prompt_from_colour(DWORD colour) {
  if ((colour & 0xFF000000) != 0) return PROMPT_NO_COLOUR;
  for (const StandardColour& standard : standard_colours) {
    if (convert(standard.colour) == colour) return PROMPT_STANDARD_COLOURS + standard.number;
  }
  DWORD plain = colour & ~or_mask();
  HLS hls = hls_of(plain & 0xFF, (plain >> 8) & 0xFF, (plain >> 16) & 0xFF);
  int shade;
  int step;
  if (hls.saturation < 31) {
    step = step_of(hls.lightness, step_a_limits);
    shade = 0;
  } else if (hls.saturation <= 60) {
    step = step_of(hls.lightness, step_a_limits);
    shade = hue_sector(hls.hue) + 13;
  } else {
    step = step_of(hls.lightness, step_b_limits);
    shade = hue_sector(hls.hue) + 1;
  }
  if (step == 0) return PROMPT_STANDARD_COLOURS;
  if (step == 8) return PROMPT_VERY_LIGHT;
  return PROMPT_SHADES + 7 * shade + step;
}
