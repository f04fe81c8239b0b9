#include <gtest/gtest.h>

#include "rectangles.h"

namespace {

testing::AssertionResult same_rect(const RECT& actual, const RECT& expected) {
  if (actual.left == expected.left && actual.top == expected.top &&
      actual.right == expected.right && actual.bottom == expected.bottom)
    return testing::AssertionSuccess();
  return testing::AssertionFailure()
         << "{" << actual.left << ", " << actual.top << ", " << actual.right << ", "
         << actual.bottom << "} instead of {" << expected.left << ", " << expected.top << ", "
         << expected.right << ", " << expected.bottom << "}";
}

struct PairCase {
  const char* what;
  RECT a, b;
  BOOL intersect, touch, touch_strict, in_rect, overlap_vertically, overlap_horizontally, meets;
};

TEST(Rectangles, PredicatesOfPairsFollowTheHalfOpenEdges) {
  constexpr PairCase cases[] = {
      {"shared edge, spans overlap", {0, 0, 10, 10}, {10, 2, 20, 8}, 0, 1, 1, 0, 1, 0, 0},
      {"shared edge, spans only meet", {0, 0, 10, 10}, {10, 10, 20, 20}, 0, 1, 0, 0, 0, 0, 0},
      {"shared bottom edge", {0, 0, 10, 10}, {3, 10, 7, 20}, 0, 1, 1, 0, 0, 1, 0},
      {"abutting but spans apart", {0, 0, 10, 10}, {10, 20, 20, 30}, 0, 0, 0, 0, 0, 0, 0},
      {"overlap", {0, 0, 10, 10}, {5, 5, 15, 15}, 1, 0, 0, 0, 1, 1, 1},
      {"inside", {2, 2, 8, 8}, {0, 0, 10, 10}, 1, 0, 0, 1, 1, 1, 1},
      {"identical", {0, 0, 10, 10}, {0, 0, 10, 10}, 1, 0, 0, 1, 1, 1, 1},
      {"apart", {0, 0, 10, 10}, {20, 20, 30, 30}, 0, 0, 0, 0, 0, 0, 0},
      {"empty of zero width inside", {2, 2, 2, 8}, {0, 0, 10, 10}, 0, 0, 0, 1, 1, 0, 1},
      {"empty of zero height inside", {2, 5, 8, 5}, {0, 0, 10, 10}, 0, 0, 0, 1, 0, 1, 0},
      {"line on the right edge", {10, 2, 10, 8}, {0, 0, 10, 10}, 0, 1, 1, 1, 1, 0, 1},
      {"line just right of it", {11, 2, 11, 8}, {0, 0, 10, 10}, 0, 0, 0, 0, 1, 0, 0},
      {"line beside an empty rectangle", {5, 2, 5, 8}, {0, 0, 10, 0}, 0, 0, 0, 0, 0, 0, 0},
      {"inverted, not normalised", {10, 10, 0, 0}, {0, 0, 10, 10}, 0, 1, 0, 1, 0, 0, 0},
      {"negative coordinates", {-10, -10, -5, -5}, {-5, -8, 0, -2}, 0, 1, 1, 0, 1, 0, 0},
  };
  for (const PairCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(rects_intersect(&c.a, &c.b), c.intersect);
    EXPECT_EQ(rects_touch(&c.a, &c.b), c.touch);
    EXPECT_EQ(rects_touch_strict(&c.a, &c.b), c.touch_strict);
    EXPECT_EQ(rect_in_rect(&c.a, &c.b), c.in_rect);
    EXPECT_EQ(rects_overlap_vertically(&c.a, &c.b), c.overlap_vertically);
    EXPECT_EQ(rects_overlap_horizontally(&c.a, &c.b), c.overlap_horizontally);
    EXPECT_EQ(rect_meets_rect(&c.a, &c.b), c.meets);
  }
}

TEST(Rectangles, PointsOnTheLeftAndTopEdgesAreInsideAndOnTheOthersOutside) {
  const RECT r = {0, 0, 10, 20};
  struct PointCase {
    POINT p;
    BOOL inside;
  };
  constexpr PointCase cases[] = {
      {{0, 0}, 1}, {{9, 19}, 1}, {{10, 5}, 0}, {{5, 20}, 0}, {{-1, 5}, 0}, {{5, -1}, 0},
  };
  for (const PointCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
    EXPECT_EQ(point_in_rect(&c.p, &r), c.inside);
  }
  const POINT p = {1, 1};
  EXPECT_FALSE(point_in_rect(nullptr, &r));
  EXPECT_FALSE(point_in_rect(&p, nullptr));
}

struct UnionCase {
  const char* what;
  RECT a, b, result;
  BOOL copied;
};

TEST(Rectangles, UnionIntoAnEmptyRectangleCopiesTheOtherAndOtherwiseGrows) {
  constexpr UnionCase cases[] = {
      {"into empty", {5, 5, 5, 5}, {1, 2, 3, 4}, {1, 2, 3, 4}, 1},
      {"empty into empty", {0, 0, 0, 0}, {7, 7, 3, 3}, {7, 7, 3, 3}, 1},
      {"disjoint", {0, 0, 10, 10}, {20, 5, 30, 15}, {0, 0, 30, 15}, 0},
      {"an empty other still widens", {0, 0, 10, 10}, {-5, 50, -5, 50}, {-5, 0, 10, 50}, 0},
      {"inside leaves it", {0, 0, 10, 10}, {2, 2, 3, 3}, {0, 0, 10, 10}, 0},
  };
  for (const UnionCase& c : cases) {
    SCOPED_TRACE(c.what);
    RECT a = c.a;
    EXPECT_EQ(rect_union(&a, &c.b), c.copied);
    EXPECT_TRUE(same_rect(a, c.result));
  }
}

struct JoinCase {
  const char* what;
  RECT a, b, result;
  BOOL joined;
};

TEST(Rectangles, JoinGrowsOnlyOverAnAbuttingRectangleOfTheSameSpan) {
  constexpr JoinCase cases[] = {
      {"on the left", {10, 0, 20, 5}, {0, 0, 10, 5}, {0, 0, 20, 5}, 1},
      {"on the right", {0, 0, 10, 5}, {10, 0, 15, 5}, {0, 0, 15, 5}, 1},
      {"above", {0, 10, 5, 20}, {0, 0, 5, 10}, {0, 0, 5, 20}, 1},
      {"below", {0, 0, 5, 10}, {0, 10, 5, 12}, {0, 0, 5, 12}, 1},
      {"overlapping, same span", {0, 0, 10, 5}, {5, 0, 15, 5}, {0, 0, 10, 5}, 0},
      {"abutting, other span", {0, 0, 10, 5}, {10, 0, 20, 6}, {0, 0, 10, 5}, 0},
      {"apart", {0, 0, 10, 5}, {0, 6, 10, 8}, {0, 0, 10, 5}, 0},
  };
  for (const JoinCase& c : cases) {
    SCOPED_TRACE(c.what);
    RECT a = c.a;
    EXPECT_EQ(rect_join(&a, &c.b), c.joined);
    EXPECT_TRUE(same_rect(a, c.result));
  }
}

TEST(Rectangles, MeasuresAndCentresRoundTowardsZero) {
  const RECT r = {-3, -7, 0, 2};
  EXPECT_EQ(rect_width(&r), 3);
  EXPECT_EQ(rect_height(&r), 9);
  EXPECT_EQ(rect_centre_x(&r), -1);
  EXPECT_EQ(rect_centre_y(&r), -2);
  EXPECT_EQ(rect_area(&r), 27);
  const RECT inverted = {10, 0, 0, 5};
  EXPECT_EQ(rect_area(&inverted), -50);
  const RECT far = {0x7FFFFFF0, 0, 0x7FFFFFFE, 0};
  EXPECT_EQ(rect_centre_x(&far), 0x7FFFFFF7);
}

TEST(Rectangles, NearMeansEveryEdgeWithinTheTolerance) {
  const RECT a = {10, 10, 20, 20};
  const RECT b = {12, 8, 18, 22};
  const RECT c = {13, 10, 20, 20};
  EXPECT_TRUE(rects_near(&a, &b, 2));
  EXPECT_FALSE(rects_near(&a, &b, 1));
  EXPECT_FALSE(rects_near(&a, &c, 2));
  EXPECT_TRUE(rects_near(&a, &a, 0));
}

TEST(Rectangles, NormaliseOrdersTheEdgesAndScaleMultipliesThem) {
  RECT r = {10, 20, 0, 5};
  rect_normalise(&r);
  EXPECT_TRUE(same_rect(r, RECT{0, 5, 10, 20}));
  rect_scale(&r, -2);
  EXPECT_TRUE(same_rect(r, RECT{0, -10, -20, -40}));
  EXPECT_FALSE(rect_is_zero(&r));
  rect_scale(&r, 0);
  EXPECT_TRUE(rect_is_zero(&r));
}

}  // namespace
