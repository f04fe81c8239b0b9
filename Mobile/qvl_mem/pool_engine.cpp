#include "pool_engine.h"

#include <stdlib.h>

#include <algorithm>
#include <functional>

namespace {

DWORD address_of(const void* pointer) { return static_cast<DWORD>(reinterpret_cast<UINT_PTR>(pointer)); }
void* pointer_at(DWORD address) { return reinterpret_cast<void*>(static_cast<UINT_PTR>(address)); }

DWORD system_page_size() {
  SYSTEM_INFO info = {};
  GetSystemInfo(&info);
  return info.dwPageSize;
}

}  // namespace

bool PoolSet::startup_class_table(const POOL_SPEC* table, unsigned pool_count) {
  if (pool_count > MAX_POOLS) return false;
  POOL_SPEC specs[MAX_POOLS];
  for (unsigned i = 0; i < pool_count; ++i) {
    specs[i] = table[i];
    specs[i].planned_blocks = class_pool_planned_blocks(table[i].planned_blocks);
  }
  return startup(specs, pool_count);
}

bool PoolSet::startup(const POOL_SPEC* specs, unsigned pool_count) {
  PoolLock lock(lock_word_);
  if (state_ != State::not_started || pool_count == 0 || pool_count > MAX_POOLS) return false;
  page_size_ = system_page_size();
  DWORD total_blocks = lay_out(specs, pool_count);
  // Each pool's stack has its floor entry below it.
  DWORD stack_entries = total_blocks + pool_count;
  stack_area_ = static_cast<DWORD*>(
      VirtualAlloc(nullptr, stack_entries * sizeof(DWORD), MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
  reserved_base_ = VirtualAlloc(nullptr, reserved_size_, MEM_RESERVE, PAGE_NOACCESS);
  if (stack_area_ == nullptr || reserved_base_ == nullptr) {
    // Every pool stays exhausted, so the callers' general heap serves all requests.
    if (stack_area_ != nullptr) VirtualFree(stack_area_, 0, MEM_RELEASE);
    if (reserved_base_ != nullptr) VirtualFree(reserved_base_, 0, MEM_RELEASE);
    forget_pools();
    return false;
  }
  pool_count_ = pool_count;
  fill_pools(stack_area_);
  state_ = State::running;
  return true;
}

// Sizes every pool and the reservation; returns the number of blocks of all pools.
DWORD PoolSet::lay_out(const POOL_SPEC* specs, unsigned pool_count) {
  DWORD total_blocks = 0;
  DWORD offset = 0;
  for (unsigned i = 0; i < pool_count; ++i) {
    POOL& pool = pools_[i];
    pool = {};
    pool.block_size = specs[i].block_size;
    pool.step = specs[i].step_pages * page_size_;
    pool.count = pool_block_count(specs[i].planned_blocks, pool.block_size, pool.step);
    pool.region_start = offset;  // relative until the range is reserved
    total_blocks += pool.count;
    offset = round_past_page(offset + pool.count * pool.block_size, page_size_);
  }
  reserved_size_ = std::max(offset, POOL_MINIMUM_RESERVATION);
  return total_blocks;
}

// Places the pools in the reserved range and fills each free stack so that the lowest
// address is popped first.
void PoolSet::fill_pools(DWORD* stack_area) {
  DWORD base = address_of(reserved_base_);
  for (unsigned i = 0; i < pool_count_; ++i) {
    POOL& pool = pools_[i];
    pool.region_start += base;
    pool.region_size = pool.count * pool.block_size;
    pool.region_end = pool.region_start + pool.region_size;
    set_commit_end(pool, pool.region_start);
    *stack_area++ = FREE_STACK_FLOOR;
    pool.free_stack = stack_area;
    stack_area += pool.count;
    for (DWORD entry = 0; entry < pool.count; ++entry)
      pool.free_stack[entry] = pool.region_start + (pool.count - 1 - entry) * pool.block_size;
    pool.free_count = pool.count;
    pool.lowest_touched = pool.count;
    pool.sorted_count = pool.count;
    pool.lowest_free = pool.count;
  }
}

void* PoolSet::take(unsigned index) {
  if (index >= MAX_POOLS) return nullptr;
  PoolLock lock(lock_word_);
  POOL& pool = pools_[index];  // a pool beyond the count has no blocks
  if (pool.free_count == 0) return nullptr;
  DWORD top = pool.free_stack[pool.free_count - 1];
  if (!commit_through(pool, top + pool.block_size)) return nullptr;
  return pop(pool);
}

// Commits steps at the commit end until `end` is covered; false when a commit fails (the
// steps committed so far stay).
bool PoolSet::commit_through(POOL& pool, DWORD end) {
  while (end > pool.commit_end) {
    if (VirtualAlloc(pointer_at(pool.commit_end), pool.step, MEM_COMMIT, PAGE_READWRITE) == nullptr)
      return false;
    set_commit_end(pool, pool.commit_end + pool.step);
  }
  return true;
}

bool PoolSet::give_back(unsigned index, void* block) {
  if (index >= MAX_POOLS) return false;
  PoolLock lock(lock_word_);
  if (state_ == State::cleaned_up) return true;
  return push(pools_[index], block);
}

void* PoolSet::new_block(unsigned index, size_t size) {
  void* block = take(index);
  return block != nullptr ? block : malloc(size);
}

void PoolSet::delete_block(unsigned index, void* block) {
  if (!give_back(index, block)) free(block);
}

void PoolSet::compact_step() {
  PoolLock lock(lock_word_);
  if (state_ != State::running) return;
  POOL& pool = pools_[cursor_];
  // The pushes since the last visit wrote at or above its lowest free count.
  pool.lowest_touched = std::min(pool.lowest_touched, pool.lowest_free);
  pool.sorted_count = std::min(pool.sorted_count, pool.lowest_free);
  if (is_worth_compacting(pool)) compact(pool);
  pool.lowest_free = pool.free_count;
  cursor_ = (cursor_ + 1) % pool_count_;
}

// More than half of the committed space and more than one step were unused at the peak.
bool PoolSet::is_worth_compacting(const POOL& pool) {
  LONG committed = static_cast<LONG>(pool.commit_end - pool.region_start);
  DWORD peak = pool.count - pool.lowest_free;
  LONG spare = committed - static_cast<LONG>(pool.block_size * peak);
  return spare > committed / 2 && spare > static_cast<LONG>(pool.step);
}

// Sorts the entries changed since the last visit so that the lowest addresses are handed out
// first, finds the unbroken run of free blocks at the region's top and decommits the steps
// that lie wholly inside it.
void PoolSet::compact(POOL& pool) {
  // Entries below both marks are the original run; the marks differ only when blocks were
  // taken but none given back since the last visit.
  DWORD untouched = std::min(pool.lowest_touched, pool.free_count);
  // The entries pushed since the last visit are sorted on their own; when they do not all lie
  // below the entries still in order, everything after the run is sorted again.
  DWORD* stack = pool.free_stack;
  DWORD sorted = std::max(untouched, std::min(pool.sorted_count, pool.free_count));
  std::sort(stack + sorted, stack + pool.free_count, std::greater<DWORD>());
  if (sorted > untouched && sorted < pool.free_count && stack[sorted] > stack[sorted - 1])
    std::sort(stack + untouched, stack + pool.free_count, std::greater<DWORD>());
  pool.sorted_count = pool.free_count;
  DWORD entry = untouched == 0 ? 0 : untouched - 1;
  DWORD expected = untouched == 0 ? pool.region_end - pool.block_size : pool.free_stack[entry];
  while (entry < pool.free_count && pool.free_stack[entry] == expected) {
    ++entry;
    expected -= pool.block_size;
  }
  pool.lowest_touched = entry;
  DWORD free_run_start = expected + pool.block_size;
  while (pool.commit_end - pool.region_start > pool.step &&
         pool.commit_end - pool.step > free_run_start) {
    set_commit_end(pool, pool.commit_end - pool.step);
    VirtualFree(pointer_at(pool.commit_end), pool.step, MEM_DECOMMIT);
  }
}

void PoolSet::cleanup() {
  PoolLock lock(lock_word_);
  if (state_ != State::running) return;
  for (unsigned i = 0; i < pool_count_; ++i) {
    // No block is free any more; those still out stay counted as in use (count - free count).
    pools_[i].count -= pools_[i].free_count;
    pools_[i].region_size = 0;
    pools_[i].free_count = 0;
    pools_[i].lowest_free = 0;
    set_commit_end(pools_[i], pools_[i].region_start);
    pools_[i].free_stack = no_free_stack + 1;
  }
  VirtualFree(reserved_base_, 0, MEM_RELEASE);
  VirtualFree(stack_area_, 0, MEM_RELEASE);
  stack_area_ = nullptr;
  state_ = State::cleaned_up;
}

// Leaves the set as before start-up: no pool has a block.
void PoolSet::forget_pools() {
  for (POOL& pool : pools_) pool = {};
  pool_count_ = 0;
  reserved_base_ = nullptr;
  reserved_size_ = 0;
  stack_area_ = nullptr;
}

POOL PoolSet::pool(unsigned index) {
  PoolLock lock(lock_word_);
  if (index >= pool_count_) return POOL{};
  POOL copy = pools_[index];
  copy.in_use = copy.count - copy.free_count;
  copy.peak = copy.count - copy.lowest_free;
  copy.lowest_touched = std::min(copy.lowest_touched, copy.lowest_free);
  return copy;
}

DWORD PoolSet::blocks_in_use() {
  PoolLock lock(lock_word_);
  DWORD in_use = 0;
  for (unsigned index = 0; index < pool_count_; ++index)
    in_use += pools_[index].count - pools_[index].free_count;
  return in_use;
}
