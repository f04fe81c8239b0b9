// The agent protocol: the shared record, the agent record, the request block and the messages
// between the requester and the agents.
#pragma once

#include <windows.h>

#include <cstddef>

#include <agent_messages.h>

struct AgentRecord {
  DWORD thread_id;
  DWORD window;
  DWORD reserved1;
  WCHAR program[260];
  DWORD request_event;  // 0 from the agent; the requester keeps its own handle here
  DWORD reserved2;
};
static_assert(sizeof(AgentRecord) == 540);
static_assert(offsetof(AgentRecord, program) == 12);
static_assert(offsetof(AgentRecord, request_event) == 532);

struct HOOK_SHARE {
  DWORD reserved0;
  DWORD requester_process;
  DWORD requester_thread;
  DWORD reserved12;
  AgentRecord agent;
};
static_assert(sizeof(HOOK_SHARE) == 556);
static_assert(offsetof(HOOK_SHARE, agent) == 16);

// The fixed head of the request block; the data follows it.
struct RequestBlock {
  DWORD kind;
  DWORD window;
  DWORD requester_process;  // the process sending the request; must be the registered requester
  DWORD message;
  DWORD wparam;
  DWORD reserved20;
  DWORD lparam;
  DWORD reserved28;
  DWORD wparam_size;
  DWORD lparam_size;
  LONG result;
  BYTE data[1];
};
constexpr DWORD request_head_size = 44;
static_assert(offsetof(RequestBlock, data) == request_head_size);
// The requester maps this much more than the data it carries.
constexpr DWORD request_block_overhead = 68;


// The wParam that marks a genuine request.
constexpr WPARAM request_marker = 2;

#define QVL_THRD_DATA_FORMAT u"QVL_THRD_DATA_%08X"
#define QVL_HOOK_EVENT_FORMAT u"QVL_HOOK_EVENT_%08X"
#define QVL_HOOK_SYNCH_FORMAT u"QVL_HOOK_SYNCH_%08X"
#define QVL_HOOK_CLASS_FORMAT u"Quorvel_kelm_hook_client_%08X"
