// Allocation of the fuzz builds: `new`, `delete` and the shared heap's qvl_new and qvl_delete
// all go to malloc and free, so that every object has the sanitizer's red zones around it (a
// block of the small-block heap lies against its neighbours, where an overrun goes unseen).
// The executable's qvl_new and qvl_delete take the place of the memory library's for every
// library that imports them.
#include <stdlib.h>

#include <new>

namespace {

void* block_of(size_t size) { return malloc(size == 0 ? 1 : size); }

void* block_or_throw(size_t size) {
  void* block = block_of(size);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

}  // namespace

extern "C" void* qvl_new(unsigned size) { return block_of(size); }
extern "C" void qvl_delete(void* pointer) { free(pointer); }

void* operator new(size_t size) { return block_or_throw(size); }
void* operator new[](size_t size) { return block_or_throw(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return block_of(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return block_of(size); }
void operator delete(void* pointer) noexcept { free(pointer); }
void operator delete[](void* pointer) noexcept { free(pointer); }
void operator delete(void* pointer, size_t) noexcept { free(pointer); }
void operator delete[](void* pointer, size_t) noexcept { free(pointer); }
void operator delete(void* pointer, const std::nothrow_t&) noexcept { free(pointer); }
void operator delete[](void* pointer, const std::nothrow_t&) noexcept { free(pointer); }
