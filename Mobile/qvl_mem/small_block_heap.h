// The shared small-block heap: requests of up to 252 bytes come from the sixteen size classes
// of a pool set, larger requests and those of an exhausted class from malloc. Every block
// carries a 4-byte header that tells its release where it came from.
#pragma once

#include <windows.h>

#include "pool_engine.h"
#include "size_classes.h"

class SmallBlockHeap {
 public:
  constexpr SmallBlockHeap() = default;

  // Builds the size classes; before that (or when it fails) every request goes to malloc.
  void startup();
  // A block of at least `size` bytes, aligned to 4; null for 0 bytes or when memory is out.
  void* allocate(unsigned size);
  // Returns a block of `allocate`; null is ignored.
  void release(void* pointer);
  // One compaction step over the next class in turn.
  void management() { classes_.compact_step(); }
  // Forgets every class and gives the memory back; every later release is ignored.
  void cleanup() { classes_.cleanup(); }

  PoolSet& classes() { return classes_; }

 private:
  PoolSet classes_;
};

// The heap of this process, behind the library's exports.
SmallBlockHeap& process_heap();
