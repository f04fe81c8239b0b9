// The engine's own region class, as the drawing code uses it for clipping.
#include <gtest/gtest.h>

#include <vector>

#include "gdi/regions/region.h"
#include "region_test_support.h"

using host::gdi::Region;
using host::gdi::RegionOp;

namespace {

// (0,0)-(30,30) without (10,10)-(20,20).
Region ring() {
  return Region::combine(Region(RECT{0, 0, 30, 30}), Region(RECT{10, 10, 20, 20}),
                         RegionOp::subtract);
}

TEST(RegionClass, IntersectingWithARectangleClipsEveryBand) {
  Region clipped = ring().intersected(RECT{5, 5, 25, 15});
  EXPECT_EQ(clipped.complexity(), COMPLEXREGION);
  EXPECT_EQ(clipped.rects(),
            (std::vector<RECT>{{5, 5, 25, 10}, {5, 10, 10, 15}, {20, 10, 25, 15}}));
  EXPECT_EQ(clipped.bounds(), (RECT{5, 5, 25, 15}));

  EXPECT_TRUE(ring().intersected(RECT{11, 11, 19, 19}).is_empty());
  EXPECT_EQ(ring().intersected(RECT{0, 0, 5, 5}).complexity(), SIMPLEREGION);
}

TEST(RegionClass, BandsAndSpansWalkTheRectanglesInOrder) {
  Region region = ring();
  std::vector<RECT> walked;
  for (const host::gdi::Band& band : region.bands())
    for (const host::gdi::Span& span : region.spans(band))
      walked.push_back(RECT{span.left, band.top, span.right, band.bottom});
  EXPECT_EQ(region.bands().size(), 3u);
  EXPECT_EQ(region.rect_count(), 4u);
  EXPECT_EQ(walked, region.rects());
  std::vector<RECT> visited;
  region.for_each_rect([&visited](const RECT& r) { visited.push_back(r); });
  EXPECT_EQ(visited, walked);
}

TEST(RegionClass, CoversOnlyRectanglesWhollyInside) {
  Region region = ring();
  struct {
    const char* name;
    RECT rect;
    bool covered;
  } const rows[] = {
      {"the top strip", {0, 0, 30, 10}, true},
      {"the left column across three bands", {0, 0, 10, 30}, true},
      {"reaching into the hole", {5, 5, 15, 15}, false},
      {"one pixel past the bottom", {0, 25, 5, 31}, false},
      {"one pixel before the top", {0, -1, 5, 3}, false},
      {"an empty rectangle", {2, 2, 2, 2}, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(region.covers(row.rect), row.covered);
  }
  // Bands that do not touch leave a gap that is not covered.
  Region gap = Region::from_rects(std::vector<RECT>{{0, 0, 10, 5}, {0, 6, 10, 10}});
  EXPECT_FALSE(gap.covers(RECT{0, 0, 10, 10}));
}

TEST(RegionClass, FromRectsUnitesOverlapsIntoTheOneForm) {
  Region region = Region::from_rects(
      std::vector<RECT>{{0, 0, 10, 10}, {5, 0, 20, 10}, {0, 10, 20, 20}, {7, 7, 3, 3}});
  EXPECT_EQ(region, Region(RECT{0, 0, 20, 20}));
  EXPECT_EQ(region.complexity(), SIMPLEREGION);
}

}  // namespace
