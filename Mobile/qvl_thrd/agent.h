// The agent of one process: its thread, hidden window and request block.
#pragma once

#include "agent_protocol.h"

// Library state shared by every process.
struct SharedState {
  LONG attach_count;
  LONG serial_counter;
  LONG announcements;
  HOOK_SHARE share;
};
SharedState& shared_state();

// Runs at the library's load in a process: counts it and starts the agent unless the process is
// one of the system's own. Returns false when the agent could not be started.
bool agent_process_attach();
// Runs at the library's unload in a process: ends the agent and takes the counts back.
void agent_process_detach();
