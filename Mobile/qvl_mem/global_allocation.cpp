// The deliverable's global allocation and release go to the shared heap. Exhaustion gives
// null rather than an exception: a deliverable that compiles this file in is built with
// -fcheck-new, so the compiler keeps its callers' null checks after `new`. Every form is
// replaced, so that no block of the heap ever reaches the C++ runtime's own release.
#include <new>

#include "qvl_mem.h"

void* operator new(size_t size) { return qvl_new(size); }
void* operator new[](size_t size) { return qvl_new(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return qvl_new(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return qvl_new(size); }

void operator delete(void* pointer) noexcept {
  if (pointer != nullptr) qvl_delete(pointer);
}
void operator delete[](void* pointer) noexcept { operator delete(pointer); }
void operator delete(void* pointer, size_t) noexcept { operator delete(pointer); }
void operator delete[](void* pointer, size_t) noexcept { operator delete(pointer); }
void operator delete(void* pointer, const std::nothrow_t&) noexcept { operator delete(pointer); }
void operator delete[](void* pointer, const std::nothrow_t&) noexcept { operator delete(pointer); }
