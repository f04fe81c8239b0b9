// The display device and its modes: EnumDisplayDevicesW, EnumDisplaySettingsW and
// ChangeDisplaySettingsEx, as far as the phone's software uses them.
#include <host/display_escapes.h>
#include <host/display_settings.h>

#include <cstring>
#include <vector>

#include "gdi/ddi/device.h"
#include "gdi/process/graphics_call.h"

namespace host::gdi {
namespace {

void copy_text(WCHAR* to, size_t room, const std::u16string& from) {
  size_t count = std::min(room - 1, from.size());
  std::copy_n(from.begin(), count, to);
  to[count] = 0;
}

// The modes the driver offers, through its table.
std::vector<DEVMODEW> driver_modes(Device& device) {
  std::vector<DEVMODEW> modes;
  if (device.table == nullptr || device.table->DrvGetModes == nullptr) return modes;
  ULONG bytes = device.table->DrvGetModes(device.module, 0, nullptr);
  modes.resize(bytes / sizeof(DEVMODEW));
  if (modes.empty()) return modes;
  bytes = device.table->DrvGetModes(device.module, bytes, modes.data());
  modes.resize(bytes / sizeof(DEVMODEW));
  return modes;
}

void copy_mode(const DEVMODEW& mode, LPDEVMODEW out) {
  WORD size = out->dmSize;
  WORD extra = out->dmDriverExtra;
  size_t bytes = (size == 0 || size > sizeof(DEVMODEW)) ? sizeof(DEVMODEW) : size;
  std::memcpy(out, &mode, bytes);
  out->dmSize = static_cast<WORD>(bytes);
  out->dmDriverExtra = extra;
}

bool same_mode(const DEVMODEW& a, const DEVMODEW& b) {
  return a.dmPelsWidth == b.dmPelsWidth && a.dmPelsHeight == b.dmPelsHeight &&
         (a.dmBitsPerPel == 0 || b.dmBitsPerPel == 0 || a.dmBitsPerPel == b.dmBitsPerPel);
}

// The driver learns the mode applied, as it would when its device is enabled with it.
void tell_driver_the_mode(Device& device) {
  if (!device.is_enabled() || device.table == nullptr || device.table->DrvEscape == nullptr) return;
  DEVMODEW mode = device.mode;
  device.table->DrvEscape(device.pdev, nullptr, HOST_ESCAPE_DISPLAY_MODE, sizeof(mode), &mode, 0, nullptr);
}

}  // namespace
}  // namespace host::gdi

using namespace host::gdi;

BOOL WINAPI EnumDisplayDevicesW(LPCWSTR, DWORD iDevNum, PDISPLAY_DEVICEW lpDisplayDevice, DWORD) {
  if (lpDisplayDevice == nullptr || lpDisplayDevice->cb < sizeof(DISPLAY_DEVICEW)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DeviceRef device = display_device();
  if (!device || iDevNum != 0) return FALSE;
  DWORD size = lpDisplayDevice->cb;
  std::memset(lpDisplayDevice, 0, sizeof(DISPLAY_DEVICEW));
  lpDisplayDevice->cb = size;
  copy_text(lpDisplayDevice->DeviceName, 32, u"DISPLAY");
  copy_text(lpDisplayDevice->DeviceString, 128, device->driver_file);
  copy_text(lpDisplayDevice->DeviceID, 128, device->driver_file);
  lpDisplayDevice->StateFlags = DISPLAY_DEVICE_ATTACHED_TO_DESKTOP | DISPLAY_DEVICE_PRIMARY_DEVICE;
  return TRUE;
}

BOOL WINAPI EnumDisplaySettingsW(LPCWSTR, DWORD iModeNum, LPDEVMODEW lpDevMode) {
  if (lpDevMode == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  GraphicsCall call;
  DeviceRef device = display_device();
  if (!device) return FALSE;
  if (iModeNum == ENUM_CURRENT_SETTINGS || iModeNum == ENUM_REGISTRY_SETTINGS) {
    DEVMODEW mode = device->mode;
    mode.dmFields |= DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY;
    copy_mode(mode, lpDevMode);
    return TRUE;
  }
  std::vector<DEVMODEW> modes = driver_modes(*device);
  if (iModeNum >= modes.size()) return FALSE;
  copy_mode(modes[iModeNum], lpDevMode);
  return TRUE;
}

LONG WINAPI ChangeDisplaySettingsEx(LPCWSTR, LPDEVMODEW lpDevMode, HWND, DWORD dwflags, LPVOID) {
  GraphicsCall call;
  DeviceRef device = display_device();
  if (!device) return DISP_CHANGE_FAILED;
  if (lpDevMode == nullptr) return DISP_CHANGE_SUCCESSFUL;  // back to the current mode
  if (lpDevMode->dmFields & DM_DISPLAYQUERYORIENTATION) {
    lpDevMode->dmDisplayOrientation = DMDO_0;  // the display does not rotate
    return DISP_CHANGE_SUCCESSFUL;
  }
  LONG set_result = DISP_CHANGE_SUCCESSFUL;
  if (host::display_change_result(&set_result) && set_result != DISP_CHANGE_SUCCESSFUL) return set_result;
  DEVMODEW wanted = device->mode;
  if (lpDevMode->dmFields & DM_PELSWIDTH) wanted.dmPelsWidth = lpDevMode->dmPelsWidth;
  if (lpDevMode->dmFields & DM_PELSHEIGHT) wanted.dmPelsHeight = lpDevMode->dmPelsHeight;
  if (lpDevMode->dmFields & DM_BITSPERPEL) wanted.dmBitsPerPel = lpDevMode->dmBitsPerPel;
  if ((lpDevMode->dmFields & DM_DISPLAYORIENTATION) && lpDevMode->dmDisplayOrientation != DMDO_0)
    return DISP_CHANGE_BADMODE;
  if (same_mode(wanted, device->mode)) {
    // The same mode: the device name and the frequency are kept as given (a magnifying
    // driver reads them).
    if (dwflags & CDS_TEST) return DISP_CHANGE_SUCCESSFUL;
    std::memcpy(device->mode.dmDeviceName, lpDevMode->dmDeviceName, sizeof(device->mode.dmDeviceName));
    device->mode.dmDeviceName[31] = 0;
    if (lpDevMode->dmFields & DM_DISPLAYFREQUENCY) device->mode.dmDisplayFrequency = lpDevMode->dmDisplayFrequency;
    tell_driver_the_mode(*device);
    return DISP_CHANGE_SUCCESSFUL;
  }
  bool offered = false;
  for (const DEVMODEW& mode : driver_modes(*device)) offered = offered || same_mode(mode, wanted);
  if (!offered) return DISP_CHANGE_BADMODE;
  if (dwflags & CDS_TEST) return DISP_CHANGE_SUCCESSFUL;
  // The new mode takes effect when the display is next enabled.
  host::DisplaySettings settings = host::display_settings();
  settings.width = static_cast<int>(wanted.dmPelsWidth);
  settings.height = static_cast<int>(wanted.dmPelsHeight);
  settings.bits_per_pixel = static_cast<int>(wanted.dmBitsPerPel);
  host::set_display_settings(settings);
  return DISP_CHANGE_RESTART;
}
