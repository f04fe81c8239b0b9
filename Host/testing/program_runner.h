// Runs a program of the device root in a simulated process of its own and waits for its end.
#pragma once

#include <windows.h>

namespace host::testing {

// The program's exit code, or 0xFFFFFFFF when it could not be started or did not end within
// `limit_ms`.
DWORD run_program_to_end(const char16_t* path, const char16_t* arguments = nullptr,
                         DWORD limit_ms = INFINITE);

}  // namespace host::testing
