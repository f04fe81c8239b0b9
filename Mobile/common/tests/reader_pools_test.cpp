#include <gtest/gtest.h>
#include <string.h>

#include <vector>

#include "reader_pools.h"

namespace {

DWORD address_of(const void* pointer) {
  return static_cast<DWORD>(reinterpret_cast<UINT_PTR>(pointer));
}

DWORD host_page_size() {
  SYSTEM_INFO info = {};
  GetSystemInfo(&info);
  return info.dwPageSize;
}

bool in_pool(READER_POOL pool, const void* block) {
  POOL state = reader_pools().pool(pool);
  return address_of(block) >= state.region_start && address_of(block) < state.region_end;
}

struct BlockCountCase {
  const char* what;
  READER_POOL pool;
  DWORD block_size, count;
};

TEST(ReaderPools, EachPoolPlansATenthOfItsFigurePlusOneFilledToWholePages) {
  ASSERT_EQ(host_page_size(), 4096u) << "the counts below are for 4 KB pages";
  constexpr BlockCountCase cases[] = {
      {"MCharRun: a whole page of blocks", POOL_MCHARRUN, 28, 146},
      {"SpeechItem", POOL_SPEECHITEM, 32, 10111},
      {"ItemBlock", POOL_ITEMBLOCK, 104, 8034},
      {"DocumentFocus", POOL_DOCUMENTFOCUS, 140, 29},
      {"ReaderSituation", POOL_READERSITUATION, 712, 5},
      {"the cursor's records", POOL_CURSOR_RECORD_52, 52, 78},
      {"StateVerb", POOL_STATEVERB, 40, 8089},
  };
  PoolSet pools;
  ASSERT_TRUE(start_reader_pools(pools));
  EXPECT_EQ(pools.pool_count(), static_cast<unsigned>(READER_POOL_COUNT));
  for (const BlockCountCase& c : cases) {
    SCOPED_TRACE(c.what);
    POOL pool = pools.pool(c.pool);
    EXPECT_EQ(pool.block_size, c.block_size);
    EXPECT_EQ(pool.count, c.count);
    EXPECT_EQ(pool.step, 4096u);
    EXPECT_EQ(pool.commit_end, pool.region_start);  // nothing committed before the first block
  }
  EXPECT_FALSE(start_reader_pools(pools));
  pools.cleanup();
}

struct MCharRun : ReaderPooled<MCharRun, POOL_MCHARRUN> {
  BYTE bytes[28];
};
struct StateVerb : ReaderPooled<StateVerb, POOL_STATEVERB> {
  BYTE bytes[40];
};
// A class derived from a pooled one that no longer fits the pool's blocks.
struct LongerRun : MCharRun {
  BYTE more[64];
};

// The process's own pools, started once for the test program as the reader starts them.
class ReaderPoolOperators : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { pool_startup(); }

  // Takes every free block of the pool through its class's new; the caller deletes them.
  template <class Pooled>
  std::vector<Pooled*> exhaust(READER_POOL pool) {
    std::vector<Pooled*> taken;
    while (reader_pools().pool(pool).free_count > 0) {
      Pooled* object = new Pooled;
      EXPECT_TRUE(in_pool(pool, object));
      taken.push_back(object);
    }
    return taken;
  }
};

TEST_F(ReaderPoolOperators, APooledClassTakesItsBlocksFromItsPoolAndGivesThemBack) {
  ASSERT_TRUE(reader_pools().is_running());
  POOL before = reader_pools().pool(POOL_MCHARRUN);
  MCharRun* first = new MCharRun;
  MCharRun* second = new MCharRun;
  EXPECT_TRUE(in_pool(POOL_MCHARRUN, first));
  EXPECT_TRUE(in_pool(POOL_MCHARRUN, second));
  EXPECT_NE(first, second);
  EXPECT_EQ(reader_pools().pool(POOL_MCHARRUN).in_use, before.in_use + 2);
  delete second;
  delete first;
  EXPECT_EQ(reader_pools().pool(POOL_MCHARRUN).in_use, before.in_use);
  EXPECT_EQ(reader_pools().pool(POOL_MCHARRUN).free_count, before.free_count);
}

TEST_F(ReaderPoolOperators, AnExhaustedPoolServesTheGeneralHeapAndTakesNothingBack) {
  std::vector<MCharRun*> taken = exhaust<MCharRun>(POOL_MCHARRUN);
  MCharRun* overflow = new MCharRun;
  ASSERT_NE(overflow, nullptr);
  EXPECT_FALSE(in_pool(POOL_MCHARRUN, overflow));
  memset(overflow->bytes, 0xA5, sizeof(overflow->bytes));
  delete overflow;
  EXPECT_EQ(reader_pools().pool(POOL_MCHARRUN).free_count, 0u);
  for (MCharRun* run : taken) delete run;
  EXPECT_EQ(reader_pools().pool(POOL_MCHARRUN).free_count, reader_pools().pool(POOL_MCHARRUN).count);
}

TEST_F(ReaderPoolOperators, AnExhaustedStateVerbPoolFallsBackToTheHeapRatherThanNull) {
  std::vector<StateVerb*> taken = exhaust<StateVerb>(POOL_STATEVERB);
  StateVerb* overflow = new StateVerb;
  ASSERT_NE(overflow, nullptr);
  EXPECT_FALSE(in_pool(POOL_STATEVERB, overflow));
  delete overflow;
  for (StateVerb* verb : taken) delete verb;
  EXPECT_EQ(reader_pools().pool(POOL_STATEVERB).in_use, 0u);
}

TEST_F(ReaderPoolOperators, ALargerDerivedClassComesFromTheHeapAndLeavesThePoolAlone) {
  MCharRun* below = new MCharRun;
  LongerRun* longer = new LongerRun;
  MCharRun* above = new MCharRun;
  EXPECT_TRUE(in_pool(POOL_MCHARRUN, below));
  EXPECT_FALSE(in_pool(POOL_MCHARRUN, longer));
  EXPECT_TRUE(in_pool(POOL_MCHARRUN, above));
  memset(longer->more, 0xA5, sizeof(longer->more));
  delete longer;
  EXPECT_EQ(reader_pools().pool(POOL_MCHARRUN).in_use, 2u);
  delete above;
  delete below;
}

TEST_F(ReaderPoolOperators, TheCursorRecordsComeFromTheirOwnPool) {
  void* record = pool_new_52();
  ASSERT_TRUE(in_pool(POOL_CURSOR_RECORD_52, record));
  EXPECT_EQ(reader_pools().pool(POOL_CURSOR_RECORD_52).in_use, 1u);
  pool_delete_52(record);
  pool_delete_52(nullptr);
  EXPECT_EQ(reader_pools().pool(POOL_CURSOR_RECORD_52).in_use, 0u);
}

TEST_F(ReaderPoolOperators, ManagementGivesBackThePagesOfABlockRunThatWasFreed) {
  POOL before = reader_pools().pool(POOL_SPEECHITEM);
  std::vector<void*> items;
  for (int i = 0; i < 1000; ++i) items.push_back(reader_pool_new(POOL_SPEECHITEM, 32));
  DWORD committed = reader_pools().pool(POOL_SPEECHITEM).commit_end;
  EXPECT_GT(committed, before.commit_end);
  for (void* item : items) reader_pool_delete(POOL_SPEECHITEM, item);
  // Two visits to every pool: the first lowers the peak, the second gives the pages back.
  for (unsigned visit = 0; visit < 2 * READER_POOL_COUNT; ++visit) pool_management();
  POOL after = reader_pools().pool(POOL_SPEECHITEM);
  EXPECT_LT(after.commit_end, committed);
  EXPECT_LE(after.commit_end - after.region_start, after.step);
}

}  // namespace
