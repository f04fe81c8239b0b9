// What a process's load of the monitor reads.
#include <host/platform_version.h>

#include "hook_state.h"

#include <gtest/gtest.h>

namespace {

TEST(LibraryEntry, ReadsThePlatformVersionWhenAProcessLoadsIt) {
  host::set_platform_version({VER_PLATFORM_WIN32_CE, 4, 21, 1088});
  winhook_process_attach();
  host::reset_platform_version();
  const OSVERSIONINFOW& version = process_state().platform_version;
  EXPECT_EQ(DWORD(VER_PLATFORM_WIN32_CE), version.dwPlatformId);
  EXPECT_EQ(4u, version.dwMajorVersion);
  EXPECT_EQ(21u, version.dwMinorVersion);
  EXPECT_EQ(1088u, version.dwBuildNumber);
  winhook_process_detach();
}

}  // namespace
