// The highlight shapes as regions: each case gives the rectangle, width and size and the
// rectangles whose union the region must equal (compared with EqualRgn); shapes that need
// elliptic or polygon regions give none.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "highlight_shapes.h"

namespace {

constexpr USABLE_SCREEN screen{240, 320};

// The union of the rectangles less the holes; null for nothing.
HRGN region_of(std::initializer_list<RECT> parts, std::initializer_list<RECT> holes = {}) {
  HRGN region = nullptr;
  for (const RECT& r : parts) region = combine_regions(region, CreateRectRgnIndirect(&r), RGN_OR);
  for (const RECT& r : holes) region = combine_regions(region, CreateRectRgnIndirect(&r), RGN_DIFF);
  return region;
}

void expect_same(HRGN actual, HRGN expected) {
  ASSERT_NE(actual, nullptr);
  ASSERT_NE(expected, nullptr);
  RECT box{};
  GetRgnBox(actual, &box);
  EXPECT_TRUE(EqualRgn(actual, expected)) << "actual box " << box.left << "," << box.top << ","
                                          << box.right << "," << box.bottom;
  DeleteObject(actual);
  DeleteObject(expected);
}

struct ShapeCase {
  const char* name;
  DWORD shape;
  LONG width;
  LONG size;
  HRGN expected;
};

TEST(HighlightShapes, PointerShapesAroundThePointer) {
  const POINT at{100, 200};
  const ShapeCase cases[] = {
      {"0: two bars across the screen", 0, 4, 0, region_of({{98, 0, 102, 320}, {0, 198, 240, 202}})},
      {"1: four arms around a 64 gap", 1, 2, 10,
       region_of({{58, 199, 68, 201}, {132, 199, 142, 201}, {99, 158, 101, 168}, {99, 232, 101, 242}})},
      {"1: arms at least 1 by 1", 1, 0, 0,
       region_of({{67, 200, 68, 201}, {132, 200, 133, 201}, {100, 167, 101, 168}, {100, 232, 101, 233}})},
      {"2: the cross with an s gap, arms as long as the screen", 2, 2, 20,
       region_of({{-230, 199, 90, 201}, {110, 199, 430, 201}, {99, -130, 101, 190}, {99, 210, 101, 530}})},
      {"3: a frame around an s x sW/H box", 3, 2, 40,
       region_of({{83, 178, 117, 222}}, {{85, 180, 115, 220}})},
      {"4: the frame and a cross from the box", 4, 2, 40,
       region_of({{83, 178, 117, 222}, {-235, 199, 85, 201}, {115, 199, 435, 201},
                  {99, -140, 101, 180}, {99, 220, 101, 540}},
                 {{85, 180, 115, 220}})},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.name);
    expect_same(pointer_shape_region(c.shape, at, screen, c.width, c.size), c.expected);
  }
}

TEST(HighlightShapes, CharacterLineAndRectangleShapes) {
  const RECT r{50, 60, 80, 70};
  struct Case {
    const char* name;
    HRGN actual;
    HRGN expected;
  };
  const Case cases[] = {
      {"character 0: the rectangle", character_shape_region(0, r, 3, 2), region_of({r})},
      {"character 1: a bar s below", character_shape_region(1, r, 3, 2), region_of({{50, 72, 80, 75}})},
      {"character 2: a ring", character_shape_region(2, r, 3, 2), region_of({{45, 55, 85, 75}}, {{48, 58, 82, 72}})},
      {"line 0: grown by 1", line_shape_region(0, r, screen, 3), region_of({{49, 59, 81, 71}})},
      {"line 1: a ring around it grown by 1", line_shape_region(1, r, screen, 3),
       region_of({{46, 56, 84, 74}}, {{49, 59, 81, 71}})},
      {"line 2: a bar under it", line_shape_region(2, r, screen, 3), region_of({{50, 70, 80, 73}})},
      {"line 3: its rows across the screen", line_shape_region(3, r, screen, 3), region_of({{-1, 59, 241, 71}})},
      {"line 4: a bar under it across the screen", line_shape_region(4, r, screen, 3), region_of({{0, 70, 240, 73}})},
      {"rectangle 0: itself", rectangle_shape_region(0, r, screen, 3, 2), region_of({r})},
      {"rectangle 1: a ring", rectangle_shape_region(1, r, screen, 3, 2),
       region_of({{45, 55, 85, 75}}, {{48, 58, 82, 72}})},
      {"rectangle 1: clipped to the screen", rectangle_shape_region(1, RECT{0, 0, 10, 10}, screen, 3, 2),
       region_of({{0, 0, 15, 15}}, {{0, 0, 12, 12}})},
      {"rectangle 2: a cross-hair", rectangle_shape_region(2, r, screen, 3, 2),
       region_of({{45, 55, 85, 75}, {62, 0, 65, 320}, {0, 62, 240, 65}}, {{48, 58, 82, 72}})},
      {"rectangle 3: a bar s below", rectangle_shape_region(3, r, screen, 3, 2), region_of({{50, 72, 80, 75}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expect_same(c.actual, c.expected);
  }
}

TEST(HighlightShapes, BeamBarsAndTheCharacterAndWordShapes) {
  const RECT character{70, 61, 78, 69};
  const RECT word{60, 61, 95, 69};
  BEAM_PLACE place{{100, 60, 102, 70}, {10, 58, 200, 72}, &character, &word};
  expect_same(beam_shape_region(3, place, screen, 4, 0), region_of({{99, 0, 103, 320}}));
  expect_same(beam_shape_region(7, place, screen, 4, 0), region_of({{99, 0, 103, 320}, {0, 58, 240, 72}}));
  expect_same(beam_shape_region(8, place, screen, 4, 0), region_of({character}));
  expect_same(beam_shape_region(9, place, screen, 4, 0), region_of({word}));
  place.character = nullptr;
  EXPECT_EQ(beam_shape_region(8, place, screen, 4, 0), nullptr) << "no character, no region";
}

TEST(HighlightShapes, ShapesNeedingEllipsesOrPolygonsAndUnknownShapesGiveNoRegion) {
  EXPECT_EQ(pointer_shape_region(5, POINT{100, 100}, screen, 4, 20), nullptr);
  EXPECT_EQ(pointer_shape_region(6, POINT{100, 100}, screen, 4, 20), nullptr);
  BEAM_PLACE place{{100, 60, 102, 70}, {10, 58, 200, 72}, nullptr, nullptr};
  for (DWORD shape : {0u, 1u, 2u, 4u, 5u, 6u, 10u}) {
    SCOPED_TRACE(shape);
    EXPECT_EQ(beam_shape_region(shape, place, screen, 4, 3), nullptr);
  }
  const RECT r{50, 60, 80, 70};
  EXPECT_EQ(character_shape_region(3, r, 3, 2), nullptr);
  EXPECT_EQ(line_shape_region(5, r, screen, 3), nullptr);
  EXPECT_EQ(rectangle_shape_region(4, r, screen, 3, 2), nullptr);
}

TEST(HighlightShapes, TheOutlineIsTheFourOnePixelShiftsLessTheRegion) {
  HRGN region = region_of({{10, 10, 20, 20}, {20, 15, 30, 25}});
  HRGN outline = outline_region(region);
  HRGN expected = region_of({{9, 10, 21, 20}, {10, 9, 20, 21}, {19, 15, 31, 25}, {20, 14, 30, 26}},
                            {{10, 10, 20, 20}, {20, 15, 30, 25}});
  expect_same(outline, expected);
  HRGN touching = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(CombineRgn(touching, region, region, RGN_AND), COMPLEXREGION) << "the region stays whole";
  DeleteObject(touching);
  DeleteObject(region);
  EXPECT_EQ(outline_region(nullptr), nullptr);
}

}  // namespace
