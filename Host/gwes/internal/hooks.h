// The low-level keyboard hook chain. Each hook runs on the thread that installed it,
// reached through that thread's queue; a hook thread that does not answer in time is skipped.
#pragma once

#include <windows.h>

namespace host::gwes {

constexpr DWORD hook_timeout_ms = 2000;

// Lock not held. Calls the hooks after `after` (from the first when null) until one answers;
// 0 when no hook is left.
LRESULT run_hook_chain(HHOOK after, int code, WPARAM wParam, LPARAM lParam);

}  // namespace host::gwes
