// The shared heap against the C library's malloc and free on the same single-threaded traffic,
// run a given number of steps so that an instruction counter can price one step:
//   ring:  a ring of 1024 live blocks of mixed sizes up to 252 bytes, one release and one
//          allocation per step;
//   pairs: one allocation of a mixed size released at once, per step.
// The allocator "loop" hands out one static block, which prices the loop itself.
// Usage: qvl_mem_bench ring|pairs heap|malloc|loop STEPS   (bench/count_instructions.sh runs
// it under the counter and prints the ratios).
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "qvl_mem.h"

namespace {

constexpr int LIVE_BLOCKS = 1024;
constexpr int SIZE_PATTERN = 4096;

struct Traffic {
  unsigned sizes[SIZE_PATTERN];
  Traffic() {
    unsigned state = 12345;
    for (unsigned& size : sizes) {
      state = state * 1103515245u + 12345u;
      size = 1 + (state >> 16) % 252;
    }
  }
};
const Traffic traffic;

// size_t is unsigned on the 32-bit build, so malloc itself fits.
struct Allocator {
  void* (*allocate)(size_t size);
  void (*release)(void* pointer);
};

alignas(8) unsigned char loop_block[256];
[[gnu::noinline]] void* loop_allocate(size_t) {
  asm volatile("" ::: "memory");
  return loop_block;
}
[[gnu::noinline]] void loop_release(void* pointer) { asm volatile("" : : "r"(pointer) : "memory"); }

void run_ring(const Allocator& allocator, long steps) {
  static void* live[LIVE_BLOCKS] = {};
  for (long step = 0; step < steps; ++step) {
    int slot = static_cast<int>(step % LIVE_BLOCKS);
    if (live[slot] != nullptr) allocator.release(live[slot]);
    live[slot] = allocator.allocate(traffic.sizes[step % SIZE_PATTERN]);
  }
  for (void*& block : live) {
    if (block != nullptr) allocator.release(block);
    block = nullptr;
  }
}

void run_pairs(const Allocator& allocator, long steps) {
  for (long step = 0; step < steps; ++step) {
    void* block = allocator.allocate(traffic.sizes[step % SIZE_PATTERN]);
    asm volatile("" : : "r"(block) : "memory");
    allocator.release(block);
  }
}

bool allocator_named(const char* name, Allocator& allocator) {
  if (strcmp(name, "heap") == 0) allocator = Allocator{qvl_new, qvl_delete};
  else if (strcmp(name, "malloc") == 0) allocator = Allocator{malloc, free};
  else if (strcmp(name, "loop") == 0) allocator = Allocator{loop_allocate, loop_release};
  else return false;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Allocator allocator{};
  long steps = argc == 4 ? atol(argv[3]) : 0;
  bool ring = argc == 4 && strcmp(argv[1], "ring") == 0;
  bool pairs = argc == 4 && strcmp(argv[1], "pairs") == 0;
  if ((!ring && !pairs) || !allocator_named(argv[2], allocator) || steps <= 0) {
    fprintf(stderr, "usage: qvl_mem_bench ring|pairs heap|malloc|loop STEPS\n");
    return 2;
  }
  newdel_memory_heap_startup();
  if (ring) run_ring(allocator, steps);
  else run_pairs(allocator, steps);
  newdel_memory_heap_cleanup();
  printf("%s %s: %ld steps\n", argv[1], argv[2], steps);
  return 0;
}
