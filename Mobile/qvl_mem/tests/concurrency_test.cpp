#include <string.h>

#include "fresh_heap.h"

namespace {

constexpr int THREADS = 4;
constexpr int ROUNDS = 3000;
constexpr int LIVE_BLOCKS = 48;
constexpr DWORD SAFETY_LIMIT_MS = 120000;

struct Worker {
  SmallBlockHeap* heap;
  BYTE mark;
  int damaged;  // blocks whose contents another thread changed
};

// Keeps a ring of live blocks of mixed sizes, each filled with the worker's mark, and checks
// the mark before giving a block back.
DWORD run_worker(LPVOID parameter) {
  Worker& worker = *static_cast<Worker*>(parameter);
  BYTE* live[LIVE_BLOCKS] = {};
  unsigned sizes[LIVE_BLOCKS] = {};
  for (int round = 0; round < ROUNDS; ++round) {
    int slot = round % LIVE_BLOCKS;
    if (live[slot] != nullptr) {
      for (unsigned i = 0; i < sizes[slot]; ++i)
        if (live[slot][i] != worker.mark) { worker.damaged++; break; }
      worker.heap->release(live[slot]);
    }
    sizes[slot] = 1 + (round * 37 + worker.mark * 11) % 300;
    live[slot] = static_cast<BYTE*>(worker.heap->allocate(sizes[slot]));
    if (live[slot] != nullptr) memset(live[slot], worker.mark, sizes[slot]);
    if (round % 500 == 0) worker.heap->management();
  }
  for (BYTE* block : live) worker.heap->release(block);
  return 0;
}

using ConcurrentHeap = FreshHeap;

TEST_F(ConcurrentHeap, ThreadsAllocatingAndReleasingTogetherKeepTheCountsConsistent) {
  Worker workers[THREADS];
  HANDLE threads[THREADS];
  for (int i = 0; i < THREADS; ++i) {
    workers[i] = {&heap, static_cast<BYTE>(i + 1), 0};
    threads[i] = CreateThread(nullptr, 0, run_worker, &workers[i], 0, nullptr);
    ASSERT_NE(threads[i], nullptr);
  }
  ASSERT_EQ(WaitForMultipleObjects(THREADS, threads, TRUE, SAFETY_LIMIT_MS), WAIT_OBJECT_0);
  for (HANDLE thread : threads) CloseHandle(thread);

  for (const Worker& worker : workers) EXPECT_EQ(worker.damaged, 0);
  for (unsigned index = 0; index < SIZE_CLASS_COUNT; ++index) {
    SCOPED_TRACE(::testing::Message() << "class " << index);
    POOL pool = size_class(index);
    EXPECT_EQ(pool.in_use, 0u);
    EXPECT_EQ(pool.free_count, pool.count);
  }
}

}  // namespace
