// What a process's load of the monitor reads.
#include "hook_state.h"
#include "testing/platform_version_check.h"

#include <gtest/gtest.h>

namespace {

TEST(LibraryEntry, ReadsThePlatformVersionWhenAProcessLoadsIt) {
  const host::PlatformVersion set = {VER_PLATFORM_WIN32_CE, 4, 21, 1088};
  host::set_platform_version(set);
  winhook_process_attach();
  host::reset_platform_version();
  EXPECT_TRUE(host::testing::holds_platform_version(process_state().platform_version, set));
  winhook_process_detach();
}

}  // namespace
