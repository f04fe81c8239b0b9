// Region calls over HRGN handles: combining, queries and the object table.
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <thread>
#include <vector>

#include "region_test_support.h"

using region_test::kSentinel;
using region_test::make_region;
using region_test::OwnedRegion;
using region_test::region_rects;

namespace {

struct CombineCase {
  const char* name;
  std::initializer_list<RECT> first;
  std::initializer_list<RECT> second;
  int mode;
  int kind;
  std::vector<RECT> rects;
};

const CombineCase kCombineCases[] = {
    {"side by side squares merge into one rectangle", {{0, 0, 10, 10}}, {{10, 0, 20, 10}}, RGN_OR,
     SIMPLEREGION, {{0, 0, 20, 10}}},
    {"stacked squares merge into one rectangle", {{0, 0, 10, 10}}, {{0, 10, 10, 20}}, RGN_OR,
     SIMPLEREGION, {{0, 0, 10, 20}}},
    {"overlapping rectangles of one width unite into one", {{0, 0, 10, 10}}, {{0, 5, 10, 20}},
     RGN_OR, SIMPLEREGION, {{0, 0, 10, 20}}},
    {"an L-shape is two bands", {{0, 0, 10, 10}}, {{0, 10, 20, 20}}, RGN_OR, COMPLEXREGION,
     {{0, 0, 10, 10}, {0, 10, 20, 20}}},
    {"filling the L's corner makes one rectangle again", {{0, 0, 10, 10}, {0, 10, 20, 20}},
     {{10, 0, 20, 10}}, RGN_OR, SIMPLEREGION, {{0, 0, 20, 20}}},
    {"apart in one band gives two spans", {{0, 0, 5, 10}}, {{10, 0, 15, 10}}, RGN_OR,
     COMPLEXREGION, {{0, 0, 5, 10}, {10, 0, 15, 10}}},
    {"staggered rectangles split into three bands", {{0, 0, 10, 10}}, {{20, 5, 30, 15}}, RGN_OR,
     COMPLEXREGION, {{0, 0, 10, 5}, {0, 5, 10, 10}, {20, 5, 30, 10}, {20, 10, 30, 15}}},
    {"union with an empty region is the other one", {}, {{3, 4, 5, 6}}, RGN_OR, SIMPLEREGION,
     {{3, 4, 5, 6}}},
    {"overlapping squares intersect in their common square", {{0, 0, 10, 10}}, {{5, 5, 15, 15}},
     RGN_AND, SIMPLEREGION, {{5, 5, 10, 10}}},
    {"disjoint squares have no intersection", {{0, 0, 10, 10}}, {{20, 20, 30, 30}}, RGN_AND,
     NULLREGION, {}},
    {"squares that only touch have no intersection", {{0, 0, 10, 10}}, {{10, 0, 20, 10}}, RGN_AND,
     NULLREGION, {}},
    {"intersection keeps both spans of a band", {{0, 0, 5, 10}, {10, 0, 15, 10}}, {{0, 2, 15, 4}},
     RGN_AND, COMPLEXREGION, {{0, 2, 5, 4}, {10, 2, 15, 4}}},
    {"overlapping squares differ in four rectangles", {{0, 0, 10, 10}}, {{5, 5, 15, 15}}, RGN_XOR,
     COMPLEXREGION, {{0, 0, 10, 5}, {0, 5, 5, 10}, {10, 5, 15, 10}, {5, 10, 15, 15}}},
    {"a region differs from itself in nothing", {{0, 0, 10, 10}}, {{0, 0, 10, 10}}, RGN_XOR,
     NULLREGION, {}},
    {"exclusive or of touching squares joins them", {{0, 0, 10, 10}}, {{10, 0, 20, 10}}, RGN_XOR,
     SIMPLEREGION, {{0, 0, 20, 10}}},
    {"punching a hole leaves four rectangles", {{0, 0, 30, 30}}, {{10, 10, 20, 20}}, RGN_DIFF,
     COMPLEXREGION, {{0, 0, 30, 10}, {0, 10, 10, 20}, {20, 10, 30, 20}, {0, 20, 30, 30}}},
    {"cutting a notch from one side leaves three bands", {{0, 0, 10, 30}}, {{0, 10, 5, 20}},
     RGN_DIFF, COMPLEXREGION, {{0, 0, 10, 10}, {5, 10, 10, 20}, {0, 20, 10, 30}}},
    {"cutting a whole strip off leaves one rectangle", {{0, 0, 10, 30}}, {{-5, 20, 15, 40}},
     RGN_DIFF, SIMPLEREGION, {{0, 0, 10, 20}}},
    {"subtracting a cover leaves nothing", {{0, 0, 10, 10}}, {{-1, -1, 11, 11}}, RGN_DIFF,
     NULLREGION, {}},
    {"copy ignores the second region", {{0, 0, 10, 10}, {0, 10, 20, 20}}, {{100, 100, 200, 200}},
     RGN_COPY, COMPLEXREGION, {{0, 0, 10, 10}, {0, 10, 20, 20}}},
};

TEST(CombineRegions, EachModeGivesItsKindAndBandedRectangles) {
  for (const CombineCase& row : kCombineCases) {
    SCOPED_TRACE(row.name);
    OwnedRegion first(make_region(row.first));
    OwnedRegion second(make_region(row.second));
    OwnedRegion result(CreateRectRgn(0, 0, 0, 0));
    EXPECT_EQ(CombineRgn(result, first, second, row.mode), row.kind);
    EXPECT_EQ(region_rects(result), row.rects);
  }
}

TEST(CombineRegions, DestinationMayBeEitherSource) {
  OwnedRegion a(CreateRectRgn(0, 0, 10, 10));
  OwnedRegion b(CreateRectRgn(5, 5, 15, 15));
  ASSERT_EQ(CombineRgn(a, a, b, RGN_OR), COMPLEXREGION);
  EXPECT_EQ(region_rects(a), (std::vector<RECT>{{0, 0, 10, 5}, {0, 5, 15, 10}, {5, 10, 15, 15}}));

  ASSERT_EQ(CombineRgn(b, a, b, RGN_DIFF), COMPLEXREGION);
  EXPECT_EQ(region_rects(b), (std::vector<RECT>{{0, 0, 10, 5}, {0, 5, 5, 10}}));

  EXPECT_EQ(CombineRgn(a, a, a, RGN_XOR), NULLREGION);
  EXPECT_TRUE(region_rects(a).empty());
}

TEST(CombineRegions, CopyNeedsNoSecondRegion) {
  OwnedRegion source(CreateRectRgn(1, 2, 3, 4));
  OwnedRegion dest(CreateRectRgn(0, 0, 0, 0));
  EXPECT_EQ(CombineRgn(dest, source, nullptr, RGN_COPY), SIMPLEREGION);
  EXPECT_EQ(region_rects(dest), (std::vector<RECT>{{1, 2, 3, 4}}));
}

TEST(CombineRegions, FailsOnBadHandlesAndModesLeavingTheDestination) {
  OwnedRegion a(CreateRectRgn(0, 0, 10, 10));
  OwnedRegion dest(CreateRectRgn(1, 1, 2, 2));
  HRGN deleted = CreateRectRgn(0, 0, 5, 5);
  ASSERT_TRUE(DeleteObject(deleted));
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  ASSERT_NE(brush, nullptr);
  HRGN not_a_region = reinterpret_cast<HRGN>(brush);
  struct {
    const char* name;
    HRGN dest;
    HRGN first;
    HRGN second;
    int mode;
    DWORD error;
  } const rows[] = {
      {"deleted second region", dest, a, deleted, RGN_OR, ERROR_INVALID_HANDLE},
      {"null first region", dest, nullptr, a, RGN_AND, ERROR_INVALID_HANDLE},
      {"null destination", nullptr, a, a, RGN_OR, ERROR_INVALID_HANDLE},
      {"a brush as the second region", dest, a, not_a_region, RGN_OR, ERROR_INVALID_HANDLE},
      {"a brush as the destination", not_a_region, a, a, RGN_COPY, ERROR_INVALID_HANDLE},
      {"mode below the range", dest, a, a, 0, ERROR_INVALID_PARAMETER},
      {"mode above the range", dest, a, a, RGN_COPY + 1, ERROR_INVALID_PARAMETER},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    SetLastError(kSentinel);
    EXPECT_EQ(CombineRgn(row.dest, row.first, row.second, row.mode), ERROR);
    EXPECT_LAST_ERROR(row.error);
    EXPECT_EQ(region_rects(dest), (std::vector<RECT>{{1, 1, 2, 2}}));
  }
  EXPECT_TRUE(DeleteObject(brush));
}

TEST(RectangleRegions, InvertedCornersAreSwappedAndFlatRectanglesAreEmpty) {
  OwnedRegion inverted(CreateRectRgn(10, 20, 0, 5));
  RECT box;
  EXPECT_EQ(GetRgnBox(inverted, &box), SIMPLEREGION);
  EXPECT_EQ(box, (RECT{0, 5, 10, 20}));

  RECT flat_rect{4, 4, 4, 9};
  OwnedRegion flat(CreateRectRgnIndirect(&flat_rect));
  ASSERT_NE(flat.get(), nullptr);
  EXPECT_EQ(GetRgnBox(flat, &box), NULLREGION);
  EXPECT_EQ(box, (RECT{0, 0, 0, 0}));
}

TEST(RectangleRegions, SetRectRgnReplacesAComplexRegion) {
  OwnedRegion region(make_region({{0, 0, 10, 10}, {20, 20, 30, 30}}));
  EXPECT_TRUE(SetRectRgn(region, 7, 8, 2, 3));
  EXPECT_EQ(region_rects(region), (std::vector<RECT>{{2, 3, 7, 8}}));

  SetLastError(kSentinel);
  EXPECT_FALSE(SetRectRgn(nullptr, 0, 0, 1, 1));
  EXPECT_LAST_ERROR(ERROR_INVALID_HANDLE);
}

TEST(RectangleRegions, CreateRectRgnIndirectRejectsANullRectangle) {
  SetLastError(kSentinel);
  EXPECT_EQ(CreateRectRgnIndirect(nullptr), nullptr);
  EXPECT_LAST_ERROR(ERROR_INVALID_PARAMETER);
}

TEST(RegionQueries, GetRgnBoxBoundsEveryBand) {
  OwnedRegion region(make_region({{5, 0, 10, 10}, {0, 20, 8, 30}, {12, 25, 15, 26}}));
  RECT box;
  EXPECT_EQ(GetRgnBox(region, &box), COMPLEXREGION);
  EXPECT_EQ(box, (RECT{0, 0, 15, 30}));

  SetLastError(kSentinel);
  EXPECT_EQ(GetRgnBox(region, nullptr), ERROR);
  EXPECT_LAST_ERROR(ERROR_INVALID_PARAMETER);
  SetLastError(kSentinel);
  EXPECT_EQ(GetRgnBox(nullptr, &box), ERROR);
  EXPECT_LAST_ERROR(ERROR_INVALID_HANDLE);
}

TEST(RegionQueries, PointsOnTheRightAndBottomEdgesAreOutside) {
  // A square with a hole: (0,0)-(30,30) without (10,10)-(20,20).
  OwnedRegion ring(CreateRectRgn(0, 0, 30, 30));
  OwnedRegion hole(CreateRectRgn(10, 10, 20, 20));
  ASSERT_EQ(CombineRgn(ring, ring, hole, RGN_DIFF), COMPLEXREGION);
  struct {
    int x, y;
    BOOL inside;
  } const rows[] = {
      {0, 0, TRUE},    {29, 29, TRUE},  {30, 0, FALSE},  {0, 30, FALSE}, {-1, 5, FALSE},
      {9, 15, TRUE},   {10, 15, FALSE}, {19, 19, FALSE}, {20, 15, TRUE}, {15, 9, TRUE},
      {15, 10, FALSE}, {15, 20, TRUE},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << "point " << row.x << "," << row.y);
    EXPECT_EQ(PtInRegion(ring, row.x, row.y), row.inside);
  }
  EXPECT_FALSE(PtInRegion(nullptr, 0, 0));
}

TEST(RegionQueries, RectInRegionAnswersWhetherAnyPixelIsInside) {
  OwnedRegion ring(CreateRectRgn(0, 0, 30, 30));
  OwnedRegion hole(CreateRectRgn(10, 10, 20, 20));
  ASSERT_EQ(CombineRgn(ring, ring, hole, RGN_DIFF), COMPLEXREGION);
  struct {
    const char* name;
    RECT rect;
    BOOL touches;
  } const rows[] = {
      {"wholly inside the hole", {11, 11, 19, 19}, FALSE},
      {"exactly the hole", {10, 10, 20, 20}, FALSE},
      {"one column into the ring", {9, 12, 12, 14}, TRUE},
      {"beyond the right edge", {30, 0, 40, 30}, FALSE},
      {"below the bottom edge", {0, 30, 30, 40}, FALSE},
      {"covering everything", {-5, -5, 50, 50}, TRUE},
      {"inverted corners around the ring", {40, 40, -5, -5}, TRUE},
      {"empty rectangle inside the ring", {2, 2, 2, 8}, FALSE},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(RectInRegion(ring, &row.rect), row.touches);
  }
  SetLastError(kSentinel);
  EXPECT_FALSE(RectInRegion(ring, nullptr));
  EXPECT_LAST_ERROR(ERROR_INVALID_PARAMETER);
}

TEST(RegionQueries, OffsetRgnMovesEveryRectangle) {
  OwnedRegion region(make_region({{0, 0, 10, 10}, {0, 10, 20, 20}}));
  EXPECT_EQ(OffsetRgn(region, -5, 100), COMPLEXREGION);
  EXPECT_EQ(region_rects(region), (std::vector<RECT>{{-5, 100, 5, 110}, {-5, 110, 15, 120}}));

  OwnedRegion empty(CreateRectRgn(0, 0, 0, 0));
  EXPECT_EQ(OffsetRgn(empty, 3, 3), NULLREGION);
}

TEST(RegionQueries, OffsetRgnOutOfTheCoordinateRangeFailsAndKeepsTheRegion) {
  OwnedRegion region(CreateRectRgn(0, 0, 10, 10));
  SetLastError(kSentinel);
  EXPECT_EQ(OffsetRgn(region, INT_MAX - 5, 0), ERROR);
  EXPECT_LAST_ERROR(ERROR_INVALID_PARAMETER);
  EXPECT_EQ(region_rects(region), (std::vector<RECT>{{0, 0, 10, 10}}));
}

TEST(RegionQueries, EqualRgnComparesPixelsNotHistory) {
  OwnedRegion built_by_rows(make_region({{0, 0, 20, 10}, {0, 10, 20, 20}}));
  OwnedRegion built_by_columns(make_region({{0, 0, 10, 20}, {10, 0, 20, 20}}));
  OwnedRegion other(CreateRectRgn(0, 0, 20, 19));
  EXPECT_EQ(EqualRgn(built_by_rows, built_by_columns), TRUE);
  EXPECT_EQ(EqualRgn(built_by_rows, other), FALSE);

  SetLastError(kSentinel);
  EXPECT_EQ(EqualRgn(built_by_rows, nullptr), ERROR);
  EXPECT_LAST_ERROR(ERROR_INVALID_HANDLE);
}

TEST(RegionObjects, ARegionIsAGraphicsObjectUntilDeleted) {
  HRGN region = CreateRectRgn(0, 0, 1, 1);
  ASSERT_NE(region, nullptr);
  EXPECT_EQ(GetObjectType(region), static_cast<DWORD>(OBJ_REGION));
  EXPECT_TRUE(DeleteObject(region));

  SetLastError(kSentinel);
  EXPECT_EQ(GetObjectType(region), 0u);
  EXPECT_LAST_ERROR(ERROR_INVALID_HANDLE);
  SetLastError(kSentinel);
  EXPECT_FALSE(DeleteObject(region));
  EXPECT_LAST_ERROR(ERROR_INVALID_HANDLE);
}

TEST(RegionObjects, HandlesAreNotReusedAfterDeletion) {
  HRGN first = CreateRectRgn(0, 0, 1, 1);
  ASSERT_TRUE(DeleteObject(first));
  OwnedRegion second(CreateRectRgn(0, 0, 2, 2));
  EXPECT_NE(second.get(), first);
  EXPECT_EQ(GetObjectType(first), 0u);
}

TEST(RegionObjects, ThreadsWorkingAtOnceKeepTheirOwnRegions) {
  constexpr int kThreads = 4;
  constexpr int kRounds = 200;
  std::vector<std::vector<HRGN>> kept(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &kept] {
      // Each thread grows its own column, one row per round, and drops a scratch region.
      HRGN column = CreateRectRgn(0, 0, 0, 0);
      for (int i = 0; i < kRounds; ++i) {
        HRGN row = CreateRectRgn(t * 10, i, t * 10 + 5, i + 1);
        CombineRgn(column, column, row, RGN_OR);
        kept[t].push_back(row);
        HRGN scratch = CreateRectRgn(0, 0, 1, 1);
        DeleteObject(scratch);
      }
      kept[t].push_back(column);
    });
  }
  for (std::thread& thread : threads) thread.join();

  std::set<HRGN> distinct;
  for (int t = 0; t < kThreads; ++t) {
    SCOPED_TRACE(testing::Message() << "thread " << t);
    distinct.insert(kept[t].begin(), kept[t].end());
    EXPECT_EQ(region_rects(kept[t].back()), (std::vector<RECT>{{t * 10, 0, t * 10 + 5, kRounds}}));
    for (HRGN region : kept[t]) EXPECT_TRUE(DeleteObject(region));
  }
  EXPECT_EQ(distinct.size(), static_cast<size_t>(kThreads * (kRounds + 1)));
}

}  // namespace
