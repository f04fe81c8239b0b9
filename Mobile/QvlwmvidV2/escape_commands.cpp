// The private command protocol: a table from command number to its handler.
#include <osm_escape.h>

#include <stdint.h>
#include <string.h>

#include "escape_dispatch.h"
#include "interceptor_log.h"

namespace {

constexpr ULONG poll_answer = OSM_CMD_POLL;
constexpr ULONG fetch_answer = OSM_CMD_FETCH;

struct Command {
  uint32_t p1;
  uint32_t p2;
  ULONG out_size;
  PVOID out;
};

// Writes `value` to the output when it fits.
bool write_output(const Command& command, const void* value, size_t size) {
  if (command.out == nullptr || command.out_size < size) return false;
  memcpy(command.out, value, size);
  return true;
}

ULONG start(InterceptorState& state, const Command&) {
  state.chain.set_recording(true);
  return 1;
}

ULONG stop(InterceptorState& state, const Command&) {
  state.chain.set_recording(false);
  return 1;
}

ULONG version(InterceptorState&, const Command& command) {
  osm_version answer{OSM_CMD_VERSION, OSM_INTERCEPTOR_VERSION};
  if (!write_output(command, &answer, sizeof(answer))) return 0;
  interceptor_log("Dll Version %d\n", OSM_INTERCEPTOR_VERSION);
  return OSM_INTERCEPTOR_VERSION;
}

ULONG fetch(InterceptorState& state, const Command& command) {
  return state.chain.fetch(command.out, command.out_size) ? fetch_answer : 0;
}

ULONG initialise(InterceptorState& state, const Command&) {
  state.chain.reset();
  state.power_cue.remember_current();
  if (state.hooks.record_whole_picture != nullptr) state.hooks.record_whole_picture();
  return 1;
}

ULONG close_link(InterceptorState&, const Command&) { return 0; }

ULONG arm_probe(InterceptorState& state, const Command& command) {
  state.probe.arm(static_cast<LONG>(command.p1), static_cast<LONG>(command.p2));
  return 1;
}

ULONG disarm_probe(InterceptorState& state, const Command&) {
  state.probe.disarm();
  return 1;
}

ULONG read_probe(InterceptorState& state, const Command& command) {
  uint32_t colour = state.probe.colour();
  return write_output(command, &colour, sizeof(colour)) ? 1 : 0;
}

ULONG poll(InterceptorState& state, const Command& command) {
  state.power_cue.play_if_changed();
  uint32_t waiting = state.chain.has_waiting_records() ? 1 : 0;
  return write_output(command, &waiting, sizeof(waiting)) ? poll_answer : 0;
}

// Screen reading switched on or off: nothing changes for recording.
ULONG accept(InterceptorState&, const Command&) { return 1; }

// Only a display that has drawn text since load is asked to power on.
ULONG power(InterceptorState& state, const Command& command) {
  if (command.p1 == 0 || InterlockedCompareExchange(&state.text_end_seen, 0, 0) == 0) return 0;
  if (state.power_on != nullptr) state.power_on();
  return 1;
}

using CommandHandler = ULONG (*)(InterceptorState& state, const Command& command);

struct CommandRow {
  uint32_t command;
  CommandHandler handle;
};

const CommandRow command_rows[] = {
    {OSM_CMD_START, start},           {OSM_CMD_STOP, stop},
    {OSM_CMD_VERSION, version},       {OSM_CMD_FETCH, fetch},
    {OSM_CMD_INIT, initialise},       {OSM_CMD_CLOSE, close_link},
    {OSM_CMD_PROBE, arm_probe},       {OSM_CMD_PROBE_OFF, disarm_probe},
    {OSM_CMD_PROBE_READ, read_probe}, {OSM_CMD_POLL, poll},
    {OSM_CMD_SR_ON, accept},          {OSM_CMD_SR_OFF, accept},
    {OSM_CMD_POWER, power},
};

}  // namespace

bool is_poll_command(const EscapeCall& call) {
  osm_command block;
  if (call.code != OSM_ESCAPE && call.code != OSM_ESCAPE_ALT) return false;
  if (call.in == nullptr || call.in_size < sizeof(block)) return false;
  memcpy(&block, call.in, sizeof(block));
  return block.command == OSM_CMD_POLL;
}

ULONG answer_command(InterceptorState& state, const EscapeCall& call) {
  osm_command block;
  if (call.in == nullptr || call.in_size < sizeof(block)) return 0;
  memcpy(&block, call.in, sizeof(block));
  Command command{block.p1, block.p2, call.out_size, call.out};
  for (const CommandRow& row : command_rows)
    if (row.command == block.command) return row.handle(state, command);
  return 0;
}
