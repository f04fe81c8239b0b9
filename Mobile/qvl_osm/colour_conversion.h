// Colours of the model: 0x00BBGGRR values. Device colours of the records (top byte 0xFF) are
// turned into that form through the display's channel masks and shifts, which are learnt when
// the display surface is announced; 0xFE000000 means no colour.
#pragma once

#include <windows.h>

constexpr DWORD MODEL_NO_COLOUR = 0xFE000000;

// Where one channel of a device colour lies and how far it moves: a positive shift moves left,
// a negative one right.
struct COLOUR_CHANNEL {
  DWORD mask;
  int shift;
};

// Learns (forgets) the display's channels; either drops the cached conversion.
void set_colour_channels(COLOUR_CHANNEL red, COLOUR_CHANNEL green, COLOUR_CHANNEL blue);
void forget_colour_channels();

// A record's colour in the model's form (see above); the last conversion is cached.
DWORD convert_colour(DWORD colour);
