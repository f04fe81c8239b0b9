// Reading the display's frame buffer (through the driver's own escape) and writing it as PNG.
#include <host/device_root.h>
#include <host/display_escapes.h>
#include <host/screenshot.h>

#include <png.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>

#include "gdi/ddi/device.h"
#include "gdi/process/graphics_call.h"

namespace host {
namespace {

uint32_t channel(uint32_t pixel, uint32_t mask) {
  if (mask == 0) return 0;
  int shift = std::countr_zero(mask);
  uint32_t max = mask >> shift;
  return (((pixel & mask) >> shift) * 255 + max / 2) / max;
}

uint32_t read_pixel(const uint8_t* row, LONG x, ULONG bits) {
  switch (bits) {
    case 16: return reinterpret_cast<const uint16_t*>(row)[x];
    case 24: return row[x * 3] | (row[x * 3 + 1] << 8) | (uint32_t{row[x * 3 + 2]} << 16);
    default: return reinterpret_cast<const uint32_t*>(row)[x];
  }
}

bool write_png(const Screen& screen, const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  bool ok = info != nullptr;
  std::vector<png_byte> row(static_cast<size_t>(screen.width) * 3);
  if (ok && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_set_IHDR(png, info, screen.width, screen.height, 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < screen.height; ++y) {
      for (int x = 0; x < screen.width; ++x) {
        uint32_t p = screen.at(x, y);
        row[x * 3] = static_cast<png_byte>(p >> 16);
        row[x * 3 + 1] = static_cast<png_byte>(p >> 8);
        row[x * 3 + 2] = static_cast<png_byte>(p);
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
  } else {
    ok = false;
  }
  png_destroy_write_struct(png != nullptr ? &png : nullptr, info != nullptr ? &info : nullptr);
  return std::fclose(file) == 0 && ok;
}

// True while the driver reports the display switched off (any power state but on).
bool display_is_dark(gdi::DeviceRef& device) {
  VIDEO_POWER_MANAGEMENT state{};
  ULONG answer = device->table->DrvEscape(device->pdev, nullptr, GETPOWERMANAGEMENT, 0, nullptr,
                                          sizeof(state), &state);
  return answer == 1 && state.PowerState != VideoPowerOn;
}

// The frame buffer's pixels (shown or drawn), as the driver describes them. A display that is
// switched off shows a dark screen, whatever its frame buffer holds.
bool read_frame(Screen& screen, ULONG which) {
  gdi::GraphicsCall call;
  gdi::DeviceRef device = gdi::display_device();
  if (!device || !device->is_enabled() || device->table->DrvEscape == nullptr) return false;
  HOST_FRAME_BUFFER frame{};
  ULONG answer = device->table->DrvEscape(device->pdev, nullptr, HOST_ESCAPE_FRAME_BUFFER, sizeof(which),
                                          &which, sizeof(frame), &frame);
  if (answer != 1 || frame.scan0 == nullptr) return false;
  screen.width = frame.width;
  screen.height = frame.height;
  screen.pixels.assign(static_cast<size_t>(frame.width) * frame.height, 0);
  const auto* base = static_cast<const uint8_t*>(frame.scan0);
  for (LONG y = 0; y < frame.height; ++y) {
    const uint8_t* row = base + static_cast<ptrdiff_t>(y) * frame.stride;
    for (LONG x = 0; x < frame.width; ++x) {
      uint32_t p = read_pixel(row, x, frame.bits_per_pixel);
      screen.pixels[static_cast<size_t>(y) * frame.width + x] =
          (channel(p, frame.masks[0]) << 16) | (channel(p, frame.masks[1]) << 8) |
          channel(p, frame.masks[2]);
    }
  }
  if (which == HOST_FRAME_SHOWN && display_is_dark(device)) std::fill(screen.pixels.begin(), screen.pixels.end(), 0);
  return true;
}

}  // namespace

bool capture_screen(Screen& screen) { return read_frame(screen, HOST_FRAME_SHOWN); }

bool capture_drawn_screen(Screen& screen) { return read_frame(screen, HOST_FRAME_DRAWN); }

bool save_screenshot(const std::string& linux_path) {
  Screen screen;
  return capture_screen(screen) && write_png(screen, linux_path);
}

bool save_screenshot_on_device(const std::u16string& device_path) {
  std::string linux_path;
  return resolve_device_path(device_path, linux_path) && save_screenshot(linux_path);
}

}  // namespace host
