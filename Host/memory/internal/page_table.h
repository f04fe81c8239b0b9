// The reservations made through VirtualAlloc: real address ranges of the host, reserved with
// no access, and the platform's state of every page in them (committed or reserved, and the
// protection of a committed page). Each call takes the table's lock itself and returns 0 or
// the platform's error code.
#pragma once

#include <windows.h>

#include <cstdint>

namespace host::memory {

constexpr uintptr_t kPageSize = 4096;
constexpr uintptr_t kAllocationGranularity = 0x10000;

inline uintptr_t page_floor(uintptr_t address) { return address & ~(kPageSize - 1); }
inline uint64_t page_ceiling(uint64_t address) {
  return (address + kPageSize - 1) & ~uint64_t(kPageSize - 1);
}

// Page-aligned addresses [begin, end).
struct PageRange {
  uintptr_t begin = 0;
  uintptr_t end = 0;
};

// Reserves `size` bytes: anywhere on a 64 KiB boundary when `wanted` is 0, else from `wanted`
// rounded down to 64 KiB up to the page that holds its last byte.
DWORD reserve(uintptr_t wanted, uint64_t size, DWORD allocation_protect, PageRange* reserved);
// Commits the pages of `range`, which must lie inside one reservation; committed pages keep
// their contents and take the new protection.
DWORD commit(PageRange range, DWORD protect);
// Decommits the pages of `range` (inside one reservation): their contents are dropped.
DWORD decommit(PageRange range);
// Releases the reservation that starts at `base`.
DWORD release(uintptr_t base);
// Changes the protection of committed pages of one reservation; *old gets the first page's.
DWORD change_protection(PageRange range, DWORD protect, DWORD* old);

// The reservation that holds `address`, when there is one.
bool reservation_at(uintptr_t address, PageRange* reservation);
// The gap between reservations around an address outside them: from the end of the
// reservation below to the start of the one above (or the ends of the address space).
PageRange gap_around(uintptr_t address);
// Describes the run of equal pages from the page of `address`; false when the address lies
// in no reservation.
bool describe_reserved(uintptr_t address, MEMORY_BASIC_INFORMATION* info);

// The test hook: true when this commit is one that has to fail.
bool take_commit_failure();

}  // namespace host::memory
