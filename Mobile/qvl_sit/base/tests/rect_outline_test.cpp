// draw_rect_outline through a memory device context of the phone's graphics process: the
// outline lies on the rectangle's own outermost pixels.
#include <windows.h>

#include <string>
#include <vector>

#include "graphics_process_test.h"
#include "region_data.h"

namespace {

constexpr int canvas = 32;

class RectOutline : public GraphicsProcessTest {
 protected:
  static void SetUpTestSuite() { start_graphics("qvl_sit_rect_outline"); }

  void SetUp() override {
    HDC screen = GetDC(nullptr);
    ASSERT_NE(nullptr, screen);
    dc_ = CreateCompatibleDC(screen);
    bitmap_ = CreateCompatibleBitmap(screen, canvas, canvas);
    ReleaseDC(nullptr, screen);
    ASSERT_NE(nullptr, dc_);
    ASSERT_NE(nullptr, bitmap_);
    old_bitmap_ = SelectObject(dc_, bitmap_);
    PatBlt(dc_, 0, 0, canvas, canvas, WHITENESS);
    SelectObject(dc_, GetStockObject(BLACK_PEN));
  }
  void TearDown() override {
    SelectObject(dc_, old_bitmap_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }

  // The canvas as rows of '#' (drawn) and '.' (white).
  std::vector<std::string> drawn_rows(int width, int height) const {
    std::vector<std::string> rows;
    for (int y = 0; y < height; ++y) {
      std::string row;
      for (int x = 0; x < width; ++x) row += GetPixel(dc_, x, y) == RGB(0, 0, 0) ? '#' : '.';
      rows.push_back(row);
    }
    return rows;
  }

  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_bitmap_ = nullptr;
};

// The outline of `left`..`right` by `top`..`bottom` (right and bottom outside) on a canvas.
std::vector<std::string> outline_rows(int width, int height, RECT r) {
  std::vector<std::string> rows(height, std::string(width, '.'));
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) {
      bool edge = x == r.left || x == r.right - 1 || y == r.top || y == r.bottom - 1;
      if (edge) rows[y][x] = '#';
    }
  }
  return rows;
}

TEST_F(RectOutline, ModeOneScalesFromTheOriginOntoTheOutermostPixels) {
  const RECT location = {10, 20, 20, 30};
  draw_rect_outline(dc_, &location, 1, 10, 20, 2);
  EXPECT_EQ(outline_rows(24, 24, {0, 0, 20, 20}), drawn_rows(24, 24));
  POINT last = {};
  ASSERT_TRUE(GetCurrentPositionEx(dc_, &last));
  EXPECT_EQ(19, last.x);
  EXPECT_EQ(0, last.y);
}

TEST_F(RectOutline, ModeZeroTakesTheRectangleAsItIs) {
  const RECT location = {3, 4, 9, 8};
  draw_rect_outline(dc_, &location, 0, 100, 100, 5);
  EXPECT_EQ(outline_rows(12, 12, location), drawn_rows(12, 12));
}

TEST_F(RectOutline, AnyOtherModeDrawsNothing) {
  const RECT location = {3, 4, 9, 8};
  draw_rect_outline(dc_, &location, 2, 0, 0, 1);
  EXPECT_EQ(std::vector<std::string>(12, std::string(12, '.')), drawn_rows(12, 12));
}

}  // namespace
