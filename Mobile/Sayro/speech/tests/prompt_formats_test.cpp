// Prompts that serve as formats are checked before use: their conversions must be exactly those
// the caller passes.
#include <gtest/gtest.h>

#include <string>

#include "prompt_formats.h"

namespace {

TEST(PromptFormat, ConversionsMustBeExactlyThoseGiven) {
  const struct {
    const char16_t* format;
    const char* conversions;
    int fits;
  } cases[] = {
      {u"Cannot load %s from %s", "ss", 1},
      {u"%-20s in %.10s, 100%%", "ss", 1},
      {u"%s %d", "ss", 0},
      {u"%s", "ss", 0},
      {u"%s %s %s", "ss", 0},
      {u"%*s %s", "ss", 0},
      {u"no conversions", "", 1},
      {u"a dangling %", "", 0},
      {u"%d items", "d", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.format, c.format + std::char_traits<char16_t>::length(c.format)));
    EXPECT_EQ(prompt_format_fits(c.format, c.conversions), c.fits);
  }
  EXPECT_EQ(prompt_format_fits(nullptr, ""), 0);
}

}  // namespace
