// Graphics objects: pens, brushes, fonts and bitmaps as GetObjectW describes them, stock
// objects, and bitmaps whose bits the engine keeps drawn through the display driver.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gdi/gdi_objects.h"
#include "graphics_environment.h"

namespace {

using namespace gdi_test;

TEST(Objects, GetObjectDescribesEachKind) {
  HPEN pen = CreatePen(PS_DASH, 3, red);
  LOGPEN logical_pen{};
  EXPECT_EQ(static_cast<int>(sizeof(LOGPEN)), GetObjectW(pen, sizeof(logical_pen), &logical_pen));
  EXPECT_EQ(static_cast<UINT>(PS_DASH), logical_pen.lopnStyle);
  EXPECT_EQ(3, logical_pen.lopnWidth.x);
  EXPECT_EQ(red, logical_pen.lopnColor);
  EXPECT_EQ(static_cast<int>(sizeof(LOGPEN)), GetObjectW(pen, 0, nullptr));

  HBRUSH brush = CreateSolidBrush(blue);
  LOGBRUSH logical_brush{};
  GetObjectW(brush, sizeof(logical_brush), &logical_brush);
  EXPECT_EQ(static_cast<UINT>(BS_SOLID), logical_brush.lbStyle);
  EXPECT_EQ(blue, logical_brush.lbColor);

  LOGFONTW asked{};
  asked.lfHeight = -11;
  asked.lfItalic = TRUE;
  HFONT font = CreateFontIndirectW(&asked);
  LOGFONTW font_seen{};
  EXPECT_EQ(static_cast<int>(sizeof(LOGFONTW)), GetObjectW(font, sizeof(font_seen), &font_seen));
  EXPECT_EQ(-11, font_seen.lfHeight);
  EXPECT_EQ(TRUE, font_seen.lfItalic);

  HBITMAP bitmap = CreateBitmap(17, 3, 1, 1, nullptr);
  BITMAP bitmap_seen{};
  EXPECT_EQ(static_cast<int>(sizeof(BITMAP)), GetObjectW(bitmap, sizeof(bitmap_seen), &bitmap_seen));
  EXPECT_EQ(17, bitmap_seen.bmWidth);
  EXPECT_EQ(4, bitmap_seen.bmWidthBytes) << "rows of device bitmaps are padded to 16 bits";
  EXPECT_EQ(1, bitmap_seen.bmBitsPixel);

  SetLastError(sentinel_error);
  EXPECT_EQ(0, GetObjectW(reinterpret_cast<HGDIOBJ>(0x4321), 0, nullptr));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_HANDLE), GetLastError());
  for (HGDIOBJ object : {static_cast<HGDIOBJ>(pen), static_cast<HGDIOBJ>(brush),
                         static_cast<HGDIOBJ>(font), static_cast<HGDIOBJ>(bitmap)})
    EXPECT_TRUE(DeleteObject(object));
}

TEST(Objects, DibSectionsDescribeTheirBitsAndHeader) {
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), 5, 4, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(nullptr, dib);
  ASSERT_NE(nullptr, bits);
  DIBSECTION section{};
  EXPECT_EQ(static_cast<int>(sizeof(DIBSECTION)), GetObjectW(dib, sizeof(section), &section));
  EXPECT_EQ(bits, section.dsBm.bmBits);
  EXPECT_EQ(16, section.dsBm.bmWidthBytes);
  EXPECT_EQ(4, section.dsBmih.biHeight);
  EXPECT_EQ(24, section.dsBm.bmBitsPixel);
  DeleteObject(dib);
  struct Bad {
    const char* name;
    BITMAPINFOHEADER header;
  };
  const Bad bad[] = {{"zero width", {sizeof(BITMAPINFOHEADER), 0, 4, 1, 24, BI_RGB, 0, 0, 0, 0, 0}},
                     {"odd depth", {sizeof(BITMAPINFOHEADER), 4, 4, 1, 7, BI_RGB, 0, 0, 0, 0, 0}},
                     {"run-length", {sizeof(BITMAPINFOHEADER), 4, 4, 1, 8, BI_RLE8, 0, 0, 0, 0, 0}}};
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.name);
    info.bmiHeader = b.header;
    SetLastError(sentinel_error);
    EXPECT_EQ(nullptr, CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
  }
}

TEST(Objects, StockObjectsStayAfterDeleteObject) {
  HGDIOBJ black = GetStockObject(BLACK_BRUSH);
  ASSERT_NE(nullptr, black);
  EXPECT_EQ(black, GetStockObject(BLACK_BRUSH));
  EXPECT_TRUE(DeleteObject(black));
  EXPECT_EQ(static_cast<DWORD>(OBJ_BRUSH), GetObjectType(black));
  EXPECT_EQ(static_cast<DWORD>(OBJ_PEN), GetObjectType(GetStockObject(NULL_PEN)));
  EXPECT_EQ(static_cast<DWORD>(OBJ_FONT), GetObjectType(GetStockObject(SYSTEM_FONT)));
  SetLastError(sentinel_error);
  EXPECT_EQ(nullptr, GetStockObject(9));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
}

// The table answers a handle it was just asked for without a search: an object deleted right
// after its look-up is gone at once, and the objects around it are still found.
TEST(Objects, AnObjectDeletedRightAfterItWasLookedUpIsGoneAndTheOthersStay) {
  HDC kept = CreateCompatibleDC(nullptr);
  HDC doomed = CreateCompatibleDC(nullptr);
  HRGN region = CreateRectRgn(1, 2, 30, 40);
  ASSERT_NE(nullptr, kept);
  ASSERT_NE(nullptr, doomed);
  SetBkColor(kept, red);
  SetBkColor(doomed, green);
  EXPECT_EQ(green, GetBkColor(doomed));
  EXPECT_TRUE(DeleteDC(doomed));
  SetLastError(sentinel_error);
  EXPECT_EQ(CLR_INVALID, GetBkColor(doomed));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_HANDLE), GetLastError());
  TEXTMETRICW metrics{};
  EXPECT_FALSE(GetTextMetricsW(doomed, &metrics));
  WCHAR face[LF_FACESIZE] = {};
  EXPECT_EQ(0, GetTextFaceW(doomed, LF_FACESIZE, face));
  EXPECT_EQ(red, GetBkColor(kept));

  RECT box{};
  EXPECT_EQ(SIMPLEREGION, GetRgnBox(region, &box));
  EXPECT_TRUE(DeleteObject(region));
  EXPECT_EQ(0u, GetObjectType(region));
  HRGN next = CreateRectRgn(5, 6, 7, 8);
  EXPECT_NE(region, next);
  EXPECT_EQ(SIMPLEREGION, GetRgnBox(next, &box));
  EXPECT_EQ(5, box.left);
  EXPECT_EQ(8, box.bottom);
  EXPECT_TRUE(DeleteObject(next));
  EXPECT_TRUE(DeleteDC(kept));
}

// Contexts found lately are answered from a place chosen by the handle's value: two contexts
// that share a place answer each their own state in turn, another kind of object in a
// context's place is no context, and a context deleted leaves its place empty.
TEST(Objects, ContextsSharingARecentPlaceAnswerEachTheirOwnState) {
  HDC first = CreateCompatibleDC(nullptr);
  ASSERT_NE(nullptr, first);
  auto shares_place = [first](HGDIOBJ object) {
    return &host::gdi::recent_object_place(object) == &host::gdi::recent_object_place(first);
  };
  std::vector<HDC> other_contexts;
  std::vector<HGDIOBJ> other_regions;
  HDC second = nullptr;
  for (int i = 0; i < 64 && second == nullptr; ++i) {
    HDC candidate = CreateCompatibleDC(nullptr);
    if (shares_place(candidate)) second = candidate;
    else other_contexts.push_back(candidate);
  }
  HRGN region = nullptr;
  for (int i = 0; i < 64 && region == nullptr; ++i) {
    HRGN candidate = CreateRectRgn(0, 0, i + 1, i + 1);
    if (shares_place(candidate)) region = candidate;
    else other_regions.push_back(candidate);
  }
  ASSERT_NE(nullptr, region);
  ASSERT_NE(nullptr, second);
  SetBkColor(first, red);
  SetBkColor(second, green);
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(red, GetBkColor(first));
    EXPECT_EQ(green, GetBkColor(second));
    for (int ask = 0; ask < 2; ++ask) {  // the second time the region holds the place
      SetLastError(sentinel_error);
      EXPECT_EQ(CLR_INVALID, GetBkColor(reinterpret_cast<HDC>(region)));
      EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_HANDLE), GetLastError());
    }
  }
  EXPECT_EQ(green, GetBkColor(second));
  EXPECT_TRUE(DeleteDC(second));
  SetLastError(sentinel_error);
  EXPECT_EQ(CLR_INVALID, GetBkColor(second));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_HANDLE), GetLastError());
  EXPECT_EQ(red, GetBkColor(first));
  for (HDC other : other_contexts) DeleteDC(other);
  for (HGDIOBJ other : other_regions) DeleteObject(other);
  EXPECT_TRUE(DeleteObject(region));
  EXPECT_TRUE(DeleteDC(first));
}

// Each font keeps its metrics: two fonts asked in turn answer each their own.
TEST(Objects, FontsSelectedInTurnReportTheirOwnMetricsAndFace) {
  HDC dc = CreateCompatibleDC(nullptr);
  LOGFONTW small{};
  small.lfHeight = -10;
  std::memcpy(small.lfFaceName, u"Phone Mono", sizeof(u"Phone Mono"));
  LOGFONTW large = small;
  large.lfHeight = -24;
  large.lfWeight = FW_BOLD;
  large.lfUnderline = TRUE;
  std::memcpy(large.lfFaceName, u"Phone Sans", sizeof(u"Phone Sans"));
  HFONT small_font = CreateFontIndirectW(&small);
  HFONT large_font = CreateFontIndirectW(&large);
  TEXTMETRICW first{}, second{}, again{};
  WCHAR face[LF_FACESIZE] = {};
  HGDIOBJ original = SelectObject(dc, small_font);
  ASSERT_TRUE(GetTextMetricsW(dc, &first));
  EXPECT_EQ(11, GetTextFaceW(dc, LF_FACESIZE, face));
  EXPECT_EQ(std::u16string(u"Phone Mono"), std::u16string(face));
  SelectObject(dc, large_font);
  ASSERT_TRUE(GetTextMetricsW(dc, &second));
  EXPECT_EQ(11, GetTextFaceW(dc, LF_FACESIZE, face));
  EXPECT_EQ(std::u16string(u"Phone Sans"), std::u16string(face));
  EXPECT_LT(first.tmHeight, second.tmHeight);
  EXPECT_EQ(FW_NORMAL, first.tmWeight);
  EXPECT_EQ(FW_BOLD, second.tmWeight);
  EXPECT_EQ(0, first.tmUnderlined);
  EXPECT_EQ(1, second.tmUnderlined);
  SelectObject(dc, small_font);
  ASSERT_TRUE(GetTextMetricsW(dc, &again));
  EXPECT_EQ(0, std::memcmp(&first, &again, sizeof(first)));
  SelectObject(dc, original);
  DeleteObject(small_font);
  DeleteObject(large_font);
  DeleteDC(dc);
}

TEST(Objects, SystemColourBrushIsOneStockBrushOfTheColour) {
  HBRUSH brush = GetSysColorBrush(COLOR_WINDOW);
  ASSERT_NE(nullptr, brush);
  EXPECT_EQ(brush, GetSysColorBrush(COLOR_WINDOW));
  LOGBRUSH seen{};
  GetObjectW(brush, sizeof(seen), &seen);
  EXPECT_EQ(GetSysColor(COLOR_WINDOW) & 0xFFFFFF, seen.lbColor);
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_EQ(static_cast<DWORD>(OBJ_BRUSH), GetObjectType(brush));
}

TEST(Objects, OnlyTheColoursTheDeviceHasHaveBrushes) {
  EXPECT_NE(nullptr, GetSysColorBrush((C_SYS_COLORS - 1) | SYS_COLOR_INDEX_FLAG));
  EXPECT_NE(nullptr, GetSysColorBrush(C_SYS_COLORS - 1));
  EXPECT_EQ(nullptr, GetSysColorBrush(C_SYS_COLORS | SYS_COLOR_INDEX_FLAG));
  EXPECT_EQ(nullptr, GetSysColorBrush(70 | SYS_COLOR_INDEX_FLAG));
  EXPECT_EQ(nullptr, GetSysColorBrush(-1));
}

TEST(Objects, IndexedBitmapsAreDrawnThroughTheirColourTable) {
  ScreenDc screen;
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colors[2];
  } info{{sizeof(BITMAPINFOHEADER), 8, -1, 1, 8, BI_RGB, 0, 0, 0, 2, 0},
         {{0, 0, 0, 0}, {0, 255, 0, 0}}};
  BYTE* bits = nullptr;
  HBITMAP dib = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS,
                                 reinterpret_cast<void**>(&bits), nullptr, 0);
  ASSERT_NE(nullptr, dib);
  HDC memory = CreateCompatibleDC(screen);
  SelectObject(memory, dib);
  RGBQUAD table[4] = {};
  EXPECT_EQ(2u, GetDIBColorTable(memory, 0, 4, table));
  EXPECT_EQ(255, table[1].rgbGreen);
  HBRUSH brush = CreateSolidBrush(RGB(0, 250, 0));
  RECT r{2, 0, 4, 1};
  FillRect(memory, &r, brush);
  EXPECT_EQ(0, bits[1]);
  EXPECT_EQ(1, bits[2]) << "the nearest entry of the table";
  EXPECT_EQ(1, bits[3]);
  RGBQUAD red_entry{0, 0, 255, 0};
  EXPECT_EQ(1u, SetDIBColorTable(memory, 1, 1, &red_entry));
  clear_screen();
  BitBlt(screen, 0, 0, 8, 1, memory, 0, 0, SRCCOPY);
  EXPECT_EQ(rgb(red), capture().at(2, 0));
  EXPECT_EQ(rgb(black), capture().at(1, 0));
  DeleteObject(brush);
  DeleteDC(memory);
  DeleteObject(dib);
}

TEST(Objects, MonochromeBitmapsTakeColoursByTheBackgroundColour) {
  ScreenDc screen;
  clear_screen();
  HBITMAP mono = CreateBitmap(4, 1, 1, 1, nullptr);
  HDC memory = CreateCompatibleDC(screen);
  SelectObject(memory, mono);
  SetPixel(screen, 0, 0, red);
  SetPixel(screen, 1, 0, blue);
  SetBkColor(screen, red);  // red pixels of the source become white (1)
  EXPECT_TRUE(BitBlt(memory, 0, 0, 4, 1, screen, 0, 0, SRCCOPY));
  SetBkColor(screen, white);
  BITMAP seen{};
  GetObjectW(mono, sizeof(seen), &seen);
  EXPECT_EQ(RGB(255, 255, 255), GetPixel(memory, 0, 0));
  EXPECT_EQ(RGB(0, 0, 0), GetPixel(memory, 1, 0));
  DeleteDC(memory);
  DeleteObject(mono);
}

}  // namespace

namespace {

// A logical palette of three colours: its entries read back, the nearest colour found, and
// selected into a memory DC in place of the stock default palette; errors pinned.
TEST(Palettes, LogicalPaletteEntriesNearestIndexAndSelection) {
  alignas(LOGPALETTE) BYTE storage[sizeof(LOGPALETTE) + 2 * sizeof(PALETTEENTRY)];
  auto* logical = reinterpret_cast<LOGPALETTE*>(storage);
  logical->palVersion = 0x300;
  logical->palNumEntries = 3;
  const PALETTEENTRY colours[3] = {{0, 0, 0, 0}, {250, 10, 10, 0}, {20, 20, 240, 0}};
  std::memcpy(logical->palPalEntry, colours, sizeof(colours));
  HPALETTE palette = CreatePalette(logical);
  ASSERT_NE(palette, nullptr);
  EXPECT_EQ(static_cast<DWORD>(OBJ_PAL), GetObjectType(palette));
  WORD count = 0;
  EXPECT_EQ(static_cast<int>(sizeof(WORD)), GetObjectW(palette, sizeof(count), &count));
  EXPECT_EQ(3, count);

  EXPECT_EQ(3u, GetPaletteEntries(palette, 0, 0, nullptr));
  PALETTEENTRY read[3];
  std::memset(read, 0xAB, sizeof(read));
  ASSERT_EQ(2u, GetPaletteEntries(palette, 1, 5, read));
  EXPECT_EQ(250, read[0].peRed);
  EXPECT_EQ(240, read[1].peBlue);
  EXPECT_EQ(0xAB, read[2].peRed) << "nothing written past the entries";
  EXPECT_EQ(0u, GetPaletteEntries(palette, 3, 1, read));

  struct Case {
    COLORREF colour;
    UINT index;
  };
  for (const Case& c : {Case{RGB(255, 0, 0), 1}, Case{RGB(0, 0, 200), 2}, Case{RGB(30, 30, 30), 0}}) {
    SCOPED_TRACE(c.colour);
    EXPECT_EQ(c.index, GetNearestPaletteIndex(palette, c.colour));
  }

  HDC memory = CreateCompatibleDC(nullptr);
  HPALETTE stock = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
  ASSERT_NE(stock, nullptr);
  EXPECT_EQ(16u, GetPaletteEntries(stock, 0, 0, nullptr));
  EXPECT_EQ(stock, SelectPalette(memory, palette, FALSE));
  EXPECT_EQ(0u, RealizePalette(memory)) << "no settable palette: nothing mapped";
  EXPECT_EQ(palette, SelectPalette(memory, stock, FALSE));

  SetLastError(0xBEEF);
  EXPECT_EQ(CLR_INVALID, GetNearestPaletteIndex(nullptr, 0));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_HANDLE), GetLastError());
  logical->palVersion = 0x200;
  SetLastError(0xBEEF);
  EXPECT_EQ(nullptr, CreatePalette(logical));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
  EXPECT_EQ(nullptr, SelectPalette(memory, reinterpret_cast<HPALETTE>(memory), FALSE));
  PALETTEENTRY system[4];
  EXPECT_EQ(0u, GetSystemPaletteEntries(memory, 0, 4, system));
  DeleteDC(memory);
  DeleteObject(palette);
}

}  // namespace
