// The library's entry and its version check, as the reader loads the library.
#include <windows.h>

#include <host/platform_version.h>

#include "testing/device_root_fixture.h"

#include <gtest/gtest.h>

BOOL DllMain(HANDLE module, DWORD reason, LPVOID reserved);
extern OSVERSIONINFOW qvl_osm_platform_version;

namespace {

TEST(LibraryEntry, ReadsThePlatformVersionWhenAProcessLoadsIt) {
  host::set_platform_version({VER_PLATFORM_WIN32_NT, 5, 1, 2600});
  ASSERT_TRUE(DllMain(nullptr, DLL_PROCESS_ATTACH, nullptr));
  host::reset_platform_version();
  EXPECT_EQ(DWORD(VER_PLATFORM_WIN32_NT), qvl_osm_platform_version.dwPlatformId);
  EXPECT_EQ(5u, qvl_osm_platform_version.dwMajorVersion);
  EXPECT_EQ(1u, qvl_osm_platform_version.dwMinorVersion);
  EXPECT_EQ(2600u, qvl_osm_platform_version.dwBuildNumber);
}

TEST(LibraryEntry, TheInstalledLibraryAnswersTheVersionCheckByName) {
  host::testing::TemporaryDeviceRoot root("qvl_osm_version_check");
  ASSERT_TRUE(root.install("qvl_mem.dll"));
  ASSERT_TRUE(root.install("qvl_osm.dll"));
  HMODULE module = LoadLibraryW(u"qvl_osm.dll");
  ASSERT_NE(nullptr, module) << GetLastError();
  auto version_check = reinterpret_cast<LONG (*)(short)>(
      reinterpret_cast<void (*)()>(GetProcAddress(module, u"VersionCheck")));
  ASSERT_NE(nullptr, version_check);
  EXPECT_EQ(2007, version_check(0));
  EXPECT_EQ(0, version_check(1));
  EXPECT_EQ(0, version_check(-1));
  FreeLibrary(module);
}

}  // namespace
