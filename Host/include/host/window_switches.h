// Test hooks of the window system: a window read fails as when the window is destroyed while a
// reader walks the windows; a keyboard hook is refused.
#pragma once

namespace host {

// The next `count` GetClientRect calls fail with ERROR_INVALID_WINDOW_HANDLE. A count of 0
// ends the failures.
void fail_next_client_rect_reads(int count);

// The next `count` SetWindowsHookExW calls install nothing and fail with
// ERROR_NOT_ENOUGH_MEMORY, as on a phone out of resources. A count of 0 ends the failures.
void fail_next_hook_installations(int count);

}  // namespace host
