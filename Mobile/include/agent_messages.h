// The thread messages between the process agents and the requester (the detection thread):
// an agent's window came up (wParam the window or 0, lParam the agent's process) or an agent
// has ended (wParam its record), and the requests that follow.
#pragma once

#include <windows.h>

constexpr UINT WM_HOOK_UP = WM_USER + 180;
constexpr UINT WM_HOOK_DOWN = WM_USER + 181;
constexpr UINT WM_HOOK_REQUEST = WM_USER + 182;
constexpr UINT WM_HOOK_UNMAP = WM_USER + 183;
constexpr UINT WM_HOOK_MAP = WM_USER + 184;
constexpr UINT WM_HOOK_RESET = WM_USER + 185;
constexpr UINT WM_HOOK_QUIT = WM_USER + 186;
static_assert(WM_HOOK_UP == 1204 && WM_HOOK_QUIT == 1210);
