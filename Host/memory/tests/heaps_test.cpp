// Local blocks and heaps: zeroing, sizes, reallocation and the refusal of foreign blocks.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>

#include "memory_test_support.h"

namespace {

using memory_test::kSentinelError;

bool all_zero(const void* block, size_t size) {
  const BYTE* bytes = static_cast<const BYTE*>(block);
  for (size_t i = 0; i < size; ++i) {
    if (bytes[i] != 0) return false;
  }
  return true;
}

TEST(LocalBlocks, LptrBlockIsZeroedAndReportsItsSize) {
  HLOCAL block = LocalAlloc(LPTR, 300);
  ASSERT_NE(nullptr, block);
  EXPECT_TRUE(all_zero(block, 300));
  EXPECT_EQ(300u, LocalSize(block));
  EXPECT_EQ(nullptr, LocalFree(block));
}

TEST(LocalBlocks, FreeingTwiceReturnsTheHandleWithInvalidHandle) {
  HLOCAL block = LocalAlloc(LMEM_FIXED, 16);
  ASSERT_NE(nullptr, block);
  ASSERT_EQ(nullptr, LocalFree(block));
  SetLastError(kSentinelError);
  EXPECT_EQ(block, LocalFree(block));
  EXPECT_EQ(DWORD(ERROR_INVALID_HANDLE), GetLastError());
  SetLastError(kSentinelError);
  EXPECT_EQ(0u, LocalSize(block));
  EXPECT_EQ(DWORD(ERROR_INVALID_HANDLE), GetLastError());
}

TEST(LocalBlocks, MoveableBlocksAreNotOffered) {
  SetLastError(kSentinelError);
  EXPECT_EQ(nullptr, LocalAlloc(LMEM_MOVEABLE, 16));
  EXPECT_EQ(DWORD(ERROR_INVALID_PARAMETER), GetLastError());
}

TEST(LocalBlocks, GrowingAMoveableReallocationKeepsTheDataAndZeroesTheRest) {
  BYTE* block = static_cast<BYTE*>(LocalAlloc(LMEM_FIXED, 32));
  ASSERT_NE(nullptr, block);
  std::memset(block, 0x5A, 32);
  BYTE* grown = static_cast<BYTE*>(LocalReAlloc(block, 4096, LMEM_MOVEABLE | LMEM_ZEROINIT));
  ASSERT_NE(nullptr, grown);
  for (int i = 0; i < 32; ++i) {
    ASSERT_EQ(0x5A, grown[i]) << i;
  }
  EXPECT_TRUE(all_zero(grown + 32, 4096 - 32));
  EXPECT_EQ(4096u, LocalSize(grown));
  EXPECT_EQ(nullptr, LocalFree(grown));
}

TEST(LocalBlocks, GrowingInPlaceFailsWhenTheBlockWouldHaveToMove) {
  HLOCAL block = LocalAlloc(LMEM_FIXED, 32);
  ASSERT_NE(nullptr, block);
  SetLastError(kSentinelError);
  EXPECT_EQ(nullptr, LocalReAlloc(block, 1024 * 1024, 0));
  EXPECT_EQ(DWORD(ERROR_NOT_ENOUGH_MEMORY), GetLastError());
  EXPECT_EQ(32u, LocalSize(block));  // the block is untouched
  EXPECT_EQ(block, LocalReAlloc(block, 8, 0));  // shrinking stays in place
  EXPECT_EQ(8u, LocalSize(block));
  EXPECT_EQ(nullptr, LocalFree(block));
}

TEST(LocalBlocks, LocalBlocksComeFromTheProcessHeap) {
  HLOCAL block = LocalAlloc(LMEM_FIXED, 40);
  ASSERT_NE(nullptr, block);
  EXPECT_EQ(40u, HeapSize(GetProcessHeap(), 0, block));
  EXPECT_TRUE(HeapFree(GetProcessHeap(), 0, block));
}

class PrivateHeap : public ::testing::Test {
 protected:
  void SetUp() override {
    heap_ = HeapCreate(0, 0, 0);
    ASSERT_NE(nullptr, heap_);
  }
  void TearDown() override {
    if (heap_ != nullptr) {
      EXPECT_TRUE(HeapDestroy(heap_));
    }
  }
  HANDLE heap_ = nullptr;
};

TEST_F(PrivateHeap, ZeroedBlockReportsItsSizeAndFreesOnce) {
  void* block = HeapAlloc(heap_, HEAP_ZERO_MEMORY, 100);
  ASSERT_NE(nullptr, block);
  EXPECT_TRUE(all_zero(block, 100));
  EXPECT_EQ(100u, HeapSize(heap_, 0, block));
  EXPECT_TRUE(HeapFree(heap_, 0, block));
  SetLastError(kSentinelError);
  EXPECT_FALSE(HeapFree(heap_, 0, block));
  EXPECT_EQ(DWORD(ERROR_INVALID_PARAMETER), GetLastError());
}

TEST_F(PrivateHeap, BlockOfAnotherHeapIsRefused) {
  void* block = HeapAlloc(GetProcessHeap(), 0, 16);
  ASSERT_NE(nullptr, block);
  SetLastError(kSentinelError);
  EXPECT_FALSE(HeapFree(heap_, 0, block));
  EXPECT_EQ(DWORD(ERROR_INVALID_PARAMETER), GetLastError());
  SetLastError(kSentinelError);
  EXPECT_EQ(DWORD(-1), HeapSize(heap_, 0, block));
  EXPECT_EQ(DWORD(ERROR_INVALID_PARAMETER), GetLastError());
  EXPECT_TRUE(HeapFree(GetProcessHeap(), 0, block));
}

TEST_F(PrivateHeap, ReallocationMovesUnlessKeptInPlace) {
  BYTE* block = static_cast<BYTE*>(HeapAlloc(heap_, 0, 16));
  ASSERT_NE(nullptr, block);
  std::memset(block, 0x11, 16);
  SetLastError(kSentinelError);
  EXPECT_EQ(nullptr, HeapReAlloc(heap_, HEAP_REALLOC_IN_PLACE_ONLY, block, 1024 * 1024));
  EXPECT_EQ(DWORD(ERROR_NOT_ENOUGH_MEMORY), GetLastError());
  BYTE* moved = static_cast<BYTE*>(HeapReAlloc(heap_, HEAP_ZERO_MEMORY, block, 1024 * 1024));
  ASSERT_NE(nullptr, moved);
  EXPECT_EQ(0x11, moved[15]);
  EXPECT_TRUE(all_zero(moved + 16, 1024 * 1024 - 16));
  EXPECT_EQ(DWORD(1024 * 1024), HeapSize(heap_, 0, moved));
}

TEST(Heaps, DestroyedHeapHandleIsRefused) {
  HANDLE heap = HeapCreate(0, 0, 0);
  ASSERT_NE(nullptr, heap);
  ASSERT_NE(nullptr, HeapAlloc(heap, 0, 64));  // blocks go with the heap
  ASSERT_TRUE(HeapDestroy(heap));
  SetLastError(kSentinelError);
  EXPECT_EQ(nullptr, HeapAlloc(heap, 0, 8));
  EXPECT_EQ(DWORD(ERROR_INVALID_HANDLE), GetLastError());
  SetLastError(kSentinelError);
  EXPECT_FALSE(HeapDestroy(heap));
  EXPECT_EQ(DWORD(ERROR_INVALID_HANDLE), GetLastError());
}

TEST(Heaps, TheProcessHeapCannotBeDestroyed) {
  SetLastError(kSentinelError);
  EXPECT_FALSE(HeapDestroy(GetProcessHeap()));
  EXPECT_EQ(DWORD(ERROR_INVALID_HANDLE), GetLastError());
  void* block = HeapAlloc(GetProcessHeap(), 0, 1);
  EXPECT_NE(nullptr, block);
  EXPECT_TRUE(HeapFree(GetProcessHeap(), 0, block));
}

TEST(Heaps, HeapWithAMaximumRefusesBlocksBeyondIt) {
  HANDLE heap = HeapCreate(0, 0, 1000);
  ASSERT_NE(nullptr, heap);
  void* first = HeapAlloc(heap, 0, 600);
  ASSERT_NE(nullptr, first);
  SetLastError(kSentinelError);
  EXPECT_EQ(nullptr, HeapAlloc(heap, 0, 600));
  EXPECT_EQ(DWORD(ERROR_NOT_ENOUGH_MEMORY), GetLastError());
  ASSERT_TRUE(HeapFree(heap, 0, first));
  EXPECT_NE(nullptr, HeapAlloc(heap, 0, 600));
  EXPECT_TRUE(HeapDestroy(heap));
}

}  // namespace
