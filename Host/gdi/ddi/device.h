// A display driver as the engine uses it: the loaded module, the entry table the engine keeps
// for it (in the graphics process's table heap), the device it enabled and its surface.
// The engine calls the driver only through the table, reading each entry at the moment of the
// call, so whoever rewrites an entry sees every later call.
#pragma once

#include <memory>
#include <string>

#include "gdi/surfaces/surface.h"

namespace host::gdi {

class Device : public std::enable_shared_from_this<Device> {
 public:
  ~Device();
  // Loads the driver file into the calling (graphics) process, enables it and, for a display,
  // its surface. Null with the last error set when the file is missing, has no
  // DrvEnableDriver, or the driver refuses.
  static std::shared_ptr<Device> open(const std::u16string& driver_file, const DEVMODEW& mode);
  // Disables the surface and the device and unloads the driver (graphics process).
  void close();

  bool is_enabled() const { return pdev != nullptr; }
  ColorFormat color() const;   // the pixel format of the device's surfaces
  SurfaceRef surface() const { return surface_; }
  Surface* surface_locked() const { return surface_.get(); }  // gdi_lock held

  std::u16string driver_file;
  HMODULE module = nullptr;
  DRVENABLEDATA* table = nullptr;
  DHPDEV pdev = nullptr;
  GDIINFO caps{};
  DEVINFO info{};
  DEVMODEW mode{};

 private:
  Device() = default;
  bool enable(const DEVMODEW& requested);
  SurfaceRef surface_;
};

using DeviceRef = std::shared_ptr<Device>;

// The device of the display driver named in the registry; null while the graphics process
// does not run.
DeviceRef display_device();
void set_display_device(DeviceRef device);

// A device bitmap's handle is gone: the driver deletes its surface.
void release_device_bitmap(const Surface& surface);

// The engine's callbacks, handed to every driver.
ENGCALLBACKS* engine_callbacks();

}  // namespace host::gdi
