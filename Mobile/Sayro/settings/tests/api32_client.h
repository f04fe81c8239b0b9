// What the interface tests and their client program share.
#pragma once

#include <windows.h>

constexpr UINT api32_client_done = WM_APP + 9;
constexpr DWORD api32_client_wait_ms = 5000;
// The client's own answers besides the statuses.
constexpr DWORD api32_client_timed_out = 1000;
constexpr DWORD api32_client_no_block = 1001;
constexpr DWORD api32_client_no_reader = 1002;
