// VirtualAlloc, VirtualFree, VirtualProtect and VirtualQuery: argument checks and rounding at
// the edge, the work in the page table (reservations) and the host's mappings (the rest).
#include <windows.h>

#include <vector>

#include "kernel/internal/call_trace.h"
#include "memory/internal/host_mappings.h"
#include "memory/internal/page_table.h"
#include "memory/internal/protection.h"

namespace memory = host::memory;
using host::trace_call;
using host::trace_hex;
using host::trace_number;

namespace {

constexpr DWORD kAllocationTypes = MEM_COMMIT | MEM_RESERVE | MEM_TOP_DOWN;

// The pages holding any byte of [address, address + size).
memory::PageRange pages_of(uintptr_t address, uint64_t size) {
  return memory::PageRange{memory::page_floor(address),
                           uintptr_t(memory::page_ceiling(uint64_t(address) + size))};
}

bool fits_address_space(uintptr_t address, uint64_t size) {
  return memory::page_ceiling(uint64_t(address) + size) <= UINT32_MAX;
}

DWORD check_alloc(uintptr_t address, DWORD size, DWORD type, DWORD protect) {
  if (size == 0 || !fits_address_space(address, size)) return ERROR_INVALID_PARAMETER;
  if ((type & ~kAllocationTypes) != 0 || (type & (MEM_COMMIT | MEM_RESERVE)) == 0) {
    return ERROR_INVALID_PARAMETER;
  }
  return memory::is_valid_protection(protect) ? 0 : ERROR_INVALID_PARAMETER;
}

LPVOID fail(DWORD error) {
  SetLastError(error);
  return nullptr;
}

// Reserves a new range and, when asked, commits all of it (MEM_RESERVE | MEM_COMMIT, or
// MEM_COMMIT without an address).
LPVOID reserve_and_commit(uintptr_t address, DWORD size, DWORD type, DWORD protect) {
  memory::PageRange reserved;
  if (DWORD error = memory::reserve(address, size, protect, &reserved)) return fail(error);
  if (type & MEM_COMMIT) {
    if (DWORD error = memory::commit(reserved, protect)) {
      memory::release(reserved.begin);
      return fail(error);
    }
  }
  return reinterpret_cast<LPVOID>(reserved.begin);
}

// Releases a whole reservation (size 0), or decommits pages of one; size 0 with
// MEM_DECOMMIT at a reservation's base decommits all of it.
DWORD free_pages(uintptr_t address, DWORD size, DWORD type) {
  if (address == 0) return ERROR_INVALID_PARAMETER;
  if (type == MEM_RELEASE) return size == 0 ? memory::release(address) : ERROR_INVALID_PARAMETER;
  if (type != MEM_DECOMMIT) return ERROR_INVALID_PARAMETER;
  if (size != 0) {
    return fits_address_space(address, size) ? memory::decommit(pages_of(address, size))
                                             : ERROR_INVALID_PARAMETER;
  }
  memory::PageRange whole;
  if (!memory::reservation_at(address, &whole)) return ERROR_INVALID_ADDRESS;
  return whole.begin == address ? memory::decommit(whole) : ERROR_INVALID_PARAMETER;
}

// The host's mappings are read at most once per call, when an address lies outside every
// reservation.
class RegionDescriber {
 public:
  void describe(uintptr_t address, MEMORY_BASIC_INFORMATION* info) {
    if (memory::describe_reserved(address, info)) return;
    if (!have_mappings_) {
      mappings_ = memory::read_host_mappings();
      have_mappings_ = true;
    }
    memory::describe_host_region(mappings_, memory::gap_around(address), address, info);
  }

 private:
  std::vector<memory::HostMapping> mappings_;
  bool have_mappings_ = false;
};

// True when a byte of [address, address + size) cannot be read (or written).
bool is_bad_range(uintptr_t address, UINT size, bool write) {
  if (size == 0) return false;
  if (address == 0 || uint64_t(address) + size > uint64_t(UINT32_MAX) + 1) return true;
  const uint64_t end = uint64_t(address) + size;
  RegionDescriber regions;
  for (uint64_t cursor = address; cursor < end;) {
    MEMORY_BASIC_INFORMATION info;
    regions.describe(uintptr_t(cursor), &info);
    const bool allowed =
        write ? memory::allows_write(info.Protect) : memory::allows_read(info.Protect);
    if (info.State != MEM_COMMIT || !allowed) return true;
    cursor = uint64_t(reinterpret_cast<uintptr_t>(info.BaseAddress)) + info.RegionSize;
  }
  return false;
}

}  // namespace

LPVOID WINAPI VirtualAlloc(LPVOID lpAddress, DWORD dwSize, DWORD flAllocationType,
                           DWORD flProtect) {
  const uintptr_t address = reinterpret_cast<uintptr_t>(lpAddress);
  if (DWORD error = check_alloc(address, dwSize, flAllocationType, flProtect)) return fail(error);
  if ((flAllocationType & MEM_RESERVE) || address == 0) {
    LPVOID reserved = reserve_and_commit(address, dwSize, flAllocationType, flProtect);
    // Reservations and releases mark the start and end of a program's pools and heaps: the
    // entry ends with the address, which the release names.
    if (flAllocationType & MEM_RESERVE)
      trace_call("VirtualAlloc", [&] {
        return trace_number(dwSize) + " " + trace_hex(flAllocationType) + " " +
               trace_hex(reinterpret_cast<uintptr_t>(reserved));
      });
    return reserved;
  }
  const memory::PageRange range = pages_of(address, dwSize);
  if (DWORD error = memory::commit(range, flProtect)) return fail(error);
  return reinterpret_cast<LPVOID>(range.begin);
}

BOOL WINAPI VirtualFree(LPVOID lpAddress, DWORD dwSize, DWORD dwFreeType) {
  if (dwFreeType & MEM_RELEASE)
    trace_call("VirtualFree", [&] { return trace_hex(reinterpret_cast<uintptr_t>(lpAddress)); });
  if (DWORD error = free_pages(reinterpret_cast<uintptr_t>(lpAddress), dwSize, dwFreeType)) {
    SetLastError(error);
    return FALSE;
  }
  return TRUE;
}

BOOL WINAPI VirtualProtect(LPVOID lpAddress, DWORD dwSize, DWORD flNewProtect,
                           PDWORD lpflOldProtect) {
  const uintptr_t address = reinterpret_cast<uintptr_t>(lpAddress);
  if (lpflOldProtect == nullptr || dwSize == 0 || !fits_address_space(address, dwSize) ||
      !memory::is_valid_protection(flNewProtect)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const memory::PageRange range = pages_of(address, dwSize);
  DWORD error = 0;
  memory::PageRange reservation;
  if (memory::reservation_at(range.begin, &reservation)) {
    error = memory::change_protection(range, flNewProtect, lpflOldProtect);
  } else if (memory::gap_around(range.begin).end < range.end) {
    error = ERROR_INVALID_ADDRESS;  // runs into a reservation
  } else {
    error = memory::change_host_protection(memory::read_host_mappings(), range.begin, range.end,
                                           flNewProtect, lpflOldProtect);
  }
  if (error != 0) {
    SetLastError(error);
    return FALSE;
  }
  return TRUE;
}

DWORD WINAPI VirtualQuery(LPCVOID lpAddress, PMEMORY_BASIC_INFORMATION lpBuffer, DWORD dwLength) {
  const uintptr_t address = reinterpret_cast<uintptr_t>(lpAddress);
  if (lpBuffer == nullptr || dwLength < sizeof(MEMORY_BASIC_INFORMATION) ||
      address > memory::kMaximumApplicationAddress) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  RegionDescriber().describe(address, lpBuffer);
  return sizeof(MEMORY_BASIC_INFORMATION);
}

BOOL WINAPI IsBadReadPtr(const void* lp, UINT ucb) {
  return is_bad_range(reinterpret_cast<uintptr_t>(lp), ucb, false) ? TRUE : FALSE;
}

BOOL WINAPI IsBadWritePtr(LPVOID lp, UINT ucb) {
  return is_bad_range(reinterpret_cast<uintptr_t>(lp), ucb, true) ? TRUE : FALSE;
}
