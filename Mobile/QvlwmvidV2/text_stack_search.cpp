// The stack search, every read under a guard.
#include "text_stack_search.h"

#include <guarded_section.h>

namespace {

constexpr size_t longest_string = 0x8000;

// The raw reads of words that may point anywhere, each run under a guard that takes the fault
// of an unreadable address. They are left out of the address sanitizer's checks: for an
// address outside the memory it covers (as under the emulator, above 0xc0000000) its check
// reads a shadow byte that is no shadow at all and reports the read as a fault of its own.
__attribute__((noinline, no_sanitize_address)) void copy_words(const uint32_t* at, uint32_t* out, size_t count) {
  for (size_t i = 0; i < count; ++i) out[i] = at[i];
}

__attribute__((noinline, no_sanitize_address)) size_t bounded_length(const WCHAR* string, size_t limit) {
  size_t n = 0;
  while (n < limit && string[n] != 0) ++n;
  return n;
}

bool read_words(const uint32_t* at, uint32_t* out, size_t count) {
  return host::guarded([&] { copy_words(at, out, count); });
}

// The length of the zero-terminated string, or -1 when it cannot be read or is implausibly long.
long string_length(uint32_t address) {
  if (address == 0 || (address & 1) != 0) return -1;  // UTF-16 strings lie on even addresses
  const auto* string = reinterpret_cast<const WCHAR*>(address);
  long length = -1;
  host::guarded([&] {
    size_t n = bounded_length(string, longest_string);
    if (n < longest_string) length = static_cast<long>(n);
  });
  return length;
}

bool within(uint32_t value, LONG limit) {
  return static_cast<int32_t>(value) >= 0 && static_cast<int32_t>(value) <= limit;
}

bool is_string_block(const uint32_t* w, const TextStackLimits& limits) {
  if (w[0] == 0 || !within(w[3], limits.screen_width) || !within(w[5], limits.screen_width) ||
      !within(w[4], limits.screen_height) || !within(w[6], limits.screen_height))
    return false;
  return string_length(w[8]) == static_cast<long>(w[0]);
}

bool is_call_block(const uint32_t* w, const TextStackLimits& limits) {
  return within(w[3], limits.screen_width) && within(w[5], limits.screen_width) &&
         within(w[4], limits.screen_height) && within(w[6], limits.screen_height) &&
         w[0] != 0 && static_cast<int32_t>(w[0]) > 0 &&
         static_cast<int32_t>(w[0]) < limits.screen_height && limits.has_text_metrics != nullptr &&
         limits.has_text_metrics(w[7]);
}

}  // namespace

TextStackBlocks find_text_blocks(const uint32_t* stack, size_t words,
                                 const TextStackLimits& limits) {
  TextStackBlocks found;
  uint32_t block[9];
  for (size_t i = 1; i + 9 <= words && found.first == 0; ++i)
    if (read_words(stack + i, block, 9) && is_string_block(block, limits)) found.first = i;
  for (size_t j = 1; j + 8 <= words && found.second == 0; ++j) {
    if (!read_words(stack + j, block, 8)) break;
    if (is_call_block(block, limits)) found.second = j;
  }
  return found;
}

bool read_text_block(const uint32_t* stack, size_t first, const WCHAR*& string, UINT& count) {
  uint32_t block[9];
  if (first == 0 || !read_words(stack + first, block, 9)) return false;
  long length = string_length(block[8]);
  if (length < 0 || block[0] > static_cast<uint32_t>(length)) return false;
  string = reinterpret_cast<const WCHAR*>(block[8]);
  count = block[0];
  return true;
}
