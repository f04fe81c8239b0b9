// The deliverable's global allocation and release go to the shared heap. The throwing forms
// throw std::bad_alloc when the heap gives null, as the standard library's containers expect
// (the profile code's strings rely on it); the non-throwing forms return null, and the
// deliverable is built with -fcheck-new so that its callers' null checks after `new` stay.
// Every form is replaced, so that no block of the heap ever reaches the C++ runtime's own
// release.
#include <new>

#include "qvl_mem.h"

namespace {

// A request of 0 bytes still gets a block of its own, as the language asks.
void* heap_block(size_t size) { return qvl_new(size == 0 ? 1 : size); }

void* heap_block_or_throw(size_t size) {
  void* block = heap_block(size);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

}  // namespace

void* operator new(size_t size) { return heap_block_or_throw(size); }
void* operator new[](size_t size) { return heap_block_or_throw(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return heap_block(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return heap_block(size); }

void operator delete(void* pointer) noexcept {
  if (pointer != nullptr) qvl_delete(pointer);
}
void operator delete[](void* pointer) noexcept { operator delete(pointer); }
void operator delete(void* pointer, size_t) noexcept { operator delete(pointer); }
void operator delete[](void* pointer, size_t) noexcept { operator delete(pointer); }
void operator delete(void* pointer, const std::nothrow_t&) noexcept { operator delete(pointer); }
void operator delete[](void* pointer, const std::nothrow_t&) noexcept { operator delete(pointer); }
