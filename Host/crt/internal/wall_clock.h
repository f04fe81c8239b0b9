// The phone's wall clock: a base time plus the kernel clock's milliseconds since the base was
// set. The base is the real time when first read, and SetSystemTime moves it; under the
// virtual clock, wall time therefore moves only when virtual time does.
#pragma once

#include <stdint.h>

namespace host::crt {

// Now, in FILETIME ticks (UTC).
uint64_t wall_clock_now();
void wall_clock_set(uint64_t ticks);

}  // namespace host::crt
