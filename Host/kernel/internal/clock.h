// The clock behind GetTickCount, Sleep and every time-out.
// Real: milliseconds of a monotonic clock. Virtual (tests): time moves only when every
// simulated thread is blocked, jumping to the earliest deadline.
#pragma once

#include <windows.h>

#include <cstdint>

namespace host::clock {

// Milliseconds since the clock started (the tick count before it wraps to 32 bits).
uint64_t now_ms();
bool is_virtual();
// Switches to the virtual clock (time frozen at its current value) or back to real time.
// Call while no other simulated thread is waiting.
void use_virtual(bool on);
// Moves virtual time forward by `ms` now (tests).
void advance(uint64_t ms);

}  // namespace host::clock
