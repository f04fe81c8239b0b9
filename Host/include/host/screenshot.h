// The display's frame buffer as the simulated phone and tests see it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace host {

struct Screen {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB, row by row from the top
  uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// What the display shows (with the magnifying view when it is on). False when the graphics
// process has no display.
bool capture_screen(Screen& screen);
// The screen as the programs drew it, before any magnifying view.
bool capture_drawn_screen(Screen& screen);
// Writes the screen as a PNG file (a Linux path). False when there is no display or the file
// cannot be written.
bool save_screenshot(const std::string& linux_path);
// The same at a device path ("\shots\first.png").
bool save_screenshot_on_device(const std::u16string& device_path);

}  // namespace host
