#include <string.h>

#include <vector>

#include "fresh_heap.h"

namespace {

// Class 6 holds requests of 97 to 108 bytes in 112-byte blocks and commits a page at a time.
constexpr unsigned COMPACTED_CLASS = 6;
constexpr unsigned REQUEST = 100;
constexpr DWORD BLOCKS_HANDED_OUT = 181;  // spread over five pages

// A fresh heap whose class 6 has handed out its lowest 181 blocks.
class LoadedHeap {
 public:
  LoadedHeap() {
    heap.startup();
    for (DWORD i = 0; i < BLOCKS_HANDED_OUT; ++i) blocks.push_back(heap.allocate(REQUEST));
  }
  ~LoadedHeap() {
    for (void* block : blocks) heap.release(block);
    heap.cleanup();
  }
  POOL pool() { return heap.classes().pool(COMPACTED_CLASS); }
  // Releases every block from `kept` on, lowest address first, so that the highest address
  // ends on top of the free stack.
  void release_from(DWORD kept) {
    for (DWORD i = kept; i < blocks.size(); ++i) heap.release(blocks[i]);
    blocks.resize(kept);
  }
  // One visit of the compaction to every class.
  void visit_every_class() {
    for (unsigned i = 0; i < SIZE_CLASS_COUNT; ++i) heap.management();
  }

  SmallBlockHeap heap;
  std::vector<void*> blocks;
};

bool is_committed(DWORD address) {
  MEMORY_BASIC_INFORMATION info = {};
  VirtualQuery(reinterpret_cast<void*>(static_cast<UINT_PTR>(address)), &info, sizeof(info));
  return info.State == MEM_COMMIT;
}

struct CompactionCase {
  DWORD kept;             // blocks 0 .. kept-1 stay in use
  DWORD committed_pages;  // afterwards
};

TEST(Compaction, SecondVisitDecommitsThePagesAboveTheHighestUsedBlockButNeverItsOwn) {
  // 36 blocks end at 4032 inside page 0; block 36 straddles into page 1.
  constexpr CompactionCase cases[] = {{1, 1}, {36, 1}, {37, 2}, {40, 2}, {73, 2}, {74, 3}};
  for (const CompactionCase& row : cases) {
    SCOPED_TRACE(::testing::Message() << "kept " << row.kept);
    LoadedHeap loaded;
    const DWORD page = loaded.pool().step;
    ASSERT_EQ(loaded.pool().commit_end, loaded.pool().region_start + 5 * page);
    loaded.release_from(row.kept);

    loaded.visit_every_class();  // lowers the peak to what is in use
    loaded.visit_every_class();  // acts on it

    POOL pool = loaded.pool();
    EXPECT_EQ(pool.commit_end, pool.region_start + row.committed_pages * page);
    DWORD highest_used_end =
        address_of(loaded.blocks.back()) - sizeof(BLOCK_HEADER) + pool.block_size;
    EXPECT_TRUE(is_committed(highest_used_end - 1));
    EXPECT_FALSE(is_committed(pool.commit_end));
    memset(loaded.blocks.back(), 0x3C, REQUEST);

    // The lowest free block comes first again, and its page comes back when needed.
    void* next = loaded.heap.allocate(REQUEST);
    loaded.blocks.push_back(next);
    EXPECT_EQ(address_of(next),
              pool.region_start + row.kept * pool.block_size + sizeof(BLOCK_HEADER));
    memset(next, 0x3C, REQUEST);
  }
}

TEST(Compaction, FirstVisitOnlyLowersThePeak) {
  LoadedHeap loaded;
  DWORD commit_end_before = loaded.pool().commit_end;
  loaded.release_from(10);
  loaded.visit_every_class();
  EXPECT_EQ(loaded.pool().commit_end, commit_end_before);
  EXPECT_EQ(loaded.pool().peak, 10u);
}

TEST(Compaction, ClassWhosePeakFillsItsPagesKeepsThem) {
  LoadedHeap loaded;
  DWORD commit_end_before = loaded.pool().commit_end;
  loaded.visit_every_class();
  loaded.release_from(100);  // after the visit: the peak stays at 181 until the next one
  loaded.visit_every_class();
  EXPECT_EQ(loaded.pool().commit_end, commit_end_before);
  EXPECT_EQ(loaded.pool().peak, 100u);
}

}  // namespace

namespace {

// Traffic on one class in waves of growth and shrinking, with the compaction's visits between:
// whatever the compaction gives back, every block in use keeps its pages.
TEST(Compaction, BlocksInUseKeepTheirPagesThroughWavesOfTrafficAndVisits) {
  SmallBlockHeap heap;
  heap.startup();
  std::vector<void*> live;
  unsigned state = 2024;
  auto next_random = [&state](unsigned below) {
    state = state * 1103515245u + 12345u;
    return (state >> 16) % below;
  };
  int compactions = 0;
  for (int step = 0; step < 6000; ++step) {
    bool growing = (step / 400) % 2 == 0;
    unsigned roll = next_random(100);
    if (roll < 8) {
      DWORD committed_before = heap.classes().pool(COMPACTED_CLASS).commit_end;
      for (unsigned i = 0; i < SIZE_CLASS_COUNT; ++i) heap.management();
      if (heap.classes().pool(COMPACTED_CLASS).commit_end < committed_before) ++compactions;
      for (void* block : live) {
        DWORD start = address_of(block) - sizeof(BLOCK_HEADER);
        ASSERT_TRUE(is_committed(start) && is_committed(start + 111)) << "step " << step;
      }
    } else if (live.empty() || roll < (growing ? 70u : 30u)) {
      void* block = heap.allocate(REQUEST);
      ASSERT_NE(nullptr, block);
      memset(block, 0x5A, REQUEST);
      live.push_back(block);
    } else {
      size_t at = next_random(static_cast<unsigned>(live.size()));
      heap.release(live[at]);
      live[at] = live.back();
      live.pop_back();
    }
  }
  EXPECT_GT(compactions, 3) << "the waves should have let the compaction act";
  for (void* block : live) heap.release(block);
  heap.cleanup();
}

}  // namespace

namespace {

// The compaction sorts only what was pushed since its last visit when that lies below the
// entries still in order, and everything after the top run otherwise: after every visit that
// compacts, the whole free stack is in order and the lowest free block is handed out first.
TEST(Compaction, EveryCompactionLeavesTheFreeStackInOrder) {
  SmallBlockHeap heap;
  heap.startup();
  std::vector<void*> live;
  unsigned state = 77;
  auto next_random = [&state](unsigned below) {
    state = state * 1103515245u + 12345u;
    return (state >> 16) % below;
  };
  int compactions = 0;
  for (int step = 0; step < 6000; ++step) {
    bool growing = (step / 300) % 2 == 0;
    unsigned roll = next_random(100);
    if (roll < 6) {
      for (unsigned i = 0; i < SIZE_CLASS_COUNT; ++i) heap.management();
      POOL pool = heap.classes().pool(COMPACTED_CLASS);
      ASSERT_LE(pool.sorted_count, pool.free_count);
      for (DWORD entry = 1; entry < pool.sorted_count; ++entry)
        ASSERT_GT(pool.free_stack[entry - 1], pool.free_stack[entry]) << "step " << step << " entry " << entry;
      if (pool.sorted_count != pool.free_count || pool.free_count == 0) continue;
      ++compactions;
      void* lowest = heap.allocate(REQUEST);
      ASSERT_EQ(address_of(lowest) - sizeof(BLOCK_HEADER), pool.free_stack[pool.free_count - 1]) << "step " << step;
      live.push_back(lowest);
    } else if (live.empty() || roll < (growing ? 70u : 30u)) {
      void* block = heap.allocate(REQUEST);
      ASSERT_NE(nullptr, block);
      live.push_back(block);
    } else {
      size_t at = next_random(static_cast<unsigned>(live.size()));
      heap.release(live[at]);
      live[at] = live.back();
      live.pop_back();
    }
  }
  EXPECT_GT(compactions, 3) << "the waves should have let the compaction act";
  for (void* block : live) heap.release(block);
  heap.cleanup();
}

}  // namespace
