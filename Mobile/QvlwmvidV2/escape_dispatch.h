// The interceptor's escape entry: it answers the model's private commands, watches the text
// bracket and the display power escape, and passes every escape it does not own to the display
// driver's own entry with the same seven arguments, returning the driver's result.
#pragma once

#include <windows.h>
#include <winddi.h>

#include "interceptor_state.h"

// The hook for the Escape slot of the driver's table; works on interceptor().
ULONG interceptor_escape(DHPDEV device, SURFOBJ* surface, ULONG code, ULONG in_size, PVOID in,
                         ULONG out_size, PVOID out);

ULONG dispatch_escape(InterceptorState& state, const EscapeCall& call);
// The text bracket's begin and end as the table answers them; the escape hook calls them
// without the table's search (every text sends both).
ULONG begin_text_bracket(InterceptorState& state, const EscapeCall& call);
ULONG end_text_bracket(InterceptorState& state, const EscapeCall& call);
// The driver's own escape entry with the call unchanged; 0 when the driver has none.
ULONG pass_escape_on(const InterceptorState& state, const EscapeCall& call);
// The private protocol: an osm_command as input; 0 for a missing or short command block and for
// an unknown command. A command whose answer does not fit the output writes nothing and gives 0.
ULONG answer_command(InterceptorState& state, const EscapeCall& call);
// True for the model's poll, whose answer reads only interlocked state (the waiting mark, the
// charger reading): it needs none of the hooks' lock.
bool is_poll_command(const EscapeCall& call);
