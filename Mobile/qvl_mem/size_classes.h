// The sixteen size classes of the shared heap: requests of 1 to 252 bytes, blocks of 16 to
// 256 bytes that include a 4-byte header in front of the caller's bytes.
#pragma once

#include <windows.h>

#include "pool_engine.h"

constexpr unsigned SIZE_CLASS_COUNT = 16;
constexpr unsigned LARGEST_CLASS_REQUEST = 252;

// The header in front of every block the heap hands out: class + 1 for a request of a class
// (also when the class was exhausted and the block came from malloc), 0 for a larger request.
struct BLOCK_HEADER {
  DWORD size_class_plus_one;
};
static_assert(sizeof(BLOCK_HEADER) == 4, "the block header is one 32-bit word");

// Block size, planned blocks and commit step (pages) of each class.
inline constexpr POOL_SPEC size_class_table[SIZE_CLASS_COUNT] = {
    {16, 50000, 10}, {32, 50000, 20}, {48, 50000, 40}, {64, 50000, 20},
    {80, 5000, 2},   {96, 5000, 4},   {112, 2000, 1},  {128, 2000, 1},
    {144, 1500, 1},  {160, 1500, 1},  {176, 5000, 1},  {192, 5000, 1},
    {208, 100, 1},   {224, 100, 1},   {240, 100, 1},   {256, 100, 1},
};

// The class of a request of 1 to 252 bytes: 1-12 class 0, 13-28 class 1, ..., 237-252 class 15.
constexpr unsigned size_class_of(unsigned size) { return (size + 3) / 16; }
// Its header word, class + 1, in one step from the size (the allocation's short path picks the
// pool by it and stores it).
constexpr unsigned size_class_plus_one_of(unsigned size) { return (size + 19) / 16; }

// Each class's block holds the largest request of the class behind the header.
constexpr bool size_classes_fit_their_requests() {
  for (unsigned size = 1; size <= LARGEST_CLASS_REQUEST; ++size) {
    DWORD block_size = size_class_table[size_class_of(size)].block_size;
    if (block_size < size + sizeof(BLOCK_HEADER) || block_size % 4 != 0) return false;
  }
  for (unsigned size = 1; size <= LARGEST_CLASS_REQUEST; ++size)
    if (size_class_plus_one_of(size) != size_class_of(size) + 1) return false;
  return size_class_of(LARGEST_CLASS_REQUEST) == SIZE_CLASS_COUNT - 1;
}
static_assert(size_classes_fit_their_requests());
