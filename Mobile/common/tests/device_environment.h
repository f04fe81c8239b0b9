// The phone for the common layer's tests: a temporary device root holding the host's display
// driver and the test libraries, and the graphics process started once for the test program.
#pragma once

#include <windows.h>

namespace common_test {

// A value no call under test sets, so that a test sees whether the last error was touched.
constexpr DWORD sentinel_error = 0xDEADBEEF;

// Empties the registry and writes `text` (the host's registry file format) into it.
void seed_registry(const char* text);

}  // namespace common_test
