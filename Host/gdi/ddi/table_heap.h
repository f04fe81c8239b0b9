// The heap where the graphics engine keeps display drivers' entry tables: a small mapping at
// a fixed low address, made when the graphics process starts and before any driver loads, so
// that every table lies below the driver modules (the loader places modules high).
#pragma once

#include <winddi.h>

namespace host::gdi {

// Maps the heap (once); the graphics process does this before it loads a driver.
void table_heap_prepare();
// A zeroed table; null when the heap is full or cannot be mapped.
DRVENABLEDATA* table_heap_allocate();
// Zeroes the table (no stale driver addresses stay behind) and gives it back.
void table_heap_free(DRVENABLEDATA* table);
// The heap's address range, for tests: [first, last).
uintptr_t table_heap_first();
uintptr_t table_heap_last();

}  // namespace host::gdi
