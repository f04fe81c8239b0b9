// The host's own mappings (modules, the C heap, stacks, file views) as the kernel lists them,
// so that VirtualQuery and VirtualProtect answer for memory that VirtualAlloc did not make.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "memory/internal/page_table.h"

namespace host::memory {

struct HostMapping {
  uint64_t begin = 0;
  uint64_t end = 0;  // exclusive
  bool read = false;
  bool write = false;
  bool execute = false;
  bool shared = false;
  uint64_t device = 0;
  uint64_t inode = 0;  // 0 for anonymous memory
};

// The mappings of this process in address order.
std::vector<HostMapping> read_host_mappings();

// Describes the region around `address` from the host's mappings: a mapped run of equal
// protection in one allocation (a module counts as one allocation from its first mapping),
// or the free gap up to the next mapping. The region stays inside `gap`, the space between
// the reservations around the address.
void describe_host_region(const std::vector<HostMapping>& mappings, PageRange gap,
                          uintptr_t address, MEMORY_BASIC_INFORMATION* info);

// Changes the protection of host mappings covering all of `range` (outside reservations);
// *old gets the first page's. 0 or the platform's error code.
DWORD change_host_protection(const std::vector<HostMapping>& mappings, uintptr_t begin,
                             uint64_t end, DWORD protect, DWORD* old);

// Lowest and highest address a program may use.
constexpr uintptr_t kMinimumApplicationAddress = 0x10000;
constexpr uintptr_t kMaximumApplicationAddress = 0xFFFEFFFF;

}  // namespace host::memory
