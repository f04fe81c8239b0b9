// GetDeviceCaps: the device's capabilities as its driver reported them at enable time, unless
// a value was set by hand.
#include "gdi/dc/device_context.h"
#include "gdi/display/device_caps_values.h"
#include "gdi/text/bitmap_font.h"

namespace host::gdi {
namespace {

int driver_value(const GDIINFO& caps, int index) {
  switch (index) {
    case DRIVERVERSION: return static_cast<int>(caps.ulVersion);
    case TECHNOLOGY: return static_cast<int>(caps.ulTechnology);
    case HORZSIZE: return static_cast<int>(caps.ulHorzSize);
    case VERTSIZE: return static_cast<int>(caps.ulVertSize);
    case HORZRES: return static_cast<int>(caps.ulHorzRes);
    case VERTRES: return static_cast<int>(caps.ulVertRes);
    case BITSPIXEL: return static_cast<int>(caps.cBitsPixel);
    case PLANES: return static_cast<int>(caps.cPlanes);
    case NUMBRUSHES:
    case NUMPENS: return -1;
    case NUMFONTS: return static_cast<int>(font_families().size());
    case NUMCOLORS: return caps.cBitsPixel <= 8 ? 1 << caps.cBitsPixel : -1;
    case CURVECAPS: return 1 | 8 | 256;  // circles, ellipses, rounded rectangles
    case LINECAPS: return LC_POLYLINE;
    case POLYGONALCAPS: return PC_POLYGON | PC_RECTANGLE;
    case TEXTCAPS: return static_cast<int>(caps.flTextCaps);
    case CLIPCAPS: return CP_RECTANGLE;
    case RASTERCAPS: return static_cast<int>(caps.flRaster);
    case ASPECTX: return static_cast<int>(caps.ulAspectX);
    case ASPECTY: return static_cast<int>(caps.ulAspectY);
    case ASPECTXY: return static_cast<int>(caps.ulAspectXY);
    case LOGPIXELSX: return static_cast<int>(caps.ulLogPixelsX);
    case LOGPIXELSY: return static_cast<int>(caps.ulLogPixelsY);
    case SIZEPALETTE: return caps.cBitsPixel <= 8 ? 1 << caps.cBitsPixel : 0;
    case COLORRES: return static_cast<int>(caps.ulDACRed + caps.ulDACGreen + caps.ulDACBlue);
    case SHADEBLENDCAPS: return SB_CONST_ALPHA | SB_PIXEL_ALPHA | SB_GRAD_RECT;
    default: return 0;
  }
}

}  // namespace
}  // namespace host::gdi

using namespace host::gdi;

int WINAPI GetDeviceCaps(HDC hdc, int nIndex) {
  GdiGuard guard(gdi_lock());
  DcRef dc = dc_from_handle(hdc);
  if (!dc) return 0;
  int value = 0;
  if (device_caps_value(nIndex, value)) return value;
  if (!dc->device) return 0;
  return driver_value(dc->device->caps, nIndex);
}

// The host's displays have no settable palette (their drivers run at 16 or more bits per
// pixel): the call fails, as it does on such a device.
UINT WINAPI GetSystemPaletteEntries(HDC, UINT, UINT, LPPALETTEENTRY) {
  SetLastError(ERROR_NOT_SUPPORTED);
  return 0;
}
