#include "../scenario.h"

#include <gtest/gtest.h>

namespace {

TEST(Scenarios, StepsAreReadInOrderSkippingCommentsAndBlankLines) {
  phone::Scenario scenario = phone::parse_scenario("# boot\n\nwait 250\n  wait 0 \nend\n");
  ASSERT_EQ("", scenario.error);
  ASSERT_EQ(3u, scenario.steps.size());
  EXPECT_EQ(phone::StepKind::wait, scenario.steps[0].kind);
  EXPECT_EQ(250u, scenario.steps[0].milliseconds);
  EXPECT_EQ(3, scenario.steps[0].line);
  EXPECT_EQ(0u, scenario.steps[1].milliseconds);
  EXPECT_EQ(phone::StepKind::end, scenario.steps[2].kind);
}

TEST(Scenarios, BadLinesAreReportedWithTheirNumberAndNothingIsPlayed) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"wait\n", "line 1: cannot read \"wait\""},
      {"wait -5\n", "line 1: cannot read \"wait -5\""},
      {"end\nwait 1 2\n", "line 2: cannot read \"wait 1 2\""},
      {"jump\n", "line 1: cannot read \"jump\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    phone::Scenario scenario = phone::parse_scenario(c.text);
    EXPECT_EQ(c.error, scenario.error);
    EXPECT_TRUE(scenario.steps.empty());
  }
}

}  // namespace
