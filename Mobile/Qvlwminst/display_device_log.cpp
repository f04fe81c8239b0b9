// Logging the display device the installer runs on: its name, its state bits and, for the
// primary display, its current mode.
#include "install_routines.h"

namespace {

struct StateLine {
  DWORD bit;
  const char* line;
};

constexpr StateLine state_lines[] = {
    {DISPLAY_DEVICE_ATTACHED_TO_DESKTOP, "Display attached to desktop\n"},
    {DISPLAY_DEVICE_MULTI_DRIVER, "More then one display device\n"},
    {DISPLAY_DEVICE_PRIMARY_DEVICE, "Primary display device\n"},
    {DISPLAY_DEVICE_MIRRORING_DRIVER, "Mirror display device\n"},
    {DISPLAY_DEVICE_VGA_COMPATIBLE, "Display VGA Compatible\n"},
};

void log_current_mode(const DISPLAY_DEVICE& device) {
  DEVMODEW mode{};
  mode.dmSize = sizeof(mode);
  if (!EnumDisplaySettings(device.DeviceName, ENUM_CURRENT_SETTINGS, &mode)) return;
  install_log("\nWidth\t%d\n", static_cast<int>(mode.dmPelsWidth));
  install_log("Height\t%d\n", static_cast<int>(mode.dmPelsHeight));
  install_log("Bits\t%d\n\n", static_cast<int>(mode.dmBitsPerPel));
}

}  // namespace

void install_log_display_device() {
  DISPLAY_DEVICE device{};
  device.cb = sizeof(device);
  if (!EnumDisplayDevices(nullptr, 0, &device, 0)) return;
  char name[sizeof(device.DeviceName)] = "";
  WideCharToMultiByte(CP_ACP, 0, device.DeviceName, -1, name, sizeof(name) - 1, nullptr, nullptr);
  install_log("Device name %s\n", name);
  for (const StateLine& state : state_lines)
    if (device.StateFlags & state.bit) install_log_line(state.line);
  if (device.StateFlags & DISPLAY_DEVICE_PRIMARY_DEVICE) log_current_mode(device);
}
