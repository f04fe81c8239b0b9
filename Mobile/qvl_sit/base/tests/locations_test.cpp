// Locations: the relation codes of rectangles, comparisons and combinations of locations
// that keep the rectangle/region invariants, region data blocks and the outline drawing.
#include <gtest/gtest.h>

#include <vector>

#include "location.h"
#include "rect_compare.h"

namespace {

RECT rect(LONG left, LONG top, LONG right, LONG bottom) { return {left, top, right, bottom}; }

bool same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// An L: 0..10 by 0..10 and 0..20 by 10..20, with its box 0..20 by 0..20.
location l_shape() {
  location loc;
  RECT upper = rect(0, 0, 10, 10);
  init_loc(&loc, &upper);
  RECT lower = rect(0, 10, 20, 20);
  loc_or_rect(&loc, &lower);
  return loc;
}

struct CompareCase {
  const char* what;
  RECT a, b;
  int tolerance, code;
};

TEST(Locations, RectCompareRectGivesTheRelationCode) {
  const CompareCase cases[] = {
      {"edges shared, no common area", rect(0, 0, 10, 10), rect(10, 0, 20, 10), 0, 0},
      {"corners meet only", rect(0, 0, 10, 10), rect(10, 10, 20, 20), 0, 0},
      {"an empty rectangle inside another", rect(2, 2, 2, 8), rect(0, 0, 10, 10), 0, 0},
      {"equal empty rectangles", rect(3, 3, 3, 3), rect(3, 3, 3, 3), 1, 0},
      {"inverted rectangle over another", rect(8, 8, 2, 2), rect(0, 0, 10, 10), 0, 0},
      {"equal", rect(0, 0, 10, 10), rect(0, 0, 10, 10), 1, 1},
      {"inside", rect(2, 2, 8, 8), rect(0, 0, 10, 10), 0, 2},
      {"inside, outer within 2t", rect(2, 2, 8, 8), rect(0, 0, 10, 10), 1, 6},
      {"inside, outer far", rect(4, 4, 6, 6), rect(0, 0, 10, 10), 1, 2},
      {"contains", rect(0, 0, 10, 10), rect(2, 2, 8, 8), 0, 3},
      {"contains, inner within 2t", rect(0, 0, 10, 10), rect(2, 2, 8, 8), 1, 7},
      {"overlap without tolerance", rect(0, 0, 10, 10), rect(5, 0, 15, 10), 0, 4},
      {"near", rect(0, 0, 10, 10), rect(1, 0, 11, 10), 1, 8},
      {"half of each", rect(0, 0, 10, 10), rect(5, 0, 15, 10), 1, 4},
      {"most of a, little of b", rect(0, 0, 10, 10), rect(3, 0, 23, 10), 1, 9},
      {"most of b, little of a", rect(3, 0, 23, 10), rect(0, 0, 10, 10), 1, 10},
      {"most of each, edges apart", rect(0, 0, 10, 10), rect(3, 0, 13, 10), 1, 5},
      {"a shrunk fits b", rect(0, 0, 10, 10), rect(-1, 1, 11, 12), 1, 2},
      {"screen-sized areas", rect(0, 0, 60000, 60000), rect(1, 0, 60001, 60000), 1, 8},
      {"huge areas do not overflow", rect(0, 0, 100000, 100000), rect(30000, 0, 130000, 100000), 10, 5},
  };
  for (const CompareCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(rect_compare_rect(&c.a, &c.b, c.tolerance), c.code);
    EXPECT_EQ(rect_compare_rect_offset(&c.a, &c.b, 0, 0, c.tolerance), c.code);
  }
  RECT a = rect(0, 0, 10, 10), b = rect(10, 0, 20, 10);
  EXPECT_EQ(rect_compare_rect_offset(&a, &b, -10, 0, 0), 1);
}

TEST(Locations, AnLShapeLiesInsideItsBox) {
  location l = l_shape();
  ASSERT_NE(l.region, nullptr);
  EXPECT_TRUE(same(l.rectangle, rect(0, 0, 20, 20)));
  location box;
  init_loc(&box, &l.rectangle);
  EXPECT_EQ(loc_compare_loc(&l, &box, 0), 2);
  EXPECT_EQ(loc_compare_loc(&box, &l, 0), 3);
  EXPECT_EQ(rect_compare_loc(&box.rectangle, &l, 0), 3);
  EXPECT_EQ(loc_compare_loc(&l, &l, 0), 1);
  EXPECT_TRUE(loc_in_loc(&l, &box));
  EXPECT_FALSE(loc_in_loc(&box, &l));
  RECT corner = rect(12, 2, 18, 8);
  EXPECT_FALSE(rect_in_loc(&corner, &l));
  POINT in_l = {15, 15}, in_gap = {15, 5};
  EXPECT_TRUE(pointin_loc(&in_l, &l));
  EXPECT_FALSE(pointin_loc(&in_gap, &l));
  EXPECT_FALSE(loc_equal_loc(&l, &box));
  location copy;
  init_loc(&copy);
  copy_loc(&copy, &l);
  EXPECT_NE(copy.region, l.region);
  EXPECT_TRUE(loc_equal_loc(&copy, &l));
  EXPECT_EQ(loc_compare_loc_offset(&l, &copy, 20, 0, 0), 0);
  empty_loc(&copy);
  empty_loc(&l);
}

struct CombineCase {
  const char* what;
  RECT a, b;
  int mode, kind;
  RECT result;
  bool region;
};

TEST(Locations, CombiningKeepsTheRectangleAndRegionInvariants) {
  const CombineCase cases[] = {
      {"and of disjoint rectangles clears a", rect(0, 0, 10, 10), rect(20, 0, 30, 10), RGN_AND, NULLREGION,
       rect(0, 0, 0, 0), false},
      {"and of overlapping rectangles", rect(0, 0, 10, 10), rect(5, 5, 15, 15), RGN_AND, SIMPLEREGION,
       rect(5, 5, 10, 10), false},
      {"or of neighbours is one rectangle", rect(0, 0, 10, 10), rect(10, 0, 20, 10), RGN_OR, SIMPLEREGION,
       rect(0, 0, 20, 10), false},
      {"or of disjoint rectangles keeps a region", rect(0, 0, 10, 10), rect(20, 0, 30, 10), RGN_OR,
       COMPLEXREGION, rect(0, 0, 30, 10), true},
      {"difference that empties", rect(2, 2, 8, 8), rect(0, 0, 10, 10), RGN_DIFF, NULLREGION,
       rect(0, 0, 0, 0), false},
      {"difference that cuts a notch", rect(0, 0, 10, 10), rect(4, 4, 6, 10), RGN_DIFF, COMPLEXREGION,
       rect(0, 0, 10, 10), true},
  };
  for (const CombineCase& c : cases) {
    SCOPED_TRACE(c.what);
    location a, b;
    init_loc(&a, &c.a);
    init_loc(&b, &c.b);
    EXPECT_EQ(location_combine_loc(&a, &b, c.mode), c.kind);
    EXPECT_TRUE(same(a.rectangle, c.result));
    EXPECT_EQ(a.region != nullptr, c.region);
    empty_loc(&a);
  }
}

TEST(Locations, DifferenceOfALocationWithARegion) {
  location l = l_shape();
  RECT lower = rect(0, 10, 20, 20);
  EXPECT_EQ(loc_diff_rect(&l, &lower), SIMPLEREGION);
  EXPECT_TRUE(same(l.rectangle, rect(0, 0, 10, 10)));
  EXPECT_EQ(l.region, nullptr);
  location all;
  init_loc(&all, &l.rectangle);
  EXPECT_EQ(loc_diff_loc(&l, &all), NULLREGION);
  EXPECT_TRUE(location_empty(&l));
}

TEST(Locations, LocOrRectJoinsWithoutARegionWhereItCan) {
  location loc;
  init_loc(&loc);
  RECT first = rect(0, 0, 10, 10), below = rect(0, 10, 10, 20), apart = rect(30, 0, 40, 10);
  loc_or_rect(&loc, &first);
  EXPECT_TRUE(same(loc.rectangle, first));
  loc_or_rect(&loc, &below);
  EXPECT_TRUE(same(loc.rectangle, rect(0, 0, 10, 20)));
  EXPECT_EQ(loc.region, nullptr);
  loc_or_rect(&loc, &apart);
  EXPECT_TRUE(same(loc.rectangle, rect(0, 0, 40, 20)));
  EXPECT_NE(loc.region, nullptr);
  empty_loc(&loc);
}

TEST(Locations, EmptyLocationLiesInNothingButItself) {
  location empty, other;
  init_loc(&empty);
  RECT r = rect(0, 0, 10, 10);
  init_loc(&other, &r);
  EXPECT_FALSE(loc_in_loc(&empty, &other));
  EXPECT_TRUE(loc_in_loc(&empty, &empty));
  EXPECT_TRUE(location_empty(&empty));
}

TEST(Locations, IntersectionWithARegionNeedsACommonPart) {
  location l = l_shape();
  HRGN inside_l = CreateRgn(0, 15, 5, 18);
  HRGN in_gap = CreateRgn(12, 2, 18, 8);
  EXPECT_TRUE(loc_intersect_hrgn(&l, inside_l));
  EXPECT_FALSE(loc_intersect_hrgn(&l, in_gap));
  DeleteRegionObject(inside_l);
  DeleteRegionObject(in_gap);
  empty_loc(&l);
}

TEST(Locations, MovingARegionHandsItOverOrFreesIt) {
  location to;
  HRGN simple = CreateRgn(1, 2, 3, 4);
  move_loc(&to, &simple);
  EXPECT_EQ(simple, nullptr);
  EXPECT_EQ(to.region, nullptr);
  EXPECT_TRUE(same(to.rectangle, rect(1, 2, 3, 4)));
  location l = l_shape();
  HRGN complex = copy_region(&l);
  HRGN kept = complex;
  move_loc(&to, &complex);
  EXPECT_EQ(to.region, kept);
  location moved;
  move_loc(&moved, &to);
  EXPECT_EQ(moved.region, kept);
  EXPECT_TRUE(location_empty(&to));
  empty_loc(&moved);
  empty_loc(&l);
}

TEST(Locations, RegionDataOfLocations) {
  location plain;
  RECT r = rect(1, 2, 3, 4);
  init_loc(&plain, &r);
  MY_RGNDATA* data = get_region(&plain);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->rdh.dwSize, 32u);
  EXPECT_EQ(data->rdh.nCount, 1u);
  EXPECT_EQ(data->rdh.nRgnSize, 0u);
  EXPECT_TRUE(same(data->rdh.rcBound, r));
  EXPECT_TRUE(same(rgndata_rects(data)[0], r));
  EXPECT_FALSE(rgndata_add(data, &r)) << "a one-rectangle block has no room";
  delete_rgndata(data);
  location l = l_shape();
  data = get_region(&l);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->rdh.nCount, 2u);
  EXPECT_TRUE(same(data->rdh.rcBound, rect(0, 0, 20, 20)));
  RECT beside = rect(20, 12, 25, 18);
  EXPECT_TRUE(rect_touch_rgn(&beside, data));
  EXPECT_TRUE(rect_touch_loc(&beside, &l));
  RECT far = rect(30, 0, 35, 10);
  EXPECT_FALSE(rect_touch_loc(&far, &l));
  delete_rgndata(data);
  empty_loc(&l);
}

TEST(Locations, RegionDataBlocksGrowTheirBoxAndRefuseOverflow) {
  MY_RGNDATA* data = new_rgndata(2);
  ASSERT_NE(data, nullptr);
  empty_rgndata(data);
  RECT a = rect(5, 5, 10, 10), b = rect(-3, 7, 4, 12);
  EXPECT_TRUE(rgndata_add(data, &a));
  EXPECT_TRUE(same(data->rdh.rcBound, rect(0, 0, 10, 10)));
  EXPECT_TRUE(rgndata_add(data, &b));
  EXPECT_TRUE(same(data->rdh.rcBound, rect(-3, 0, 10, 12)));
  EXPECT_FALSE(rgndata_add(data, &a));
  EXPECT_EQ(data->rdh.nCount, 2u);
  MY_RGNDATA* small = new_rgndata(1);
  EXPECT_FALSE(copy_rgndata(small, data));
  EXPECT_TRUE(rgndata_move(small, data, 0));
  EXPECT_EQ(data->rdh.nCount, 1u);
  EXPECT_TRUE(same(rgndata_rects(data)[0], b));
  EXPECT_TRUE(same(rgndata_rects(small)[0], a));
  EXPECT_FALSE(rgndata_delete(data, 1));
  MY_RGNDATA* copy = new_rgndata(data);
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(same(rgndata_rects(copy)[0], b));
  EXPECT_FALSE(rgndata_add(copy, &a));
  delete_rgndata(copy);
  delete_rgndata(small);
  delete_rgndata(data);
}

}  // namespace
