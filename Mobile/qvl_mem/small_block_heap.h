// The shared small-block heap: requests of up to 252 bytes come from the sixteen size classes
// of a pool set, larger requests and those of an exhausted class from malloc. Every block
// carries a 4-byte header that tells its release where it came from.
#pragma once

#include <windows.h>

#include <stdlib.h>

#include "pool_engine.h"
#include "size_classes.h"

class SmallBlockHeap {
 public:
  constexpr SmallBlockHeap() = default;

  // Builds the size classes; before that (or when it fails) every request goes to malloc.
  void startup();
  // A block of at least `size` bytes, aligned to 4; null for 0 bytes or when memory is out.
  // Inline, as release: most calls are a pop or a push under a free lock; everything else
  // (another thread holding the lock, a page to commit, an exhausted class, malloc's blocks)
  // goes the full way out of line.
  void* allocate(unsigned size) {
    if (size - 1 >= LARGEST_CLASS_REQUEST) return allocate_fully(size);  // 0 too
    // The header word picks the pool too: one computation from the size.
    unsigned size_class_plus_one = size_class_plus_one_of(size);
    void* block;
    if (!classes_.try_pop(size_class_plus_one - 1, block)) return allocate_fully(size);
    auto* header = static_cast<BLOCK_HEADER*>(block);
    header->size_class_plus_one = size_class_plus_one;
    return header + 1;
  }
  // Returns a block of `allocate`; null is ignored.
  void release(void* pointer) {
    // After clean-up the classes' memory is gone, so not even the header is read.
    if (pointer == nullptr || classes_.is_cleaned_up()) return;
    BLOCK_HEADER* header = static_cast<BLOCK_HEADER*>(pointer) - 1;
    unsigned size_class = header->size_class_plus_one - 1;  // 0 - 1: not a class
    if (size_class >= SIZE_CLASS_COUNT || !classes_.try_push(size_class, header))
      release_fully(header);
  }
  // One compaction step over the next class in turn.
  void management() { classes_.compact_step(); }
  // The blocks handed out and not yet returned: those of the size classes and malloc's.
  DWORD blocks_in_use();
  // Forgets every class and gives the memory back; every later release is ignored.
  void cleanup() { classes_.cleanup(); }

  PoolSet& classes() { return classes_; }

 private:
  // Arguments in registers: the short paths keep fewer registers for the call.
  [[gnu::noinline, gnu::regparm(2)]] void* allocate_fully(unsigned size);
  [[gnu::noinline, gnu::regparm(2)]] void release_fully(BLOCK_HEADER* header);
  // A block of malloc for `size` bytes and the header, counted while it is out.
  void* outside_block(unsigned size);

  PoolSet classes_;
  LONG outside_blocks_ = 0;  // malloc's blocks out; changed only on the out-of-line paths
};

// The heap of this process, behind the library's exports.
extern SmallBlockHeap the_process_heap;
inline SmallBlockHeap& process_heap() { return the_process_heap; }
