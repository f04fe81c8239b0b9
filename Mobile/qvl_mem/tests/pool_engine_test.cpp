#include <gtest/gtest.h>
#include <host/memory_hooks.h>
#include <string.h>

#include "pool_engine.h"

namespace {

DWORD address_of(const void* pointer) {
  return static_cast<DWORD>(reinterpret_cast<UINT_PTR>(pointer));
}

struct BlockCountCase {
  const char* what;
  DWORD planned, block_size, step, count;
};

TEST(PoolEngine, BlockCountFillsTheLastCommitStepWithWholeBlocks) {
  constexpr BlockCountCase cases[] = {
      {"16-byte class, 10-page step", 50000, 16, 40960, 51199},
      {"256-byte class", 100, 256, 4096, 111},
      {"planned blocks end on a step boundary", 256, 16, 4096, 511},
      {"class pool planned 8", class_pool_planned_blocks(8), 336, 4096, 12},
      {"class pool planned 20", class_pool_planned_blocks(20), 16, 4096, 255},
      {"class pool planned 2", class_pool_planned_blocks(2), 28, 4096, 146},
  };
  for (const BlockCountCase& row : cases) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(pool_block_count(row.planned, row.block_size, row.step), row.count);
  }
}

DWORD host_page_size() {
  SYSTEM_INFO info = {};
  GetSystemInfo(&info);
  return info.dwPageSize;
}

class SmallPoolSet : public ::testing::Test {
 protected:
  void SetUp() override {
    page = host_page_size();
    // A pool of one page-sized block ends on a page boundary: the next pool starts a whole
    // page later.
    specs[0] = {page, 1, 1};
    specs[1] = {336, class_pool_planned_blocks(8), CLASS_POOL_STEP_PAGES};
    ASSERT_TRUE(pools.startup(specs, 2));
  }
  void TearDown() override { pools.cleanup(); }

  DWORD page = 0;
  POOL_SPEC specs[2] = {};
  PoolSet pools;
};

TEST_F(SmallPoolSet, SmallSetsStillReserveTwoMegabytesWithPoolsOnPageBoundaries) {
  DWORD base = address_of(pools.reserved_base());
  EXPECT_EQ(pools.reserved_size(), POOL_MINIMUM_RESERVATION);
  EXPECT_EQ(pools.pool(0).region_start, base);
  EXPECT_EQ(pools.pool(1).region_start, base + 2 * page);
  EXPECT_EQ(pools.pool(1).count, pool_block_count(1, 336, page));
  EXPECT_FALSE(pools.startup(specs, 2));
}

TEST_F(SmallPoolSet, ExhaustedPoolServesMallocAndItsDeleteFreesWithoutTouchingThePool) {
  const DWORD count = pools.pool(1).count;
  void* blocks[64] = {};
  ASSERT_LE(count, 64u);
  for (DWORD i = 0; i < count; ++i) blocks[i] = pools.new_block(1, 336);
  EXPECT_EQ(address_of(blocks[count - 1]), pools.pool(1).region_start + (count - 1) * 336);

  void* overflow = pools.new_block(1, 336);
  ASSERT_NE(overflow, nullptr);
  memset(overflow, 0, 336);
  EXPECT_FALSE(address_of(overflow) >= pools.pool(1).region_start &&
               address_of(overflow) < pools.pool(1).region_end);
  pools.delete_block(1, overflow);
  EXPECT_EQ(pools.pool(1).in_use, count);
  EXPECT_EQ(pools.pool(1).free_count, 0u);

  for (DWORD i = 0; i < count; ++i) pools.delete_block(1, blocks[i]);
  EXPECT_EQ(pools.pool(1).in_use, 0u);
  EXPECT_EQ(pools.pool(1).free_count, count);
}

// The set's count covers the blocks of every pool and leaves out malloc's overflow blocks.
TEST_F(SmallPoolSet, BlocksInUseCountsEveryPoolsBlocksButNotMallocs) {
  EXPECT_EQ(pools.blocks_in_use(), 0u);
  void* big = pools.new_block(0, page);
  void* overflow = pools.new_block(0, page);  // the one-block pool is exhausted
  void* small = pools.new_block(1, 336);
  EXPECT_EQ(pools.blocks_in_use(), 2u);
  pools.delete_block(0, overflow);
  pools.delete_block(0, big);
  EXPECT_EQ(pools.blocks_in_use(), 1u);
  pools.delete_block(1, small);
  EXPECT_EQ(pools.blocks_in_use(), 0u);
}

TEST(PoolEngine, SetWithoutItsStackAreaLeavesEveryPoolExhausted) {
  const POOL_SPEC spec[] = {{64, 100, 1}};
  PoolSet pools;
  host::fail_next_commits(1);
  EXPECT_FALSE(pools.startup(spec, 1));
  host::fail_next_commits(0);
  EXPECT_FALSE(pools.is_running());
  EXPECT_EQ(pools.take(0), nullptr);
  void* block = pools.new_block(0, 64);
  ASSERT_NE(block, nullptr);
  pools.delete_block(0, block);
}

}  // namespace

namespace {

TEST(PoolLock, ATryOnAFreeWordTakesItAndGivesItBackAtTheEndOfItsScope) {
  LONG word = 0;
  {
    PoolLock lock(word, PoolLock::try_once);
    EXPECT_TRUE(lock.held());
    EXPECT_EQ(word, 1);
  }
  EXPECT_EQ(word, 0);
}

TEST(PoolLock, ATryOnAHeldWordFailsAndLeavesItToItsHolder) {
  LONG word = 1;
  {
    PoolLock lock(word, PoolLock::try_once);
    EXPECT_FALSE(lock.held());
  }
  EXPECT_EQ(word, 1);
}

struct HeldWord {
  LONG word = 1;
  HANDLE taken = nullptr;  // set once the waiting thread holds the word
};

DWORD WINAPI take_word(LPVOID parameter) {
  auto* held = static_cast<HeldWord*>(parameter);
  PoolLock lock(held->word);
  SetEvent(held->taken);
  return 0;
}

TEST(PoolLock, AWaitingLockTakesTheWordOnceItsHolderGivesItBack) {
  HeldWord held;
  held.taken = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE thread = CreateThread(nullptr, 0, take_word, &held, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  EXPECT_EQ(WaitForSingleObject(held.taken, 20), static_cast<DWORD>(WAIT_TIMEOUT));
  std::atomic_ref<LONG>(held.word).store(0);
  EXPECT_EQ(WaitForSingleObject(held.taken, 10000), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(thread, 10000), WAIT_OBJECT_0);
  EXPECT_EQ(held.word, 0);
  CloseHandle(thread);
  CloseHandle(held.taken);
}

}  // namespace
