// The host display driver's own state: the engine callbacks it was given, its devices and the
// surfaces it manages (the frame buffer and device bitmaps).
#pragma once

#include <winddi.h>

#include <cstdint>
#include <vector>

#include "magnifying_view.h"

namespace host_display {

// A surface whose pixels the driver keeps.
struct DriverSurface {
  std::vector<uint8_t> bits;
  LONG stride = 0;
  LONG width = 0;
  LONG height = 0;
  ULONG format = BMF_16BPP;
};

struct DriverDevice {
  LONG width = 240;
  LONG height = 320;
  ULONG bits = 16;
  ULONG format = BMF_16BPP;
  ULONG masks[3] = {0xF800, 0x07E0, 0x001F};
  ULONG dpi = 96;
  DriverSurface* frame_buffer = nullptr;
  HSURF frame_buffer_handle = nullptr;
  ULONG power_state = 1;  // VideoPowerOn
  ULONG contrast = 50;
  POINT pointer{0, 0};
  MagnifyingView magnifier;
};

// The callbacks from DrvEnableDriver.
const ENGCALLBACKS& engine();
void set_engine(const ENGCALLBACKS& callbacks);

DriverSurface* new_surface(LONG width, LONG height, ULONG format);
void delete_surface(DriverSurface* surface);
// The driver's surface behind a value it handed out, or null.
DriverSurface* surface_of(DHSURF dhsurf);
DriverDevice* device_of(DHPDEV dhpdev);
DHPDEV add_device(DriverDevice* device);
void remove_device(DHPDEV dhpdev);

}  // namespace host_display
