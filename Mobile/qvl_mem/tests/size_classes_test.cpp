#include <string.h>

#include "fresh_heap.h"

namespace {

constexpr DWORD GENERAL_HEAP = ~DWORD{0};

struct SizeCase {
  unsigned size;
  DWORD size_class;  // GENERAL_HEAP: served by malloc
  DWORD header;
};

constexpr SizeCase size_cases[] = {
    {1, 0, 1},     {12, 0, 1},    {13, 1, 2},
    {28, 1, 2},    {29, 2, 3},    {236, 14, 15},
    {237, 15, 16}, {252, 15, 16}, {253, GENERAL_HEAP, 0},
    {5000, GENERAL_HEAP, 0},
};

using SizeClasses = FreshHeap;

TEST_F(SizeClasses, RequestsGoToTheirClassOrToTheGeneralHeapWithTheMatchingHeader) {
  for (const SizeCase& row : size_cases) {
    SCOPED_TRACE(::testing::Message() << "size " << row.size);
    void* pointer = heap.allocate(row.size);
    ASSERT_NE(pointer, nullptr);
    EXPECT_EQ(address_of(pointer) % 4, 0u);
    EXPECT_EQ(header_of(pointer), row.header);
    if (row.size_class == GENERAL_HEAP)
      EXPECT_FALSE(is_block_of_any_class(pointer));
    else
      EXPECT_TRUE(is_block_of_class(pointer, row.size_class));
    memset(pointer, 0xA5, row.size);
    heap.release(pointer);
  }
  for (unsigned index = 0; index < SIZE_CLASS_COUNT; ++index) EXPECT_EQ(size_class(index).in_use, 0u);
}

TEST_F(SizeClasses, RequestOfZeroBytesGivesNull) {
  EXPECT_EQ(heap.allocate(0), nullptr);
  EXPECT_EQ(size_class(0).in_use, 0u);
}

TEST_F(SizeClasses, ClassesAreLaidOutInOrderFromTheReservedBase) {
  DWORD page = heap.classes().page_size();
  DWORD expected_start = address_of(heap.classes().reserved_base());
  for (unsigned index = 0; index < SIZE_CLASS_COUNT; ++index) {
    SCOPED_TRACE(::testing::Message() << "class " << index);
    POOL pool = size_class(index);
    EXPECT_EQ(pool.block_size, 16 * (index + 1));
    EXPECT_EQ(pool.region_start, expected_start);
    EXPECT_EQ(pool.free_count, pool.count);
    expected_start = round_past_page(pool.region_end, page);
  }
  EXPECT_EQ(heap.classes().reserved_size(),
            expected_start - address_of(heap.classes().reserved_base()));
}

}  // namespace
