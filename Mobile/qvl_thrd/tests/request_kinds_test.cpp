// The input mode read from the mode escape of an input context.
#include "request_kinds.h"

#include <gtest/gtest.h>

namespace {

TEST(InputMode, EscapeValuesMapToTheSevenModes) {
  struct Case {
    DWORD value;
    LONG mode;
  };
  const Case cases[] = {
      {0x00000000, 1}, {0x01000000, 2}, {0x02000000, 3}, {0x00000001, 4}, {0x01000001, 5},
      {0x02000001, 6}, {0x03000000, 0}, {0x03000004, 7}, {0x00000002, 7}, {0x00000010, 0},
      {0x02000007, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(c.mode, input_mode_from_escape(c.value));
  }
}

}  // namespace
