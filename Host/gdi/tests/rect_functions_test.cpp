// The rectangle helpers.
#include <gtest/gtest.h>

#include <climits>

#include "region_test_support.h"

using region_test::kSentinel;

namespace {

constexpr RECT kPoisonRect{111, 222, 333, 444};
constexpr RECT kEmpty{0, 0, 0, 0};

struct PairCase {
  const char* name;
  RECT first;
  RECT second;
  BOOL result;
  RECT expected;
};

TEST(RectFunctions, IntersectRectKeepsTheOverlapOrEmptiesTheResult) {
  const PairCase rows[] = {
      {"overlapping", {0, 0, 10, 10}, {5, 5, 15, 15}, TRUE, {5, 5, 10, 10}},
      {"one inside the other", {0, 0, 10, 10}, {2, 3, 4, 5}, TRUE, {2, 3, 4, 5}},
      {"touching edges", {0, 0, 10, 10}, {10, 0, 20, 10}, FALSE, kEmpty},
      {"apart", {0, 0, 10, 10}, {20, 20, 30, 30}, FALSE, kEmpty},
      {"an empty rectangle inside the other", {0, 0, 10, 10}, {5, 5, 5, 8}, FALSE, kEmpty},
      {"an inverted rectangle", {10, 10, 0, 0}, {0, 0, 10, 10}, FALSE, kEmpty},
      {"an inverted rectangle across the other", {0, 0, 10, 10}, {20, -5, -5, 20}, FALSE, kEmpty},
      {"a rectangle upside down across the other", {0, 0, 10, 10}, {2, 30, 6, -30}, FALSE, kEmpty},
      {"a flat rectangle across the other", {-5, 4, 15, 4}, {0, 0, 10, 10}, FALSE, kEmpty},
  };
  for (const PairCase& row : rows) {
    SCOPED_TRACE(row.name);
    RECT out = kPoisonRect;
    EXPECT_EQ(IntersectRect(&out, &row.first, &row.second), row.result);
    EXPECT_EQ(out, row.expected);
  }
}

TEST(RectFunctions, UnionRectIgnoresEmptyRectangles) {
  const PairCase rows[] = {
      {"apart", {0, 0, 10, 10}, {20, 30, 40, 50}, TRUE, {0, 0, 40, 50}},
      {"first empty but far away", {100, 100, 100, 200}, {1, 2, 3, 4}, TRUE, {1, 2, 3, 4}},
      {"second inverted", {1, 2, 3, 4}, {50, 50, 40, 60}, TRUE, {1, 2, 3, 4}},
      {"both empty", {5, 5, 5, 9}, {7, 7, 8, 7}, FALSE, kEmpty},
  };
  for (const PairCase& row : rows) {
    SCOPED_TRACE(row.name);
    RECT out = kPoisonRect;
    EXPECT_EQ(UnionRect(&out, &row.first, &row.second), row.result);
    EXPECT_EQ(out, row.expected);
  }
}

TEST(RectFunctions, SubtractRectCutsOnlyWhenTheRestIsOneRectangle) {
  const PairCase rows[] = {
      {"a corner: unchanged", {10, 10, 100, 100}, {50, 50, 150, 150}, TRUE, {10, 10, 100, 100}},
      {"a hole: unchanged", {10, 10, 100, 100}, {50, 50, 60, 60}, TRUE, {10, 10, 100, 100}},
      {"full height, right", {10, 10, 100, 100}, {50, 10, 150, 150}, TRUE, {10, 10, 50, 100}},
      {"full height, left", {10, 10, 100, 100}, {0, 0, 40, 200}, TRUE, {40, 10, 100, 100}},
      {"full width, top", {10, 10, 100, 100}, {0, 0, 200, 30}, TRUE, {10, 30, 100, 100}},
      {"full width, bottom", {10, 10, 100, 100}, {10, 70, 100, 100}, TRUE, {10, 10, 100, 70}},
      {"full height, middle: unchanged", {10, 10, 100, 100}, {40, 0, 60, 200}, TRUE,
       {10, 10, 100, 100}},
      {"apart: unchanged", {10, 10, 100, 100}, {200, 200, 300, 300}, TRUE, {10, 10, 100, 100}},
      {"covered completely", {10, 10, 100, 100}, {0, 0, 200, 200}, FALSE, kEmpty},
      {"empty first", {10, 10, 10, 100}, {0, 0, 5, 5}, FALSE, kEmpty},
  };
  for (const PairCase& row : rows) {
    SCOPED_TRACE(row.name);
    RECT out = kPoisonRect;
    EXPECT_EQ(SubtractRect(&out, &row.first, &row.second), row.result);
    EXPECT_EQ(out, row.expected);
  }
}

TEST(RectFunctions, ResultMayBeOneOfTheSources) {
  RECT a{0, 0, 10, 10};
  RECT b{5, 5, 15, 15};
  EXPECT_TRUE(IntersectRect(&a, &a, &b));
  EXPECT_EQ(a, (RECT{5, 5, 10, 10}));
  EXPECT_TRUE(UnionRect(&b, &a, &b));
  EXPECT_EQ(b, (RECT{5, 5, 15, 15}));
  RECT c{0, 0, 10, 10};
  RECT cut{5, -5, 20, 20};
  EXPECT_TRUE(SubtractRect(&c, &c, &cut));
  EXPECT_EQ(c, (RECT{0, 0, 5, 10}));
}

TEST(RectFunctions, PtInRectExcludesTheRightAndBottomEdges) {
  const RECT rect{0, 0, 10, 20};
  struct {
    POINT point;
    BOOL inside;
  } const rows[] = {
      {{0, 0}, TRUE}, {{9, 19}, TRUE}, {{10, 5}, FALSE}, {{5, 20}, FALSE}, {{-1, 5}, FALSE},
      {{5, -1}, FALSE},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << row.point.x << "," << row.point.y);
    EXPECT_EQ(PtInRect(&rect, row.point), row.inside);
  }
}

TEST(RectFunctions, IsRectEmptyForFlatAndInvertedRectangles) {
  struct {
    RECT rect;
    BOOL empty;
  } const rows[] = {
      {{0, 0, 1, 1}, FALSE}, {{0, 0, 0, 5}, TRUE}, {{0, 0, 5, 0}, TRUE},
      {{5, 0, 0, 5}, TRUE},  {{0, 5, 5, 0}, TRUE}, {{-5, -5, -4, -4}, FALSE},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::PrintToString(row.rect));
    EXPECT_EQ(IsRectEmpty(&row.rect), row.empty);
  }
  EXPECT_EQ(IsRectEmpty(nullptr), TRUE);
}

TEST(RectFunctions, SettingCopyingMovingAndGrowing) {
  RECT r = kPoisonRect;
  EXPECT_TRUE(SetRect(&r, 30, 40, 10, 20));
  EXPECT_EQ(r, (RECT{30, 40, 10, 20}));  // kept as given, not normalised
  EXPECT_TRUE(OffsetRect(&r, -5, 7));
  EXPECT_EQ(r, (RECT{25, 47, 5, 27}));
  RECT grown{10, 10, 20, 20};
  EXPECT_TRUE(InflateRect(&grown, 3, -2));
  EXPECT_EQ(grown, (RECT{7, 12, 23, 18}));
  RECT copy = kPoisonRect;
  EXPECT_TRUE(CopyRect(&copy, &grown));
  EXPECT_EQ(copy, grown);
  EXPECT_TRUE(SetRectEmpty(&copy));
  EXPECT_EQ(copy, kEmpty);
}

TEST(RectFunctions, CoordinatesWrapAtTheEdgeOfTheRange) {
  RECT r{INT_MAX - 1, 0, INT_MAX, 1};
  EXPECT_TRUE(OffsetRect(&r, 2, 0));
  EXPECT_EQ(r.left, INT_MIN);
  EXPECT_EQ(r.right, INT_MIN + 1);
}

TEST(RectFunctions, EqualRectComparesAllFourEdges) {
  const RECT a{1, 2, 3, 4};
  const RECT rows[] = {{0, 2, 3, 4}, {1, 0, 3, 4}, {1, 2, 0, 4}, {1, 2, 3, 0}};
  for (const RECT& other : rows) {
    SCOPED_TRACE(testing::PrintToString(other));
    EXPECT_EQ(EqualRect(&a, &other), FALSE);
  }
  const RECT same{1, 2, 3, 4};
  EXPECT_EQ(EqualRect(&a, &same), TRUE);
}

TEST(RectFunctions, NullPointersFailWithInvalidParameter) {
  RECT r{0, 0, 1, 1};
  struct {
    const char* name;
    BOOL (*call)(RECT& r);
  } const rows[] = {
      {"SetRect", [](RECT&) { return SetRect(nullptr, 0, 0, 1, 1); }},
      {"CopyRect source", [](RECT& r) { return CopyRect(&r, nullptr); }},
      {"InflateRect", [](RECT&) { return InflateRect(nullptr, 1, 1); }},
      {"OffsetRect", [](RECT&) { return OffsetRect(nullptr, 1, 1); }},
      {"IntersectRect destination", [](RECT& r) { return IntersectRect(nullptr, &r, &r); }},
      {"UnionRect source", [](RECT& r) { return UnionRect(&r, &r, nullptr); }},
      {"SubtractRect source", [](RECT& r) { return SubtractRect(&r, nullptr, &r); }},
      {"EqualRect", [](RECT& r) { return EqualRect(&r, nullptr); }},
      {"PtInRect", [](RECT&) { return PtInRect(nullptr, POINT{0, 0}); }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    SetLastError(kSentinel);
    EXPECT_EQ(row.call(r), FALSE);
    EXPECT_LAST_ERROR(ERROR_INVALID_PARAMETER);
  }
  EXPECT_EQ(r, (RECT{0, 0, 1, 1}));
}

}  // namespace
