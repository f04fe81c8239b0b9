// Drawing through the display driver lands in the frame buffer: fills, shapes, lines, blits
// between memory bitmaps and the screen, blending, gradients and single pixels.
#include <gtest/gtest.h>

#include "graphics_environment.h"

namespace {

using namespace gdi_test;

class Drawing : public testing::Test {
 protected:
  void SetUp() override { clear_screen(); }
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

}  // namespace
