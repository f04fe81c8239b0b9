// The device entries: enabling the display and its surface, device bitmaps, modes, colours,
// the pointer, contrast and power.
#include <algorithm>
#include <cstring>

#include "driver_state.h"
#include "entries.h"

namespace host_display {
namespace {

constexpr ULONG kMaxSide = 4096;

ULONG format_of_bits(ULONG bits) {
  switch (bits) {
    case 16: return BMF_16BPP;
    case 24: return BMF_24BPP;
    case 32: return BMF_32BPP;
    default: return 0;
  }
}

LOGFONTW font(const char16_t* face, LONG height, BYTE pitch) {
  LOGFONTW lf{};
  lf.lfHeight = height;
  lf.lfWeight = FW_NORMAL;
  lf.lfPitchAndFamily = pitch;
  for (int i = 0; face[i] != 0 && i < LF_FACESIZE - 1; ++i) lf.lfFaceName[i] = face[i];
  return lf;
}

void describe_device(const DriverDevice& device, GDIINFO& caps, DEVINFO& info) {
  caps.ulVersion = 0x5000;
  caps.ulTechnology = DT_RASDISPLAY;
  caps.ulHorzRes = device.width;
  caps.ulVertRes = device.height;
  caps.ulHorzSize = (device.width * 254 + device.dpi * 5) / (device.dpi * 10);  // millimetres
  caps.ulVertSize = (device.height * 254 + device.dpi * 5) / (device.dpi * 10);
  caps.cBitsPixel = device.bits;
  caps.cPlanes = 1;
  caps.ulNumColors = static_cast<ULONG>(-1);
  caps.flRaster = RC_BITBLT | RC_STRETCHBLT | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHDIB;
  caps.ulLogPixelsX = device.dpi;
  caps.ulLogPixelsY = device.dpi;
  caps.flTextCaps = TC_RA_ABLE;
  caps.ulDACRed = caps.ulDACGreen = caps.ulDACBlue = 8;
  caps.ulAspectX = caps.ulAspectY = 36;
  caps.ulAspectXY = 51;
  caps.szlPhysSize = SIZEL{device.width, device.height};
  caps.ulDevicePelsDPI = device.dpi;
  caps.ulVRefresh = 60;
  caps.ulBltAlignment = 1;
  caps.ulPanningHorzRes = device.width;
  caps.ulPanningVertRes = device.height;
  info.flGraphicsCaps = GCAPS_ALTERNATEFILL | GCAPS_WINDINGFILL | GCAPS_OPAQUERECT;
  info.lfDefaultFont = font(u"Phone Sans", 16, VARIABLE_PITCH | FF_SWISS);
  info.lfAnsiVarFont = font(u"Phone Sans", 12, VARIABLE_PITCH | FF_SWISS);
  info.lfAnsiFixFont = font(u"Phone Mono", 12, FIXED_PITCH | FF_MODERN);
  info.cFonts = 0;  // the driver draws no text of its own
}

template <class T>
void copy_out(const T& value, ULONG bytes, void* out) {
  if (out != nullptr) std::memcpy(out, &value, std::min<size_t>(bytes, sizeof(T)));
}

}  // namespace

DHPDEV enable_pdev(DEVMODEW* pdm, LPWSTR, ULONG, HSURF*, ULONG cjCaps, ULONG* pdevcaps,
                   ULONG cjDevInfo, DEVINFO* pdi, HDEV, LPWSTR, HANDLE) {
  auto* device = new DriverDevice;
  if (pdm != nullptr) {
    if (pdm->dmPelsWidth > 0 && pdm->dmPelsWidth <= kMaxSide) device->width = pdm->dmPelsWidth;
    if (pdm->dmPelsHeight > 0 && pdm->dmPelsHeight <= kMaxSide) device->height = pdm->dmPelsHeight;
    if (pdm->dmBitsPerPel != 0) device->bits = pdm->dmBitsPerPel;
    if (pdm->dmLogPixels != 0) device->dpi = pdm->dmLogPixels;
  }
  device->format = format_of_bits(device->bits);
  if (device->format == 0) {
    delete device;
    return nullptr;
  }
  if (device->bits == 32) {
    device->masks[0] = 0x00FF0000;
    device->masks[1] = 0x0000FF00;
    device->masks[2] = 0x000000FF;
  }
  GDIINFO caps{};
  DEVINFO info{};
  describe_device(*device, caps, info);
  copy_out(caps, cjCaps, pdevcaps);
  copy_out(info, cjDevInfo, pdi);
  return add_device(device);
}

VOID disable_pdev(DHPDEV dhpdev) { remove_device(dhpdev); }

HSURF enable_surface(DHPDEV dhpdev) {
  DriverDevice* device = device_of(dhpdev);
  if (device == nullptr || engine().EngCreateDeviceSurface == nullptr) return nullptr;
  DriverSurface* frame = new_surface(device->width, device->height, device->format);
  if (frame == nullptr) return nullptr;
  std::fill(frame->bits.begin(), frame->bits.end(), 0xFF);  // the screen starts white
  HSURF handle = engine().EngCreateDeviceSurface(reinterpret_cast<DHSURF>(frame),
                                                 SIZEL{device->width, device->height},
                                                 device->format);
  if (handle == nullptr) {
    delete_surface(frame);
    return nullptr;
  }
  device->frame_buffer = frame;
  device->frame_buffer_handle = handle;
  return handle;
}

VOID disable_surface(DHPDEV dhpdev) {
  DriverDevice* device = device_of(dhpdev);
  if (device == nullptr || device->frame_buffer == nullptr) return;
  if (engine().EngDeleteSurface != nullptr) engine().EngDeleteSurface(device->frame_buffer_handle);
  delete_surface(device->frame_buffer);
  device->frame_buffer = nullptr;
  device->frame_buffer_handle = nullptr;
}

HBITMAP create_device_bitmap(DHPDEV dhpdev, SIZEL sizl, ULONG iFormat) {
  DriverDevice* device = device_of(dhpdev);
  if (device == nullptr || engine().EngCreateDeviceBitmap == nullptr) return nullptr;
  if (iFormat != 0 && iFormat != device->format) return nullptr;  // the engine keeps those
  DriverSurface* surface = new_surface(sizl.cx, sizl.cy, device->format);
  if (surface == nullptr) return nullptr;
  HBITMAP handle =
      engine().EngCreateDeviceBitmap(reinterpret_cast<DHSURF>(surface), sizl, device->format);
  if (handle == nullptr) delete_surface(surface);
  return handle;
}

VOID delete_device_bitmap(DHSURF dhsurf) {
  if (DriverSurface* surface = surface_of(dhsurf)) delete_surface(surface);
}

BOOL realize_brush(BRUSHOBJ*, SURFOBJ*, SURFOBJ*, SURFOBJ*, XLATEOBJ*, ULONG) {
  return FALSE;  // solid brushes need no realisation; the driver draws no others
}

BOOL set_palette(DHPDEV, PALOBJ*, ULONG, ULONG) { return TRUE; }

ULONG set_pointer_shape(SURFOBJ* pso, SURFOBJ*, SURFOBJ*, XLATEOBJ*, LONG, LONG, LONG x, LONG y,
                        RECTL* prcl, FLONG) {
  move_pointer(pso, x, y, prcl);
  return 1;
}

VOID move_pointer(SURFOBJ* pso, LONG x, LONG y, RECTL*) {
  if (pso == nullptr) return;
  if (DriverDevice* device = device_of(pso->dhpdev)) device->pointer = POINT{x, y};
}

ULONG get_modes(HANDLE, ULONG cjSize, DEVMODEW* pdm) {
  static const DWORD sizes[][2] = {{240, 320}, {320, 240}, {176, 220}, {480, 640}, {640, 480}};
  static const DWORD depths[] = {16, 24, 32};
  std::vector<DEVMODEW> modes;
  for (DWORD depth : depths)
    for (const auto& size : sizes) {
      DEVMODEW mode{};
      mode.dmSize = sizeof(DEVMODEW);
      mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY;
      mode.dmBitsPerPel = depth;
      mode.dmPelsWidth = size[0];
      mode.dmPelsHeight = size[1];
      mode.dmDisplayFrequency = 60;
      modes.push_back(mode);
    }
  ULONG bytes = static_cast<ULONG>(modes.size() * sizeof(DEVMODEW));
  if (pdm == nullptr) return bytes;
  ULONG count = std::min<ULONG>(cjSize / sizeof(DEVMODEW), static_cast<ULONG>(modes.size()));
  std::memcpy(pdm, modes.data(), count * sizeof(DEVMODEW));
  return count * sizeof(DEVMODEW);
}

ULONG realize_color(USHORT, ULONG cEntries, ULONG* pPalette, ULONG rgbColor) {
  ULONG r = rgbColor & 0xFF, g = (rgbColor >> 8) & 0xFF, b = (rgbColor >> 16) & 0xFF;
  if (cEntries >= 3 && pPalette != nullptr && pPalette[0] == 0xF800)
    return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
  return (r << 16) | (g << 8) | b;
}

ULONG* get_masks(DHPDEV dhpdev) {
  DriverDevice* device = device_of(dhpdev);
  return device != nullptr ? device->masks : nullptr;
}

ULONG unrealize_color(USHORT, ULONG cEntries, ULONG* pPalette, ULONG iRealizedColor) {
  ULONG v = iRealizedColor;
  if (cEntries >= 3 && pPalette != nullptr && pPalette[0] == 0xF800) {
    ULONG r = ((v >> 11) & 0x1F) * 255 / 31, g = ((v >> 5) & 0x3F) * 255 / 63,
          b = (v & 0x1F) * 255 / 31;
    return r | (g << 8) | (b << 16);
  }
  return ((v >> 16) & 0xFF) | (v & 0xFF00) | ((v & 0xFF) << 16);
}

BOOL contrast_control(DHPDEV dhpdev, ULONG cmd, ULONG* pValue) {
  DriverDevice* device = device_of(dhpdev);
  if (device == nullptr || pValue == nullptr) return FALSE;
  if (cmd == 0)
    *pValue = device->contrast;  // query
  else
    device->contrast = *pValue;
  return TRUE;
}

VOID power_handler(DHPDEV dhpdev, BOOL bOff) {
  if (DriverDevice* device = device_of(dhpdev)) device->power_state = bOff ? 4 : 1;
}

}  // namespace host_display
