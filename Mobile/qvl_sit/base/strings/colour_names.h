// Names of colours: the number of the reader's prompt that names a colour (dark blue, light
// grey, ...), from the standard colours or from the colour's lightness, saturation and hue.
#pragma once

#include <windows.h>

// The off-screen model's colour form (0x00BBGGRR, 0xFE000000 no colour) is its own: the model
// hands in its conversion and its colour_or_mask here, so that this library does not link
// it. Until then colours are taken as they are, with a mask of 0.
using ConvertColourFunction = DWORD (*)(DWORD colour);
void set_colour_model(ConvertColourFunction convert_colour, const DWORD* colour_or_mask);

// Lightness, saturation and hue of a colour, each 0..240.
struct HLS {
  int lightness;
  int saturation;
  int hue;
};
HLS hls_of(int red, int green, int blue);

// Prompt numbers of colour names.
enum COLOUR_PROMPT : int {
  PROMPT_NO_COLOUR = 2347,
  PROMPT_STANDARD_COLOURS = 2348,  // + standard number; also every very dark colour
  PROMPT_VERY_LIGHT = 2349,
  PROMPT_SHADES = 2364,  // + 7 x (0 grey, 1..12 strong hue, 13..24 weak hue) + lightness step
};

int prompt_from_colour(DWORD colour);
