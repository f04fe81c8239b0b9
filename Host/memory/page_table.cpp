// The table of reservations over real reserved address ranges of the host.
#include "memory/internal/page_table.h"

#include <sys/mman.h>

#include <atomic>
#include <cerrno>
#include <map>
#include <mutex>
#include <vector>

#include "memory/internal/host_allocator.h"
#include "memory/internal/protection.h"

namespace host::memory {
namespace {

struct Page {
  bool committed = false;
  DWORD protect = 0;  // meaningful while committed
};

struct Reservation {
  uintptr_t base = 0;
  uintptr_t end = 0;
  DWORD allocation_protect = 0;
  std::vector<Page, HostAllocator<Page>> pages;

  size_t page_index(uintptr_t address) const { return (address - base) / kPageSize; }
};

// The table never allocates through the program's heap: that heap commits its pages here while
// holding its own lock.
struct Table {
  std::mutex lock;
  std::map<uintptr_t, Reservation, std::less<uintptr_t>,
           HostAllocator<std::pair<const uintptr_t, Reservation>>>
      reservations;  // by base
};

Table& table() {
  static Table instance;
  return instance;
}

std::atomic<int> commit_failures{0};

// Lock held.
Reservation* find_containing(Table& t, uintptr_t address) {
  auto next = t.reservations.upper_bound(address);
  if (next == t.reservations.begin()) return nullptr;
  Reservation& candidate = std::prev(next)->second;
  return address < candidate.end ? &candidate : nullptr;
}

// Lock held.
bool overlaps_any(Table& t, uintptr_t begin, uint64_t end) {
  auto next = t.reservations.lower_bound(begin);
  if (next != t.reservations.end() && next->second.base < end) return true;
  return find_containing(t, begin) != nullptr;
}

// Lock held. The reservation holding all of `range`, or null.
Reservation* find_holding(Table& t, PageRange range) {
  Reservation* reservation = find_containing(t, range.begin);
  if (reservation == nullptr || range.end > reservation->end || range.end <= range.begin) {
    return nullptr;
  }
  return reservation;
}

DWORD error_from_mmap(int error) {
  return error == ENOMEM ? ERROR_NOT_ENOUGH_MEMORY : ERROR_INVALID_ADDRESS;
}

// No MAP_NORESERVE: a no-access private mapping is charged only when a commit makes it
// writable, and the emulator that runs 32-bit programs on some machines hides such
// mappings from /proc/self/maps.
constexpr int kReserveFlags = MAP_PRIVATE | MAP_ANONYMOUS;

// Maps [wanted, end) exactly, never over another mapping of the process.
DWORD map_fixed(uintptr_t wanted, uint64_t end) {
  const size_t length = size_t(end - wanted);
  void* got = mmap(reinterpret_cast<void*>(wanted), length, PROT_NONE,
                   kReserveFlags | MAP_FIXED_NOREPLACE, -1, 0);
  if (got == MAP_FAILED) return error_from_mmap(errno);
  if (reinterpret_cast<uintptr_t>(got) != wanted) {  // a kernel that took the address as a hint
    munmap(got, length);
    return ERROR_INVALID_ADDRESS;
  }
  return 0;
}

// Maps `length` bytes on a 64 KiB boundary by over-mapping and trimming both ends.
DWORD map_aligned(uint64_t length, uintptr_t* base) {
  const uint64_t padded = length + kAllocationGranularity - kPageSize;
  if (padded > UINT32_MAX) return ERROR_NOT_ENOUGH_MEMORY;
  void* got = mmap(nullptr, size_t(padded), PROT_NONE, kReserveFlags, -1, 0);
  if (got == MAP_FAILED) return ERROR_NOT_ENOUGH_MEMORY;
  const uintptr_t start = reinterpret_cast<uintptr_t>(got);
  const uintptr_t aligned = (start + kAllocationGranularity - 1) & ~(kAllocationGranularity - 1);
  if (aligned > start) munmap(got, aligned - start);
  const uintptr_t tail = aligned + uintptr_t(length);
  const uintptr_t padded_end = start + uintptr_t(padded);
  if (padded_end > tail) munmap(reinterpret_cast<void*>(tail), padded_end - tail);
  *base = aligned;
  return 0;
}

}  // namespace

DWORD reserve(uintptr_t wanted, uint64_t size, DWORD allocation_protect, PageRange* reserved) {
  Table& t = table();
  std::lock_guard guard(t.lock);
  uintptr_t base = 0;
  uint64_t end = 0;
  if (wanted != 0) {
    base = wanted & ~(kAllocationGranularity - 1);
    end = page_ceiling(uint64_t(wanted) + size);
    if (base == 0 || end > UINT32_MAX || overlaps_any(t, base, end)) return ERROR_INVALID_ADDRESS;
    if (DWORD error = map_fixed(base, end)) return error;
  } else {
    const uint64_t length = page_ceiling(size);
    if (DWORD error = map_aligned(length, &base)) return error;
    end = base + length;
  }
  Reservation reservation;
  reservation.base = base;
  reservation.end = uintptr_t(end);
  reservation.allocation_protect = allocation_protect;
  reservation.pages.resize((reservation.end - base) / kPageSize);
  t.reservations.emplace(base, std::move(reservation));
  *reserved = PageRange{base, uintptr_t(end)};
  return 0;
}

DWORD commit(PageRange range, DWORD protect) {
  Table& t = table();
  std::lock_guard guard(t.lock);
  Reservation* reservation = find_holding(t, range);
  if (reservation == nullptr) return ERROR_INVALID_ADDRESS;
  if (take_commit_failure()) return ERROR_NOT_ENOUGH_MEMORY;
  if (mprotect(reinterpret_cast<void*>(range.begin), range.end - range.begin,
               host_protection(protect)) != 0) {
    return ERROR_NOT_ENOUGH_MEMORY;
  }
  const size_t first = reservation->page_index(range.begin);
  const size_t last = reservation->page_index(range.end);
  for (size_t i = first; i < last; ++i) reservation->pages[i] = Page{true, protect};
  return 0;
}

DWORD decommit(PageRange range) {
  Table& t = table();
  std::lock_guard guard(t.lock);
  Reservation* reservation = find_containing(t, range.begin);
  if (reservation == nullptr) return ERROR_INVALID_ADDRESS;
  if (range.end > reservation->end || range.end <= range.begin) return ERROR_INVALID_PARAMETER;
  void* start = reinterpret_cast<void*>(range.begin);
  const size_t length = range.end - range.begin;
  // Dropping the pages makes them read as zero when they are committed again.
  madvise(start, length, MADV_DONTNEED);
  mprotect(start, length, PROT_NONE);
  const size_t first = reservation->page_index(range.begin);
  const size_t last = reservation->page_index(range.end);
  for (size_t i = first; i < last; ++i) reservation->pages[i] = Page{};
  return 0;
}

DWORD release(uintptr_t base) {
  Table& t = table();
  std::lock_guard guard(t.lock);
  auto found = t.reservations.find(base);
  if (found == t.reservations.end()) {
    return find_containing(t, base) != nullptr ? ERROR_INVALID_PARAMETER : ERROR_INVALID_ADDRESS;
  }
  munmap(reinterpret_cast<void*>(base), found->second.end - base);
  t.reservations.erase(found);
  return 0;
}

DWORD change_protection(PageRange range, DWORD protect, DWORD* old) {
  Table& t = table();
  std::lock_guard guard(t.lock);
  Reservation* reservation = find_holding(t, range);
  if (reservation == nullptr) return ERROR_INVALID_ADDRESS;
  const size_t first = reservation->page_index(range.begin);
  const size_t last = reservation->page_index(range.end);
  for (size_t i = first; i < last; ++i) {
    if (!reservation->pages[i].committed) return ERROR_INVALID_ADDRESS;
  }
  if (mprotect(reinterpret_cast<void*>(range.begin), range.end - range.begin,
               host_protection(protect)) != 0) {
    return ERROR_NOT_ENOUGH_MEMORY;
  }
  *old = reservation->pages[first].protect;
  for (size_t i = first; i < last; ++i) reservation->pages[i].protect = protect;
  return 0;
}

bool reservation_at(uintptr_t address, PageRange* range) {
  Table& t = table();
  std::lock_guard guard(t.lock);
  Reservation* reservation = find_containing(t, address);
  if (reservation == nullptr) return false;
  *range = PageRange{reservation->base, reservation->end};
  return true;
}

PageRange gap_around(uintptr_t address) {
  Table& t = table();
  std::lock_guard guard(t.lock);
  PageRange gap{0, UINTPTR_MAX};
  auto next = t.reservations.upper_bound(address);
  if (next != t.reservations.end()) gap.end = next->second.base;
  if (next != t.reservations.begin()) gap.begin = std::prev(next)->second.end;
  return gap;
}

bool describe_reserved(uintptr_t address, MEMORY_BASIC_INFORMATION* info) {
  Table& t = table();
  std::lock_guard guard(t.lock);
  const Reservation* reservation = find_containing(t, address);
  if (reservation == nullptr) return false;
  const size_t first = reservation->page_index(address);
  const Page& page = reservation->pages[first];
  size_t last = first + 1;
  while (last < reservation->pages.size() && reservation->pages[last].committed == page.committed &&
         reservation->pages[last].protect == page.protect) {
    ++last;
  }
  info->BaseAddress = reinterpret_cast<PVOID>(reservation->base + first * kPageSize);
  info->AllocationBase = reinterpret_cast<PVOID>(reservation->base);
  info->AllocationProtect = reservation->allocation_protect;
  info->RegionSize = DWORD((last - first) * kPageSize);
  info->State = page.committed ? MEM_COMMIT : MEM_RESERVE;
  info->Protect = page.committed ? page.protect : 0;
  info->Type = MEM_PRIVATE;
  return true;
}

bool take_commit_failure() {
  int pending = commit_failures.load();
  while (pending > 0) {
    if (commit_failures.compare_exchange_weak(pending, pending - 1)) return true;
  }
  return false;
}

}  // namespace host::memory

namespace host {

void fail_next_commits(int count) { memory::commit_failures.store(count > 0 ? count : 0); }

int pending_commit_failures() { return memory::commit_failures.load(); }

}  // namespace host
