#include <gtest/gtest.h>

#include "qvl_mem.h"

namespace {

TEST(VersionCheck, AnswersTheBuildForZeroAndZeroForAnythingElse) {
  constexpr struct {
    short flag;
    LONG answer;
  } cases[] = {{0, 2007}, {1, 0}, {-1, 0}, {2007, 0}};
  for (const auto& row : cases) {
    SCOPED_TRACE(::testing::Message() << "flag " << row.flag);
    EXPECT_EQ(VersionCheck(row.flag), row.answer);
  }
}

}  // namespace
