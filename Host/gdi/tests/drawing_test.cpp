// Drawing through the display driver lands in the frame buffer: fills, shapes, lines, blits
// between memory bitmaps and the screen, blending, gradients and single pixels.
#include <gtest/gtest.h>

#include "graphics_environment.h"

namespace {

using namespace gdi_test;

class Drawing : public testing::Test {
 protected:
  void SetUp() override { clear_screen(); }
  void TearDown() override {
    SelectObject(screen, GetStockObject(BLACK_PEN));
    SelectObject(screen, GetStockObject(WHITE_BRUSH));
  }
  // A memory context with a 32-bit DIB section whose pixels the test reads directly.
  HDC dib_context(int width, int height, uint32_t** bits) {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS,
                                      reinterpret_cast<void**>(bits), nullptr, 0);
    HDC dc = CreateCompatibleDC(screen);
    SelectObject(dc, bitmap);
    return dc;
  }
  void delete_dib_context(HDC dc) {
    HGDIOBJ bitmap = GetCurrentObject(dc, OBJ_BITMAP);
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
  ScreenDc screen;
};

TEST_F(Drawing, FillRectPaintsExactlyItsRectangle) {
  RECT r{10, 20, 30, 25};
  HBRUSH brush = CreateSolidBrush(red);
  ASSERT_NE(0, FillRect(screen, &r, brush));
  DeleteObject(brush);
  host::Screen shot = capture();
  EXPECT_EQ(rgb(red), shot.at(10, 20));
  EXPECT_EQ(rgb(red), shot.at(29, 24));
  EXPECT_EQ(rgb(white), shot.at(30, 24));
  EXPECT_EQ(rgb(white), shot.at(29, 25));
  EXPECT_EQ(rgb(white), shot.at(9, 20));
}

TEST_F(Drawing, FillRectTakesASystemColourIndexInPlaceOfABrush) {
  RECT r{0, 0, 4, 4};
  EXPECT_NE(0, FillRect(screen, &r, reinterpret_cast<HBRUSH>(COLOR_WINDOWTEXT + 1)));
  EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT) & 0xFFFFFF, GetPixel(screen, 1, 1));
  SetLastError(sentinel_error);
  EXPECT_EQ(0, FillRect(screen, &r, reinterpret_cast<HBRUSH>(0x123456)));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_HANDLE), GetLastError());
}

TEST_F(Drawing, PatBltAppliesItsRasterOperation) {
  struct Case {
    DWORD rop;
    COLORREF before;
    COLORREF after;
  };
  const Case cases[] = {{PATCOPY, white, red},    {BLACKNESS, white, black},
                        {WHITENESS, red, white},  {DSTINVERT, red, RGB(0, 255, 255)},
                        {PATINVERT, blue, RGB(255, 0, 255)}};
  HBRUSH brush = CreateSolidBrush(red);
  SelectObject(screen, brush);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rop);
    SetPixel(screen, 50, 50, c.before);
    EXPECT_TRUE(PatBlt(screen, 50, 50, 1, 1, c.rop));
    EXPECT_EQ(c.after, GetPixel(screen, 50, 50));
  }
  SetLastError(sentinel_error);
  EXPECT_FALSE(PatBlt(screen, 0, 0, 1, 1, SRCCOPY)) << "a pattern blit reads no source";
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
  SelectObject(screen, GetStockObject(WHITE_BRUSH));
  DeleteObject(brush);
}

TEST_F(Drawing, RectangleHasAPenOutlineAndABrushInside) {
  HPEN pen = CreatePen(PS_SOLID, 1, blue);
  HBRUSH brush = CreateSolidBrush(red);
  SelectObject(screen, pen);
  SelectObject(screen, brush);
  EXPECT_TRUE(Rectangle(screen, 10, 10, 20, 16));
  host::Screen shot = capture();
  EXPECT_EQ(rgb(blue), shot.at(10, 10));
  EXPECT_EQ(rgb(blue), shot.at(19, 15));
  EXPECT_EQ(rgb(red), shot.at(11, 11));
  EXPECT_EQ(rgb(red), shot.at(18, 14));
  EXPECT_EQ(rgb(white), shot.at(20, 15));
  SelectObject(screen, GetStockObject(NULL_PEN));
  EXPECT_TRUE(Rectangle(screen, 30, 10, 40, 16));
  shot = capture();
  EXPECT_EQ(rgb(red), shot.at(30, 10));
  EXPECT_EQ(rgb(white), shot.at(39, 15)) << "without a pen the right and bottom edges stay";
  DeleteObject(pen);
  DeleteObject(brush);
}

TEST_F(Drawing, LinesLeaveOutTheirLastPointAndMoveTheCurrentPosition) {
  HPEN pen = CreatePen(PS_SOLID, 1, red);
  SelectObject(screen, pen);
  MoveToEx(screen, 10, 30, nullptr);
  EXPECT_TRUE(LineTo(screen, 20, 30));
  EXPECT_TRUE(LineTo(screen, 20, 40));
  POINT at{};
  GetCurrentPositionEx(screen, &at);
  EXPECT_EQ(20, at.x);
  EXPECT_EQ(40, at.y);
  POINT diagonal[] = {{50, 50}, {55, 55}};
  EXPECT_TRUE(Polyline(screen, diagonal, 2));
  host::Screen shot = capture();
  EXPECT_EQ(rgb(red), shot.at(10, 30));
  EXPECT_EQ(rgb(red), shot.at(19, 30));
  EXPECT_EQ(rgb(red), shot.at(20, 30)) << "the second line starts there";
  EXPECT_EQ(rgb(red), shot.at(20, 39));
  EXPECT_EQ(rgb(white), shot.at(20, 40));
  for (int i = 0; i < 5; ++i) EXPECT_EQ(rgb(red), shot.at(50 + i, 50 + i));
  EXPECT_EQ(rgb(white), shot.at(55, 55));
  DeleteObject(pen);
}

TEST_F(Drawing, EllipseAndPolygonFillTheirInsides) {
  HBRUSH brush = CreateSolidBrush(green);
  SelectObject(screen, brush);
  SelectObject(screen, GetStockObject(NULL_PEN));
  EXPECT_TRUE(Ellipse(screen, 100, 100, 140, 120));
  POINT triangle[] = {{10, 100}, {50, 100}, {10, 140}};
  EXPECT_TRUE(Polygon(screen, triangle, 3));
  host::Screen shot = capture();
  EXPECT_EQ(rgb(green), shot.at(120, 110));
  EXPECT_EQ(rgb(white), shot.at(100, 100)) << "the corner of the bounding box is outside";
  EXPECT_EQ(rgb(green), shot.at(15, 105));
  EXPECT_EQ(rgb(white), shot.at(45, 135));
  DeleteObject(brush);
}

TEST_F(Drawing, BitBltCopiesAMemoryBitmapToTheScreenAndBack) {
  uint32_t* bits = nullptr;
  HDC memory = dib_context(4, 2, &bits);
  ASSERT_NE(nullptr, bits);
  bits[0] = 0x00FF0000;  // red, 0x00RRGGBB
  bits[5] = 0x0000FF00;  // green at (1, 1)
  EXPECT_TRUE(BitBlt(screen, 60, 70, 4, 2, memory, 0, 0, SRCCOPY));
  host::Screen shot = capture();
  EXPECT_EQ(rgb(red), shot.at(60, 70));
  EXPECT_EQ(rgb(green), shot.at(61, 71));
  EXPECT_EQ(rgb(black), shot.at(63, 71));
  std::fill(bits, bits + 8, 0u);
  EXPECT_TRUE(BitBlt(memory, 0, 0, 4, 2, screen, 60, 70, SRCCOPY));
  EXPECT_EQ(0x00FF0000u, bits[0]);
  EXPECT_EQ(0x0000FF00u, bits[5]);
  delete_dib_context(memory);
}

TEST_F(Drawing, MonochromeSourceTakesTheTextAndBackgroundColours) {
  static const BYTE rows[] = {0x80, 0, 0x40, 0};  // 16-bit rows: pixel 0 of row 0, pixel 1 of row 1
  HBITMAP mono = CreateBitmap(2, 2, 1, 1, rows);
  HDC memory = CreateCompatibleDC(screen);
  SelectObject(memory, mono);
  SetTextColor(screen, blue);
  SetBkColor(screen, red);
  EXPECT_TRUE(BitBlt(screen, 0, 0, 2, 2, memory, 0, 0, SRCCOPY));
  host::Screen shot = capture();
  EXPECT_EQ(rgb(red), shot.at(0, 0)) << "1 bits take the background colour";
  EXPECT_EQ(rgb(blue), shot.at(1, 0)) << "0 bits take the text colour";
  EXPECT_EQ(rgb(red), shot.at(1, 1));
  SetTextColor(screen, black);
  SetBkColor(screen, white);
  DeleteDC(memory);
  DeleteObject(mono);
}

TEST_F(Drawing, StretchBltScalesEachSourcePixelToABlock) {
  uint32_t* bits = nullptr;
  HDC memory = dib_context(2, 1, &bits);
  bits[0] = 0x000000FF;
  bits[1] = 0x00FF0000;
  EXPECT_TRUE(StretchBlt(screen, 10, 10, 8, 4, memory, 0, 0, 2, 1, SRCCOPY));
  host::Screen shot = capture();
  EXPECT_EQ(rgb(blue), shot.at(10, 10));
  EXPECT_EQ(rgb(blue), shot.at(13, 13));
  EXPECT_EQ(rgb(red), shot.at(14, 10));
  EXPECT_EQ(rgb(red), shot.at(17, 13));
  EXPECT_EQ(rgb(white), shot.at(18, 13));
  delete_dib_context(memory);
}

TEST_F(Drawing, TransparentImageLeavesOutTheKeyColour) {
  uint32_t* bits = nullptr;
  HDC memory = dib_context(2, 1, &bits);
  bits[0] = 0x00FF00FF;  // the key
  bits[1] = 0x0000FF00;
  SetPixel(screen, 20, 20, blue);
  EXPECT_TRUE(TransparentImage(screen, 20, 20, 2, 1, memory, 0, 0, 2, 1, RGB(255, 0, 255)));
  host::Screen shot = capture();
  EXPECT_EQ(rgb(blue), shot.at(20, 20));
  EXPECT_EQ(rgb(green), shot.at(21, 20));
  delete_dib_context(memory);
}

TEST_F(Drawing, MaskBltTakesTheSourceWhereTheMaskIsSet) {
  uint32_t* bits = nullptr;
  HDC memory = dib_context(2, 1, &bits);
  bits[0] = bits[1] = 0x00FF0000;
  static const BYTE mask_rows[] = {0x80, 0};
  HBITMAP mask = CreateBitmap(2, 1, 1, 1, mask_rows);
  EXPECT_TRUE(MaskBlt(screen, 30, 30, 2, 1, memory, 0, 0, mask, 0, 0,
                      MAKEROP4(SRCCOPY, 0x00AA0029)));
  host::Screen shot = capture();
  EXPECT_EQ(rgb(red), shot.at(30, 30));
  EXPECT_EQ(rgb(white), shot.at(31, 30));
  DeleteObject(mask);
  delete_dib_context(memory);
}

TEST_F(Drawing, AlphaBlendMixesSourceAndDestination) {
  uint32_t* bits = nullptr;
  HDC memory = dib_context(1, 1, &bits);
  bits[0] = 0x00000000;
  BLENDFUNCTION half{AC_SRC_OVER, 0, 128, 0};
  EXPECT_TRUE(AlphaBlend(screen, 5, 5, 1, 1, memory, 0, 0, 1, 1, half));
  uint32_t mixed = capture().at(5, 5);
  for (int shift : {0, 8, 16}) {
    int channel = (mixed >> shift) & 0xFF;
    EXPECT_NEAR(127, channel, 6) << "white half covered by black";
  }
  SetLastError(sentinel_error);
  EXPECT_FALSE(AlphaBlend(screen, 5, 5, 1, 1, memory, 0, 0, 2, 1, half));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
  delete_dib_context(memory);
}

TEST_F(Drawing, GradientFillRunsFromOneVertexColourToTheOther) {
  TRIVERTEX vertices[] = {{10, 200, 0, 0, 0, 0}, {110, 210, 0xFF00, 0xFF00, 0xFF00, 0}};
  GRADIENT_RECT mesh{0, 1};
  EXPECT_TRUE(GradientFill(screen, vertices, 2, &mesh, 1, GRADIENT_FILL_RECT_H));
  host::Screen shot = capture();
  EXPECT_EQ(rgb(black), shot.at(10, 205));
  EXPECT_EQ(rgb(white), shot.at(109, 205));
  int previous = -1;
  for (int x = 10; x < 110; x += 10) {
    int green_channel = (shot.at(x, 205) >> 8) & 0xFF;
    EXPECT_GE(green_channel, previous);
    previous = green_channel;
  }
  EXPECT_EQ(rgb(white), shot.at(110, 205));
  SetLastError(sentinel_error);
  EXPECT_FALSE(GradientFill(screen, vertices, 2, &mesh, 1, 2));  // triangles
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
}

TEST_F(Drawing, SetPixelReportsTheColourSetAndGetPixelReadsIt) {
  EXPECT_EQ(red, SetPixel(screen, 3, 4, red));
  EXPECT_EQ(red, GetPixel(screen, 3, 4));
  COLORREF set = SetPixel(screen, 5, 4, RGB(3, 130, 250));
  EXPECT_EQ(set, GetPixel(screen, 5, 4)) << "the nearest colour the screen can show";
  EXPECT_EQ(CLR_INVALID, SetPixel(screen, 240, 0, red));
  EXPECT_EQ(CLR_INVALID, GetPixel(screen, -1, 0));
}

TEST_F(Drawing, ClipRectanglesLimitDrawing) {
  HDC dc = CreateDCW(u"DISPLAY", nullptr, nullptr, nullptr);
  EXPECT_EQ(SIMPLEREGION, IntersectClipRect(dc, 10, 10, 30, 30));
  EXPECT_EQ(COMPLEXREGION, ExcludeClipRect(dc, 15, 15, 20, 20));
  RECT all{0, 0, 40, 40};
  HBRUSH brush = CreateSolidBrush(red);
  FillRect(dc, &all, brush);
  host::Screen shot = capture();
  EXPECT_EQ(rgb(white), shot.at(9, 10));
  EXPECT_EQ(rgb(red), shot.at(10, 10));
  EXPECT_EQ(rgb(white), shot.at(16, 16));
  EXPECT_EQ(rgb(red), shot.at(29, 29));
  EXPECT_EQ(rgb(white), shot.at(30, 29));
  HRGN copy = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(1, GetClipRgn(dc, copy));
  EXPECT_TRUE(PtInRegion(copy, 10, 10));
  EXPECT_FALSE(PtInRegion(copy, 16, 16));
  EXPECT_EQ(SIMPLEREGION, SelectClipRgn(dc, nullptr));
  EXPECT_EQ(0, GetClipRgn(dc, copy));
  DeleteObject(copy);
  DeleteObject(brush);
  DeleteDC(dc);
}

TEST_F(Drawing, ViewportOriginMovesDrawingButNotTheClipRegion) {
  HDC dc = CreateDCW(u"DISPLAY", nullptr, nullptr, nullptr);
  HRGN clip = CreateRectRgn(0, 0, 50, 50);
  SelectClipRgn(dc, clip);
  SetViewportOrgEx(dc, 40, 40, nullptr);
  RECT r{0, 0, 20, 20};
  HBRUSH brush = CreateSolidBrush(blue);
  FillRect(dc, &r, brush);
  host::Screen shot = capture();
  EXPECT_EQ(rgb(blue), shot.at(40, 40));
  EXPECT_EQ(rgb(blue), shot.at(49, 49));
  EXPECT_EQ(rgb(white), shot.at(50, 50)) << "the clip region stays where it was set";
  DeleteObject(brush);
  DeleteObject(clip);
  DeleteDC(dc);
}

TEST_F(Drawing, DrawingOnADeletedContextFails) {
  HDC dc = CreateDCW(u"DISPLAY", nullptr, nullptr, nullptr);
  DeleteDC(dc);
  RECT r{0, 0, 1, 1};
  SetLastError(sentinel_error);
  EXPECT_EQ(0, FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_HANDLE), GetLastError());
  SetLastError(sentinel_error);
  EXPECT_FALSE(LineTo(dc, 5, 5));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_HANDLE), GetLastError());
}

}  // namespace
