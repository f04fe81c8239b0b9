// What the page channel's tests and benchmark share with their client program, which runs in a
// second simulated process as the reader would.
#pragma once

#include <windows.h>

// The program's exit codes.
constexpr int page_client_done = 0;
constexpr int page_client_no_channel = 1;
constexpr int page_client_not_registered = 2;
constexpr int page_client_wrong_reply = 3;
constexpr int page_client_wrong_status = 4;
constexpr int page_client_bad_command_line = 5;

// The code whose handler answers `bytes` bytes of the pattern (the element text's code).
constexpr DWORD page_client_sized_code = 9;
inline BYTE page_client_pattern_byte(DWORD i) { return static_cast<BYTE>(i * 7 + 1); }
