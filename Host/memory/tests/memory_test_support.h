// Helpers shared by the memory tests.
#pragma once

#include <windows.h>

#include <cstring>

namespace memory_test {

constexpr DWORD kSentinelError = 0xDEADBEEF;
constexpr DWORD kPage = 4096;

inline BYTE* at(void* base, DWORD offset) { return static_cast<BYTE*>(base) + offset; }

// VirtualQuery into a poisoned structure.
inline MEMORY_BASIC_INFORMATION query(const void* address) {
  MEMORY_BASIC_INFORMATION info;
  std::memset(&info, 0xCD, sizeof info);
  VirtualQuery(address, &info, sizeof info);
  return info;
}

}  // namespace memory_test
