// The agent client's state, shared by its files.
#pragma once

#include "agent_client.h"
#include "two_sided_lock.h"

struct AgentClient {
  List2* head = nullptr;  // of HookThread
  List2* tail = nullptr;
  TwoSidedLock hook_lock;  // named side: the thread that started the client
  HOOK_SHARE* share = nullptr;
  int (*init_thread)() = nullptr;
  int (*close_thread)(int all) = nullptr;
  bool closing = false;
};
extern AgentClient agent_client;

// Clears the agent's request state, its event and its identity; it leaves the process entries.
void clear_hook_thread(HookThread* agent);
// Tells the agent to unmap its block (when one was mapped) and releases this process's view.
void release_request_block(HookThread* agent);
