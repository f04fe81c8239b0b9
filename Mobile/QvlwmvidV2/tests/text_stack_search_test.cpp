// The search for the graphics system's text call on a stack, against synthetic stacks.
#include <gtest/gtest.h>

#include <vector>

#include "text_stack_search.h"

namespace {

const WCHAR hello[] = u"Hello";
constexpr uint32_t good_dc = 0x0C0FFEE0;

bool metrics_of(uint32_t dc) { return dc == good_dc; }
const TextStackLimits screen{240, 320, metrics_of};

uint32_t address_of(const WCHAR* string) { return reinterpret_cast<uint32_t>(string); }

// A stack of 64 words of noise with a string block at 10 and a call block at 30.
std::vector<uint32_t> stack_with_blocks() {
  std::vector<uint32_t> stack(64, 0xFFFF0000u);
  const uint32_t string_block[9] = {5, 0, 0, 10, 20, 60, 31, 0, address_of(hello)};
  const uint32_t call_block[8] = {20, 0, 0, 10, 20, 60, 31, good_dc};
  std::copy(string_block, string_block + 9, stack.begin() + 10);
  std::copy(call_block, call_block + 8, stack.begin() + 30);
  return stack;
}

TEST(TextStackSearch, FindsBothBlocksAndReadsTheString) {
  auto stack = stack_with_blocks();
  TextStackBlocks found = find_text_blocks(stack.data(), stack.size(), screen);
  EXPECT_EQ(found.first, 10u);
  EXPECT_EQ(found.second, 30u);
  const WCHAR* string = nullptr;
  UINT count = 0;
  ASSERT_TRUE(read_text_block(stack.data(), found.first, string, count));
  EXPECT_EQ(string, hello);
  EXPECT_EQ(count, 5u);
}

TEST(TextStackSearch, BlocksThatBreakARuleAreNotTaken) {
  struct Case {
    const char* name;
    size_t word;
    uint32_t value;
    bool first_found, second_found;
  } cases[] = {
      {"count differs from the string's length", 10, 4, false, true},
      {"left beyond the screen", 13, 241, false, true},
      {"bottom beyond the screen", 16, 321, false, true},
      {"string pointer unreadable", 18, 0x10, false, true},
      {"string pointer odd", 18, address_of(hello) + 1, false, true},
      {"y value zero", 30, 0, true, false},
      {"y value at the screen height", 30, 320, true, false},
      {"no text metrics for the DC", 37, 0x1234, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto stack = stack_with_blocks();
    stack[c.word] = c.value;
    TextStackBlocks found = find_text_blocks(stack.data(), stack.size(), screen);
    EXPECT_EQ(found.first != 0, c.first_found);
    EXPECT_EQ(found.second != 0, c.second_found);
  }
}

TEST(TextStackSearch, SearchStopsAtTheEndOfTheReadableStack) {
  // The blocks lie beyond the words the search may read.
  auto stack = stack_with_blocks();
  TextStackBlocks found = find_text_blocks(stack.data(), 20, screen);
  EXPECT_EQ(found.second, 0u);
  EXPECT_EQ(found.first, 10u);
  // A stack that ends in unmapped memory: the search ends there instead of faulting.
  const uint32_t* unmapped = reinterpret_cast<const uint32_t*>(0x1000);
  found = find_text_blocks(unmapped, 100, screen);
  EXPECT_EQ(found.first, 0u);
  EXPECT_EQ(found.second, 0u);
}

TEST(TextStackSearch, StringLongerThanItsCountIsReadButALongerCountIsNot) {
  auto stack = stack_with_blocks();
  stack[10] = 3;  // fewer characters than the string has
  const WCHAR* string = nullptr;
  UINT count = 0;
  EXPECT_TRUE(read_text_block(stack.data(), 10, string, count));
  EXPECT_EQ(count, 3u);
  stack[10] = 6;
  EXPECT_FALSE(read_text_block(stack.data(), 10, string, count));
  EXPECT_FALSE(read_text_block(stack.data(), 0, string, count)) << "no block found";
}

}  // namespace
