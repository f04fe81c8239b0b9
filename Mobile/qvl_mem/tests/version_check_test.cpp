#include <gtest/gtest.h>

#include "testing/platform_version_check.h"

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
  const host::PlatformVersion set = {VER_PLATFORM_WIN32_CE, 5, 1, 1700};
  host::set_platform_version(set);
  ASSERT_TRUE(DllMain(nullptr, DLL_PROCESS_ATTACH, nullptr));
  host::reset_platform_version();
  EXPECT_TRUE(host::testing::holds_platform_version(qvl_mem_platform_version, set));
}

}  // namespace
