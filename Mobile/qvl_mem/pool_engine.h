// Fixed-size block pools in one reserved address range: each pool hands out blocks from a free
// stack of addresses (lowest address first), commits its pages a step at a time on demand and
// gives whole steps back in a compaction that sorts the free stack. One spin lock guards every
// pool of a set. The shared small-block heap and the class pools of the deliverables run on it.
#pragma once

#include <windows.h>

#include <stddef.h>

#include <atomic>

#include "pool_lock.h"

// What one pool is built from.
struct POOL_SPEC {
  DWORD block_size;      // bytes, a multiple of 4
  DWORD planned_blocks;  // rounded up at start-up so that the last commit step is full
  DWORD step_pages;      // pages committed at a time
};

// The entry below every free stack: no block lies at or above it, so that a pop from an empty
// stack fails the committed-pages test and needs no test of its own. A pool without blocks (not
// started, beyond the set's count, cleaned up) has an empty stack on this entry alone.
constexpr DWORD FREE_STACK_FLOOR = 0xFFFFFFFF;
inline DWORD no_free_stack[1] = {FREE_STACK_FLOOR};

// One pool's state; addresses are the device's 32-bit addresses. The blocks in use and the
// peak are not kept apart: a pop and a push change only the free count, and the in-use count
// (count - free count) and the peak (count - the lowest free count since the last compaction
// visit) follow from it. A copy made by PoolSet::pool fills them in.
struct POOL {
  DWORD block_size;
  DWORD count;           // blocks in the region, fixed at start-up
  DWORD step;            // bytes committed at a time
  DWORD region_start;    // the region is [region_start, region_end)
  DWORD region_end;
  DWORD region_size;     // region_end - region_start, for a release's one-compare range test
  DWORD commit_end;      // [region_start, commit_end) is committed
  DWORD last_committed;  // commit_end - block_size: the highest block address that lies in
                         // committed pages, compared on every pop
  // `count` entries above a FREE_STACK_FLOOR entry; the top is free_stack[free_count - 1]
  DWORD* free_stack = no_free_stack + 1;
  DWORD free_count;
  DWORD lowest_free;     // lowest free_count since the pool's last compaction visit
  // The entries below it are still the unbroken run at the region's top that the last
  // compaction left. A push writes at the free count, never below lowest_free, so each visit
  // lowers it to lowest_free before it resets that: the pushes keep no mark of their own.
  DWORD lowest_touched;
  // The entries below it are in order, highest address first: the stack as the last compaction
  // left it, less the entries popped since (lowered to lowest_free at each visit, as above).
  DWORD sorted_count;
  // Filled in by PoolSet::pool only.
  DWORD in_use;          // count - free_count
  DWORD peak;            // count - lowest_free: the highest in_use since the last visit
};

// Smallest reservation of a pool set, even when its pools need less.
constexpr DWORD POOL_MINIMUM_RESERVATION = 0x200000;

// Blocks of a pool: the planned blocks plus as many whole blocks as fit in the rest of the
// last commit step (nearly a whole step more when the planned blocks end on a step boundary).
constexpr DWORD pool_block_count(DWORD planned, DWORD block_size, DWORD step) {
  return planned + (step - (planned * block_size) % step - 1) / block_size;
}

// The next page boundary strictly above `offset` (a whole page more when already aligned).
constexpr DWORD round_past_page(DWORD offset, DWORD page_size) {
  return offset + (page_size - offset % page_size);
}

// The class pools plan a tenth of their class table's figure, plus one, and commit a page at
// a time.
constexpr DWORD class_pool_planned_blocks(DWORD planned) { return planned / 10 + 1; }
constexpr DWORD CLASS_POOL_STEP_PAGES = 1;

class PoolSet {
 public:
  static constexpr unsigned MAX_POOLS = 32;

  constexpr PoolSet() = default;
  PoolSet(const PoolSet&) = delete;
  PoolSet& operator=(const PoolSet&) = delete;

  // Builds the pools from `specs`, laid out in order in one reservation. Returns false (and
  // leaves every pool exhausted) when the stack area or the range cannot be had, or when the
  // set was started before.
  bool startup(const POOL_SPEC* specs, unsigned pool_count);
  // The same for a class table: each pool plans class_pool_planned_blocks of the table's figure.
  bool startup_class_table(const POOL_SPEC* table, unsigned pool_count);
  // A block of pool `index`, or null when the pool is exhausted or its next step could not be
  // committed (the pool is then left as it was).
  void* take(unsigned index);
  // The short path of take, inline: when the lock was free and the top block of the pool lies
  // in committed pages, pops it into `block`; otherwise false and nothing changed (take then
  // does the rest).
  bool try_pop(unsigned index, void*& block) {
    if (index >= MAX_POOLS) return false;
    PoolLock lock(lock_word_, PoolLock::try_once);
    if (!lock.held()) return false;
    POOL& pool = pools_[index];  // a pool beyond the count has no blocks
    DWORD free_count = pool.free_count - 1;
    // The top entry, or the floor below the stack when it is empty: the index is signed, so
    // that the floor's address is taken below the stack, not by wrapping past the address space.
    DWORD top = pool.free_stack[static_cast<int>(pool.free_count) - 1];
    if (top > pool.last_committed) return false;
    pool.free_count = free_count;
    if (free_count < pool.lowest_free) pool.lowest_free = free_count;
    block = reinterpret_cast<void*>(static_cast<UINT_PTR>(top));
    return true;
  }
  // Gives a block of pool `index` back. False when the block is not in the pool's region (the
  // caller frees it); a block that arrives after clean-up is ignored (true).
  bool give_back(unsigned index, void* block);
  // The short path of give_back, inline: true when the lock was free and the block went back
  // to the pool; otherwise false and nothing changed (also after clean-up: give_back then
  // ignores the block).
  bool try_push(unsigned index, void* block) {
    if (index >= MAX_POOLS) return false;
    PoolLock lock(lock_word_, PoolLock::try_once);
    if (!lock.held()) return false;
    return push(pools_[index], block);
  }
  // A class's operators without block headers: the pool's block or `malloc` (size), and back
  // to the pool or to `free`.
  void* new_block(unsigned index, size_t size);
  void delete_block(unsigned index, void* block);
  // One compaction visit to the pool under the round-robin cursor.
  void compact_step();
  // Empties every pool and releases the range and the stack area.
  void cleanup();

  bool is_running() const { return state_ == State::running; }
  bool is_cleaned_up() const { return state_ == State::cleaned_up; }
  unsigned pool_count() const { return pool_count_; }
  // A copy of the pool's state, taken under the lock.
  POOL pool(unsigned index);
  // The blocks handed out by every pool of the set and not yet given back (malloc's blocks of
  // an exhausted pool are not counted).
  DWORD blocks_in_use();
  DWORD page_size() const { return page_size_; }
  DWORD reserved_size() const { return reserved_size_; }
  void* reserved_base() const { return reserved_base_; }

 private:
  enum class State { not_started, running, cleaned_up };

  DWORD lay_out(const POOL_SPEC* specs, unsigned pool_count);
  void fill_pools(DWORD* stack_area);
  bool commit_through(POOL& pool, DWORD end);
  static void set_commit_end(POOL& pool, DWORD end) {
    pool.commit_end = end;
    pool.last_committed = end - pool.block_size;
  }
  // Lock held, the pool has a free block in committed pages. The fields are read into locals
  // first: the free stack's entries could alias them.
  static void* pop(POOL& pool) {
    DWORD free_count = pool.free_count - 1;
    DWORD block = pool.free_stack[free_count];
    pool.free_count = free_count;
    if (free_count < pool.lowest_free) pool.lowest_free = free_count;
    return reinterpret_cast<void*>(static_cast<UINT_PTR>(block));
  }
  // Lock held. False when the block is not in the pool's region (a pool beyond the count has
  // an empty one).
  static bool push(POOL& pool, void* block) {
    DWORD address = static_cast<DWORD>(reinterpret_cast<UINT_PTR>(block));
    // After clean-up every region is empty, so no block passes.
    if (address - pool.region_start >= pool.region_size) return false;
    pool.free_stack[pool.free_count] = address;
    ++pool.free_count;  // read again after the store: one add to memory
    return true;
  }
  static bool is_worth_compacting(const POOL& pool);
  void compact(POOL& pool);
  void forget_pools();

  POOL pools_[MAX_POOLS] = {};
  unsigned pool_count_ = 0;
  unsigned cursor_ = 0;
  std::atomic<State> state_ = State::not_started;  // also read without the lock
  DWORD page_size_ = 0;
  void* reserved_base_ = nullptr;
  DWORD reserved_size_ = 0;
  DWORD* stack_area_ = nullptr;
  LONG lock_word_ = 0;
};
