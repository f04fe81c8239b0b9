#include "testing/platform_version_check.h"

namespace host::testing {

::testing::AssertionResult holds_platform_version(const OSVERSIONINFOW& record,
                                                  const PlatformVersion& expected) {
  if (record.dwOSVersionInfoSize == sizeof(OSVERSIONINFOW) &&
      record.dwPlatformId == expected.platform_id && record.dwMajorVersion == expected.major &&
      record.dwMinorVersion == expected.minor && record.dwBuildNumber == expected.build)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "record of " << record.dwOSVersionInfoSize << " bytes holds platform "
         << record.dwPlatformId << " version " << record.dwMajorVersion << "."
         << record.dwMinorVersion << " build " << record.dwBuildNumber << ", expected platform "
         << expected.platform_id << " version " << expected.major << "." << expected.minor
         << " build " << expected.build;
}

}  // namespace host::testing
