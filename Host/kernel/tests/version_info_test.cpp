// GetVersionExW answers the phone's version, or the one a test set, into a record of its size.
#include <host/platform_version.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

class VersionInfo : public testing::Test {
 protected:
  void TearDown() override { host::reset_platform_version(); }

  static OSVERSIONINFOW poisoned_record(DWORD size) {
    OSVERSIONINFOW info;
    std::memset(&info, 0xCD, sizeof info);
    info.dwOSVersionInfoSize = size;
    return info;
  }
};

TEST_F(VersionInfo, AnswersThePhonesPlatformAndVersion) {
  OSVERSIONINFOW info = poisoned_record(sizeof(OSVERSIONINFOW));
  SetLastError(0xDEADBEEF);
  ASSERT_TRUE(GetVersionExW(&info));
  EXPECT_EQ(0xDEADBEEFu, GetLastError());
  EXPECT_EQ(276u, info.dwOSVersionInfoSize);
  EXPECT_EQ(DWORD(VER_PLATFORM_WIN32_CE), info.dwPlatformId);
  EXPECT_EQ(5u, info.dwMajorVersion);
  EXPECT_EQ(2u, info.dwMinorVersion);
  EXPECT_EQ(19202u, info.dwBuildNumber);
  EXPECT_EQ(0, info.szCSDVersion[0]);
}

TEST_F(VersionInfo, ARecordOfAnotherSizeFailsUnchanged) {
  for (DWORD size : {DWORD(0), DWORD(275), DWORD(277), DWORD(148)}) {
    SCOPED_TRACE(size);
    OSVERSIONINFOW info = poisoned_record(size);
    const OSVERSIONINFOW before = info;
    SetLastError(0xDEADBEEF);
    EXPECT_FALSE(GetVersionExW(&info));
    EXPECT_EQ(DWORD(ERROR_INVALID_PARAMETER), GetLastError());
    EXPECT_EQ(0, std::memcmp(&before, &info, sizeof info));
  }
  SetLastError(0xDEADBEEF);
  EXPECT_FALSE(GetVersionExW(nullptr));
  EXPECT_EQ(DWORD(ERROR_INVALID_PARAMETER), GetLastError());
}

TEST_F(VersionInfo, ASetVersionIsAnsweredUntilReset) {
  host::set_platform_version({VER_PLATFORM_WIN32_NT, 5, 1, 2600});
  OSVERSIONINFOW info = poisoned_record(sizeof(OSVERSIONINFOW));
  ASSERT_TRUE(GetVersionExW(&info));
  EXPECT_EQ(DWORD(VER_PLATFORM_WIN32_NT), info.dwPlatformId);
  EXPECT_EQ(5u, info.dwMajorVersion);
  EXPECT_EQ(1u, info.dwMinorVersion);
  EXPECT_EQ(2600u, info.dwBuildNumber);

  host::reset_platform_version();
  ASSERT_TRUE(GetVersionExW(&info));
  EXPECT_EQ(DWORD(VER_PLATFORM_WIN32_CE), info.dwPlatformId);
  EXPECT_EQ(2u, info.dwMinorVersion);
}

}  // namespace
