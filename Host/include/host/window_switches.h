// Test hook of the window system: a window read fails as when the window is destroyed while a
// reader walks the windows.
#pragma once

namespace host {

// The next `count` GetClientRect calls fail with ERROR_INVALID_WINDOW_HANDLE. A count of 0
// ends the failures.
void fail_next_client_rect_reads(int count);

}  // namespace host
