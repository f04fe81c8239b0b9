// Test hooks of the host's threads: make thread creation fail as on a phone out of resources,
// lose a thread's thread-local record.
#pragma once

namespace host {

// The next `count` CreateThread calls fail with ERROR_NOT_ENOUGH_MEMORY and start nothing. A
// count of 0 ends the failures.
void fail_next_thread_creations(int count);

// On the main thread: empties its thread-local slot of its record, as when the emulator makes
// that slot be found elsewhere; the main thread must keep its identity. Elsewhere: nothing.
void forget_thread_local_record();

}  // namespace host
