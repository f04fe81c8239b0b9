// Fixed entry points for the engine's services. On the device the graphics engine lies at the
// same addresses at every boot, so a driver's record of the engine's callbacks (their addresses
// and first code words, kept in the registry by the probe driver) stays true from one boot to
// the next. Here the engine's code moves with the host's libraries (the kernel's address
// randomisation, the emulator's placement), so each service is reached through a gate at a
// fixed low address: an indirect jump through a slot of the same page. A gate's code is the same
// at every boot; only its slot holds this run's address of the service.
#pragma once

#include <cstddef>

namespace host::gdi {

// The most entries that can be gated.
constexpr size_t callback_gate_count = 32;

// Replaces each non-null entry of `entries` by the address of a gate that jumps to it. Entries
// are left as they are when no fixed address is free or `count` is too large.
void route_through_gates(void** entries, size_t count);

}  // namespace host::gdi
