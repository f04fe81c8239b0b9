// The drawing utilities: colour models, raster-operation names, palette entries, bitmap bits,
// gradient fill and window centring.
#include <gtest/gtest.h>
#include <host/display_settings.h>
#include <host/graphics_process.h>
#include <host/registry_store.h>
#include <host/system_metrics.h>

#include <initializer_list>
#include <memory>
#include <vector>
#include <string>

#include <testing/device_root_fixture.h>
#include "qvl_pro_s.h"
#include "drawing_utilities.h"

namespace {

TEST(ColourModels, RgbToHslOfTheEdgeColours) {
  struct Case {
    COLORREF colour;
    int hue, lightness, saturation;
  };
  const Case cases[] = {
      {RGB(255, 0, 0), 1536, 127, 255},   // red: the full circle
      {RGB(255, 255, 0), 256, 127, 255},  // yellow
      {RGB(0, 255, 0), 512, 127, 255},    {RGB(0, 255, 255), 768, 127, 255},
      {RGB(0, 0, 255), 1024, 127, 255},   {RGB(255, 0, 255), 1280, 127, 255},
      {RGB(128, 128, 128), 0, 128, 0},    // grey
      {RGB(0, 0, 0), 0, 0, 0},
      {RGB(200, 100, 50), 86, 125, 153},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.colour);
    int hue = -1, lightness = -1, saturation = -1;
    rgb_to_hsl(c.colour, &hue, &lightness, &saturation);
    EXPECT_EQ(c.hue, hue);
    EXPECT_EQ(c.lightness, lightness);
    EXPECT_EQ(c.saturation, saturation);
  }
}

TEST(ColourModels, HslToRgbOfTheSixSectorStartsAndBlack) {
  struct Case {
    int hue, lightness, saturation;
    COLORREF colour;
  };
  const Case cases[] = {
      {0, 128, 255, RGB(255, 1, 1)},      {256, 128, 255, RGB(255, 255, 1)},  {512, 128, 255, RGB(1, 255, 1)},
      {768, 128, 255, RGB(1, 255, 255)},  {1024, 128, 255, RGB(1, 1, 255)},   {1280, 128, 255, RGB(255, 1, 255)},
      {1536, 128, 255, RGB(255, 1, 1)},   {384, 128, 255, RGB(128, 255, 1)},  {0, 0, 255, RGB(0, 0, 0)},
      {1792, 128, 255, RGB(0, 0, 0)},     {700, 128, 0, RGB(128, 128, 128)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "hue " << c.hue << " lightness " << c.lightness);
    EXPECT_EQ(c.colour, hsl_to_rgb(c.hue, c.lightness, c.saturation));
  }
}

class DrawingWithPrompts : public testing::Test {
 protected:
  void SetUp() override {
    // The display: its driver in the graphics process, as the phone boots it.
    ASSERT_TRUE(root.install("host_display.dll"));
    host::registry_reset();
    ASSERT_TRUE(host::registry_seed("[HKEY_LOCAL_MACHINE\\System\\GDI\\Drivers]\n\"Display\"=\"host_display.dll\"\n").ok());
    ASSERT_TRUE(host::start_graphics_process()) << "error " << GetLastError();
    root.write_file("Lang/PRO00044.INI",
                    "rop_SRCCOPY = source copy\r\n"
                    "rop_BLACKNESS = blackness\r\n"
                    "any_invert = any invert\r\n"
                    "rop_type3 = source and pattern\r\n");
    ASSERT_GT(qvlpro_LoadPrompts(44, u"\\Lang", 0, 0), 0);
  }
  void TearDown() override {
    host::stop_graphics_process();
    host::registry_reset();
    qvlpro_DeletePrompts();
    host::clear_device_caps_values();
    host::reset_system_settings();
  }
  host::testing::TemporaryDeviceRoot root{"drawing_utilities"};
};

std::u16string taken(WCHAR* text) {
  std::unique_ptr<WCHAR[]> owned(text);
  return text != nullptr ? std::u16string(text) : u"(null)";
}

TEST_F(DrawingWithPrompts, RasterOperationNamesByByteAndKind) {
  struct Case {
    BYTE operation, kind;
    const char16_t* name;
  };
  const Case cases[] = {{0xCC, 0, u"source copy"}, {0x00, 0, u"blackness"}, {0x12, 0, u"0X12"},
                        {0xCC, 128, u"any invert"}, {0x00, 3, u"source and pattern"}, {0xCC, 200, u""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.operation) << " kind " << int(c.kind));
    EXPECT_EQ(std::u16string(c.name), taken(rop_name(c.operation, c.kind)));
    EXPECT_EQ(std::u16string(c.name), taken(rop_name(static_cast<DWORD>(c.operation | (c.kind << 8)))));
  }
}

TEST_F(DrawingWithPrompts, PaletteEntriesOfAFourBitDeviceAreTheBuiltInSixteen) {
  HDC screen = CreateCompatibleDC(nullptr);
  ASSERT_NE(screen, nullptr);
  PALETTEENTRY entries[16];
  EXPECT_EQ(0u, device_palette_entries(screen, 0, 16, entries)) << "a 16-bit display has no settable palette";
  host::set_device_caps_value(BITSPIXEL, 4);
  host::set_device_caps_value(PLANES, 1);
  EXPECT_EQ(16u, device_palette_entries(screen, 0, 0, nullptr));
  memset(entries, 0xAB, sizeof(entries));
  ASSERT_EQ(16u, device_palette_entries(screen, 0, 16, entries));
  const COLORREF expected[16] = {RGB(0, 0, 0),       RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0),
                                 RGB(0, 0, 128),     RGB(128, 0, 128), RGB(0, 128, 128), RGB(128, 128, 128),
                                 RGB(192, 192, 192), RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(255, 255, 0),
                                 RGB(0, 0, 255),     RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255)};
  for (int i = 0; i < 16; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(expected[i], RGB(entries[i].peRed, entries[i].peGreen, entries[i].peBlue));
  }
  ASSERT_EQ(2u, device_palette_entries(screen, 14, 5, entries));
  EXPECT_EQ(RGB(255, 255, 255), RGB(entries[1].peRed, entries[1].peGreen, entries[1].peBlue));
  DeleteDC(screen);
}

TEST_F(DrawingWithPrompts, BitmapBitsOriginFollowsTheRowOrder) {
  HDC screen = CreateCompatibleDC(nullptr);
  for (LONG height : {4L, -4L}) {
    SCOPED_TRACE(height);
    BITMAPINFO info = {};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 3, height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(bitmap, nullptr);
    BYTE* start = nullptr;
    int stride = 0;
    ASSERT_TRUE(bitmap_bits_origin(bitmap, &start, &stride));
    EXPECT_EQ(height > 0 ? -12 : 12, stride);
    EXPECT_EQ(static_cast<BYTE*>(bits) + (height > 0 ? 36 : 0), start);
    DeleteObject(bitmap);
  }
  HBITMAP device_bitmap = CreateBitmap(4, 4, 1, 16, nullptr);
  ASSERT_NE(device_bitmap, nullptr);
  BYTE* start = nullptr;
  int stride = 0;
  EXPECT_FALSE(bitmap_bits_origin(device_bitmap, &start, &stride)) << "not a DIB section";
  EXPECT_FALSE(bitmap_bits_origin(nullptr, &start, &stride));
  DeleteObject(device_bitmap);
  DeleteDC(screen);
}

TEST_F(DrawingWithPrompts, GradientFillNeedsAMsimg32LibraryAndUsesItsFunction) {
  HDC memory = CreateCompatibleDC(nullptr);
  BITMAPINFO info = {};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), 8, -8, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(bitmap, nullptr);
  HGDIOBJ old = SelectObject(memory, bitmap);
  TRIVERTEX corners[2] = {{0, 0, 0xFF00, 0, 0, 0}, {8, 8, 0xFF00, 0, 0, 0}};
  GRADIENT_RECT rect = {0, 1};
  EXPECT_FALSE(gradient_fill(memory, corners, 2, &rect, 1, GRADIENT_FILL_RECT_H));
  EXPECT_NE(RGB(255, 0, 0), GetPixel(memory, 4, 4));
  ASSERT_TRUE(root.install("msimg32.dll"));
  EXPECT_TRUE(gradient_fill(memory, corners, 2, &rect, 1, GRADIENT_FILL_RECT_H));
  EXPECT_EQ(RGB(255, 0, 0), GetPixel(memory, 4, 4));
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
}

TEST_F(DrawingWithPrompts, CentreWindowPlacesTheWindowInTheMiddleOfTheWorkArea) {
  struct Case {
    RECT work;
    int width, height;
    POINT expected;
  };
  const Case cases[] = {{{0, 26, 240, 294}, 100, 60, {70, 130}}, {{10, 0, 110, 100}, 40, 20, {40, 40}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.work.top);
    RECT work = c.work;
    ASSERT_TRUE(SystemParametersInfoW(SPI_SETWORKAREA, 0, &work, 0));
    HWND window = CreateWindowExW(0, u"STATIC", u"", WS_POPUP, 3, 5, c.width, c.height, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    centre_window(window, FALSE);
    RECT placed = {};
    GetWindowRect(window, &placed);
    EXPECT_EQ(c.expected.x, placed.left);
    EXPECT_EQ(c.expected.y, placed.top);
    EXPECT_EQ(c.width, placed.right - placed.left);
    DestroyWindow(window);
  }
}

}  // namespace

namespace {

constexpr PALETTEENTRY target_colours[4] = {{0, 0, 0, 0}, {255, 0, 0, 0}, {0, 0, 255, 0}, {255, 255, 255, 0}};

HPALETTE palette_of(std::initializer_list<PALETTEENTRY> colours) {
  alignas(LOGPALETTE) BYTE storage[sizeof(LOGPALETTE) + 16 * sizeof(PALETTEENTRY)];
  auto* logical = reinterpret_cast<LOGPALETTE*>(storage);
  logical->palVersion = 0x300;
  logical->palNumEntries = static_cast<WORD>(colours.size());
  std::copy(colours.begin(), colours.end(), logical->palPalEntry);
  return CreatePalette(logical);
}

// A memory DC holding a DIB of `bits` per pixel whose colour table is the four target colours.
struct DibDc {
  explicit DibDc(WORD bits) {
    dc = CreateCompatibleDC(nullptr);
    struct {
      BITMAPINFOHEADER header;
      RGBQUAD colours[256];
    } format = {};
    format.header = {sizeof(BITMAPINFOHEADER), 4, 4, 1, bits, BI_RGB, 0, 0, 0, bits <= 8 ? 4u : 0u, 0};
    for (int i = 0; i < 4; ++i)
      format.colours[i] = {target_colours[i].peBlue, target_colours[i].peGreen, target_colours[i].peRed, 0};
    void* pixels = nullptr;
    bitmap = CreateDIBSection(dc, reinterpret_cast<BITMAPINFO*>(&format), DIB_RGB_COLORS, &pixels, nullptr, 0);
    old = SelectObject(dc, bitmap);
  }
  ~DibDc() {
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ old;
};

TEST_F(DrawingWithPrompts, PaletteIndexMapFindsTheNearestColourOfTheTarget) {
  HPALETTE palette = palette_of({{10, 10, 200, 0}, {240, 250, 250, 0}, {120, 0, 0, 0}, {200, 30, 30, 0}});
  DibDc eight_bits(8);
  BYTE map[8] = {};
  ASSERT_EQ(4, palette_index_map(eight_bits.dc, palette, map));
  EXPECT_EQ((std::vector<BYTE>{2, 3, 0, 1}), std::vector<BYTE>(map, map + 4));
  memset(map, 0, sizeof(map));
  ASSERT_EQ(4, guarded_palette_index_map(eight_bits.dc, palette, map));
  EXPECT_EQ((std::vector<BYTE>{2, 3, 0, 1}), std::vector<BYTE>(map, map + 4));
  DibDc true_colour(32);
  EXPECT_EQ(0, guarded_palette_index_map(true_colour.dc, palette, map)) << "more than 8 bits per pixel";
  EXPECT_EQ(0, guarded_palette_index_map(eight_bits.dc, nullptr, map));
  // Against a 4-bit device the target is its 16 built-in colours: pale blue is nearest blue (12).
  host::set_device_caps_value(BITSPIXEL, 4);
  host::set_device_caps_value(PLANES, 1);
  HDC device = CreateCompatibleDC(nullptr);
  ASSERT_EQ(4, palette_index_map(device, palette, map));
  EXPECT_EQ((std::vector<BYTE>{12, 15, 1, 9}), std::vector<BYTE>(map, map + 4));
  DeleteDC(device);
  DeleteObject(palette);
}

TEST_F(DrawingWithPrompts, ColourTablesComeFromThePaletteOrTheDevice) {
  HPALETTE palette = palette_of({{1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9, 0}});
  DibDc eight_bits(8);
  ASSERT_EQ(3u, copy_palette_to_dib(eight_bits.dc, nullptr, palette));
  RGBQUAD table[4] = {};
  ASSERT_EQ(4u, GetDIBColorTable(eight_bits.dc, 0, 4, table));
  EXPECT_EQ(3, table[0].rgbBlue);
  EXPECT_EQ(1, table[0].rgbRed);
  EXPECT_EQ(9, table[2].rgbBlue);
  EXPECT_EQ(255, table[3].rgbRed) << "the entries after the palette's stay";

  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colours[256];
  } format = {};
  auto* info = reinterpret_cast<BITMAPINFO*>(&format);
  format.header.biBitCount = 4;
  EXPECT_EQ(3u, colour_table_from_palette(nullptr, palette, info));
  EXPECT_EQ(6, info->bmiColors[1].rgbBlue);
  format.header.biBitCount = 24;
  EXPECT_EQ(0u, colour_table_from_palette(nullptr, palette, info)) << "no colour table";
  host::set_device_caps_value(BITSPIXEL, 4);
  host::set_device_caps_value(PLANES, 1);
  HDC device = CreateCompatibleDC(nullptr);
  format.header.biBitCount = 8;
  EXPECT_EQ(16u, colour_table_from_palette(device, nullptr, info)) << "the device's 16 colours";
  EXPECT_EQ(192, info->bmiColors[8].rgbGreen);
  DeleteDC(device);
  DeleteObject(palette);
}

TEST_F(DrawingWithPrompts, DeviceDibSectionTakesTheDevicesFormat) {
  HDC device = CreateCompatibleDC(nullptr);
  struct Case {
    int bits;
    DWORD image_size;
  };
  for (const Case& c : {Case{16, 5 * 3 * 2}, Case{32, 5 * 3 * 4}}) {
    SCOPED_TRACE(c.bits);
    host::set_device_caps_value(BITSPIXEL, c.bits);
    host::set_device_caps_value(PLANES, 1);
    void* bits = nullptr;
    HBITMAP section = device_dib_section(device, nullptr, 5, 3, &bits);
    ASSERT_NE(section, nullptr);
    EXPECT_NE(bits, nullptr);
    DIBSECTION seen = {};
    ASSERT_EQ(static_cast<int>(sizeof(seen)), GetObjectW(section, sizeof(seen), &seen));
    EXPECT_EQ(c.bits, seen.dsBmih.biBitCount);
    EXPECT_EQ(5, seen.dsBm.bmWidth);
    EXPECT_EQ(3, seen.dsBm.bmHeight);
    DeleteObject(section);
  }
  DeleteDC(device);
}

}  // namespace
