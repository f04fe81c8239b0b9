// Test hooks of the host's virtual memory: make commits fail as on a phone out of memory.
#pragma once

namespace host {

// The next `count` commits (VirtualAlloc with MEM_COMMIT) fail with ERROR_NOT_ENOUGH_MEMORY
// and change nothing; reservations stay as they were. A count of 0 ends the failures.
void fail_next_commits(int count);

// How many of the requested failing commits are still to come.
int pending_commit_failures();

}  // namespace host
