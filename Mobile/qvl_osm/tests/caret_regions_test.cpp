// Caret regions recognised from inverting blits, their toggles, erasing and expiry.
#include <gtest/gtest.h>

#include "bitmap.h"
#include "caret_regions.h"
#include "content_operations.h"
#include "kernel/internal/clock.h"
#include "model_test_support.h"

namespace {

using osm_test::ModelTest;

constexpr BYTE invert_rop = 0x55;
constexpr DWORD invert_colour = 0x83000000;

class CaretRegions : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    host::clock::use_virtual(true);
    container = make_container(7, 100, 80);
  }
  void TearDown() override {
    ModelTest::TearDown();
    SetCaretBlinkTime(500);
    host::clock::use_virtual(false);
  }

  // An inverting blit as the blit applier feeds it: a piece in the overlay, then the caret
  // recogniser.
  int invert(Container* into, const RECT& rect) {
    DWORD flags_before = into->overlay.change_bits;
    auto* piece = new Bitmap(&rect, &into->overlay, nullptr, 0, 0, invert_colour, invert_rop);
    int result = overlay_add(&into->overlay, piece);
    caret_from_inversion(into, result, &rect, invert_rop, invert_colour, flags_before);
    return result;
  }

  int caret_count(const Container* of) const {
    int count = 0;
    for (crsr_rgn* region = of->carets; region != nullptr; region = region->next) ++count;
    return count;
  }

  Container* container = nullptr;
};

const RECT caret_rect{20, 10, 22, 24};

TEST_F(CaretRegions, ACaretDrawnThenHiddenLeavesOneHiddenRegionThatKeepsItsFirstSeenTime) {
  EXPECT_EQ(OVERLAY_NOTHING_MATCHED, invert(container, caret_rect));
  ASSERT_EQ(1, caret_count(container));
  EXPECT_EQ(CARET_SHOWN, container->carets->flags & CARET_SHOWN);
  EXPECT_EQ(detect_time, container->carets->first_seen);
  container->carets->first_seen = 1234;  // as if seen long ago
  host::clock::advance(250);

  EXPECT_EQ(OVERLAY_CANCELLED, invert(container, caret_rect));
  ASSERT_EQ(1, caret_count(container));
  crsr_rgn* hidden = container->carets;
  EXPECT_EQ(0u, hidden->flags & CARET_SHOWN);
  EXPECT_EQ(1234u, hidden->first_seen);
  EXPECT_EQ(GetTickCount(), hidden->time);
  EXPECT_EQ(0, osm_test::object_count(container->overlay)) << "the inversions cancelled out";
}

TEST_F(CaretRegions, ConsecutiveInversionsOfTheSameParityAreMarked) {
  RECT other{50, 10, 52, 24};
  invert(container, caret_rect);
  EXPECT_EQ(0u, container->carets->flags & CARET_SAME_PARITY) << "the first after a hidden state";
  invert(container, other);
  EXPECT_EQ(CARET_SAME_PARITY, container->carets->flags & CARET_SAME_PARITY);
  EXPECT_EQ(1, container->last_inversion);
}

TEST_F(CaretRegions, AWholeContainerInversionNeverMakesACaret) {
  RECT whole{0, 0, 100, 80};
  invert(container, whole);
  EXPECT_EQ(0, caret_count(container));
}

TEST_F(CaretRegions, ACancelledPieceThatCarriedItsFlagMakesNoNewRegion) {
  invert(container, caret_rect);
  container->overlay.first->flags |= OBJECT_CARRIED;
  EXPECT_EQ(OVERLAY_CANCELLED_CARRIED, invert(container, caret_rect));
  EXPECT_EQ(0, caret_count(container));
}

TEST_F(CaretRegions, ShowingTheCaretClearsTheWaitForTheVisibleBeam) {
  wait_for_visible_beam = 1;
  invert(container, caret_rect);
  EXPECT_EQ(0, wait_for_visible_beam);
}

TEST_F(CaretRegions, RegionsExpireAfterOneAndAHalfBlinkTimesButNotBefore300Ms) {
  struct Case {
    UINT blink;
    DWORD limit;
  } cases[] = {{100, 300}, {200, 300}, {400, 600}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.blink);
    SetCaretBlinkTime(c.blink);
    EXPECT_EQ(c.limit, caret_expiry_limit());
    invert(container, caret_rect);
    host::clock::advance(c.limit - 100);
    int removed = 0;
    EXPECT_EQ(100, container->init_crsr_detect(&removed));
    EXPECT_EQ(0, removed);
    host::clock::advance(101);
    EXPECT_EQ(0, container->init_crsr_detect(&removed));
    EXPECT_EQ(1, removed);
    EXPECT_EQ(0, caret_count(container));
    invert(container, caret_rect);  // hide again, leaving the overlay empty
    delete_all_carets(container);
  }
}

TEST_F(CaretRegions, RemoveWithZeroKeepsExactlyTheOverlappingRegions) {
  RECT inside{5, 5, 7, 15}, outside{60, 5, 62, 15};
  new_crsr_rgn(&inside, invert_rop, invert_colour, 1, container, 0);
  new_crsr_rgn(&outside, invert_rop, invert_colour, 1, container, 0);
  RECT area{0, 0, 30, 30};
  container->remove_crsrs(&area, 0);
  ASSERT_EQ(1, caret_count(container));
  EXPECT_TRUE(EqualRect(&inside, &container->carets->rect));
  container->remove_crsrs(&area, 1);
  EXPECT_EQ(0, caret_count(container));
}

TEST_F(CaretRegions, ErasingOnTheDisplayOnlyMarksAHiddenRegion) {
  Container* screen = make_container(1, 100, 80, 16, 1);
  display = screen;
  RECT area{0, 0, 30, 30};
  crsr_rgn* hidden = new_crsr_rgn(&caret_rect, invert_rop, invert_colour, 0, screen, 0);
  erase_carets(screen, &area, false);
  ASSERT_EQ(1, caret_count(screen));
  EXPECT_EQ(CARET_ERASED, hidden->flags & CARET_ERASED);
  erase_carets(screen, &area, true);
  EXPECT_EQ(0, caret_count(screen));

  new_crsr_rgn(&caret_rect, invert_rop, invert_colour, 0, container, 0);
  erase_carets(container, &area, false);
  EXPECT_EQ(0, caret_count(container)) << "elsewhere a hidden region goes too";
}

TEST_F(CaretRegions, ChangesOfTheListAreCounted) {
  int before = container->caret_changes;
  crsr_rgn* region = new_crsr_rgn(&caret_rect, invert_rop, invert_colour, 1, container, 0);
  POINT to{40, 40};
  move_carets(container, &caret_rect, to);
  EXPECT_EQ(40, region->rect.left);
  EXPECT_EQ(54, region->rect.bottom);
  delete_crsr_rgn(region);
  EXPECT_EQ(before + 3, container->caret_changes);
}

TEST_F(CaretRegions, ARegionWithoutContainerIsShownAndLinkedNowhere) {
  crsr_rgn* loose = new_crsr_rgn(&caret_rect, 77);
  ASSERT_NE(nullptr, loose);
  EXPECT_EQ(CARET_SHOWN, loose->flags);
  EXPECT_EQ(77u, loose->first_seen);
  EXPECT_EQ(nullptr, loose->container);
  delete_crsr_rgn(loose);
  delete_crsr_rgn(nullptr);
}

TEST_F(CaretRegions, CopiesToAnotherContainerAreFreshRegionsInOrder) {
  Container* target = make_container(8, 100, 80);
  RECT second{40, 10, 42, 24};
  new_crsr_rgn(&caret_rect, invert_rop, invert_colour, 1, container, 5);
  new_crsr_rgn(&second, invert_rop, invert_colour, 0, container, 5);
  RECT area{0, 0, 100, 80};
  copy_carets(target, container, &area, POINT{0, 5});
  ASSERT_EQ(2, caret_count(target));
  EXPECT_EQ(40, target->carets->rect.left) << "newest first, as in the source";
  EXPECT_EQ(15, target->carets->rect.top);
  EXPECT_EQ(0u, target->carets->flags & CARET_SHOWN);
  EXPECT_EQ(detect_time, target->carets->first_seen);
}

}  // namespace
