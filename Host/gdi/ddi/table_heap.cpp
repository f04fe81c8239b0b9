#include "gdi/ddi/table_heap.h"

#include "gdi/ddi/fixed_mapping.h"

#include <sys/mman.h>

#include <bitset>
#include <cstring>
#include <mutex>

namespace host::gdi {
namespace {

constexpr size_t heap_size = 64 * 1024;
constexpr size_t slot_count = 256;

// The heap's layout. The header is larger than 23 words, so that a scan stepping back from a
// table never leaves the mapping.
struct TableHeap {
  char magic[16];
  uint32_t reserved[28];
  DRVENABLEDATA slots[slot_count];
};
static_assert(sizeof(TableHeap) <= heap_size, "the tables fit the mapping");
static_assert(offsetof(TableHeap, slots) >= 23 * 4, "tables start past 23 words");

struct HeapState {
  std::mutex lock;
  TableHeap* heap = nullptr;
  std::bitset<slot_count> used;
};

HeapState& state() {
  static auto* s = new HeapState;
  return *s;
}

TableHeap* map_heap() {
  if (void* fixed = map_at_fixed_address(heap_size, {0x00100000, 0x00200000, 0x00400000,
                                                     0x01000000, 0x04000000}))
    return static_cast<TableHeap*>(fixed);
  // FIXME: no low address was free; the tables then lie wherever the kernel puts them.
  void* got = mmap(nullptr, heap_size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return got == MAP_FAILED ? nullptr : static_cast<TableHeap*>(got);
}

void prepare_locked(HeapState& s) {
  if (s.heap != nullptr) return;
  s.heap = map_heap();
  if (s.heap != nullptr) std::memcpy(s.heap->magic, "engine tables", 14);
}

}  // namespace

void table_heap_prepare() {
  std::lock_guard guard(state().lock);
  prepare_locked(state());
}

DRVENABLEDATA* table_heap_allocate() {
  HeapState& s = state();
  std::lock_guard guard(s.lock);
  prepare_locked(s);
  if (s.heap == nullptr) return nullptr;
  for (size_t i = 0; i < slot_count; ++i) {
    if (s.used[i]) continue;
    s.used[i] = true;
    std::memset(&s.heap->slots[i], 0, sizeof(DRVENABLEDATA));
    return &s.heap->slots[i];
  }
  return nullptr;
}

void table_heap_free(DRVENABLEDATA* table) {
  HeapState& s = state();
  std::lock_guard guard(s.lock);
  if (s.heap == nullptr || table < s.heap->slots || table >= s.heap->slots + slot_count) return;
  std::memset(table, 0, sizeof(DRVENABLEDATA));
  s.used[table - s.heap->slots] = false;
}

uintptr_t table_heap_first() {
  std::lock_guard guard(state().lock);
  return reinterpret_cast<uintptr_t>(state().heap);
}

uintptr_t table_heap_last() { return table_heap_first() + heap_size; }

}  // namespace host::gdi
