// The requester's side of the agent protocol: binds the agent library loaded in this process,
// keeps one HookThread per process whose agent came up, performs requests through an agent's
// request block and events, and lets the agents go when the reader stops.
#pragma once

#include <windows.h>

#include <agent_protocol.h>

#include "class_pools.h"
#include "list2.h"

class ApplicProcess;

// One known agent: its process, a copy of its record (with this client's handle of its
// request event at offset 532) and this process's view of its request block.
class HookThread : public List2, public ClassPooled<HookThread, POOL_HOOKTHREAD> {
 public:
  HookThread(List2** head, List2** tail) : List2(head, tail) {}
  // Clears the record and leaves the list.
  ~HookThread() override;

  DWORD process_id = 0;
  AgentRecord record = {};
  RequestBlock* view = nullptr;
  HANDLE mapping = nullptr;
  DWORD size = 0;

  HANDLE request_event() const { return reinterpret_cast<HANDLE>(static_cast<uintptr_t>(record.request_event)); }
  HWND agent_window() const { return reinterpret_cast<HWND>(static_cast<uintptr_t>(record.window)); }
  HookThread* next_hook_thread() const { return static_cast<HookThread*>(next); }
};

// The request of local_SendMessage, filled by the caller.
struct local_smessage {
  DWORD done;
  DWORD reserved;
  DWORD* result;
  HWND process_window;
  HWND target_window;
  UINT message;
  void* wparam_data;  // or the wParam value itself when its size is 0
  void* lparam_data;
  DWORD wparam_size;
  DWORD lparam_size;
  DWORD kind;  // 0 is sent as 4
};

// Agent letting-go results.
constexpr int AGENT_LET_GO = 0;
constexpr int AGENT_NO_ANSWER = 1;
constexpr int AGENT_GONE = 2;

// Binds the library "qvl_thrd.dll" when it is loaded in this process: 0 bound, 1 not.
int agent_client_start();
void agent_client_shutdown();
bool agent_client_bound();
void set_hook_requester(DWORD thread_id);
// The detection thread's handlers of WM_HOOK_UP and WM_HOOK_DOWN.
void agent_up(HWND agent_window, DWORD process_id);
void agent_down(WPARAM record);
HookThread* find_hook_thread(DWORD process_id);
// 1 when an agent of the process is still to come: the library is bound and not closing, the
// process is another one, none of its agents is listed, and it has the agent library loaded.
int agent_awaited(DWORD process_id);
HookThread* first_hook_thread();
// Under process_lock: the request for the process of the record's process window.
void local_SendMessage(local_smessage* request, int unused);
// Under process_lock, for the window detector: 1 done, 0 not.
DWORD hook_request(DWORD* result, ApplicProcess* entry, HWND target, UINT message, void* wparam_data,
                   void* lparam_data, DWORD wparam_size, DWORD lparam_size, DWORD kind);
int let_agent_go(HookThread* agent);
// The control readers' sender (set_control_message_sender): a control's state is read inside
// the control's own process, through local_SendMessage.
struct CONTROL_REQUEST;
void send_control_message_through_agent(CONTROL_REQUEST* request, int flags);
void close_hook_threads(int all);

// The hook lock (the thread that started the client polls; the others wait).
void hook_lock();
void hook_unlock();
DWORD hook_lock_holds();

// Installs the agent handlers and the application refresh into the detection thread.
void install_agent_client_links();
