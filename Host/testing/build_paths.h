// Where this build put its binaries and where its sources are, for tests that install built
// programs or read committed test data. The folders are compiled into one small object of their
// own, so the tests' objects do not depend on the folder the tree was built in and a build in
// another folder reuses them from the compiler cache.
#pragma once

namespace host::testing {
const char* built_binaries_folder();
const char* source_folder();
}  // namespace host::testing

#define PHONE_BIN_DIR (::host::testing::built_binaries_folder())
#define PHONE_SOURCE_DIR (::host::testing::source_folder())
