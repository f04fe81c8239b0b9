// The searches of an object list: corners, edges with "after", rows and columns, the inside
// searches, the range search, bucket bounds and matching.
#include "object_test_support.h"

namespace object_test {
namespace {

class ObjectLocate : public ObjectListTest {
 protected:
  void SetUp() override {
    a = solid(10, 20, 30, 40);
    b = solid(30, 20, 50, 30, 0x00FF00);
    c = solid(60, 45, 100, 60);
  }
  Solid* a = nullptr;
  Solid* b = nullptr;
  Solid* c = nullptr;
};

TEST_F(ObjectLocate, CornerAndEdgeSearchesFindTheObjectAtTheirPoint) {
  struct CASE {
    const char* name;
    Object* found;
    Object* expected;
  } cases[] = {
      {"top-left", list.Locate_object_topleft(10, 20), a},
      {"top-left by column", list.Locate_object_topleft(30, 20, nullptr), b},
      {"top-right", list.Locate_object_topright(30, 20), a},
      {"top-right by column", list.Locate_object_topright(50, 20, nullptr), b},
      {"bottom-left", list.Locate_object_bottomleft(30, 30), b},
      {"bottom-left by column", list.Locate_object_bottomleft(10, 40, nullptr), a},
      {"bottom-right", list.Locate_object_bottomright(30, 40), a},
      {"bottom-right by column", list.Locate_object_bottomright(100, 60, nullptr), c},
      {"top edge covering a column", list.Locate_object_top(45, 20), b},
      {"top edge at a right edge", list.Locate_object_top(50, 20), nullptr},
      {"bottom edge covering a column", list.Locate_object_bottom(10, 40), a},
      {"left edge covering a row", list.Locate_object_left(39, 10), a},
      {"left edge below the object", list.Locate_object_left(40, 10), nullptr},
      {"right edge covering a row", list.Locate_object_right(59, 100), c},
      {"point inside", list.Locate_object(35, 25), b},
      {"point on a right edge", list.Locate_object(50, 25), nullptr},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.expected, c.found);
  }
}

TEST_F(ObjectLocate, LeftAndRightSearchesTakeTheRowFirst) {
  EXPECT_EQ(a, list.Locate_object_left(25, 10));
  EXPECT_EQ(nullptr, list.Locate_object_left(10, 25));
  EXPECT_EQ(b, list.Locate_object_right(25, 50));
  EXPECT_EQ(nullptr, list.Locate_object_right(50, 25));
}

TEST_F(ObjectLocate, InsideWithTwoArgumentsFindsTheNearestObjectLeftOfThePointOnItsRow) {
  EXPECT_EQ(b, list.Locate_object_inside(55, 25));  // b ends at 50, left of x
  EXPECT_EQ(a, list.Locate_object_inside(55, 35));  // only a reaches row 35
  EXPECT_EQ(a, list.Locate_object_inside(10, 20));
  EXPECT_EQ(nullptr, list.Locate_object_inside(9, 25));
}

TEST_F(ObjectLocate, InsideWithThreeArgumentsAsksThatTheObjectReachPastThePoint) {
  EXPECT_EQ(nullptr, list.Locate_object_inside(55, 25, nullptr));
  EXPECT_EQ(b, list.Locate_object_inside(45, 25, nullptr));
  EXPECT_EQ(a, list.Locate_object_inside(25, 25, nullptr));
}

TEST_F(ObjectLocate, InsideAfterAnObjectGoesOnInItsColumnAndThenLeftward) {
  Solid* wide = solid(0, 0, 90, 44);  // newest: first in every chain it is in
  EXPECT_EQ(b, list.Locate_object_inside(45, 25, nullptr));
  EXPECT_EQ(wide, list.Locate_object_inside(45, 25, b));
  EXPECT_EQ(nullptr, list.Locate_object_inside(45, 25, wide));
}

TEST_F(ObjectLocate, AfterContinuesBehindTheGivenObjectInTheChain) {
  Solid* newer = solid(10, 20, 20, 25);  // shares a's top-left corner
  EXPECT_EQ(newer, list.Locate_object_topleft(10, 20, nullptr));
  EXPECT_EQ(a, list.Locate_object_topleft(10, 20, newer));
  EXPECT_EQ(nullptr, list.Locate_object_topleft(10, 20, a));
  EXPECT_EQ(a, list.Locate_object_top(25, 20, newer));
}

TEST_F(ObjectLocate, MatchSearchesFindOnlyObjectsThatMatchTheModel) {
  RECT model_rect{0, 0, 1, 1};
  ObjectList models(WIDTH, HEIGHT, nullptr);
  Solid green(&model_rect, &models, 0x00FF00);
  Solid grey(&model_rect, &models, 0x112233);
  EXPECT_EQ(b, list.Locate_match_topleft(30, 20, &green));
  EXPECT_EQ(nullptr, list.Locate_match_topleft(30, 20, &grey));
  EXPECT_EQ(a, list.Locate_match_topright(30, 20, &grey));
  EXPECT_EQ(b, list.Locate_match_bottomleft(30, 30, &green));
  EXPECT_EQ(a, list.Locate_match_bottomright(30, 40, &grey));
  EXPECT_EQ(b, list.Locate_match_top(40, 20, &green));
  EXPECT_EQ(a, list.Locate_match_bottom(20, 40, &grey));
  EXPECT_EQ(a, list.Locate_match_left(30, 10, &grey));
  EXPECT_EQ(b, list.Locate_match_right(25, 50, &green));
  EXPECT_EQ(a, list.Locate_match_inside(20, 25, &grey));
  EXPECT_EQ(nullptr, list.Locate_match_inside(40, 25, &grey));  // b is nearer but green
}

TEST_F(ObjectLocate, RangeSearchTakesTheLeftmostObjectInTheRange) {
  solid(70, 20, 80, 25);
  EXPECT_EQ(a, list.Locate_first_object_range_top(0, 100, 20));
  EXPECT_EQ(b, list.Locate_first_object_range_top(11, 100, 20));
  EXPECT_EQ(nullptr, list.Locate_first_object_range_top(31, 70, 20));
  EXPECT_EQ(nullptr, list.Locate_first_object_range_top(10, 10, 20));
  EXPECT_EQ(nullptr, list.Locate_first_object_range_top(30, 10, 20));
}

TEST_F(ObjectLocate, CoordinatesOutsideTheContainerFindNothing) {
  solid(0, 0, 5, 5);
  Object* none = nullptr;
  EXPECT_EQ(none, list.Locate_object_topleft(0, -1));
  EXPECT_EQ(none, list.Locate_object_topleft(0, HEIGHT));
  EXPECT_EQ(none, list.Locate_object_topleft(-1, 0, nullptr));
  EXPECT_EQ(none, list.Locate_object_topright(0, 0, nullptr));  // right edges start at 1
  EXPECT_EQ(none, list.Locate_object_bottomright(WIDTH + 1, HEIGHT, nullptr));
  EXPECT_EQ(none, list.Locate_object_top(-1, 0));
  EXPECT_EQ(none, list.Locate_object_top(WIDTH + 1, 0));
  EXPECT_EQ(none, list.Locate_object_left(HEIGHT + 1, 0));
  EXPECT_EQ(none, list.Locate_object_inside(2, -1));
  EXPECT_EQ(none, list.Locate_object_inside(1000000, 2));
  EXPECT_EQ(none, list.Locate_first_object_range_top(0, 5, -1));
}

}  // namespace
}  // namespace object_test
