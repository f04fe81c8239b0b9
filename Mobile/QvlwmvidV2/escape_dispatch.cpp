// The escape entry: a table from escape code to what the interceptor does with it.
#include "escape_dispatch.h"

#include <osm_escape.h>

namespace {

using EscapeHandler = ULONG (*)(InterceptorState& state, const EscapeCall& call);

ULONG notice_display_power(InterceptorState& state, const EscapeCall& call) {
  state.power_notice.notice(call.out_size, call.out);
  return pass_escape_on(state, call);
}

struct EscapeRow {
  ULONG code;
  EscapeHandler handle;
};

// The text bracket first: every text sends both.
const EscapeRow escape_rows[] = {
    {OSM_TEXT_BRACKET_BEGIN, begin_text_bracket},
    {OSM_TEXT_BRACKET_END, end_text_bracket},
    {OSM_ESCAPE, answer_command},
    {OSM_ESCAPE_ALT, answer_command},
    {OSM_DISPLAY_POWER_NOTICE, notice_display_power},
};

}  // namespace

ULONG dispatch_escape(InterceptorState& state, const EscapeCall& call) {
  for (const EscapeRow& row : escape_rows)
    if (row.code == call.code) return row.handle(state, call);
  return pass_escape_on(state, call);
}

ULONG interceptor_escape(DHPDEV device, SURFOBJ* surface, ULONG code, ULONG in_size, PVOID in,
                         ULONG out_size, PVOID out) {
  return dispatch_escape(interceptor(),
                         EscapeCall{device, surface, code, in_size, in, out_size, out});
}
