// Replaces the test program's global allocation and release, single and array forms, with
// counting ones on malloc and free.
#include "tests/counted_allocations.h"

#include <stdlib.h>

#include <atomic>
#include <new>

namespace {

std::atomic<long> live_blocks{0};

void* counted_block(size_t size) noexcept {
  void* block = malloc(size == 0 ? 1 : size);
  if (block != nullptr) ++live_blocks;
  return block;
}

void* counted_block_or_throw(size_t size) {
  void* block = counted_block(size);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

void release_counted(void* block) noexcept {
  if (block == nullptr) return;
  --live_blocks;
  free(block);
}

}  // namespace

long live_allocations() { return live_blocks; }

void* operator new(size_t size) { return counted_block_or_throw(size); }
void* operator new[](size_t size) { return counted_block_or_throw(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return counted_block(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return counted_block(size); }
void operator delete(void* block) noexcept { release_counted(block); }
void operator delete[](void* block) noexcept { release_counted(block); }
void operator delete(void* block, size_t) noexcept { release_counted(block); }
void operator delete[](void* block, size_t) noexcept { release_counted(block); }
