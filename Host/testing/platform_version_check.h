// Checks that a version record a library read holds the platform version a test set.
#pragma once

#include <host/platform_version.h>

#include <gtest/gtest.h>

namespace host::testing {

::testing::AssertionResult holds_platform_version(const OSVERSIONINFOW& record,
                                                  const PlatformVersion& expected);

}  // namespace host::testing
