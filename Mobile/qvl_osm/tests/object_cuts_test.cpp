// Cutting a rectangle out of an object and clipping an object to a rectangle: the pieces left,
// their order, which one reuses the object, and the result that stops an erase.
#include "object_test_support.h"

#include "model_status.h"

#include <sstream>

namespace object_test {
namespace {

using ObjectCuts = ObjectListTest;

bool same_rects(const std::vector<RECT>& actual, const std::vector<RECT>& expected) {
  if (actual.size() != expected.size()) return false;
  for (size_t i = 0; i < actual.size(); ++i)
    if (!EqualRect(&actual[i], &expected[i])) return false;
  return true;
}

std::string describe(const std::vector<RECT>& rects) {
  std::ostringstream text;
  for (const RECT& rect : rects) text << rect << " ";
  return text.str();
}

TEST_F(ObjectCuts, CutInsideAnObjectLeavesFourPiecesBelowAboveRightLeft) {
  Solid* object = solid(10, 10, 50, 40);
  RECT hole{20, 20, 30, 30};
  EXPECT_TRUE(cut_object(object, &hole));
  std::vector<RECT> expected = {{10, 20, 20, 30}, {30, 20, 50, 30}, {10, 10, 50, 20},
                                {10, 30, 50, 40}};
  std::vector<RECT> actual = rects_newest_first(list);
  EXPECT_TRUE(same_rects(actual, expected)) << describe(actual);
  EXPECT_EQ(object, list.Locate_object_topleft(10, 30));  // the part below reuses the object
  for (Object* o = list.first; o != nullptr; o = o->next)
    EXPECT_EQ(0x112233u, static_cast<Solid*>(o)->colour);
  EXPECT_EQ("", chain_faults(list));
}

TEST_F(ObjectCuts, CutsOfTheSameObjectByDifferentRectangles) {
  struct CASE {
    const char* name;
    RECT cut;
    bool result;
    std::vector<RECT> left_newest_first;
  } cases[] = {
      {"equal rectangle", {10, 10, 50, 40}, true, {}},
      {"covering rectangle", {0, 0, 60, 60}, false, {}},
      {"over the right side", {30, 0, 60, 60}, false, {{10, 10, 30, 40}}},
      {"over the top", {0, 0, 60, 20}, false, {{10, 20, 50, 40}}},
      {"over the bottom-right corner", {40, 30, 60, 60}, false,
       {{10, 30, 40, 40}, {10, 10, 50, 30}}},
      {"through the middle rows", {0, 20, 60, 30}, false, {{10, 10, 50, 20}, {10, 30, 50, 40}}},
      {"beside it", {50, 10, 60, 40}, false, {{10, 10, 50, 40}}},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.name);
    ObjectList own(WIDTH, HEIGHT, nullptr);
    RECT rect{10, 10, 50, 40};
    Object* object = new Solid(&rect, &own, 7);
    EXPECT_EQ(c.result, cut_object(object, &c.cut));
    std::vector<RECT> actual = rects_newest_first(own);
    EXPECT_TRUE(same_rects(actual, c.left_newest_first)) << describe(actual);
    EXPECT_EQ("", chain_faults(own));
  }
}

TEST_F(ObjectCuts, ClipSplitsOffThePartsOutsideAndKeepsTheIntersectionInTheObject) {
  Solid* object = solid(10, 10, 50, 40);
  RECT keep{20, 0, 60, 30};
  clip_object(object, &keep);
  std::vector<RECT> expected = {{10, 10, 20, 30}, {10, 30, 50, 40}, {20, 10, 50, 30}};
  std::vector<RECT> actual = rects_newest_first(list);
  EXPECT_TRUE(same_rects(actual, expected)) << describe(actual);
  EXPECT_EQ(object, list.Locate_object_topleft(20, 10));
}

TEST_F(ObjectCuts, ClipLeavesObjectsInsideOrOutsideTheRectangleAlone) {
  Solid* inside = solid(10, 10, 20, 20);
  Solid* outside = solid(70, 10, 80, 20);
  RECT keep{0, 0, 50, 50};
  clip_object(inside, &keep);
  clip_object(outside, &keep);
  std::vector<RECT> expected = {{70, 10, 80, 20}, {10, 10, 20, 20}};
  EXPECT_TRUE(same_rects(rects_newest_first(list), expected));
}

TEST_F(ObjectCuts, APieceThatCannotBeClonedIsLostAndMarksTheModelOutOfMemory) {
  Marker* object = marker(10, 10, 50, 40);
  bool was = model_container_copied;
  model_container_copied = true;  // markers can no longer be cloned
  model_status = 0;
  RECT hole{20, 20, 30, 30};
  EXPECT_TRUE(cut_object(object, &hole));
  model_container_copied = was;
  EXPECT_EQ(MODEL_OUT_OF_MEMORY, model_status);
  std::vector<RECT> expected = {{10, 30, 50, 40}};
  EXPECT_TRUE(same_rects(rects_newest_first(list), expected));
  model_status = 0;
}

TEST_F(ObjectCuts, OverlapNeedsSharedPixelsNotJustATouchingEdge) {
  Solid* object = solid(10, 10, 20, 20);
  RECT touching{20, 10, 30, 20}, sharing{19, 19, 30, 30};
  EXPECT_FALSE(object_overlaps(object, &touching));
  EXPECT_TRUE(object_overlaps(object, &sharing));
}

}  // namespace
}  // namespace object_test
