// An allocator over the C library's malloc for the host's own bookkeeping under its locks. A
// program may replace the global operator new with a heap whose lock is held while it asks the
// host for pages or waits; the host's tables built on this allocator never enter such a heap
// while they hold a lock of their own, so the two locks are never taken in both orders.
#pragma once

#include <cstdlib>
#include <new>

namespace host {

template <class T>
struct HostAllocator {
  using value_type = T;

  HostAllocator() = default;
  template <class U>
  HostAllocator(const HostAllocator<U>&) {}

  T* allocate(size_t count) {
    void* block = std::malloc(count * sizeof(T));
    if (block == nullptr) throw std::bad_alloc();
    return static_cast<T*>(block);
  }
  void deallocate(T* block, size_t) { std::free(block); }

  template <class U>
  bool operator==(const HostAllocator<U>&) const { return true; }
};

}  // namespace host
