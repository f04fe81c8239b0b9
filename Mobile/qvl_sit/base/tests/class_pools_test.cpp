// The class pools: their sizes, the order in which blocks are handed out, the general heap
// when a pool is exhausted or an object outgrows its block, and release through a base class.
#include <gtest/gtest.h>
#include <string.h>

#include <vector>

#include "class_pools.h"
#include "tree2.h"

namespace {

DWORD address_of(const void* pointer) {
  return static_cast<DWORD>(reinterpret_cast<UINT_PTR>(pointer));
}

DWORD host_page_size() {
  SYSTEM_INFO info = {};
  GetSystemInfo(&info);
  return info.dwPageSize;
}

bool in_pool(CLASS_POOL pool, const void* block) {
  POOL state = class_pools().pool(pool);
  return address_of(block) >= state.region_start && address_of(block) < state.region_end;
}

struct BlockCountCase {
  const char* what;
  CLASS_POOL pool;
  DWORD block_size, count;
};

TEST(ClassPools, EachPoolPlansATenthOfItsFigurePlusOneFilledToWholePages) {
  ASSERT_EQ(host_page_size(), 4096u) << "the counts below are for 4 KB pages";
  constexpr BlockCountCase cases[] = {
      {"Situation: 1 planned, 12 on the page", POOL_SITUATION, 336, 12},
      {"TEST_MSTRING: 3 planned, 255 on the page", POOL_TEST_MSTRING, 16, 255},
      {"Area", POOL_AREA, 436, 5007},
      {"MSTRING", POOL_MSTRING, 1824, 5003},
      {"HookThread", POOL_HOOKTHREAD, 576, 156},
  };
  PoolSet pools;
  ASSERT_TRUE(start_class_pools(pools));
  ASSERT_EQ(pools.pool_count(), static_cast<unsigned>(CLASS_POOL_COUNT));
  for (const BlockCountCase& row : cases) {
    SCOPED_TRACE(row.what);
    POOL pool = pools.pool(row.pool);
    EXPECT_EQ(pool.block_size, row.block_size);
    EXPECT_EQ(pool.count, row.count);
    EXPECT_EQ(pool.step, 4096u);
    EXPECT_EQ(pool.commit_end, pool.region_start);  // nothing committed before the first block
  }
  // The pools lie in table order, each on a page boundary after the one before.
  for (unsigned i = 1; i < CLASS_POOL_COUNT; ++i) {
    SCOPED_TRACE(i);
    EXPECT_GT(pools.pool(i).region_start, pools.pool(i - 1).region_end);
    EXPECT_EQ(pools.pool(i).region_start % 4096, 0u);
  }
  EXPECT_FALSE(start_class_pools(pools));
  pools.cleanup();
}

struct PooledSituation : Tree2, ClassPooled<PooledSituation, POOL_SITUATION> {
  explicit PooledSituation(Tree2* parent = nullptr) : Tree2(parent) {}
  BYTE body[300];
};
struct PooledString : ClassPooled<PooledString, POOL_TEST_MSTRING> {
  BYTE codes[16];
};
// A class derived from a pooled one that no longer fits the pool's blocks.
struct LargerSituation : PooledSituation {
  BYTE more[64];
};

// The library's own pools, built once for the test program as the library's start-up does.
class ClassPoolOperators : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { setup_class_pools(); }

  template <class Pooled>
  std::vector<Pooled*> exhaust(CLASS_POOL pool) {
    std::vector<Pooled*> taken;
    while (class_pools().pool(pool).free_count > 0) {
      Pooled* object = new Pooled;
      EXPECT_TRUE(in_pool(pool, object));
      taken.push_back(object);
    }
    return taken;
  }
};

TEST_F(ClassPoolOperators, AFreshPoolHandsOutItsLowestAddressesFirst) {
  ASSERT_TRUE(class_pools().is_running());
  POOL state = class_pools().pool(POOL_TEST_MSTRING);
  ASSERT_EQ(state.in_use, 0u);
  PooledString* first = new PooledString;
  PooledString* second = new PooledString;
  EXPECT_EQ(address_of(first), state.region_start);
  EXPECT_EQ(address_of(second), state.region_start + 16);
  delete second;
  delete first;
  EXPECT_EQ(class_pools().pool(POOL_TEST_MSTRING).in_use, 0u);
  EXPECT_EQ(class_pools().pool(POOL_TEST_MSTRING).free_count, state.count);
}

TEST_F(ClassPoolOperators, AnExhaustedPoolServesTheGeneralHeapAndItsDeleteLeavesTheCounts) {
  std::vector<PooledSituation*> taken = exhaust<PooledSituation>(POOL_SITUATION);
  EXPECT_EQ(taken.size(), 12u);
  PooledSituation* overflow = new PooledSituation;
  ASSERT_NE(overflow, nullptr);
  EXPECT_FALSE(in_pool(POOL_SITUATION, overflow));
  memset(overflow->body, 0xA5, sizeof(overflow->body));
  delete overflow;
  EXPECT_EQ(class_pools().pool(POOL_SITUATION).free_count, 0u);
  EXPECT_EQ(class_pools().pool(POOL_SITUATION).in_use, 12u);
  for (PooledSituation* situation : taken) delete situation;
  EXPECT_EQ(class_pools().pool(POOL_SITUATION).free_count, 12u);
  EXPECT_EQ(class_pools().pool(POOL_SITUATION).in_use, 0u);
}

TEST_F(ClassPoolOperators, ADerivedObjectLargerThanTheBlockComesFromTheGeneralHeap) {
  LargerSituation* larger = new LargerSituation;
  ASSERT_NE(larger, nullptr);
  EXPECT_FALSE(in_pool(POOL_SITUATION, larger));
  EXPECT_EQ(class_pools().pool(POOL_SITUATION).in_use, 0u);
  memset(larger->more, 0x5A, sizeof(larger->more));
  Tree2* as_base = larger;
  delete as_base;
  EXPECT_EQ(class_pools().pool(POOL_SITUATION).in_use, 0u);
}

TEST_F(ClassPoolOperators, ATreeOfPooledNodesGivesEveryBlockBackThroughTheBaseDestructor) {
  Tree2* root = new PooledSituation;
  PooledSituation* child = new PooledSituation(root);
  new PooledSituation(child);
  new PooledSituation(root);
  EXPECT_EQ(class_pools().pool(POOL_SITUATION).in_use, 4u);
  delete root;
  EXPECT_EQ(class_pools().pool(POOL_SITUATION).in_use, 0u);
  EXPECT_EQ(class_pools().pool(POOL_SITUATION).free_count, 12u);
}

}  // namespace
