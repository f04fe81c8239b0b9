// Model objects: kinds, the double-dispatch match, copies and clones, the image record's use
// count, markers and their count, rectangle changes with chain upkeep, and the list itself;
// the damaged region and the rectangle intersection the appliers use.
#include "object_test_support.h"

#include <vector>

#include "damaged_region.h"
#include "model_status.h"
#include "rect_intersection.h"

namespace object_test {
namespace {

using ModelObjects = ObjectListTest;

TEST_F(ModelObjects, EachClassAnswersItsKind) {
  Base_bitmap* shared = image();
  RECT rect{0, 0, 4, 4};
  Bitmap coloured(&rect, &list, shared, 0, 0, 0xFF00FF00, 0xF0);
  EXPECT_EQ(OBJECT_KIND_SOLID, solid(0, 0, 4, 4)->kind());
  EXPECT_EQ(OBJECT_KIND_IMAGE, piece(0, 0, 4, 4, shared, 0, 0)->kind());
  EXPECT_EQ(OBJECT_KIND_BLIT, coloured.kind());
  EXPECT_EQ(OBJECT_KIND_MARKER, marker(0, 0, 4, 4)->kind());
}

TEST_F(ModelObjects, ObjectsMatchOnlyTheirOwnClassWithTheSameAttributes) {
  Base_bitmap* shared = image(0xAB, 1);
  Base_bitmap* same_look = image(0xAB, 2);  // only the first checksum differs
  Base_bitmap* other_look = image(0xAC, 1);
  Object* grey = solid(0, 0, 4, 4, 0x808080);
  Object* piece_a = piece(0, 0, 4, 4, shared, 3, 5);
  struct CASE {
    const char* name;
    Object* other;
    Object* model;
    bool matches;
  } cases[] = {
      {"solids of one colour", solid(4, 0, 8, 4, 0x808080), grey, true},
      {"solids of two colours", solid(4, 0, 8, 4, 0x808081), grey, false},
      {"a solid and a piece", piece(4, 0, 8, 4, shared, 3, 5), grey, false},
      {"pieces of one blit", piece(4, 0, 8, 4, shared, 3, 5), piece_a, true},
      {"pieces of equal images", piece(4, 0, 8, 4, same_look, 3, 5), piece_a, true},
      {"pieces of different images", piece(4, 0, 8, 4, other_look, 3, 5), piece_a, false},
      {"pieces drawn at another place", piece(4, 0, 8, 4, shared, 4, 5), piece_a, false},
      {"markers of one type", marker(4, 0, 8, 4), marker(0, 0, 4, 4), false},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.matches, c.other->matches(c.model));
    EXPECT_EQ(c.matches, c.model->matches(c.other));
  }
}

TEST_F(ModelObjects, ColouredPiecesMatchByColourWordAndRasterOperationOnly) {
  RECT a_rect{0, 0, 4, 4}, b_rect{4, 0, 8, 4}, c_rect{8, 0, 12, 4};
  Bitmap a(&a_rect, &list, image(1), 0, 0, 0xFF0000FF, 0x66);
  Bitmap b(&b_rect, &list, image(2), 9, 9, 0xFF0000FF, 0x66);
  Bitmap c(&c_rect, &list, image(1), 0, 0, 0xFF0000FF, 0x5A);
  EXPECT_TRUE(a.matches(&b));
  EXPECT_FALSE(a.matches(&c));
}

TEST_F(ModelObjects, PiecesInDifferentListsDoNotMatch) {
  Base_bitmap* shared = image();
  ObjectList other(WIDTH, HEIGHT, nullptr);
  RECT rect{0, 0, 4, 4};
  Bitmap there(&rect, &other, shared, 0, 0, BITMAP_IMAGE_COLOUR, 0xCC);
  EXPECT_FALSE(piece(0, 0, 4, 4, shared, 0, 0)->matches(&there));
}

TEST_F(ModelObjects, ImageRecordCountsThePiecesThatShowIt) {
  Base_bitmap* shared = image();
  ASSERT_EQ(1, shared->use_count);
  Bitmap* first = piece(0, 0, 4, 4, shared, 0, 0);
  RECT moved{10, 10, 14, 14};
  POINT from{0, 0};
  Object* copy = first->copy_to(&moved, &list, &from);
  ASSERT_NE(nullptr, copy);
  EXPECT_EQ(3, shared->use_count);
  delete first;
  EXPECT_EQ(2, shared->use_count);
  delete copy;
  EXPECT_EQ(1, shared->use_count);
}

TEST_F(ModelObjects, CopyOfAPieceShiftsItsSourceByTheMoveAndKeepsOnlyTheCarriedFlag) {
  Bitmap* original = piece(10, 10, 20, 20, image(), 5, 7);
  original->flags = OBJECT_CARRIED | OBJECT_CHANGED | 0x100;
  RECT target{30, 40, 40, 50};
  POINT source{12, 10};  // the copy starts two columns into the piece
  auto* copy = static_cast<Bitmap*>(original->copy_to(&target, &list, &source));
  ASSERT_NE(nullptr, copy);
  EXPECT_EQ(5 + 18, copy->source_x);
  EXPECT_EQ(7 + 30, copy->source_y);
  EXPECT_EQ(OBJECT_CARRIED | OBJECT_CHANGED, copy->flags);  // changed: newly added
  auto* clone = static_cast<Bitmap*>(original->clone(&target, &list));
  ASSERT_NE(nullptr, clone);
  EXPECT_EQ(5, clone->source_x);
  EXPECT_EQ(7, clone->source_y);
}

TEST_F(ModelObjects, MovingAPieceMovesItsSourceAndSettingItsRectangleDoesNot) {
  Bitmap* moved = piece(10, 10, 20, 20, image(), 5, 7);
  Bitmap* reshaped = piece(30, 10, 40, 20, image(), 5, 7);
  RECT to{12, 13, 22, 23};
  moved->move_to(&to);
  EXPECT_EQ(7, moved->source_x);
  EXPECT_EQ(10, moved->source_y);
  RECT smaller{32, 10, 40, 20};
  reshaped->set_rect(&smaller);
  EXPECT_EQ(5, reshaped->source_x);
  moved->offset(-2, -3);
  EXPECT_EQ(5, moved->source_x);
  EXPECT_EQ(7, moved->source_y);
  EXPECT_EQ("", chain_faults(list));
}

TEST_F(ModelObjects, RectangleChangesMarkTheObjectAndTheListChangedAndKeepTheChains) {
  Solid* changed = solid(0, 0, 10, 10);
  changed->flags = 0;
  list.change_bits = 0;
  RECT to{20, 30, 25, 35};
  changed->set_rect(&to);
  EXPECT_TRUE(changed->is_changed());
  EXPECT_EQ(OBJECT_LIST_CHANGED, list.change_bits);
  EXPECT_EQ(changed, list.Locate_object_topleft(20, 30));
  EXPECT_EQ(nullptr, list.Locate_object_topleft(0, 0));
  EXPECT_EQ("", chain_faults(list));
}

TEST_F(ModelObjects, MarkersAreCountedByTheirList) {
  Marker* first = marker(0, 0, 5, 5, 3);
  marker(5, 0, 10, 5, 4);
  EXPECT_EQ(2, list.marker_count);
  EXPECT_EQ(3, first->type);
  RECT made_at{0, 0, 5, 5};
  EXPECT_TRUE(EqualRect(&first->made_at, &made_at));
  delete first;
  EXPECT_EQ(1, list.marker_count);
}

TEST_F(ModelObjects, MarkersAreNotCopiedOnceAContainerWasCopied) {
  Marker* original = marker(0, 0, 5, 5, 3);
  RECT target{10, 10, 15, 15};
  Object* before = original->copy_to(&target, &list, nullptr);
  ASSERT_NE(nullptr, before);
  EXPECT_EQ(3, static_cast<Marker*>(before)->type);
  bool was = model_container_copied;
  model_container_copied = true;
  EXPECT_EQ(nullptr, original->copy_to(&target, &list, nullptr));
  model_container_copied = was;
  EXPECT_EQ(2, list.marker_count);
}

TEST_F(ModelObjects, NewMarkerWithoutAListMakesNothing) {
  RECT rect{0, 0, 1, 1};
  EXPECT_EQ(nullptr, new_Marker(&rect, 1, 2, nullptr));
}

TEST_F(ModelObjects, MoveToTopMakesAnObjectTheNewestOfItsList) {
  Solid* oldest = solid(0, 0, 1, 1);
  solid(1, 0, 2, 1);
  oldest->move_to_top();
  EXPECT_EQ(oldest, list.GetFirst());
  EXPECT_EQ(nullptr, oldest->prev);
  EXPECT_EQ(2u, rects_newest_first(list).size());
}

TEST_F(ModelObjects, RebuiltIndexesListTheNewestObjectFirstInEveryChain) {
  Solid* older = solid(0, 0, 10, 10);
  Solid* newer = solid(0, 10, 10, 20);
  solid(10, 0, 20, 10);
  RECT lower{0, 10, 10, 20};
  older->set_rect(&lower);  // its top and bottom move to the front of their new chains
  ASSERT_EQ(older, list.top_buckets[10]);
  ASSERT_EQ(newer, list.left_buckets[0]);  // its left edge did not change
  list.BuildIndexes();
  EXPECT_EQ(newer, list.top_buckets[10]);
  EXPECT_EQ(older, newer->top_link);
  EXPECT_EQ("", chain_faults(list));
}

TEST_F(ModelObjects, DestroyingAListDestroysItsObjects) {
  Base_bitmap* shared = image();
  {
    ObjectList doomed(WIDTH, HEIGHT, nullptr);
    RECT rect{0, 0, 5, 5};
    new Bitmap(&rect, &doomed, shared, 0, 0, BITMAP_IMAGE_COLOUR, 0xCC);
    new Bitmap(&rect, &doomed, shared, 0, 0, BITMAP_IMAGE_COLOUR, 0xCC);
    EXPECT_EQ(3, shared->use_count);
  }
  EXPECT_EQ(1, shared->use_count);
}

TEST_F(ModelObjects, ListWithoutRoomForItsIndexesIsMarkedOutOfMemoryAndFindsNothing) {
  model_status = 0;
  ObjectList unindexed(-5, 10, nullptr);
  EXPECT_FALSE(unindexed.has_indexes());
  EXPECT_EQ(MODEL_OUT_OF_MEMORY, model_status);
  RECT rect{0, 0, 5, 5};
  Solid* kept = new Solid(&rect, &unindexed, 1);
  EXPECT_EQ(nullptr, unindexed.Locate_object_topleft(0, 0));
  EXPECT_EQ(nullptr, unindexed.Locate_object_inside(2, 2));
  EXPECT_EQ(kept, unindexed.Locate_object(2, 2));
  unindexed.Join();
  EXPECT_EQ(kept, unindexed.GetFirst());
  model_status = 0;
}

TEST(DamagedRegion, RectanglesAreUnitedAndTheRegionCanBeClearedOrDeleted) {
  DeleteDamagedRegions();
  RECT first{0, 0, 10, 10}, second{20, 5, 30, 40};
  add_damaged_rect(&first);
  add_damaged_rect(&second);
  unite_damaged_rects();
  ASSERT_NE(nullptr, damaged_region);
  RECT box{};
  EXPECT_EQ(COMPLEXREGION, GetRgnBox(damaged_region, &box));
  RECT united{0, 0, 30, 40};
  EXPECT_TRUE(EqualRect(&box, &united));
  ClearDamagedRegions();
  ASSERT_NE(nullptr, damaged_region);
  EXPECT_EQ(NULLREGION, GetRgnBox(damaged_region, &box));
  DeleteDamagedRegions();
  EXPECT_EQ(nullptr, damaged_region);
}

// A repaint damages the same places many times: the region is the union of them all, whatever
// their order, and rectangles dropped by a clear stay out of it.
TEST(DamagedRegion, TheRegionIsTheUnionOfEveryRectangleAddedSinceTheLastClear) {
  DeleteDamagedRegions();
  const RECT before_clear{100, 100, 110, 110};
  add_damaged_rect(&before_clear);
  ClearDamagedRegions();
  const RECT rects[] = {{10, 20, 30, 40}, {0, 0, 50, 50},  {5, 5, 6, 6},     {40, 45, 80, 60},
                        {0, 0, 50, 50},   {60, 0, 70, 10}, {61, 1, 69, 9},   {0, 70, 5, 75}};
  for (const RECT& rect : rects) add_damaged_rect(&rect);
  // More rectangles than wait at once, side by side.
  for (int i = 0; i < 40; ++i) {
    RECT strip{i * 3, 90, i * 3 + 2, 95};
    add_damaged_rect(&strip);
  }
  unite_damaged_rects();
  ASSERT_NE(nullptr, damaged_region);
  HRGN expected = CreateRectRgn(0, 0, 0, 0);
  for (const RECT& rect : rects) {
    HRGN one = CreateRectRgnIndirect(&rect);
    CombineRgn(expected, expected, one, RGN_OR);
    DeleteObject(one);
  }
  for (int i = 0; i < 40; ++i) {
    HRGN one = CreateRectRgn(i * 3, 90, i * 3 + 2, 95);
    CombineRgn(expected, expected, one, RGN_OR);
    DeleteObject(one);
  }
  EXPECT_TRUE(EqualRgn(expected, damaged_region));
  EXPECT_FALSE(PtInRegion(damaged_region, 105, 105)) << "cleared before";
  DeleteObject(expected);
  DeleteDamagedRegions();
}

// Rectangles inside one already united add nothing and are not united again; a clear, a
// delete or a region put in its place forgets what was united, so the same rectangles come
// back into the new region.
TEST(DamagedRegion, ARectangleUnitedBeforeAClearOrANewRegionIsUnitedAgain) {
  DeleteDamagedRegions();
  const RECT list{0, 24, 240, 294}, row{0, 46, 240, 68}, rule{4, 67, 236, 68};
  const RECT far_row{0, 200, 240, 222};
  add_damaged_rect(&list);
  unite_damaged_rects();
  for (const RECT* inside : {&row, &rule, &list}) {
    add_damaged_rect(inside);
    unite_damaged_rects();
  }
  HRGN expected = CreateRectRgnIndirect(&list);
  EXPECT_TRUE(EqualRgn(expected, damaged_region));
  DeleteObject(expected);

  struct Reset {
    const char* what;
    void (*reset)();
  };
  const Reset resets[] = {
      {"cleared", [] { ClearDamagedRegions(); }},
      {"deleted", [] { DeleteDamagedRegions(); }},
      {"replaced by an empty region",
       [] {
         HRGN old = damaged_region;
         damaged_region = CreateRectRgn(0, 0, 0, 0);
         DeleteObject(old);
       }},
  };
  for (const Reset& row_case : resets) {
    SCOPED_TRACE(row_case.what);
    add_damaged_rect(&list);
    unite_damaged_rects();
    row_case.reset();
    // Both inside the rectangle united before the reset; the new region may even have the
    // old one's handle.
    for (const RECT* inside : {&row, &far_row}) {
      add_damaged_rect(inside);
      unite_damaged_rects();
    }
    ASSERT_NE(nullptr, damaged_region);
    HRGN rows = CreateRectRgnIndirect(&row);
    HRGN far_one = CreateRectRgnIndirect(&far_row);
    CombineRgn(rows, rows, far_one, RGN_OR);
    EXPECT_TRUE(EqualRgn(rows, damaged_region));
    DeleteObject(rows);
    DeleteObject(far_one);
  }
  DeleteDamagedRegions();
}

// The model's inline intersection answers as the platform's does, also into one of its sources.
TEST(RectIntersection, AnswersAsThePlatformDoes) {
  const RECT cases[][2] = {
      {{0, 0, 10, 10}, {5, 5, 20, 20}},     // overlap
      {{0, 0, 10, 10}, {2, 3, 4, 5}},       // one inside the other
      {{0, 0, 10, 10}, {10, 0, 20, 10}},    // sharing an edge only
      {{0, 0, 10, 10}, {20, 20, 30, 30}},   // apart
      {{0, 0, 0, 10}, {0, 0, 10, 10}},      // an empty one
      {{10, 10, 0, 0}, {0, 0, 10, 10}},     // an inverted one
      {{-5, -5, 5, 5}, {0, 0, 240, 320}},   // clipped to a surface
      {{0, 0, 240, 320}, {0, 0, 240, 320}}, // equal
  };
  for (const auto& pair : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::vector<LONG>{pair[0].left, pair[0].top, pair[0].right,
                                                            pair[0].bottom, pair[1].left, pair[1].top,
                                                            pair[1].right, pair[1].bottom}));
    RECT platform{1, 2, 3, 4}, inline_result{5, 6, 7, 8};
    BOOL platform_answer = IntersectRect(&platform, &pair[0], &pair[1]);
    bool inline_answer = intersect_rects(&inline_result, &pair[0], &pair[1]);
    EXPECT_EQ(platform_answer != FALSE, inline_answer);
    EXPECT_TRUE(EqualRect(&platform, &inline_result));
    RECT in_place = pair[0];
    EXPECT_EQ(inline_answer, intersect_rects(&in_place, &in_place, &pair[1]));
    EXPECT_TRUE(EqualRect(&platform, &in_place));
  }
}

}  // namespace
}  // namespace object_test
