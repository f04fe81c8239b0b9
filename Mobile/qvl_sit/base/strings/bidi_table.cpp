// The block table of bidirectional classes, laid out at compile time from the generated
// ranges: blocks of one class hold no page.
#include <stddef.h>

#include "bidi_class_ranges.h"
#include "unicode_tables.h"

namespace {

constexpr size_t range_count = sizeof(bidi_class_ranges) / sizeof(bidi_class_ranges[0]);

struct BidiPages {
  DWORD first_class[256];
  int page_of_block[256];  // -1: the block has one class
  BYTE pages[bidi_page_count][256];  // more blocks with pages fail the constant evaluation
  int page_total;
};

constexpr BidiPages build_pages() {
  BidiPages out{};
  size_t r = 0;
  int pages = 0;
  for (int block = 0; block < 256; ++block) {
    BYTE classes[256] = {};
    bool uniform = true;
    for (int i = 0; i < 256; ++i) {
      DWORD code = block * 256 + i;
      while (r < range_count && bidi_class_ranges[r].last < code) ++r;
      if (r < range_count && bidi_class_ranges[r].first <= code) classes[i] = bidi_class_ranges[r].bidi_class;
      uniform = uniform && classes[i] == classes[0];
    }
    out.first_class[block] = classes[0];
    out.page_of_block[block] = uniform ? -1 : pages;
    if (uniform) continue;
    for (int i = 0; i < 256; ++i) out.pages[pages][i] = classes[i];
    ++pages;
  }
  out.page_total = pages;
  return out;
}

constexpr BidiPages bidi_pages = build_pages();
static_assert(bidi_pages.page_total == bidi_page_count, "the generated page count holds");

constexpr std::array<BIDI_BLOCK, 256> build_blocks() {
  std::array<BIDI_BLOCK, 256> blocks{};
  for (int block = 0; block < 256; ++block) {
    int page = bidi_pages.page_of_block[block];
    blocks[block] = {bidi_pages.first_class[block], page < 0 ? nullptr : bidi_pages.pages[page]};
  }
  return blocks;
}

}  // namespace

constexpr std::array<BIDI_BLOCK, 256> bidi_blocks = build_blocks();

int get_char_dir(DWORD code) {
  if (code > 0xFFFF) return BIDI_BEYOND_PLANE;
  const BIDI_BLOCK& block = bidi_blocks[code >> 8];
  return block.page != nullptr ? block.page[code & 0xFF] : static_cast<int>(block.default_class);
}
