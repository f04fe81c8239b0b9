// The display: capabilities (settable), its device and modes, escapes to the driver, and the
// frame buffer written as PNG.
#include <host/display_escapes.h>
#include <host/display_settings.h>
#include <host/graphics_process.h>
#include <host/screenshot.h>

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "graphics_environment.h"

namespace {

using namespace gdi_test;

TEST(DeviceCaps, ReportTheDisplayAndTakeValuesSetByHand) {
  ScreenDc screen;
  struct Case {
    int index;
    int value;
  };
  const Case cases[] = {{HORZRES, 240},      {VERTRES, 320},   {BITSPIXEL, 16},
                        {PLANES, 1},         {LOGPIXELSX, 96}, {LOGPIXELSY, 96},
                        {TECHNOLOGY, DT_RASDISPLAY}, {NUMCOLORS, -1}, {HORZSIZE, 64}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(c.value, GetDeviceCaps(screen, c.index));
  }
  EXPECT_NE(0, GetDeviceCaps(screen, RASTERCAPS) & RC_BITBLT);
  host::set_device_caps_value(LOGPIXELSY, 131);
  EXPECT_EQ(131, GetDeviceCaps(screen, LOGPIXELSY));
  host::clear_device_caps_values();
  EXPECT_EQ(96, GetDeviceCaps(screen, LOGPIXELSY));
  SetLastError(sentinel_error);
  EXPECT_EQ(0, GetDeviceCaps(nullptr, HORZRES));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_HANDLE), GetLastError());
}

TEST(DisplaySettings, ModeSetByHandIsUsedWhenTheDisplayIsEnabled) {
  host::stop_graphics_process();
  host::set_display_settings({320, 240, 32, 120});
  ASSERT_TRUE(host::start_graphics_process());
  {
    ScreenDc screen;
    EXPECT_EQ(320, GetDeviceCaps(screen, HORZRES));
    EXPECT_EQ(240, GetDeviceCaps(screen, VERTRES));
    EXPECT_EQ(32, GetDeviceCaps(screen, BITSPIXEL));
    EXPECT_EQ(120, GetDeviceCaps(screen, LOGPIXELSX));
    RECT r{300, 200, 320, 240};
    HBRUSH brush = CreateSolidBrush(RGB(12, 34, 56));
    FillRect(screen, &r, brush);
    DeleteObject(brush);
    host::Screen shot = capture();
    EXPECT_EQ(320, shot.width);
    EXPECT_EQ(0x0C2238u, shot.at(319, 239)) << "32 bits keep every colour";
  }
  restart_graphics_process();
}

TEST(DisplayDevices, OneDisplayDeviceNamedByItsDriver) {
  DISPLAY_DEVICEW device{};
  device.cb = sizeof(device);
  ASSERT_TRUE(EnumDisplayDevicesW(nullptr, 0, &device, 0));
  EXPECT_EQ(std::u16string(u"DISPLAY"), std::u16string(device.DeviceName));
  EXPECT_EQ(std::u16string(u"host_display.dll"), std::u16string(device.DeviceString));
  EXPECT_EQ(static_cast<DWORD>(DISPLAY_DEVICE_ATTACHED_TO_DESKTOP | DISPLAY_DEVICE_PRIMARY_DEVICE),
            device.StateFlags);
  EXPECT_FALSE(EnumDisplayDevicesW(nullptr, 1, &device, 0));
  device.cb = 8;
  SetLastError(sentinel_error);
  EXPECT_FALSE(EnumDisplayDevicesW(nullptr, 0, &device, 0));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
}

TEST(DisplayModes, CurrentModeAndTheDriversModes) {
  DEVMODEW mode{};
  mode.dmSize = sizeof(mode);
  ASSERT_TRUE(EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode));
  EXPECT_EQ(240u, mode.dmPelsWidth);
  EXPECT_EQ(320u, mode.dmPelsHeight);
  EXPECT_EQ(16u, mode.dmBitsPerPel);
  DWORD count = 0;
  while (EnumDisplaySettingsW(nullptr, count, &mode)) ++count;
  EXPECT_GT(count, 1u);
  EXPECT_FALSE(EnumDisplaySettingsW(nullptr, count, &mode));
}

TEST(DisplayModes, ChangesAreTestedAgainstTheDriversModes) {
  DEVMODEW mode{};
  mode.dmSize = sizeof(mode);
  mode.dmFields = DM_DISPLAYQUERYORIENTATION;
  mode.dmDisplayOrientation = 0xFF;
  EXPECT_EQ(DISP_CHANGE_SUCCESSFUL, ChangeDisplaySettingsEx(nullptr, &mode, nullptr, 0, nullptr));
  EXPECT_EQ(static_cast<DWORD>(DMDO_0), mode.dmDisplayOrientation);
  struct Case {
    DWORD width;
    DWORD height;
    LONG result;
  };
  const Case cases[] = {{240, 320, DISP_CHANGE_SUCCESSFUL},
                        {320, 240, DISP_CHANGE_SUCCESSFUL},
                        {123, 45, DISP_CHANGE_BADMODE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    DEVMODEW wanted{};
    wanted.dmSize = sizeof(wanted);
    wanted.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
    wanted.dmPelsWidth = c.width;
    wanted.dmPelsHeight = c.height;
    EXPECT_EQ(c.result, ChangeDisplaySettingsEx(nullptr, &wanted, nullptr, CDS_TEST, nullptr));
  }
}

TEST(Escapes, TheDriverAnswersItsOwnEscapesAndRefusesOthers) {
  ScreenDc screen;
  auto supported = [&](ULONG code) {
    return ExtEscape(screen, QUERYESCSUPPORT, sizeof(code), reinterpret_cast<LPCSTR>(&code), 0,
                     nullptr);
  };
  EXPECT_EQ(1, supported(DRVESC_TEXT_BEGIN));
  EXPECT_EQ(1, supported(GETPOWERMANAGEMENT));
  EXPECT_EQ(0, supported(0x12345));
  EXPECT_EQ(0, ExtEscape(screen, 0x12345, 0, nullptr, 0, nullptr));
  VIDEO_POWER_MANAGEMENT power{sizeof(power), 1, VideoPowerOff};
  EXPECT_EQ(1, ExtEscape(screen, SETPOWERMANAGEMENT, sizeof(power),
                         reinterpret_cast<LPCSTR>(&power), 0, nullptr));
  VIDEO_POWER_MANAGEMENT state{};
  EXPECT_EQ(1, ExtEscape(screen, GETPOWERMANAGEMENT, 0, nullptr, sizeof(state),
                         reinterpret_cast<LPSTR>(&state)));
  EXPECT_EQ(static_cast<ULONG>(VideoPowerOff), state.PowerState);
  power.PowerState = VideoPowerOn;
  ExtEscape(screen, SETPOWERMANAGEMENT, sizeof(power), reinterpret_cast<LPCSTR>(&power), 0,
            nullptr);
  SetLastError(sentinel_error);
  EXPECT_EQ(0, ExtEscape(nullptr, QUERYESCSUPPORT, 0, nullptr, 0, nullptr));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_HANDLE), GetLastError());
}

TEST(Escapes, AnEscapeTheDriverDoesNotKnowIsAnsweredAsATestSetsIt) {
  ScreenDc screen;
  constexpr ULONG code = 0x4D41;
  ULONG out[3] = {0xAAAAAAAA, 0xAAAAAAAA, 0xAAAAAAAA};
  struct Case {
    const char* name;
    host::EscapeAnswer answer;
    int result;
    ULONG written[3];
  };
  const Case cases[] = {
      {"failing", {-1, {}}, -1, {0xAAAAAAAA, 0xAAAAAAAA, 0xAAAAAAAA}},
      {"two words", {1, {code, 6}}, 1, {code, 6, 0xAAAAAAAA}},
      {"more words than fit", {2, {7, 8, 9, 10}}, 2, {7, 8, 0xAAAAAAAA}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host::set_escape_answer(code, c.answer);
    std::fill(std::begin(out), std::end(out), 0xAAAAAAAA);
    EXPECT_EQ(c.result, ExtEscape(screen, code, 0, nullptr, 2 * sizeof(ULONG), reinterpret_cast<LPSTR>(out)));
    EXPECT_TRUE(std::equal(std::begin(out), std::end(out), std::begin(c.written)));
  }
  host::clear_escape_answers();
  EXPECT_EQ(0, ExtEscape(screen, code, 0, nullptr, sizeof(out), reinterpret_cast<LPSTR>(out)));
}

TEST(DisplayModes, TheCurrentModeKeepsTheDeviceNameAndFrequencyItIsGiven) {
  DEVMODEW mode{};
  mode.dmSize = sizeof(mode);
  ASSERT_TRUE(EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode));
  EXPECT_NE(0u, mode.dmFields & DM_DISPLAYFREQUENCY);
  EXPECT_EQ(60u, mode.dmDisplayFrequency);
  DEVMODEW original = mode;
  const std::u16string name(31, u'x');  // the whole room: 31 characters and the terminator
  std::copy(name.begin(), name.end(), mode.dmDeviceName);
  mode.dmDisplayFrequency = 59;
  EXPECT_EQ(DISP_CHANGE_SUCCESSFUL, ChangeDisplaySettingsEx(nullptr, &mode, nullptr, CDS_TEST, nullptr));
  DEVMODEW now{};
  now.dmSize = sizeof(now);
  EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &now);
  EXPECT_EQ(60u, now.dmDisplayFrequency) << "a test changes nothing";
  EXPECT_EQ(DISP_CHANGE_SUCCESSFUL, ChangeDisplaySettingsEx(nullptr, &mode, nullptr, 0, nullptr));
  EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &now);
  EXPECT_EQ(name, std::u16string(now.dmDeviceName));
  EXPECT_EQ(59u, now.dmDisplayFrequency);

  host::set_display_change_result(DISP_CHANGE_FAILED);
  EXPECT_EQ(DISP_CHANGE_FAILED, ChangeDisplaySettingsEx(nullptr, &original, nullptr, 0, nullptr));
  EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &now);
  EXPECT_EQ(59u, now.dmDisplayFrequency) << "a failed change keeps the mode";
  host::clear_display_change_result();
  EXPECT_EQ(DISP_CHANGE_SUCCESSFUL, ChangeDisplaySettingsEx(nullptr, &original, nullptr, 0, nullptr));
  EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &now);
  EXPECT_EQ(std::u16string(original.dmDeviceName), std::u16string(now.dmDeviceName));
  EXPECT_EQ(60u, now.dmDisplayFrequency);
}

// A red 10 x 10 square at the top left corner of a white screen.
void draw_red_square() {
  clear_screen();
  ScreenDc screen;
  RECT r{0, 0, 10, 10};
  HBRUSH brush = CreateSolidBrush(red);
  FillRect(screen, &r, brush);
  DeleteObject(brush);
}

TEST(Screenshot, FrameBufferIsWrittenAsAPng) {
  draw_red_square();
  std::filesystem::path file = device_root_folder() / "shot.png";
  ASSERT_TRUE(host::save_screenshot_on_device(u"\\shot.png"));
  FILE* in = std::fopen(file.c_str(), "rb");
  ASSERT_NE(nullptr, in);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_stdio(&image, in));
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
  std::fclose(in);
  EXPECT_EQ(240u, image.width);
  EXPECT_EQ(320u, image.height);
  EXPECT_EQ(255, pixels[0]);
  EXPECT_EQ(0, pixels[1]);
  EXPECT_EQ(255, pixels[3 * 20 + 1]) << "white beside the red square";
  EXPECT_FALSE(host::save_screenshot("/no/such/folder/shot.png"));
}

TEST(Screenshot, ScreenIsDarkWhileTheDisplayIsSwitchedOff) {
  draw_red_square();
  ScreenDc screen;
  auto set_power = [&](ULONG state) {
    VIDEO_POWER_MANAGEMENT power{sizeof(power), 1, state};
    return ExtEscape(screen, SETPOWERMANAGEMENT, sizeof(power), reinterpret_cast<LPCSTR>(&power), 0, nullptr);
  };
  ASSERT_EQ(1, set_power(VideoPowerOff));
  host::Screen dark;
  ASSERT_TRUE(host::capture_screen(dark));
  EXPECT_TRUE(std::all_of(dark.pixels.begin(), dark.pixels.end(), [](uint32_t p) { return p == 0; }))
      << "every pixel is black while the display is off";

  ASSERT_EQ(1, set_power(VideoPowerOn));
  host::Screen lit;
  ASSERT_TRUE(host::capture_screen(lit));
  EXPECT_EQ(0xFF0000u, lit.at(0, 0)) << "switched on, the screen shows what was drawn meanwhile";
  EXPECT_EQ(0xFFFFFFu, lit.at(20, 0));
}

// ---- The magnifying view ----

int magnifier_request(const std::vector<ULONG>& words, ULONG* out = nullptr, int out_words = 0) {
  ScreenDc screen;
  return ExtEscape(screen, static_cast<int>(MAGNIFYING_DRIVER_ESCAPE), static_cast<int>(words.size() * sizeof(ULONG)),
                   reinterpret_cast<LPCSTR>(words.data()), out_words * static_cast<int>(sizeof(ULONG)),
                   reinterpret_cast<LPSTR>(out));
}

// Puts the magnifier's prefix in front of the display device's name, or takes it away.
void switch_display_name(bool magnified) {
  DEVMODEW mode{};
  mode.dmSize = sizeof(mode);
  ASSERT_TRUE(EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode));
  std::u16string name(mode.dmDeviceName);
  std::u16string prefix = MAGNIFYING_DEVICE_PREFIX;
  if (magnified) name = prefix + name;
  else if (name.rfind(prefix, 0) == 0) name = name.substr(prefix.size());
  name.resize(std::min<size_t>(name.size(), 31));
  std::fill(std::begin(mode.dmDeviceName), std::end(mode.dmDeviceName), 0);
  std::copy(name.begin(), name.end(), mode.dmDeviceName);
  ASSERT_EQ(DISP_CHANGE_SUCCESSFUL, ChangeDisplaySettingsEx(nullptr, &mode, nullptr, 0, nullptr));
}

// Squares of 10 pixels, each of its own colour (exact in 16-bit pixels), so that every part of
// the screen looks different.
void draw_patchwork() {
  ScreenDc screen;
  for (int y = 0; y < 320; y += 10)
    for (int x = 0; x < 240; x += 10) {
      RECT r{x, y, x + 10, y + 10};
      HBRUSH brush = CreateSolidBrush(RGB((x * 8 / 10) & 0xF8, (y * 4 / 5) & 0xFC, ((x + y) * 4) & 0xF8));
      FillRect(screen, &r, brush);
      DeleteObject(brush);
    }
}

bool inside(const std::vector<RECT>& region, LONG x, LONG y) {
  for (const RECT& r : region)
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
  return false;
}

// The ring of `width` pixels around a row.
std::vector<RECT> ring_around(RECT row, LONG width) {
  return {{row.left - width, row.top - width, row.right + width, row.top},
          {row.left - width, row.bottom, row.right + width, row.bottom + width},
          {row.left - width, row.top, row.left, row.bottom},
          {row.right, row.top, row.right + width, row.bottom}};
}

std::vector<ULONG> region_request(ULONG handle, const std::vector<RECT>& region) {
  std::vector<ULONG> words{MAGNIFYING_REGION, handle, static_cast<ULONG>(region.size())};
  for (const RECT& r : region)
    words.insert(words.end(), {static_cast<ULONG>(r.left), static_cast<ULONG>(r.top), static_cast<ULONG>(r.right),
                               static_cast<ULONG>(r.bottom)});
  return words;
}

// Every shown pixel is the drawn pixel of the magnified part under it (each drawn pixel a
// square of factor x factor shown ones), or, under the highlight, the highlight's colour.
// Returns the number of mismatches (describing the first) and counts the highlighted pixels.
int compare_magnified(const host::Screen& shown, const host::Screen& drawn, POINT source_origin,
                      const std::vector<RECT>& highlight, uint32_t (*highlighted)(uint32_t), int* marked,
                      std::string* first) {
  int wrong = 0;
  *marked = 0;
  for (int y = 0; y < shown.height; ++y)
    for (int x = 0; x < shown.width; ++x) {
      LONG sx = source_origin.x + x / MAGNIFYING_DRIVER_FACTOR, sy = source_origin.y + y / MAGNIFYING_DRIVER_FACTOR;
      uint32_t expected = drawn.at(sx, sy);
      if (inside(highlight, sx, sy)) {
        expected = highlighted(expected);
        ++*marked;
      }
      if (shown.at(x, y) == expected) continue;
      if (wrong++ == 0)
        *first = "shown (" + std::to_string(x) + ", " + std::to_string(y) + ") from drawn (" + std::to_string(sx) +
                 ", " + std::to_string(sy) + ")";
    }
  return wrong;
}

TEST(MagnifyingView, TheDriverAnswersTheMagnifiersHandshakeAndRefusesMalformedRequests) {
  ULONG out[2] = {};
  EXPECT_EQ(1, magnifier_request({MAGNIFYING_HANDSHAKE, 0, MAGNIFYING_HANDSHAKE_YEAR}, out, 2));
  EXPECT_EQ(MAGNIFYING_DRIVER_ESCAPE, out[0]) << "the escape code echoed";
  EXPECT_EQ(6u, out[1]) << "the magnifier interface version";
  struct Refusal {
    const char* what;
    std::vector<ULONG> words;
    int out_words;
  } refusals[] = {
      {"another year", {MAGNIFYING_HANDSHAKE, 0, 2006}, 2},
      {"a short handshake", {MAGNIFYING_HANDSHAKE, 0}, 2},
      {"no room for the answer", {MAGNIFYING_HANDSHAKE, 0, MAGNIFYING_HANDSHAKE_YEAR}, 1},
      {"an unknown command", {77}, 2},
      {"nothing", {}, 2},
      {"a region of no object", {MAGNIFYING_REGION, 0xBAD, 0}, 0},
      {"a region with fewer rectangles than it counts", {MAGNIFYING_REGION, 1, 2, 0, 0, 10, 10}, 0},
      {"an appearance of another mode", {MAGNIFYING_APPEARANCE, 1, 255, 0, 0, 0, 0x1234}, 0},
      {"releasing no object", {MAGNIFYING_RELEASE_OBJECT, 0xBAD}, 0},
  };
  ULONG made = 0;
  ASSERT_EQ(1, magnifier_request({MAGNIFYING_MAKE_OBJECT}, &made, 1));
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.what);
    ULONG answer[2] = {0xAAAA, 0xAAAA};
    EXPECT_EQ(0, magnifier_request(refusal.words, answer, refusal.out_words));
  }
  EXPECT_EQ(1, magnifier_request({MAGNIFYING_RELEASE_OBJECT, made}));
  ScreenDc screen;
  ULONG code = MAGNIFYING_DRIVER_ESCAPE;
  EXPECT_EQ(1, ExtEscape(screen, QUERYESCSUPPORT, sizeof(code), reinterpret_cast<LPCSTR>(&code), 0, nullptr));
}

uint32_t full_red(uint32_t) { return rgb(red); }
uint32_t inverted(uint32_t pixel) { return pixel ^ 0xFFFFFF; }

// The magnifier switches the display device by its name: the display then shows the part of
// the screen around the highlight it gave last, twice as large, with the highlights laid over
// it, and follows the next highlight; the name switched back gives the plain screen again.
TEST(MagnifyingView, TheDisplayShowsTheScreenMagnifiedAroundTheHighlightWhileTheNameAsksForIt) {
  clear_screen();
  draw_patchwork();
  ULONG focus = 0;
  ASSERT_EQ(1, magnifier_request({MAGNIFYING_MAKE_OBJECT}, &focus, 1));
  ASSERT_EQ(1, magnifier_request({MAGNIFYING_APPEARANCE, focus, 255, red, red, red, MAGNIFYING_COLOURED}));
  const RECT row{70, 200, 170, 220};
  std::vector<RECT> ring = ring_around(row, 4);
  ASSERT_EQ(1, magnifier_request(region_request(focus, ring)));
  host::Screen drawn;
  ASSERT_TRUE(host::capture_drawn_screen(drawn));
  EXPECT_EQ(drawn.pixels, capture().pixels) << "without the name the display shows the screen as drawn";

  switch_display_name(true);
  host::Screen shown = capture();
  ASSERT_TRUE(host::capture_drawn_screen(drawn));
  // The ring's box is 66..174 by 196..224: centred on (120, 210), the magnified part of 120 by
  // 160 pixels begins at (60, 130).
  int marked = 0;
  std::string first;
  EXPECT_EQ(0, compare_magnified(shown, drawn, {60, 130}, ring, full_red, &marked, &first)) << first;
  EXPECT_EQ(4 * (2 * 108 * 4 + 2 * 20 * 4), marked) << "the whole ring, each pixel four times";
  // The focused row's first pixel, (70, 200), fills the shown square of two by two at (20, 140).
  for (POINT at : {POINT{20, 140}, POINT{21, 140}, POINT{20, 141}, POINT{21, 141}})
    EXPECT_EQ(drawn.at(70, 200), shown.at(at.x, at.y));

  // The highlight moves to a row at the top that is wider than the view, inverted: the view
  // shows the row's start (where its text begins), kept on the screen.
  const RECT top_row{20, 10, 240, 30};
  ASSERT_EQ(1, magnifier_request({MAGNIFYING_APPEARANCE, focus, 0, 0, 0, 0, MAGNIFYING_INVERSE}));
  ASSERT_EQ(1, magnifier_request(region_request(focus, {top_row})));
  shown = capture();
  EXPECT_EQ(0, compare_magnified(shown, drawn, {20, 0}, {top_row}, inverted, &marked, &first)) << first;
  EXPECT_EQ(120 * 2 * 20 * 2, marked);
  // The row's first pixel is the shown picture's first column.
  EXPECT_EQ(inverted(drawn.at(20, 10)), shown.at(0, 20));
  EXPECT_EQ(drawn.pixels, [] {
    host::Screen again;
    host::capture_drawn_screen(again);
    return again.pixels;
  }()) << "the highlight and the view leave the drawn screen as it was";

  // A box taller than the view (a column at the right): the view shows its top.
  const RECT column{200, 40, 230, 300};
  ASSERT_EQ(1, magnifier_request(region_request(focus, {column})));
  EXPECT_EQ(0, compare_magnified(capture(), drawn, {120, 40}, {column}, inverted, &marked, &first)) << first;

  // The object released: the view stays where it was, without the highlight.
  ASSERT_EQ(1, magnifier_request({MAGNIFYING_RELEASE_OBJECT, focus}));
  EXPECT_EQ(0, compare_magnified(capture(), drawn, {120, 40}, {}, inverted, &marked, &first)) << first;

  switch_display_name(false);
  EXPECT_EQ(drawn.pixels, capture().pixels) << "the plain screen again";
}

}  // namespace
