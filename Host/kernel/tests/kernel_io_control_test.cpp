// KernelIoControl answers the processor query and refuses the rest.
#include <host/restart_log.h>
#include <pkfuncs.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(KernelIoControl, DescribesTheProcessor) {
  PROCESSOR_INFO info;
  std::memset(&info, 0xCD, sizeof info);
  DWORD returned = 0;
  ASSERT_TRUE(KernelIoControl(IOCTL_PROCESSOR_INFORMATION, nullptr, 0, &info, sizeof info,
                              &returned));
  EXPECT_EQ(sizeof info, returned);
  EXPECT_EQ(1, info.wVersion);
  EXPECT_EQ(std::u16string(u"ARM920T"), info.szProcessCore);
  EXPECT_EQ(std::u16string(u"Host"), info.szVendor);
  EXPECT_EQ(std::u16string(u""), info.szCatalogNumber);
  EXPECT_EQ(DWORD(PROCESSOR_16BITINSTRUCTION), info.dwInstructionSet);
}

TEST(KernelIoControl, RefusesAShortBufferAndUnknownCodes) {
  PROCESSOR_INFO info;
  DWORD returned = 0;
  SetLastError(0xDEADBEEF);
  EXPECT_FALSE(KernelIoControl(IOCTL_PROCESSOR_INFORMATION, nullptr, 0, &info, sizeof info - 1,
                               &returned));
  EXPECT_EQ(DWORD(ERROR_INSUFFICIENT_BUFFER), GetLastError());
  EXPECT_EQ(sizeof info, returned);
  SetLastError(0xDEADBEEF);
  EXPECT_FALSE(KernelIoControl(0x01010000, nullptr, 0, &info, sizeof info, &returned));
  EXPECT_EQ(DWORD(ERROR_NOT_SUPPORTED), GetLastError());
}

TEST(KernelIoControl, RebootIsRecordedAndNotCarriedOut) {
  host::take_restart_requests();
  EXPECT_TRUE(KernelIoControl(IOCTL_HAL_REBOOT, nullptr, 0, nullptr, 0, nullptr));
  auto requests = host::take_restart_requests();
  ASSERT_EQ(1u, requests.size());
  EXPECT_EQ(host::RestartKind::kernel_reboot, requests[0].kind);
  EXPECT_EQ(GetCurrentProcessId(), requests[0].process_id);
}

}  // namespace
