// A library built as the deliverables are, with their global allocation over a stand-in heap
// that a test can make run out: it shows what the allocation forms and the profile code do
// when the heap gives null.
#include <windows.h>

#include <stdlib.h>

#include <new>

#include "ini_profile.h"
#include "qvl_mem.h"

namespace {
LONG allocations_left = -1;  // -1: never runs out
}

// The stand-in heap: malloc, or null once the allowed allocations are used up.
void* qvl_new(unsigned size) {
  if (size == 0) return nullptr;
  if (allocations_left == 0) return nullptr;
  if (allocations_left > 0) --allocations_left;
  return malloc(size);
}

void qvl_delete(void* pointer) { free(pointer); }

extern "C" {

// After `count` more allocations the heap gives null; -1 lets it never run out.
void probe_allow_allocations(LONG count) { allocations_left = count; }

// 1 when `new char[size]` threw std::bad_alloc, 0 when it gave a block.
int probe_throwing_new_fails(unsigned size) {
  try {
    char* block = new char[size];
    delete[] block;
    return 0;
  } catch (const std::bad_alloc&) {
    return 1;
  }
}

// 1 when `new (std::nothrow) char[size]` gave a block, 0 when it gave null.
int probe_nothrow_new_gives_block(unsigned size) {
  char* block = new (std::nothrow) char[size];
  delete[] block;
  return block != nullptr ? 1 : 0;
}

BOOL probe_write_ini(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR file) {
  return WriteIniString(section, key, value, file);
}

DWORD probe_read_ini(LPCWSTR section, LPCWSTR key, LPCWSTR fallback, LPWSTR buffer, DWORD size,
                     LPCWSTR file) {
  return ReadIniString(section, key, fallback, buffer, size, file);
}
}
