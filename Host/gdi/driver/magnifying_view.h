// The driver's magnifying view, standing in for the magnifying display driver of the device: it
// answers the magnifier's escape (the handshake and the highlight objects), turns on while the
// display device's name carries the magnifier's prefix, and then composes what the display
// shows: the drawn screen with the highlights laid over it, magnified around the highlight
// given last (on its start where it is wider or taller than the view).
#pragma once

#include <winddi.h>

#include <cstdint>
#include <map>
#include <vector>

namespace host_display {

struct DriverDevice;

struct MagnifiedObject {
  ULONG opacity = 0;
  ULONG colour = 0;  // 0x00BBGGRR
  ULONG mode = 0;    // MAGNIFYING_COLOURED or MAGNIFYING_INVERSE; 0 until given
  std::vector<RECTL> region;
};

struct MagnifyingView {
  bool on = false;  // the display device's name carries the prefix
  ULONG next_handle = 1;
  std::map<ULONG, MagnifiedObject> objects;
  bool has_centre = false;
  RECTL centre_box{};  // the bounding box of the region given last
  std::vector<uint8_t> shown;  // the composed picture, in the frame buffer's layout
};

// The magnifier's escape: the driver's answer (1 done, 0 refused).
ULONG magnifier_escape(DriverDevice& device, ULONG cjIn, const void* pvIn, ULONG cjOut, void* pvOut);
// The engine's new display mode: the view turns on or off by the device name.
void note_display_mode(DriverDevice& device, const DEVMODEW& mode);
// What the display shows now: the frame buffer itself, or the composed magnified view.
const uint8_t* shown_pixels(DriverDevice& device);
// The part of the screen the view magnifies (its width and height are the screen's divided
// by the factor).
RECTL magnified_source(const DriverDevice& device);

}  // namespace host_display
