// The host's mappings from /proc/self/maps, described as the platform describes regions.
#include "memory/internal/host_mappings.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <string>

#include "memory/internal/protection.h"

namespace host::memory {
namespace {

bool parse_line(const char* line, HostMapping* mapping) {
  uint64_t begin = 0, end = 0, offset = 0, inode = 0;
  unsigned major = 0, minor = 0;
  char permissions[5] = {};
  if (std::sscanf(line, "%" SCNx64 "-%" SCNx64 " %4s %" SCNx64 " %x:%x %" SCNu64, &begin, &end,
                  permissions, &offset, &major, &minor, &inode) != 7) {
    return false;
  }
  mapping->begin = begin;
  mapping->end = end;
  mapping->read = permissions[0] == 'r';
  mapping->write = permissions[1] == 'w';
  mapping->execute = permissions[2] == 'x';
  mapping->shared = permissions[3] == 's';
  mapping->device = (uint64_t(major) << 32) | minor;
  mapping->inode = inode;
  return true;
}

DWORD protection_of(const HostMapping& mapping) {
  return platform_protection(mapping.read, mapping.write, mapping.execute);
}

bool has_access(const HostMapping& mapping) {
  return mapping.read || mapping.write || mapping.execute;
}

// Consecutive mappings of one file belong to one allocation (a module's segments).
bool same_allocation(const HostMapping& lower, const HostMapping& upper) {
  return lower.end == upper.begin && lower.inode != 0 && lower.inode == upper.inode &&
         lower.device == upper.device && lower.shared == upper.shared;
}

bool same_attributes(const HostMapping& a, const HostMapping& b) {
  return a.read == b.read && a.write == b.write && a.execute == b.execute;
}

DWORD type_of(const HostMapping& mapping) {
  if (mapping.shared) return MEM_MAPPED;
  return mapping.inode != 0 ? MEM_IMAGE : MEM_PRIVATE;
}

void describe_free(const std::vector<HostMapping>& mappings, PageRange gap, uintptr_t address,
                   MEMORY_BASIC_INFORMATION* info) {
  uint64_t end = uint64_t(gap.end);
  for (const HostMapping& mapping : mappings) {
    if (mapping.begin > address) {
      end = std::min<uint64_t>(end, mapping.begin);
      break;
    }
  }
  end = std::min<uint64_t>(end, uint64_t(kMaximumApplicationAddress) + 1);
  const uintptr_t base = page_floor(address);
  info->BaseAddress = reinterpret_cast<PVOID>(base);
  info->AllocationBase = nullptr;
  info->AllocationProtect = 0;
  info->RegionSize = DWORD(end > base ? end - base : kPageSize);
  info->State = MEM_FREE;
  info->Protect = PAGE_NOACCESS;
  info->Type = 0;
}

}  // namespace

std::vector<HostMapping> read_host_mappings() {
  std::vector<HostMapping> mappings;
  const int file = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
  if (file < 0) return mappings;
  std::string text;
  char chunk[4096];
  ssize_t got = 0;
  while ((got = read(file, chunk, sizeof chunk)) > 0) text.append(chunk, size_t(got));
  close(file);
  size_t line_start = 0;
  while (line_start < text.size()) {
    size_t line_end = text.find('\n', line_start);
    if (line_end == std::string::npos) line_end = text.size();
    const std::string line = text.substr(line_start, line_end - line_start);
    HostMapping mapping;
    if (parse_line(line.c_str(), &mapping)) mappings.push_back(mapping);
    line_start = line_end + 1;
  }
  return mappings;
}

void describe_host_region(const std::vector<HostMapping>& mappings, PageRange gap,
                          uintptr_t address, MEMORY_BASIC_INFORMATION* info) {
  auto found = std::find_if(mappings.begin(), mappings.end(), [&](const HostMapping& m) {
    return m.begin <= address && address < m.end;
  });
  if (found == mappings.end()) return describe_free(mappings, gap, address, info);

  auto first = found;
  while (first != mappings.begin() && same_allocation(*std::prev(first), *first)) --first;
  auto last = found;
  while (std::next(last) != mappings.end() && same_allocation(*last, *std::next(last)) &&
         same_attributes(*found, *std::next(last))) {
    ++last;
  }
  const uintptr_t base = page_floor(address);
  const uint64_t allocation_base = std::max<uint64_t>(first->begin, gap.begin);
  const uint64_t end = std::min<uint64_t>(last->end, gap.end);
  info->BaseAddress = reinterpret_cast<PVOID>(base);
  info->AllocationBase = reinterpret_cast<PVOID>(uintptr_t(allocation_base));
  info->AllocationProtect = protection_of(*first);
  info->RegionSize = DWORD(end - base);
  info->State = has_access(*found) ? MEM_COMMIT : MEM_RESERVE;
  info->Protect = has_access(*found) ? protection_of(*found) : 0;
  info->Type = type_of(*found);
}

DWORD change_host_protection(const std::vector<HostMapping>& mappings, uintptr_t begin,
                             uint64_t end, DWORD protect, DWORD* old) {
  uint64_t covered = begin;
  const HostMapping* first = nullptr;
  for (const HostMapping& mapping : mappings) {
    if (mapping.end <= covered || mapping.begin > covered) continue;
    if (first == nullptr) first = &mapping;
    covered = mapping.end;
    if (covered >= end) break;
  }
  if (first == nullptr || covered < end) return ERROR_INVALID_ADDRESS;
  void* start = reinterpret_cast<void*>(begin);
  if (mprotect(start, size_t(end - begin), host_protection(protect)) != 0) {
    return ERROR_INVALID_ADDRESS;
  }
  *old = protection_of(*first);
  return 0;
}

}  // namespace host::memory
