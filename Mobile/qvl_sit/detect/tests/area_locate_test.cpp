// The searches for the area that holds a location: down the children that contain it, then
// the first child inside it or the deepest overlapping one; link order 0 or tree order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "focus.h"
#include "tests/detection_fixture.h"

namespace {

// Link order 0 follows the tree.
void link_order_zero(Area* area) {
  area->links[0].first_child = area->first_child_area();
  for (Area* c = area->first_child_area(); c != nullptr; c = c->next_area()) {
    c->links[0].next = c->next_area();
    link_order_zero(c);
  }
}

location loc_of(RECT r) {
  location loc = {};
  copy_loc(&loc, &r);
  return loc;
}

class AreaLocate : public testing::Test {
 protected:
  static void SetUpTestSuite() { init_area_type_filters(); }
  void SetUp() override {
    root = placed_area(GROUP, {0, 0, 100, 100}, 0, nullptr);
    a = placed_area(GROUP, {0, 0, 50, 50}, 0, nullptr, nullptr, root);
    a1 = placed_area(BUTTON, {0, 0, 20, 20}, 0, nullptr, nullptr, a);
    a2 = placed_area(GROUP, {20, 20, 50, 50}, 0, nullptr, nullptr, a);
    a21 = placed_area(BUTTON, {22, 22, 30, 30}, 0, nullptr, nullptr, a2);
    b = placed_area(BUTTON, {50, 0, 100, 50}, 0, nullptr, nullptr, root);
    link_order_zero(root);
  }
  void TearDown() override { delete_Area(&root); }


 public:
  Area *root, *a, *a1, *a2, *a21, *b;
};

TEST_F(AreaLocate, FindsTheSmallestAreaAtALocation) {
  struct Case {
    const char* name;
    RECT where;
    Area* AreaLocate::*expected;
  } cases[] = {
      {"contained all the way down", {23, 23, 29, 29}, &AreaLocate::a21},
      {"the deepest container when no child lies inside or overlaps", {31, 31, 40, 40},
       &AreaLocate::a2},
      {"the first child inside the location", {0, 0, 20, 30}, &AreaLocate::a1},
      {"inside through an overlapping child", {21, 21, 35, 60}, &AreaLocate::a21},
      {"the deepest overlapping child when none lies inside", {10, 10, 25, 25},
       &AreaLocate::a1},
      {"nothing below the start", {200, 200, 210, 210}, &AreaLocate::root},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    location where = loc_of(c.where);
    EXPECT_EQ(root->locate_smallest_object(&where), this->*c.expected);
    EXPECT_EQ(root->locate_smallest_object_in_tree(&where), this->*c.expected);
    delete_loc_region(&where);
  }
}

TEST_F(AreaLocate, TheLinkOrderAndTheTreeOrderSearchesTakeTheirOwnChildren) {
  // Link order 0 holds only b below the root.
  root->links[0].first_child = b;
  location where = loc_of({23, 23, 29, 29});
  EXPECT_EQ(root->locate_smallest_object(&where), root);
  EXPECT_EQ(root->locate_smallest_object_in_tree(&where), a21);
  delete_loc_region(&where);
}

TEST_F(AreaLocate, AMarkedFirstChildStartsTheSearchAtItsPreviousSibling) {
  root->links[0].first_child = b;
  a->links[0].next = b;
  location where = loc_of({23, 23, 29, 29});
  struct Case {
    DWORD flags2;
    Area* AreaLocate::*expected;
  } cases[] = {{0x10000, &AreaLocate::a21}, {0x30000, &AreaLocate::root}, {0, &AreaLocate::root}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags2);
    b->flags2 = c.flags2;
    EXPECT_EQ(root->locate_smallest_object(&where), this->*c.expected);
  }
  delete_loc_region(&where);
}

TEST_F(AreaLocate, InnermostAreaStepsDownTheFirstChildThatContainsTheLocation) {
  location where = loc_of({23, 23, 29, 29});
  EXPECT_EQ(innermost_area(root, &where), a21);
  location wide = loc_of({10, 10, 40, 40});
  EXPECT_EQ(innermost_area(root, &wide), a);
  location outside = loc_of({200, 200, 210, 210});
  EXPECT_EQ(innermost_area(root, &outside), root);
  for (location* l : {&where, &wide, &outside}) delete_loc_region(l);
}

}  // namespace
