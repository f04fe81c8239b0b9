// The phone's system information and the memory status taken from the host.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

TEST(SystemInfo, DescribesAnArmDeviceWith4KiBPagesAnd64KiBGranularity) {
  SYSTEM_INFO info;
  std::memset(&info, 0xCD, sizeof info);
  GetSystemInfo(&info);
  EXPECT_EQ(WORD(PROCESSOR_ARCHITECTURE_ARM), info.wProcessorArchitecture);
  EXPECT_EQ(0, info.wReserved);
  EXPECT_EQ(DWORD(PROCESSOR_STRONGARM), info.dwProcessorType);
  EXPECT_EQ(4096u, info.dwPageSize);
  EXPECT_EQ(65536u, info.dwAllocationGranularity);
  EXPECT_EQ(1u, info.dwNumberOfProcessors);
  EXPECT_EQ(1u, info.dwActiveProcessorMask);
  EXPECT_LT(info.lpMinimumApplicationAddress, info.lpMaximumApplicationAddress);
  // Memory the program allocates lies inside the range given. (Not its stack: the emulator may
  // place that in the top 64 KiB, which the range leaves out as the platform does.)
  std::unique_ptr<int> block(new int(0));
  EXPECT_LE(info.lpMinimumApplicationAddress, static_cast<void*>(block.get()));
  EXPECT_GE(info.lpMaximumApplicationAddress, static_cast<void*>(block.get()));
}

// The phone's 128 MB, free in the share the host's own memory is free: a figure a phone can
// have, whatever the host's size.
TEST(GlobalMemoryStatus, ReportsThePhonesMemoryAndNoPagingFile) {
  MEMORYSTATUS status;
  std::memset(&status, 0xCD, sizeof status);
  GlobalMemoryStatus(&status);
  EXPECT_EQ(sizeof(MEMORYSTATUS), status.dwLength);
  EXPECT_EQ(128u << 20, status.dwTotalPhys);
  EXPECT_GT(status.dwAvailPhys, 0u);
  EXPECT_LE(status.dwAvailPhys, status.dwTotalPhys);
  unsigned free_percent = static_cast<unsigned>(100ull * status.dwAvailPhys / status.dwTotalPhys);
  EXPECT_NEAR(100 - status.dwMemoryLoad, free_percent, 1u) << "the load and the free memory agree";
  EXPECT_LE(status.dwMemoryLoad, 100u);
  EXPECT_EQ(0u, status.dwTotalPageFile);
  EXPECT_EQ(0u, status.dwAvailPageFile);
  EXPECT_LE(status.dwAvailVirtual, status.dwTotalVirtual);
}

TEST(GlobalMemoryStatus, AvailableVirtualMemoryShrinksByAReservation) {
  constexpr DWORD kReserved = 64 * 1024 * 1024;
  MEMORYSTATUS before = {};
  GlobalMemoryStatus(&before);
  LPVOID range = VirtualAlloc(nullptr, kReserved, MEM_RESERVE, PAGE_NOACCESS);
  ASSERT_NE(nullptr, range);
  MEMORYSTATUS during = {};
  GlobalMemoryStatus(&during);
  ASSERT_TRUE(VirtualFree(range, 0, MEM_RELEASE));
  // Other mappings may come and go meanwhile; the reservation dominates the change.
  EXPECT_LT(during.dwAvailVirtual, before.dwAvailVirtual - kReserved / 2);
}

}  // namespace
