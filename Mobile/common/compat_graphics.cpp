// Display settings, brushes, the graphics calls the platform lacks, and the display's power.
#include "compatibility.h"

namespace {

constexpr ULONG POWER_RECORD_VERSION = 1;

}  // namespace

LONG ce_ChangeDisplaySettings(LPDEVMODEW mode, DWORD flags) {
  return ChangeDisplaySettingsEx(nullptr, mode, nullptr, flags, nullptr);
}

HBRUSH ce_CreateHatchBrush(int, COLORREF colour) { return CreateSolidBrush(colour); }

int ce_GetDIBits(HDC, HBITMAP, UINT, UINT, LPVOID, LPBITMAPINFO, UINT) { return 0; }

int ce_SetMapMode(HDC, int) { return 0; }

HRGN ce_CreateEllipticRgn(int, int, int, int) { return nullptr; }

HRGN ce_CreatePolygonRgn(const POINT*, int, int) { return nullptr; }

void set_screen_power(BOOL on) {
  VIDEO_POWER_MANAGEMENT request = {sizeof(VIDEO_POWER_MANAGEMENT), POWER_RECORD_VERSION,
                                    static_cast<ULONG>(on ? VideoPowerOn : VideoPowerOff)};
  static_assert(sizeof(VIDEO_POWER_MANAGEMENT) == 12, "the power record is three 32-bit words");
  HDC screen = GetDC(nullptr);
  ExtEscape(screen, SETPOWERMANAGEMENT, sizeof(request), reinterpret_cast<LPCSTR>(&request), 0,
            nullptr);
  ReleaseDC(nullptr, screen);
}
