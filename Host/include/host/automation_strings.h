// The automation strings (SysAllocString and its family) counted, for tests: leaks cannot be
// found by a leak checker under the emulator, so what is still live is counted instead. One
// count for the whole phone: every simulated process allocates through the same host.
#pragma once

namespace host {

// The strings allocated and not freed yet.
long live_automation_strings();

// The strings allocated since the phone's program started, freed or not: a test sees by it
// that the code it watches used automation strings at all.
long automation_strings_made();

}  // namespace host
