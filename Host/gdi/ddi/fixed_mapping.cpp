#include "gdi/ddi/fixed_mapping.h"

#include <sys/mman.h>

namespace host::gdi {

void* map_at_fixed_address(size_t size, std::initializer_list<uintptr_t> addresses) {
  for (uintptr_t address : addresses) {
    void* wanted = reinterpret_cast<void*>(address);
    void* got = mmap(wanted, size, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
    if (got == wanted) return got;
    if (got != MAP_FAILED) munmap(got, size);  // an old kernel took the address as a hint only
  }
  return nullptr;
}

}  // namespace host::gdi
