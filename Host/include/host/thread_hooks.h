// Test hook of the host's threads: make thread creation fail as on a phone out of resources.
#pragma once

namespace host {

// The next `count` CreateThread calls fail with ERROR_NOT_ENOUGH_MEMORY and start nothing. A
// count of 0 ends the failures.
void fail_next_thread_creations(int count);

}  // namespace host
