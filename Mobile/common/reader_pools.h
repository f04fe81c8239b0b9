// The reader's fixed-size pools for its most frequent objects, on the pool engine: one pool per
// class, whose own operator new and delete take and give back blocks without headers. An
// exhausted pool serves malloc, and a block outside a pool's region goes back to free.
#pragma once

#include <windows.h>

#include <stddef.h>

#include "pool_engine.h"

enum READER_POOL : unsigned {
  POOL_MCHARRUN,
  POOL_SPEECHITEM,
  POOL_ITEMBLOCK,
  POOL_DOCUMENTFOCUS,
  POOL_READERSITUATION,
  POOL_CURSOR_RECORD_52,  // the document cursor's 52-byte records
  POOL_STATEVERB,
  READER_POOL_COUNT
};

// Block size and planned blocks of each pool, by READER_POOL; pool_startup plans a tenth of
// these, plus one, with a commit step of one page. The document cursor's blocks are 140 bytes:
// its reading-cursor base also keeps the control reader's window (4 bytes more than the
// 136 the cursor's own fields need).
inline constexpr POOL_SPEC reader_pool_table[READER_POOL_COUNT] = {
    {28, 2, CLASS_POOL_STEP_PAGES},     {32, 100000, CLASS_POOL_STEP_PAGES},
    {104, 80000, CLASS_POOL_STEP_PAGES}, {140, 200, CLASS_POOL_STEP_PAGES},
    {712, 8, CLASS_POOL_STEP_PAGES},     {52, 100, CLASS_POOL_STEP_PAGES},
    {40, 80000, CLASS_POOL_STEP_PAGES},
};

// Builds the reader's pools into `pools`; false when it was started before or the memory
// could not be had (every pool then stays exhausted and malloc serves all requests).
bool start_reader_pools(PoolSet& pools);
// The pools of this deliverable.
PoolSet& reader_pools();

// The reader's first start-up step: builds this deliverable's pools.
void pool_startup();
// One compaction step over the next pool in turn (after each new situation).
void pool_management();
// Forgets every pool and releases their memory (close-down only).
void pool_cleanup();

// A block of the pool, or malloc (size) when the pool has none; null only when both fail.
void* reader_pool_new(READER_POOL pool, size_t size);
// Gives a block back to its pool, or to free when it lies outside the pool; null is ignored.
void reader_pool_delete(READER_POOL pool, void* block);

// The document cursor's 52-byte records.
void* pool_new_52();
void pool_delete_52(void* block);

// Base of a pooled class: `class MCharRun : public ReaderPooled<MCharRun, POOL_MCHARRUN>`.
// New gives null rather than an exception when memory is out.
template <class Derived, READER_POOL pool>
class ReaderPooled {
 public:
  static void* operator new(size_t size) noexcept {
    static_assert(sizeof(Derived) <= reader_pool_table[pool].block_size,
                  "a pooled class fits its pool's blocks");
    return reader_pool_new(pool, size);
  }
  static void operator delete(void* block, size_t) noexcept { reader_pool_delete(pool, block); }
};
