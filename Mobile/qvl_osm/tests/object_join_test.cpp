// The join of an object list as one table: each row builds a small list, joins it once and
// compares the rectangles left with the expected ones.
#include "object_test_support.h"

#include <functional>

namespace object_test {
namespace {

constexpr uint32_t GREY = 0x808080;
constexpr uint32_t BLUE = 0xFF0000;

void add_solid(ObjectList& list, RECT rect, uint32_t colour = GREY) {
  new Solid(&rect, &list, colour);
}

void add_piece(ObjectList& list, RECT rect, Base_bitmap* image, int32_t source_x) {
  new Bitmap(&rect, &list, image, source_x, 0, BITMAP_IMAGE_COLOUR, 0xCC);
}

PLACED grey(RECT rect) { return PLACED{rect, OBJECT_KIND_SOLID, GREY}; }
PLACED image_piece(RECT rect) { return PLACED{rect, OBJECT_KIND_IMAGE, BITMAP_IMAGE_COLOUR}; }

struct JOIN_CASE {
  const char* name;
  std::function<void(ObjectList&, Base_bitmap*)> build;  // objects added oldest first
  std::vector<PLACED> joined;                            // sorted by top, then left
};

const JOIN_CASE join_cases[] = {
    {"side by side with equal spans",
     [](ObjectList& l, Base_bitmap*) {
       add_solid(l, {0, 0, 10, 10});
       add_solid(l, {10, 0, 20, 10});
     },
     {grey({0, 0, 20, 10})}},
    {"side by side with different spans: the shared band joins",
     [](ObjectList& l, Base_bitmap*) {
       add_solid(l, {0, 0, 10, 10});
       add_solid(l, {10, 5, 20, 20});
     },
     {grey({0, 0, 10, 5}), grey({0, 5, 20, 10}), grey({10, 10, 20, 20})}},
    {"a shorter neighbour beside a taller object is joined in its own turn",
     [](ObjectList& l, Base_bitmap*) {
       add_solid(l, {0, 10, 10, 20});
       add_solid(l, {10, 0, 20, 30});
     },
     {grey({10, 0, 20, 10}), grey({0, 10, 20, 20}), grey({10, 20, 20, 30})}},
    {"an object between two others joins both",
     [](ObjectList& l, Base_bitmap*) {
       add_solid(l, {0, 0, 10, 10});
       add_solid(l, {20, 0, 30, 10});
       add_solid(l, {10, 0, 20, 10});
     },
     {grey({0, 0, 30, 10})}},
    {"stacked with equal columns",
     [](ObjectList& l, Base_bitmap*) {
       add_solid(l, {0, 0, 10, 5});
       add_solid(l, {0, 5, 10, 10});
     },
     {grey({0, 0, 10, 10})}},
    {"four squares become one",
     [](ObjectList& l, Base_bitmap*) {
       add_solid(l, {0, 0, 10, 10});
       add_solid(l, {10, 0, 20, 10});
       add_solid(l, {0, 10, 10, 20});
       add_solid(l, {10, 10, 20, 20});
     },
     {grey({0, 0, 20, 20})}},
    {"different colours stay apart",
     [](ObjectList& l, Base_bitmap*) {
       add_solid(l, {0, 0, 10, 10});
       add_solid(l, {10, 0, 20, 10}, BLUE);
     },
     {grey({0, 0, 10, 10}), PLACED{{10, 0, 20, 10}, OBJECT_KIND_SOLID, BLUE}}},
    {"markers never join",
     [](ObjectList& l, Base_bitmap*) {
       RECT a{0, 0, 10, 10}, b{10, 0, 20, 10};
       new_Marker(&a, 5, 0, &l);
       new_Marker(&b, 5, 0, &l);
     },
     {PLACED{{0, 0, 10, 10}, OBJECT_KIND_MARKER, 5}, PLACED{{10, 0, 20, 10}, OBJECT_KIND_MARKER, 5}}},
    {"pieces of one blit cut apart and drawn again join back",
     [](ObjectList& l, Base_bitmap* image) {
       add_piece(l, {0, 0, 30, 10}, image, 0);
       RECT covered{10, 0, 20, 10};
       cut_object(l.GetFirst(), &covered);
       add_piece(l, covered, image, 0);
     },
     {image_piece({0, 0, 30, 10})}},
    {"pieces of two blits of one image at different places stay apart",
     [](ObjectList& l, Base_bitmap* image) {
       add_piece(l, {0, 0, 10, 10}, image, 0);
       add_piece(l, {10, 0, 20, 10}, image, 10);
     },
     {image_piece({0, 0, 10, 10}), image_piece({10, 0, 20, 10})}},
    {"a solid and a piece beside it stay apart",
     [](ObjectList& l, Base_bitmap* image) {
       add_solid(l, {0, 0, 10, 10});
       add_piece(l, {10, 0, 20, 10}, image, 10);
     },
     {grey({0, 0, 10, 10}), image_piece({10, 0, 20, 10})}},
};

using ObjectJoin = ObjectListTest;

TEST_F(ObjectJoin, NeighboursThatMatchJoinAsTheTableSays) {
  Base_bitmap* shared = image();
  for (const JOIN_CASE& c : join_cases) {
    SCOPED_TRACE(c.name);
    ObjectList own(WIDTH, HEIGHT, nullptr);
    c.build(own, shared);
    own.Join();
    EXPECT_EQ(c.joined, placed_objects(own));
    EXPECT_EQ(0u, own.change_bits);
    EXPECT_EQ("", chain_faults(own));
  }
}

TEST_F(ObjectJoin, JoinedObjectsAreNoLongerMarkedChanged) {
  solid(0, 0, 10, 10);
  solid(10, 0, 20, 10);
  list.Join();
  ASSERT_NE(nullptr, list.GetFirst());
  EXPECT_FALSE(list.GetFirst()->is_changed());
}

TEST_F(ObjectJoin, ObjectsNotMarkedChangedAreNotJoined) {
  solid(0, 0, 10, 10)->flags = 0;
  solid(10, 0, 20, 10)->flags = 0;
  list.Join();
  EXPECT_EQ(2u, placed_objects(list).size());
}

}  // namespace
}  // namespace object_test
