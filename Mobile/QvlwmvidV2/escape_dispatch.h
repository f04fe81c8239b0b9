// The interceptor's escape entry: it answers the model's private commands, watches the text
// bracket and the display power escape, and passes every escape it does not own to the display
// driver's own entry with the same seven arguments, returning the driver's result.
#pragma once

#include <windows.h>
#include <winddi.h>

#include <atomic>

#include "interceptor_state.h"

// The hook for the Escape slot of the driver's table; works on interceptor().
ULONG interceptor_escape(DHPDEV device, SURFOBJ* surface, ULONG code, ULONG in_size, PVOID in,
                         ULONG out_size, PVOID out);

ULONG dispatch_escape(InterceptorState& state, const EscapeCall& call);

// The driver's own escape entry with the call unchanged; 0 when the driver has none.
inline ULONG pass_escape_on(const InterceptorState& state, const EscapeCall& call) {
  if (state.driver.DrvEscape == nullptr) return 0;
  return state.driver.DrvEscape(call.device, call.surface, call.code, call.in_size, call.in,
                                call.out_size, call.out);
}
// The text bracket's begin and end as the table answers them; inline, for the escape hook calls
// them without the table's search (every text sends both).
inline ULONG begin_text_bracket(InterceptorState& state, const EscapeCall& call) {
  if (state.hooks.text_bracket_begin != nullptr) state.hooks.text_bracket_begin(call);
  return pass_escape_on(state, call);
}
inline ULONG end_text_bracket(InterceptorState& state, const EscapeCall& call) {
  if (state.hooks.text_bracket_end != nullptr) state.hooks.text_bracket_end(call);
  // Set once; every later end only reads it.
  if (std::atomic_ref<LONG>(state.text_end_seen).load(std::memory_order_relaxed) == 0)
    InterlockedExchange(&state.text_end_seen, 1);
  return pass_escape_on(state, call);
}

// The private protocol: an osm_command as input; 0 for a missing or short command block and for
// an unknown command. A command whose answer does not fit the output writes nothing and gives 0.
ULONG answer_command(InterceptorState& state, const EscapeCall& call);
// True for the model's poll, whose answer reads only interlocked state (the waiting mark, the
// charger reading): it needs none of the hooks' lock.
bool is_poll_command(const EscapeCall& call);
