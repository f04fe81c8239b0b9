// GetSystemInfo and GlobalMemoryStatus: the phone's processor, and the phone's memory with the
// host's share of it in use.
#include <fcntl.h>
#include <unistd.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "kernel/internal/call_trace.h"
#include "memory/internal/host_mappings.h"
#include "memory/internal/page_table.h"

namespace memory = host::memory;

namespace {

// Level and revision of the ARMv4I-compatible core the phone reports.
constexpr WORD kProcessorLevel = 4;
constexpr WORD kProcessorRevision = 0;

// The phone's program memory: the host's own is many times more than a phone has, and a figure
// of it (or the 4 GB it is cut at in 32 bits) would be no phone's.
constexpr unsigned long long kPhoneMemory = 128ull << 20;

struct PhysicalMemory {
  unsigned long long total = 0;
  unsigned long long available = 0;
};

// From /proc/meminfo, which stays exact where a 32-bit sysinfo() would overflow.
PhysicalMemory read_physical_memory() {
  PhysicalMemory memory;
  const int file = open("/proc/meminfo", O_RDONLY | O_CLOEXEC);
  if (file < 0) return memory;
  char text[8192];
  const ssize_t got = read(file, text, sizeof text - 1);
  close(file);
  if (got <= 0) return memory;
  text[got] = '\0';
  auto kilobytes = [&](const char* label) -> unsigned long long {
    const char* line = std::strstr(text, label);
    unsigned long long value = 0;
    if (line != nullptr) std::sscanf(line + std::strlen(label), " %llu", &value);
    return value * 1024;
  };
  memory.total = kilobytes("MemTotal:");
  memory.available = std::min<unsigned long long>(kilobytes("MemAvailable:"), memory.total);
  return memory;
}

DWORD clamp_to_dword(unsigned long long value) {
  return DWORD(std::min<unsigned long long>(value, 0xFFFFFFFFull));
}

// Bytes of the program's address range that no mapping of the host takes.
unsigned long long free_address_space() {
  unsigned long long used = 0;
  for (const memory::HostMapping& mapping : memory::read_host_mappings()) {
    const uint64_t begin = std::max<uint64_t>(mapping.begin, memory::kMinimumApplicationAddress);
    const uint64_t end =
        std::min<uint64_t>(mapping.end, uint64_t(memory::kMaximumApplicationAddress) + 1);
    if (end > begin) used += end - begin;
  }
  const unsigned long long total =
      memory::kMaximumApplicationAddress - memory::kMinimumApplicationAddress + 1ull;
  return used < total ? total - used : 0;
}

}  // namespace

void WINAPI GetSystemInfo(LPSYSTEM_INFO lpSystemInfo) {
  if (lpSystemInfo == nullptr) return;
  SYSTEM_INFO info = {};
  info.wProcessorArchitecture = PROCESSOR_ARCHITECTURE_ARM;
  info.dwPageSize = memory::kPageSize;
  // The host's address range: reservations and modules may lie anywhere in it.
  info.lpMinimumApplicationAddress = reinterpret_cast<LPVOID>(memory::kMinimumApplicationAddress);
  info.lpMaximumApplicationAddress = reinterpret_cast<LPVOID>(memory::kMaximumApplicationAddress);
  info.dwActiveProcessorMask = 1;
  info.dwNumberOfProcessors = 1;
  info.dwProcessorType = PROCESSOR_STRONGARM;  // what the platform reports for its ARM cores
  info.dwAllocationGranularity = memory::kAllocationGranularity;
  info.wProcessorLevel = kProcessorLevel;
  info.wProcessorRevision = kProcessorRevision;
  *lpSystemInfo = info;
}

void WINAPI GlobalMemoryStatus(LPMEMORYSTATUS lpBuffer) {
  host::trace_call("GlobalMemoryStatus");
  if (lpBuffer == nullptr) return;
  MEMORYSTATUS status = {};
  status.dwLength = sizeof(MEMORYSTATUS);
  // The phone's memory, as much of it free as the host has of its own.
  const PhysicalMemory physical = read_physical_memory();
  status.dwTotalPhys = DWORD(kPhoneMemory);
  if (physical.total != 0) {
    status.dwAvailPhys = DWORD(kPhoneMemory / 1024 * physical.available / physical.total * 1024);
    status.dwMemoryLoad = DWORD(100 - physical.available * 100 / physical.total);
  }
  // The phone has no paging file.
  status.dwTotalVirtual =
      memory::kMaximumApplicationAddress - memory::kMinimumApplicationAddress + 1;
  status.dwAvailVirtual = clamp_to_dword(free_address_space());
  *lpBuffer = status;
}
