#include "colour_conversion.h"

#include "model_root.h"

namespace {

struct ColourState {
  bool known = false;
  COLOUR_CHANNEL red{}, green{}, blue{};
  bool cached = false;
  DWORD cached_in = 0, cached_or_mask = 0, cached_out = 0;
};

ColourState state;

DWORD shifted(DWORD value, int shift) {
  if (shift >= 32 || shift <= -32) return 0;
  return shift >= 0 ? value << shift : value >> -shift;
}

}  // namespace

void set_colour_channels(COLOUR_CHANNEL red, COLOUR_CHANNEL green, COLOUR_CHANNEL blue) {
  state.red = red;
  state.green = green;
  state.blue = blue;
  state.known = true;
  state.cached = false;
}

void forget_colour_channels() { state = ColourState{}; }

DWORD convert_colour(DWORD colour) {
  if (!state.known) return colour;
  if (colour <= 0xFEFFFFFF) return colour < 0x1000000 ? colour | colour_or_mask : colour;
  // The cache remembers the OR mask too, as the situation library may change it.
  if (state.cached && state.cached_in == colour && state.cached_or_mask == colour_or_mask)
    return state.cached_out;
  DWORD result = shifted(colour & state.red.mask, state.red.shift) |
                 shifted(colour & state.green.mask, state.green.shift) |
                 shifted(colour & state.blue.mask, state.blue.shift) | colour_or_mask;
  state.cached = true;
  state.cached_in = colour;
  state.cached_or_mask = colour_or_mask;
  state.cached_out = result;
  return result;
}
