// The library's entry and its version check, as the reader loads the library.
#include <windows.h>

#include "testing/device_root_fixture.h"
#include "testing/platform_version_check.h"

#include <gtest/gtest.h>

BOOL DllMain(HANDLE module, DWORD reason, LPVOID reserved);
extern OSVERSIONINFOW qvl_osm_platform_version;

namespace {

TEST(LibraryEntry, ReadsThePlatformVersionWhenAProcessLoadsIt) {
  const host::PlatformVersion set = {VER_PLATFORM_WIN32_NT, 5, 1, 2600};
  host::set_platform_version(set);
  ASSERT_TRUE(DllMain(nullptr, DLL_PROCESS_ATTACH, nullptr));
  host::reset_platform_version();
  EXPECT_TRUE(host::testing::holds_platform_version(qvl_osm_platform_version, set));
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
