// Per-process state of the agent.
#pragma once

#include "agent_protocol.h"

struct AgentState {
  OSVERSIONINFOW platform_version = {};  // read at every load in the process
  LONG attach_count = 0;
  LONG serial = -1;
  HANDLE thread = nullptr;
  DWORD thread_id = 0;
  HWND window = nullptr;
  HANDLE request_event = nullptr;
  HANDLE synch_event = nullptr;
  HANDLE mapping = nullptr;
  RequestBlock* block = nullptr;
  DWORD block_size = 0;
  DWORD requester_value = 0;
  bool ended = false;
  WCHAR program[MAX_PATH] = {};
  WCHAR class_name[64] = {};
};

AgentState& agent_state();

// Ends the agent: wakes a waiting requester, tells it the agent is down and releases the
// agent's objects. `own_thread` when called on the agent's thread.
void end_agent(bool own_thread);
