// The model's pools: sizes from the class table, a tenth of the planned blocks, the Marker pool
// with a whole page, and the classes' own operators on them.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "base_bitmap.h"
#include "model_pools.h"
#include "object_list.h"
#include "solid.h"

namespace {

bool in_region(const POOL& pool, const void* block) {
  DWORD address = static_cast<DWORD>(reinterpret_cast<uintptr_t>(block));
  return address >= pool.region_start && address < pool.region_end;
}

TEST(ModelPools, EachPoolPlansATenthOfItsClassFigureRoundedUpToWholePages) {
  PoolSet pools;
  ASSERT_TRUE(start_model_pools(pools));
  for (unsigned i = 0; i < MODEL_POOL_COUNT; ++i) {
    SCOPED_TRACE(i);
    POOL pool = pools.pool(i);
    DWORD planned = model_pool_table[i].planned_blocks / 10 + 1;
    EXPECT_EQ(model_pool_table[i].block_size, pool.block_size);
    EXPECT_EQ(pools.page_size(), pool.step);
    EXPECT_GE(pool.count, planned);
    EXPECT_LE(pool.count - planned, pools.page_size() / pool.block_size);  // at most a page more
  }
  pools.cleanup();
}

TEST(ModelPools, MarkerPoolPlannedForOneStillHoldsAWholePage) {
  PoolSet pools;
  ASSERT_TRUE(start_model_pools(pools));
  POOL markers = pools.pool(MODEL_POOL_MARKER);
  EXPECT_EQ(pools.page_size() / 76, markers.count);
  pools.cleanup();
}

TEST(ModelPools, PooledClassesTakeTheirBlocksFromTheirOwnPool) {
  setup_model_pools();
  ASSERT_TRUE(model_pools().is_running());
  ObjectList list(10, 10, nullptr);
  RECT rect{0, 0, 1, 1};
  DWORD before = model_pools().pool(MODEL_POOL_SOLID).in_use;
  Solid* solid = new Solid(&rect, &list, 1);
  auto* image = new Base_bitmap(7, 1, 1, 16, 0, 0);
  EXPECT_TRUE(in_region(model_pools().pool(MODEL_POOL_SOLID), solid));
  EXPECT_TRUE(in_region(model_pools().pool(MODEL_POOL_BASE_BITMAP), image));
  EXPECT_EQ(before + 1, model_pools().pool(MODEL_POOL_SOLID).in_use);
  delete solid;
  delete image;
  EXPECT_EQ(before, model_pools().pool(MODEL_POOL_SOLID).in_use);
}

// More blocks than the first committed page holds: the pool commits its next pages on the way,
// every block lies in the pool, and all come back.
TEST(ModelPools, BlocksBeyondTheCommittedPagesComeFromThePoolAndGoBackToIt) {
  setup_model_pools();
  const POOL start = model_pools().pool(MODEL_POOL_SOLID);
  const DWORD count = 3 * model_pools().page_size() / start.block_size + 5;
  ASSERT_LT(start.in_use + count, start.count);
  std::vector<void*> blocks;
  for (DWORD i = 0; i < count; ++i) blocks.push_back(model_pool_new(MODEL_POOL_SOLID, sizeof(Solid)));
  const POOL full = model_pools().pool(MODEL_POOL_SOLID);
  EXPECT_EQ(start.in_use + count, full.in_use);
  EXPECT_GT(full.commit_end, start.region_start + (start.in_use + count - 1) * start.block_size);
  for (void* block : blocks) {
    EXPECT_TRUE(in_region(full, block));
    model_pool_delete(MODEL_POOL_SOLID, block);
  }
  EXPECT_EQ(start.in_use, model_pools().pool(MODEL_POOL_SOLID).in_use);
  model_pool_delete(MODEL_POOL_SOLID, nullptr);
  EXPECT_EQ(start.in_use, model_pools().pool(MODEL_POOL_SOLID).in_use) << "null is ignored";
}

TEST(ModelPools, ARequestLargerThanTheBlockIsServedOutsideThePool) {
  setup_model_pools();
  void* large = model_pool_new(MODEL_POOL_SOLID, 200);
  ASSERT_NE(nullptr, large);
  EXPECT_FALSE(in_region(model_pools().pool(MODEL_POOL_SOLID), large));
  model_pool_delete(MODEL_POOL_SOLID, large);
}

}  // namespace
