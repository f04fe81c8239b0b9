// Area::Display through a memory device context of the phone's graphics process: the outline
// of the area in the pen of its type, and the context's pen, brush and background left as the
// display leaves them.
#include <windows.h>

#include <string>
#include <vector>

#include "../../base/tests/graphics_process_test.h"
#include "area.h"
#include "tests/detection_fixture.h"

namespace {

constexpr int canvas = 24;

class AreaDisplay : public GraphicsProcessTest {
 protected:
  static void SetUpTestSuite() {
    init_area_type_filters();
    start_graphics("qvl_sit_area_display");
  }

  void SetUp() override {
    HDC screen = GetDC(nullptr);
    ASSERT_NE(nullptr, screen);
    dc_ = CreateCompatibleDC(screen);
    // A 32-bit surface keeps every pen colour as it is.
    BITMAPINFO info = {};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), canvas, -canvas, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    ASSERT_NE(nullptr, dc_);
    old_bitmap_ = SelectObject(dc_, bitmap_);
    PatBlt(dc_, 0, 0, canvas, canvas, WHITENESS);
  }
  void TearDown() override {
    SelectObject(dc_, old_bitmap_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }

  // The canvas as rows: '#' for the colour given, '.' for white, '?' for anything else.
  std::vector<std::string> rows(COLORREF drawn) const {
    std::vector<std::string> text;
    for (int y = 0; y < canvas; ++y) {
      std::string row;
      for (int x = 0; x < canvas; ++x) {
        COLORREF c = GetPixel(dc_, x, y);
        row += c == drawn ? '#' : (c == RGB(255, 255, 255) ? '.' : '?');
      }
      text.push_back(row);
    }
    return text;
  }

  // The colour a pen of this colour draws on the canvas.
  COLORREF drawn_colour(COLORREF pen_colour) {
    HPEN pen = CreatePen(PS_SOLID, 0, pen_colour);
    HGDIOBJ old = SelectObject(dc_, pen);
    MoveToEx(dc_, canvas - 1, 0, nullptr);
    LineTo(dc_, canvas - 1, 2);
    COLORREF colour = GetPixel(dc_, canvas - 1, 0);
    SelectObject(dc_, old);
    DeleteObject(pen);
    PatBlt(dc_, 0, 0, canvas, canvas, WHITENESS);
    return colour;
  }

  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_bitmap_ = nullptr;
};

std::vector<std::string> outline(RECT r) {
  std::vector<std::string> text(canvas, std::string(canvas, '.'));
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x)
      if (x == r.left || x == r.right - 1 || y == r.top || y == r.bottom - 1) text[y][x] = '#';
  return text;
}

TEST_F(AreaDisplay, DrawsTheOutlineInThePenOfItsTypeAndRestoresTheContext) {
  for (AREA_TYPE type : {GROUP, BUTTON}) {
    SCOPED_TRACE(area_data[type].name);
    COLORREF expected = drawn_colour(PALETTEINDEX(type % 6 + 1));
    Area* area = placed_area(type, {4, 6, 14, 12}, 0, nullptr);
    HGDIOBJ pen_before = GetCurrentObject(dc_, OBJ_PEN);
    HGDIOBJ brush_before = GetCurrentObject(dc_, OBJ_BRUSH);
    SetBkMode(dc_, TRANSPARENT);
    area->Display(dc_, 1, 2, 3, 2);
    EXPECT_EQ(rows(expected), outline({4, 6, 24, 18}));
    EXPECT_EQ(GetCurrentObject(dc_, OBJ_PEN), pen_before);
    EXPECT_EQ(GetCurrentObject(dc_, OBJ_BRUSH), brush_before);
    EXPECT_EQ(GetBkMode(dc_), OPAQUE);
    EXPECT_EQ(GetBkColor(dc_), COLORREF(0x000000FF));
    delete_Area(&area);
    PatBlt(dc_, 0, 0, canvas, canvas, WHITENESS);
  }
  EXPECT_NE(drawn_colour(PALETTEINDEX(GROUP % 6 + 1)), drawn_colour(PALETTEINDEX(BUTTON % 6 + 1)))
      << "the two types draw in different pens";
}

}  // namespace
