// A heap of its own for each test, started before and cleaned up after it.
#pragma once

#include <gtest/gtest.h>

#include "small_block_heap.h"

inline DWORD address_of(const void* pointer) {
  return static_cast<DWORD>(reinterpret_cast<UINT_PTR>(pointer));
}

inline DWORD header_of(const void* pointer) {
  return (static_cast<const BLOCK_HEADER*>(pointer) - 1)->size_class_plus_one;
}

class FreshHeap : public ::testing::Test {
 protected:
  void SetUp() override {
    heap.startup();
    ASSERT_TRUE(heap.classes().is_running());
  }
  void TearDown() override { heap.cleanup(); }

  POOL size_class(unsigned index) { return heap.classes().pool(index); }
  // True when the block behind `pointer` is one of the class's blocks.
  bool is_block_of_class(const void* pointer, unsigned index) {
    POOL pool = size_class(index);
    DWORD block = address_of(pointer) - sizeof(BLOCK_HEADER);
    return block >= pool.region_start && block < pool.region_end &&
           (block - pool.region_start) % pool.block_size == 0;
  }
  bool is_block_of_any_class(const void* pointer) {
    for (unsigned index = 0; index < SIZE_CLASS_COUNT; ++index)
      if (is_block_of_class(pointer, index)) return true;
    return false;
  }

  SmallBlockHeap heap;
};
