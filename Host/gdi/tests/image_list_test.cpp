// Image lists: images cut from a strip and drawn with the mask colour left transparent.
#include <commctrl.h>

#include <gtest/gtest.h>

#include "graphics_environment.h"

namespace {

using namespace gdi_test;

constexpr COLORREF CORNER = RGB(255, 0, 255);

// A strip of two 2x1 images: [corner, red] [green, corner].
HBITMAP make_strip(HDC screen) {
  HBITMAP strip = CreateCompatibleBitmap(screen, 4, 1);
  HDC memory = CreateCompatibleDC(screen);
  HGDIOBJ previous = SelectObject(memory, strip);
  const COLORREF pixels[4] = {CORNER, RGB(255, 0, 0), RGB(0, 255, 0), CORNER};
  for (int x = 0; x < 4; ++x) SetPixel(memory, x, 0, pixels[x]);
  SelectObject(memory, previous);
  DeleteDC(memory);
  return strip;
}

TEST(ImageList, ImagesAreCutFromAStripAndDrawnWithTheirCornerColourTransparent) {
  ScreenDc screen;
  HIMAGELIST list = ImageList_Create(2, 1, ILC_COLOR | ILC_MASK, 2, 0);
  ASSERT_NE(list, nullptr);
  HBITMAP strip = make_strip(screen);
  EXPECT_EQ(ImageList_AddMasked(list, strip, CORNER), 0);
  EXPECT_EQ(ImageList_GetImageCount(list), 2);

  HBITMAP canvas = CreateCompatibleBitmap(screen, 4, 1);
  HDC memory = CreateCompatibleDC(screen);
  HGDIOBJ previous = SelectObject(memory, canvas);
  RECT all{0, 0, 4, 1};
  HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
  FillRect(memory, &all, white);
  EXPECT_TRUE(ImageList_Draw(list, 0, memory, 0, 0, ILD_TRANSPARENT));
  EXPECT_TRUE(ImageList_Draw(list, 1, memory, 2, 0, ILD_TRANSPARENT));
  EXPECT_FALSE(ImageList_Draw(list, 2, memory, 0, 0, ILD_TRANSPARENT));
  EXPECT_EQ(GetPixel(memory, 0, 0), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(memory, 1, 0), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(memory, 2, 0), RGB(0, 255, 0));
  EXPECT_EQ(GetPixel(memory, 3, 0), RGB(255, 255, 255));

  SelectObject(memory, previous);
  DeleteDC(memory);
  DeleteObject(canvas);
  DeleteObject(white);
  DeleteObject(strip);
  EXPECT_TRUE(ImageList_Destroy(list));
  EXPECT_EQ(ImageList_Create(0, 16, ILC_MASK, 1, 0), nullptr);
  EXPECT_EQ(ImageList_AddMasked(nullptr, strip, CORNER), -1);
}

}  // namespace
