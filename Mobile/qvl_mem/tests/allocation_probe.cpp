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
// Each block a probe got is stored here before it is freed: an optimiser may leave out an
// allocation whose result nothing uses, and the probe would then see no failure.
char* volatile kept_block = nullptr;

int keep_and_free(char* block) {
  kept_block = block;
  delete[] kept_block;
  return kept_block != nullptr ? 1 : 0;
}
}  // namespace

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

// 1 when `new char[size]` threw std::bad_alloc, 0 when it gave a block, 2 when it gave null.
int probe_throwing_new_fails(unsigned size) {
  try {
    return keep_and_free(new char[size]) ? 0 : 2;
  } catch (const std::bad_alloc&) {
    return 1;
  }
}

// 1 when `new (std::nothrow) char[size]` gave a block, 0 when it gave null.
int probe_nothrow_new_gives_block(unsigned size) {
  return keep_and_free(new (std::nothrow) char[size]);
}

BOOL probe_write_ini(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR file) {
  return WriteIniString(section, key, value, file);
}

DWORD probe_read_ini(LPCWSTR section, LPCWSTR key, LPCWSTR fallback, LPWSTR buffer, DWORD size,
                     LPCWSTR file) {
  return ReadIniString(section, key, fallback, buffer, size, file);
}
}
