// The start of a visible span that brings a target into view.
#include <gtest/gtest.h>

#include "compute_position.h"

namespace {

TEST(ComputePosition, SmallestMoveThatShowsTheTargetWithItsMargins) {
  struct Case {
    long view_start, view_end, target_start, target_end, before, after, lowest, highest, step;
    long want;
  } cases[] = {
      {0, 100, 20, 40, 10, 10, 0, 500, 1, 0},       // already visible: unchanged
      {0, 100, 120, 140, 25, 25, 0, 500, 1, 65},    // below: its end plus margin at the bottom
      {200, 300, 120, 140, 25, 25, 0, 500, 1, 95},  // above: its start less margin at the top
      {0, 100, 300, 550, 0, 0, 0, 500, 1, 300},     // longer than the span: its start
      {0, 100, 120, 140, 25, 25, 0, 500, 20, 60},   // rounded down to whole steps
      {0, 100, 560, 580, 0, 0, 0, 450, 1, 450},     // kept at the highest start
      {50, 150, 0, 10, 25, 0, 0, 500, 1, 0},        // kept at the lowest start
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "target " << c.target_start << " step " << c.step);
    EXPECT_EQ(ComputePosition(c.view_start, c.view_end, c.target_start, c.target_end, c.before,
                              c.after, c.lowest, c.highest, c.step, 0),
              c.want);
  }
}

TEST(ComputePosition, StepsCountFromTheOrigin) {
  EXPECT_EQ(ComputePosition(0, 100, 120, 140, 0, 0, 0, 500, 20, 5), 25);
  EXPECT_EQ(ComputePosition(100, 200, 30, 40, 0, 0, -100, 500, 20, 5), 25);
}

}  // namespace
