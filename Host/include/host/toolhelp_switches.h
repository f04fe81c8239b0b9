// Test hook of the tool help snapshots: make a snapshot fail as on a phone out of memory.
#pragma once

namespace host {

// The next `count` CreateToolhelp32Snapshot calls fail with ERROR_NOT_ENOUGH_MEMORY and return
// INVALID_HANDLE_VALUE. A count of 0 ends the failures.
void fail_next_toolhelp_snapshots(int count);

}  // namespace host
