// MulDiv rounds to the nearest integer, halves away from zero, and answers -1 for a zero
// divisor or a result beyond 32 bits.
#include <windows.h>

#include <gtest/gtest.h>

namespace {

struct MulDivCase {
  int number, numerator, denominator, expected;
};

TEST(MulDiv, RoundsToTheNearestAndFailsWithMinusOne) {
  const MulDivCase cases[] = {
      {10, 72, 96, 8},                 // a font height to points at 96 per inch: 7.5 up to 8
      {13, 72, 96, 10},                // 9.75
      {-10, 72, 96, -8},               // a negative half rounds down
      {5, 1, -2, -3},                  // the divisor's sign counts too
      {0x40000000, 4, 4, 0x40000000},  // the product passes 32 bits and comes back
      {0x7FFFFFFF, 2, 1, -1},          // the result does not fit
      {1, 1, 0, -1},                   // no divisor
      {-0x40000000, 2, 1, static_cast<int>(0x80000000u)},
  };
  for (const MulDivCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.number << " * " << c.numerator << " / " << c.denominator);
    EXPECT_EQ(c.expected, MulDiv(c.number, c.numerator, c.denominator));
  }
}

}  // namespace
