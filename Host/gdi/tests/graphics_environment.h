// The graphics process for the engine's tests: a temporary device root holding the display
// driver and the test programs and libraries, a registry that names the driver, and gwes.exe
// started once for the whole test program.
#pragma once

#include <windows.h>

#include <host/screenshot.h>

#include <filesystem>
#include <string>

namespace gdi_test {

// A value no call under test sets, so that a test sees whether the last error was touched.
constexpr DWORD sentinel_error = 0xDEADBEEF;

std::filesystem::path device_root_folder();
// Names the display driver in the registry under `value_name` ("Display" or "MainDisplay")
// and nothing else.
void name_display_driver(const char16_t* value_name, const std::u16string& file);
// Restores the test program's graphics process after a test stopped or changed it.
void restart_graphics_process();

// The screen as the frame buffer holds it now.
host::Screen capture();

// Pure colours survive the display's 16-bit pixels unchanged.
constexpr COLORREF red = RGB(255, 0, 0);
constexpr COLORREF green = RGB(0, 255, 0);
constexpr COLORREF blue = RGB(0, 0, 255);
constexpr COLORREF black = RGB(0, 0, 0);
constexpr COLORREF white = RGB(255, 255, 255);
// The screen's 0x00RRGGBB of a COLORREF.
constexpr uint32_t rgb(COLORREF c) {
  return (uint32_t{GetRValue(c)} << 16) | (uint32_t{GetGValue(c)} << 8) | GetBValue(c);
}

// A device context of the whole screen, given back at the end of the scope.
class ScreenDc {
 public:
  ScreenDc() : dc_(GetDC(nullptr)) {}
  ~ScreenDc() { ReleaseDC(nullptr, dc_); }
  ScreenDc(const ScreenDc&) = delete;
  ScreenDc& operator=(const ScreenDc&) = delete;
  operator HDC() const { return dc_; }

 private:
  HDC dc_;
};

// Paints the whole screen white.
void clear_screen();

}  // namespace gdi_test
