// Binding the agent library, the agents' coming up and going down, and letting them go.
#include "agent_client.h"

#include <compatibility.h>
#include <tlhelp32.h>

#include "agent_client_internal.h"
#include "applications.h"
#include "detection_thread.h"
#include "two_sided_lock.h"

AgentClient agent_client;

namespace {

constexpr WCHAR AGENT_LIBRARY_NAME[] = u"qvl_thrd.dll";
constexpr DWORD RETRY_EXCHANGE_MS = 50;
constexpr DWORD FIRST_SYNCH_WAIT_MS = 500;
constexpr DWORD SECOND_SYNCH_WAIT_MS = 10000;

template <class Function>
Function library_function(HMODULE library, const char16_t* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

HANDLE open_request_event(DWORD agent_thread) {
  WCHAR name[40];
  wsprintfW(name, QVL_HOOK_EVENT_FORMAT, agent_thread);
  return OpenEventW(EVENT_ALL_ACCESS, FALSE, name);
}

// Asks the agent for its record and opens its request event; true when the event opened.
bool exchange_records(HookThread* agent, HWND agent_window) {
  agent_client.share->agent = AgentRecord{};
  SendMessageW(agent_window, WM_HOOK_UP, reinterpret_cast<WPARAM>(agent), 0);
  Sleep(0);
  HANDLE event = open_request_event(agent_client.share->agent.thread_id);
  agent_client.share->agent.request_event = static_cast<DWORD>(reinterpret_cast<uintptr_t>(event));
  agent->record = agent_client.share->agent;
  return event != nullptr;
}

bool is_listed(const HookThread* wanted) {
  for (HookThread* agent = first_hook_thread(); agent != nullptr; agent = agent->next_hook_thread())
    if (agent == wanted) return true;
  return false;
}

void let_go_at_once(HWND agent_window, DWORD process_id) {
  process_lock();
  HookThread* agent = new HookThread(nullptr, nullptr);
  if (agent != nullptr) {
    agent->process_id = process_id;
    exchange_records(agent, agent_window);
    let_agent_go(agent);
    delete agent;
  }
  process_unlock();
}

void list_new_agent(HWND agent_window, DWORD process_id) {
  hook_lock();
  process_lock();
  HookThread* agent = new HookThread(&agent_client.head, &agent_client.tail);
  if (agent != nullptr) {
    agent->process_id = process_id;
    if (!exchange_records(agent, agent_window)) {
      Sleep(RETRY_EXCHANGE_MS);
      exchange_records(agent, agent_window);
    }
    link_agent_to_processes(agent, process_id);
  }
  process_unlock();
  hook_unlock();
}

HANDLE create_synch_event(DWORD agent_thread) {
  WCHAR name[40];
  wsprintfW(name, QVL_HOOK_SYNCH_FORMAT, agent_thread);
  return CreateEventW(nullptr, TRUE, FALSE, name);
}

bool wait_for_synch(HANDLE event) {
  DWORD holds = release_all_holds(&agent_client.hook_lock);
  bool set = WaitForSingleObject(event, FIRST_SYNCH_WAIT_MS) == WAIT_OBJECT_0 ||
             WaitForSingleObject(event, SECOND_SYNCH_WAIT_MS) == WAIT_OBJECT_0;
  retake_holds(&agent_client.hook_lock, holds);
  return set;
}

}  // namespace

HookThread::~HookThread() { clear_hook_thread(this); }

void clear_hook_thread(HookThread* agent) {
  unlink_agent_from_processes(agent);
  HANDLE event = agent->request_event();
  if (event != nullptr && WaitForSingleObject(event, 0) != WAIT_OBJECT_0 && IsWindow(agent->agent_window()))
    ce_Beep(600, 30);
  if (event != nullptr) CloseHandle(event);
  agent->record.request_event = 0;
  release_request_block(agent);
  agent->process_id = 0;
  agent->record.thread_id = 0;
  agent->record.window = 0;
  agent->record.program[0] = 0;
}

int agent_client_start() {
  HMODULE library = GetModuleHandleW(AGENT_LIBRARY_NAME);
  if (library == nullptr) return 1;
  auto get_hook = library_function<HOOK_SHARE* (*)()>(library, u"Get_Hook");
  if (get_hook == nullptr) return 1;
  agent_client.init_thread = library_function<int (*)()>(library, u"Init_thread");
  agent_client.close_thread = library_function<int (*)(int)>(library, u"Close_thread");
  agent_client.share = get_hook();
  if (agent_client.share == nullptr) return 1;
  if (agent_client.init_thread != nullptr) agent_client.init_thread();
  agent_client.share->reserved0 = 0;
  agent_client.share->requester_thread = 0;
  agent_client.share->reserved12 = 0;
  agent_client.closing = false;
  return open_two_sided_lock(&agent_client.hook_lock, GetCurrentThreadId(), true);
}

void agent_client_shutdown() {
  if (agent_client.share == nullptr) return;
  close_hook_threads(1);
  hook_lock();
  while (agent_client.head != nullptr) delete agent_client.head;
  hook_unlock();
  close_two_sided_lock(&agent_client.hook_lock);
  agent_client.share->requester_thread = 0;
  agent_client.share->reserved0 = 0;
  agent_client.share = nullptr;
  if (agent_client.close_thread != nullptr) agent_client.close_thread(0);
  agent_client = AgentClient{};
}

bool agent_client_bound() { return agent_client.share != nullptr; }

void set_hook_requester(DWORD thread_id) {
  if (agent_client.share != nullptr) agent_client.share->requester_thread = thread_id;
}

void hook_lock() { take_two_sided_lock(&agent_client.hook_lock); }
void hook_unlock() { release_two_sided_lock(&agent_client.hook_lock, u"hook_unlock without hook_lock\n"); }
DWORD hook_lock_holds() { return two_sided_lock_holds(&agent_client.hook_lock); }

HookThread* first_hook_thread() { return static_cast<HookThread*>(agent_client.head); }

HookThread* find_hook_thread(DWORD process_id) {
  if (process_id == 0) return nullptr;
  for (HookThread* agent = first_hook_thread(); agent != nullptr; agent = agent->next_hook_thread())
    if (agent->process_id == process_id) return agent;
  return nullptr;
}

void agent_up(HWND agent_window, DWORD process_id) {
  if (agent_client.share == nullptr || find_hook_thread(process_id) != nullptr) return;
  if (agent_client.closing) let_go_at_once(agent_window, process_id);
  else list_new_agent(agent_window, process_id);
}

void agent_down(WPARAM record) {
  auto* agent = reinterpret_cast<HookThread*>(record);
  hook_lock();
  process_lock();
  if (agent_client.share != nullptr && is_listed(agent)) {
    if (agent_client.closing) clear_hook_thread(agent);
    else delete agent;
  }
  process_unlock();
  hook_unlock();
}

int let_agent_go(HookThread* agent) {
  release_request_block(agent);
  if (!IsWindow(agent->agent_window())) {
    clear_hook_thread(agent);
    return AGENT_GONE;
  }
  HANDLE event = create_synch_event(agent->record.thread_id);
  if (event == nullptr) return AGENT_GONE;
  if (!PostThreadMessageW(agent->record.thread_id, WM_HOOK_DOWN, 0, reinterpret_cast<LPARAM>(event))) {
    CloseHandle(event);
    return AGENT_GONE;
  }
  bool set = wait_for_synch(event);
  CloseHandle(event);
  if (!set) return AGENT_NO_ANSWER;
  clear_hook_thread(agent);
  return AGENT_LET_GO;
}

void close_hook_threads(int all) {
  if (agent_client.close_thread != nullptr) agent_client.close_thread(all);
  agent_client.closing = true;
  if (agent_client.share != nullptr) agent_client.share->reserved0 = 0;
  hook_lock();
  for (HookThread* agent = first_hook_thread(); agent != nullptr; agent = agent->next_hook_thread())
    if (let_agent_go(agent) == AGENT_GONE && all != 0) clear_hook_thread(agent);
  hook_unlock();
}

namespace {

void refresh_from_detection() { refresh_applications(); }

// Whether the process has the agent library loaded, as its module list shows.
bool has_agent_library(DWORD process_id) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, process_id);
  if (snapshot == INVALID_HANDLE_VALUE) return false;
  MODULEENTRY32 module = {};
  module.dwSize = sizeof(module);
  bool found = false;
  for (BOOL more = Module32First(snapshot, &module); more && !found; more = Module32Next(snapshot, &module))
    found = _wcsicmp(module.szModule, AGENT_LIBRARY_NAME) == 0;
  CloseToolhelp32Snapshot(snapshot);
  return found;
}

}  // namespace

int agent_awaited(DWORD process_id) {
  if (agent_client.share == nullptr || agent_client.closing || process_id == 0 ||
      process_id == GetCurrentProcessId())
    return 0;
  process_lock();
  bool listed = find_hook_thread(process_id) != nullptr;
  process_unlock();
  return !listed && has_agent_library(process_id) ? 1 : 0;
}

void install_agent_client_links() {
  DETECTION_THREAD_LINKS links = detection_thread_links();
  links.agent_up = agent_up;
  links.agent_down = agent_down;
  links.refresh_applications = refresh_from_detection;
  links.agent_awaited = agent_awaited;
  set_detection_thread_links(&links);
}
