#include <gtest/gtest.h>

#include <host/platform_version.h>

#include "qvl_mem.h"

// The library's entry and the version it reads there.
EXTERN_C BOOL DllMain(HANDLE module, DWORD reason, LPVOID reserved);
extern OSVERSIONINFOW qvl_mem_platform_version;

namespace {

TEST(VersionCheck, AnswersTheBuildForZeroAndZeroForAnythingElse) {
  constexpr struct {
    short flag;
    LONG answer;
  } cases[] = {{0, 2007}, {1, 0}, {-1, 0}, {2007, 0}};
  for (const auto& row : cases) {
    SCOPED_TRACE(::testing::Message() << "flag " << row.flag);
    EXPECT_EQ(VersionCheck(row.flag), row.answer);
  }
}

TEST(LibraryEntry, ReadsThePlatformVersionWhenAProcessLoadsIt) {
  host::set_platform_version({VER_PLATFORM_WIN32_CE, 5, 1, 1700});
  ASSERT_TRUE(DllMain(nullptr, DLL_PROCESS_ATTACH, nullptr));
  host::reset_platform_version();
  EXPECT_EQ(276u, qvl_mem_platform_version.dwOSVersionInfoSize);
  EXPECT_EQ(DWORD(VER_PLATFORM_WIN32_CE), qvl_mem_platform_version.dwPlatformId);
  EXPECT_EQ(5u, qvl_mem_platform_version.dwMajorVersion);
  EXPECT_EQ(1u, qvl_mem_platform_version.dwMinorVersion);
  EXPECT_EQ(1700u, qvl_mem_platform_version.dwBuildNumber);
}

}  // namespace
