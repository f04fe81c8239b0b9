// The display's mode and the capabilities GetDeviceCaps reports, settable by the simulated
// phone and by tests. A mode set here is used the next time the display is enabled (the start
// of the graphics process); GetDeviceCaps values set here replace the driver's at once.
#pragma once

namespace host {

struct DisplaySettings {
  int width = 240;
  int height = 320;
  int bits_per_pixel = 16;
  int dots_per_inch = 96;
};

void set_display_settings(const DisplaySettings& settings);
DisplaySettings display_settings();

// Makes GetDeviceCaps(index) answer `value` for every device context of the display.
void set_device_caps_value(int index, int value);
// Back to the driver's values for every index.
void clear_device_caps_values();

}  // namespace host
