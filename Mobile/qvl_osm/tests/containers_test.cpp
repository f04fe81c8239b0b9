// Content operations on containers: erase, the pending fills, the overlay rule, container
// copies and the tidy-up after a batch.
#include <gtest/gtest.h>

#include <vector>

#include "bitmap.h"
#include "caret_regions.h"
#include "colour_conversion.h"
#include "content_operations.h"
#include "damaged_region.h"
#include "marker.h"
#include "model_test_support.h"
#include "rop_classes.h"
#include "solid.h"
#include "text_styles.h"

namespace {

using osm_test::colour_at;
using osm_test::ModelTest;
using osm_test::object_count;

class Containers : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    container = make_container(5, 200, 200);
  }
  Container* container = nullptr;
};

TEST_F(Containers, AFillWaitsAmongThePendingFillsUntilFlushed) {
  RECT rect{10, 10, 20, 20};
  Solid* fill = fill_rect(container, &rect, 0x111111);
  ASSERT_NE(nullptr, fill);
  EXPECT_EQ(&container->pending, fill->list);
  EXPECT_EQ(1, container->pending_count);
  EXPECT_EQ(0, object_count(container->objects));
  flush_pending_fills(container);
  EXPECT_EQ(0, container->pending_count);
  EXPECT_EQ(nullptr, container->pending_region);
  EXPECT_EQ(0x111111, colour_at(container->objects, 15, 15));
}

TEST_F(Containers, ATouchingFillFlushesFirstSoTheLaterColourWins) {
  RECT first{10, 10, 50, 50}, second{30, 30, 70, 70};
  fill_rect(container, &first, 0x111111);
  fill_rect(container, &second, 0x222222);
  EXPECT_EQ(1, container->pending_count) << "the first went into the main list";
  flush_pending_fills(container);
  EXPECT_EQ(0x222222, colour_at(container->objects, 40, 40));
  EXPECT_EQ(0x111111, colour_at(container->objects, 20, 20));
  EXPECT_EQ(0x222222, colour_at(container->objects, 60, 60));
}

// A merged fill cuts every object of the main list it meets and nothing else: inside one
// object, over one exactly, across two, over all three. Each point is then covered by one object
// of the colour it must show.
TEST_F(Containers, AMergedFillCutsExactlyTheObjectsItMeets) {
  constexpr long A = 0x111111, B = 0x222222, C = 0x333333, FILL = 0x444444;
  struct Case {
    const char* what;
    RECT fill;
    long at_15, at_45, at_75;  // the colours at x 15, 45 and 75 on row 10
  } cases[] = {
      {"inside the middle one", {40, 5, 50, 15}, A, FILL, C},
      {"over the middle one exactly", {30, 0, 60, 20}, A, FILL, C},
      {"across the first two", {10, 5, 50, 15}, FILL, FILL, C},
      {"over all three", {0, 0, 90, 20}, FILL, FILL, FILL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Container* fresh = make_container(6, 200, 200);
    const RECT thirds[] = {{0, 0, 30, 20}, {30, 0, 60, 20}, {60, 0, 90, 20}};
    const long colours[] = {A, B, C};
    for (int i = 0; i < 3; ++i) {
      fill_rect(fresh, &thirds[i], colours[i]);
      flush_pending_fills(fresh);
    }
    fill_rect(fresh, &c.fill, FILL);
    flush_pending_fills(fresh);
    EXPECT_EQ(c.at_15, colour_at(fresh->objects, 15, 10));
    EXPECT_EQ(c.at_45, colour_at(fresh->objects, 45, 10));
    EXPECT_EQ(c.at_75, colour_at(fresh->objects, 75, 10));
    for (int x = 0; x < 90; x += 3)
      for (int y = 0; y < 20; y += 3) {
        int covering = 0;
        for (Object* o = fresh->objects.first; o != nullptr; o = o->next)
          covering += x >= o->left && x < o->right && y >= o->top && y < o->bottom;
        EXPECT_EQ(1, covering) << "at " << x << "," << y;
      }
    delete fresh;
  }
}

// Fills 4 wide on a diagonal staircase, each overlapping the rows of the next: the region
// needs many bands and rectangles.
RECT staircase_fill(int i) { return RECT{i * 8, i * 3, i * 8 + 4, i * 3 + 12}; }

TEST_F(Containers, The24thDisjointFillFlushesWhenTheRegionIsLarge) {
  for (int i = 0; i < 23; ++i) {
    RECT rect = staircase_fill(i);
    fill_rect(container, &rect, 0x333333);
  }
  EXPECT_EQ(23, container->pending_count);
  EXPECT_GT(GetRegionData(pending_fills_region(container), 0, nullptr), 832u);
  RECT last = staircase_fill(23);
  fill_rect(container, &last, 0x333333);
  EXPECT_EQ(0, container->pending_count);
  EXPECT_EQ(24, object_count(container->objects));
}

TEST_F(Containers, ManyFillsWithASmallRegionKeepWaiting) {
  for (int i = 0; i < 24; ++i) {
    RECT rect{i * 8, 0, i * 8 + 4, 4};  // one band: 24 rectangles, 416 bytes
    fill_rect(container, &rect, 0x333333);
  }
  EXPECT_EQ(24, container->pending_count);
}

TEST_F(Containers, ThePendingRegionIsTheUnionOfThePendingFills) {
  HRGN expected = CreateRectRgn(0, 0, 0, 0);
  for (int i = 0; i < 23; ++i) {
    RECT rect = staircase_fill(i);
    fill_rect(container, &rect, 0x333333);
    HRGN one = CreateRectRgnIndirect(&rect);
    CombineRgn(expected, expected, one, RGN_OR);
    DeleteObject(one);
    if (i == 9) {
      SCOPED_TRACE("made part way, then brought up to date");
      ASSERT_NE(nullptr, pending_fills_region(container));
    }
  }
  HRGN pending = pending_fills_region(container);
  ASSERT_NE(nullptr, pending);
  EXPECT_TRUE(EqualRgn(expected, pending));
  EXPECT_EQ(GetRegionData(expected, 0, nullptr), GetRegionData(pending, 0, nullptr));
  DeleteObject(expected);
}

// Whether a rectangle meets the pending fills: asked of their rectangles while they are few,
// of their region beyond that (70 strips side by side, whose union stays one rectangle).
TEST_F(Containers, ARectangleMeetsThePendingFillsOnlyWhereItSharesAPixel) {
  struct Case {
    const char* what;
    RECT rect;
    bool meets;
  };
  const Case cases[] = {
      {"inside a fill", {12, 12, 13, 13}, true},
      {"over the gap and a fill", {18, 18, 32, 19}, true},
      {"corners given the other way round", {16, 16, 12, 12}, true},
      {"touching an edge only", {20, 10, 30, 20}, false},
      {"empty", {12, 12, 12, 18}, false},
      {"elsewhere", {100, 100, 120, 120}, false},
  };
  RECT first{10, 10, 20, 20}, second{30, 10, 40, 20};
  fill_rect(container, &first, 0x1);
  fill_rect(container, &second, 0x2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.meets, pending_fills_meet(container, &c.rect));
  }
  flush_pending_fills(container);
  EXPECT_FALSE(pending_fills_meet(container, &first)) << "nothing waits after the flush";

  for (int x = 0; x < 70; ++x) {
    RECT strip{x, 100, x + 1, 110};
    fill_rect(container, &strip, 0x3);
  }
  ASSERT_EQ(70, container->pending_count);
  const Case many[] = {
      {"inside a strip", {35, 105, 36, 106}, true},
      {"below the strips", {0, 110, 70, 120}, false},
      {"beside the last strip", {70, 100, 80, 110}, false},
      {"corners given the other way round", {75, 105, 65, 104}, true},
  };
  for (const Case& c : many) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.meets, pending_fills_meet(container, &c.rect));
  }
  RECT over{60, 105, 80, 106};
  fill_rect(container, &over, 0x4);
  EXPECT_EQ(1, container->pending_count) << "a fill meeting the strips flushed them first";
  flush_pending_fills(container);
  EXPECT_EQ(0x4, colour_at(container->objects, 65, 105));
  EXPECT_EQ(0x3, colour_at(container->objects, 65, 104));
}

TEST_F(Containers, FlushingCutsWhatThePendingFillsCover) {
  RECT background{0, 0, 200, 200};
  fill_rect(container, &background, 0xFFFFFF);
  flush_pending_fills(container);
  for (int i = 0; i < 10; ++i) {
    RECT rect = staircase_fill(i);
    fill_rect(container, &rect, 0x444444);
  }
  flush_pending_fills(container);
  EXPECT_EQ(0x444444, colour_at(container->objects, 2, 2));
  EXPECT_EQ(0xFFFFFF, colour_at(container->objects, 6, 2));
  EXPECT_EQ(0xFFFFFF, colour_at(container->objects, 150, 150));
  RECT total{};
  int covered = 0;
  for (const RECT& r : osm_test::object_rects(container->objects)) {
    UnionRect(&total, &total, &r);
    covered += (r.right - r.left) * (r.bottom - r.top);
  }
  EXPECT_EQ(200 * 200, covered) << "the pieces tile the container without overlaps";
}

// One pending fill is flushed by its rectangle (no region is made for it): it cuts what it
// covers, the pieces still tile the container, and on the display it damages its rectangle.
TEST_F(Containers, OneFillFlushedAloneCutsAndDamagesItsRectangle) {
  Container* screen = make_container(1, 200, 200, 16, 1);
  display = screen;
  RECT background{0, 0, 200, 200};
  fill_rect(screen, &background, 0xFFFFFF);
  flush_pending_fills(screen);
  DeleteDamagedRegions();
  RECT row{0, 40, 200, 60};
  fill_rect(screen, &row, 0x333333);
  EXPECT_EQ(nullptr, screen->pending_region);
  flush_pending_fills(screen);
  EXPECT_EQ(0, screen->pending_count);
  EXPECT_EQ(0x333333, colour_at(screen->objects, 100, 50));
  EXPECT_EQ(0xFFFFFF, colour_at(screen->objects, 100, 39));
  EXPECT_EQ(0xFFFFFF, colour_at(screen->objects, 100, 60));
  int covered = 0;
  for (const RECT& r : osm_test::object_rects(screen->objects)) covered += (r.right - r.left) * (r.bottom - r.top);
  EXPECT_EQ(200 * 200, covered) << "the pieces tile the container without overlaps";
  unite_damaged_rects();
  ASSERT_NE(nullptr, damaged_region);
  RECT box{};
  GetRgnBox(damaged_region, &box);
  EXPECT_TRUE(EqualRect(&row, &box));
  // An empty fill cuts nothing.
  RECT empty{50, 50, 50, 90};
  fill_rect(screen, &empty, 0x444444);
  flush_pending_fills(screen);
  EXPECT_EQ(0x333333, colour_at(screen->objects, 100, 50));
  EXPECT_EQ(0xFFFFFF, colour_at(screen->objects, 50, 70));
}

// Two fills flushed by their rectangles leave the main list as the region of the two does:
// each layout is flushed once as it comes and once with the pending region made first (which
// flushes through the region), over the same pieces of background, and the lists are compared
// piece by piece, with the colours at each piece's corner.
TEST_F(Containers, TwoFillsFlushedByTheirRectanglesCutAsTheirRegionDoes) {
  struct Layout {
    const char* what;
    RECT first, second;
  } const layouts[] = {
      {"rows apart", {0, 20, 200, 40}, {0, 60, 200, 80}},
      {"rows touching, same sides", {0, 20, 200, 40}, {0, 40, 200, 60}},
      {"rows touching, other sides", {0, 20, 200, 40}, {10, 40, 150, 60}},
      {"lower drawn first", {10, 90, 150, 100}, {0, 20, 200, 40}},
      {"one band, apart", {10, 20, 40, 40}, {60, 20, 90, 40}},
      {"one band, touching", {60, 20, 90, 40}, {10, 20, 60, 40}},
      {"one band, overlapping", {10, 20, 70, 40}, {60, 20, 90, 40}},
      {"rows overlapping", {10, 20, 70, 50}, {30, 40, 90, 80}},
      {"one empty", {10, 20, 10, 50}, {30, 40, 90, 80}},
  };
  auto flushed = [](Container* c, const Layout& layout, bool region_first) {
    const RECT background[] = {{0, 0, 200, 100}, {0, 100, 200, 200}, {50, 30, 120, 70}};
    long colour = 0x101010;
    for (const RECT& r : background) {
      fill_rect(c, &r, colour += 0x010101);
      flush_pending_fills(c);
    }
    fill_rect(c, &layout.first, 0x777777);
    fill_rect(c, &layout.second, 0x888888);
    if (region_first) EXPECT_NE(nullptr, pending_fills_region(c));
    flush_pending_fills(c);
    std::vector<std::vector<long>> pieces;
    for (const RECT& r : osm_test::object_rects(c->objects))
      pieces.push_back({r.left, r.top, r.right, r.bottom, colour_at(c->objects, r.left, r.top)});
    return pieces;
  };
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.what);
    Container* by_rectangles = make_container(6, 200, 200);
    Container* by_region = make_container(7, 200, 200);
    EXPECT_EQ(flushed(by_region, layout, true), flushed(by_rectangles, layout, false));
  }
}

TEST_F(Containers, ErasingInsideOneSolidCutsOnlyThatSolid) {
  RECT left_half{0, 0, 100, 200}, right_half{100, 0, 200, 200};
  fill_rect(container, &left_half, 0x111111);
  fill_rect(container, &right_half, 0x222222);
  flush_pending_fills(container);
  Object* right = container->objects.first;
  RECT hole{20, 20, 40, 40};
  erase_rect(container, &hole, false);
  EXPECT_EQ(5, object_count(container->objects));
  EXPECT_EQ(100, right->left) << "the other solid is untouched";
  EXPECT_EQ(200, right->right);
  EXPECT_EQ(-1, colour_at(container->objects, 30, 30));
  EXPECT_EQ(0x111111, colour_at(container->objects, 10, 30));
}

TEST_F(Containers, ErasingTheDisplayDamagesIt) {
  Container* screen = make_container(1, 240, 320, 16, 1);
  display = screen;
  DeleteDamagedRegions();
  RECT rect{5, 6, 7, 8};
  erase_rect(screen, &rect, false);
  unite_damaged_rects();  // as the pump does once it is done
  ASSERT_NE(nullptr, damaged_region);
  RECT box{};
  GetRgnBox(damaged_region, &box);
  EXPECT_TRUE(EqualRect(&rect, &box));
}

TEST_F(Containers, AnEraseOverAPendingFillFlushesItFirst) {
  RECT fill{0, 0, 50, 50}, hole{10, 10, 20, 20};
  fill_rect(container, &fill, 0x111111);
  erase_rect(container, &hole, false);
  EXPECT_EQ(0, container->pending_count);
  EXPECT_EQ(-1, colour_at(container->objects, 15, 15));
}

class OverlayRule : public Containers {
 protected:
  Bitmap* piece(const RECT& rect, DWORD colour = 0x83000000, uint32_t rop = 0x55) {
    return new Bitmap(&rect, &container->overlay, nullptr, 0, 0, colour, rop);
  }
};

TEST_F(OverlayRule, ResultsTellWhetherAndWhatWasCancelled) {
  RECT a{0, 0, 10, 10}, b{5, 0, 15, 10}, c{100, 100, 110, 110};
  EXPECT_EQ(OVERLAY_NOTHING_MATCHED, overlay_add(&container->overlay, piece(a)));
  EXPECT_EQ(OVERLAY_NOTHING_MATCHED, overlay_add(&container->overlay, piece(c, 0x83000000, 0x66)))
      << "another raster operation does not match";
  EXPECT_EQ(OVERLAY_CANCELLED, overlay_add(&container->overlay, piece(b)));
  container->overlay.first->flags |= OBJECT_CARRIED;
  EXPECT_EQ(OVERLAY_CANCELLED_CARRIED, overlay_add(&container->overlay, piece(b)));
}

TEST_F(OverlayRule, AnInversionRepeatedOverItselfCancelsWhereItOverlaps) {
  RECT a{0, 0, 10, 10}, b{5, 0, 15, 10};
  overlay_add(&container->overlay, piece(a));
  overlay_add(&container->overlay, piece(b));
  std::vector<RECT> left = osm_test::object_rects(container->overlay);
  ASSERT_EQ(2u, left.size());
  RECT expected[] = {{0, 0, 5, 10}, {10, 0, 15, 10}};
  for (const RECT& want : expected) {
    bool found = false;
    for (const RECT& r : left) found = found || EqualRect(&r, &want);
    EXPECT_TRUE(found) << want.left << ".." << want.right;
  }
}

TEST_F(OverlayRule, ANewPieceOverTwoOthersLosesBothIntersections) {
  RECT a{0, 0, 10, 10}, b{20, 0, 30, 10}, across{5, 0, 25, 10};
  overlay_add(&container->overlay, piece(a));
  overlay_add(&container->overlay, piece(b));
  overlay_add(&container->overlay, piece(across));
  int area = 0;
  for (const RECT& r : osm_test::object_rects(container->overlay))
    area += (r.right - r.left) * (r.bottom - r.top);
  EXPECT_EQ((5 + 10 + 5) * 10, area) << "0..5, 10..20 and 25..30 stay";
  EXPECT_EQ(3, object_count(container->overlay));
}

TEST_F(Containers, ACopyOfAContainerHasItsObjectsCaretsAndCharactersButNoPendingFills) {
  RECT rect{0, 0, 50, 50}, pending{60, 60, 70, 70}, caret{3, 3, 5, 15};
  fill_rect(container, &rect, 0x111111);
  flush_pending_fills(container);
  fill_rect(container, &pending, 0x222222);
  new_crsr_rgn(&caret, 0x55, 0x83000000, 1, container, 9);
  add_character(&container->characters, {13, 20, 10, 6, u'a', u'a', nullptr});
  OsmList* copies = nullptr;
  Container* copy = new_Container(container, &copies);
  ASSERT_NE(nullptr, copy);
  EXPECT_TRUE(model_container_copied);
  EXPECT_EQ(container->surface, copy->surface);
  EXPECT_EQ(1, object_count(copy->objects));
  EXPECT_EQ(0, copy->pending_count);
  EXPECT_EQ(0, object_count(copy->pending));
  ASSERT_NE(nullptr, copy->carets);
  EXPECT_EQ(9u, copy->carets->first_seen);
  EXPECT_EQ(container->caret_changes, copy->caret_changes);
  EXPECT_NE(nullptr, copy->characters.GetFirstChar());
  EXPECT_EQ(copy, copy->objects.Locate_object(10, 10)->list->container);
  delete copy;
  EXPECT_EQ(nullptr, copies);
}

TEST_F(Containers, AmalgamateJoinsChangedListsAndGathersTheirChangeBits) {
  RECT left{0, 0, 10, 10}, right{10, 0, 20, 10};
  new Solid(&left, &container->objects, 0x111111);
  new Solid(&right, &container->objects, 0x111111);
  EXPECT_EQ(1, Amalgamate_containers());
  EXPECT_EQ(1, object_count(container->objects));
  EXPECT_EQ(7u, container->change_bits);
  EXPECT_EQ(0u, container->objects.change_bits);
}

TEST_F(Containers, AmalgamateDropsCaretsThatAreOnlyInvertedImagePieces) {
  RECT piece_rect{10, 10, 12, 24}, other{50, 10, 52, 24};
  auto* image = new Base_bitmap(7, 10, 10, 16, 1, 2);
  new Bitmap(&piece_rect, &container->objects, image, 0, 0, 0x86000000, 0xAA);
  new_crsr_rgn(&piece_rect, 0x55, 0x83000000, 1, container, 0);
  new_crsr_rgn(&other, 0x55, 0x83000000, 1, container, 0);
  Amalgamate_containers();
  EXPECT_NE(nullptr, container->carets->next) << "kept without the situation library's ask";
  remove_SAPI_cursors = 1;
  Amalgamate_containers();
  remove_SAPI_cursors = 0;
  ASSERT_NE(nullptr, container->carets);
  EXPECT_EQ(nullptr, container->carets->next);
  EXPECT_EQ(50, container->carets->rect.left);
}

TEST(ModelRoot, WithoutAModelThereIsNothingToAmalgamate) {
  EXPECT_EQ(0, Amalgamate_containers());
  EXPECT_EQ(nullptr, find_container(1));
}

TEST(ModelRoot, ClosingTheModelResetsItsSharedData) {
  ASSERT_EQ(1, Init_model());
  EXPECT_NE(0, rop_class_table[0xCC]) << "the raster-operation classes are built";
  Container* screen = new Container(&model->containers, 1, 1, 240, 320, 16);
  display = screen;
  colour_or_mask = 0;
  EXPECT_EQ(screen, find_container(1));
  EXPECT_EQ(1, Close_model());
  EXPECT_EQ(nullptr, display);
  EXPECT_EQ(0x70707u, colour_or_mask);
  EXPECT_EQ(nullptr, model);
}

}  // namespace

namespace {

TEST_F(Containers, AFillFirstClearsTheOverlayCaretsAndCharactersUnderIt) {
  RECT under{0, 0, 50, 50}, piece{10, 10, 20, 20}, caret{30, 30, 32, 40}, far{100, 100, 110, 110};
  fill_rect(container, &under, 0x111111);
  flush_pending_fills(container);
  new Bitmap(&piece, &container->overlay, nullptr, 0, 0, 0x83000000, 0x55);
  new Bitmap(&far, &container->overlay, nullptr, 0, 0, 0x83000000, 0x55);
  new_crsr_rgn(&caret, 0x55, 0x83000000, 1, container, 0);
  add_character(&container->characters, {13, 20, 10, 6, u'a', u'a', nullptr});
  clear_above_fill(container, &under);
  EXPECT_EQ(1, object_count(container->overlay));
  EXPECT_EQ(nullptr, container->carets);
  EXPECT_EQ(nullptr, container->characters.GetFirstChar());
  EXPECT_EQ(0x111111, colour_at(container->objects, 5, 5)) << "the main list stays";
}

TEST_F(Containers, LearningTheChannelsConvertsTheKeptColoursOfOtherContainers) {
  Container* screen = make_container(1, 100, 100, 16, 1);
  RECT rect{0, 0, 10, 10};
  new Solid(&rect, &container->objects, 0xFF00F800);
  new Solid(&rect, &screen->objects, 0xFF00F800);
  TEXT_STYLE kept{0x80, 400, 9, 14, 12, nullptr, 0xFF00001F, 0x000000};
  Base_text* style = find_text_style(kept);
  set_colour_channels({0xF800, -8}, {0x07E0, 5}, {0x001F, 19});
  reconvert_model_colours(screen);
  EXPECT_EQ(0x0707FF, colour_at(container->objects, 5, 5));
  EXPECT_EQ(static_cast<long>(0xFF00F800), colour_at(screen->objects, 5, 5));
  EXPECT_EQ(0xF80000u | 0x70707u, style->colour);
  EXPECT_EQ(0x070707u, style->background);
  TEXT_STYLE converted = kept;
  converted.colour = style->colour;
  converted.background = style->background;
  EXPECT_EQ(style, find_text_style(converted)) << "the hash follows the new colours";
  forget_colour_channels();
}

}  // namespace

namespace {

TEST_F(Containers, FindingBySurfaceTakesTheNewestContainerOfThatSurface) {
  Container* older = make_container(9, 10, 10);
  Container* newer = make_container(9, 20, 20);
  EXPECT_EQ(newer, find_container(9));
  delete newer;
  EXPECT_EQ(older, find_container(9));
  EXPECT_EQ(nullptr, find_container(10));
}

TEST_F(Containers, ClippingKeepsEachObjectsPartInsideTheRectangleApart) {
  RECT across{0, 0, 100, 10}, clip{20, 0, 60, 200};
  new Solid(&across, &container->objects, 0x111111);
  new Bitmap(&across, &container->overlay, nullptr, 0, 0, 0x83000000, 0x55);
  clip_container(container, &clip);
  EXPECT_EQ(3, object_count(container->objects));
  EXPECT_EQ(3, object_count(container->overlay));
  Object* middle = container->objects.Locate_object(30, 5);
  ASSERT_NE(nullptr, middle);
  EXPECT_EQ(20, middle->left);
  EXPECT_EQ(60, middle->right);
}

}  // namespace
