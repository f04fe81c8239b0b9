// The agent thread of a process: waits for the process's first window, then answers the
// requester through its hidden window until it is told to end.
#include "agent.h"

#include "agent_state.h"
#include "agent_window.h"
#include "platform_version.h"
#include "system_programs.h"
#include "thread_wrapper.h"

#include <host/process_local.h>

HINSTANCE qvl_thrd_module = nullptr;

namespace {

constexpr DWORD window_poll_ms = 100;
constexpr DWORD window_wait_ms = 30000;
constexpr DWORD text_query_ms = 10000;
constexpr DWORD unload_wait_ms = 2000;

SharedState shared{};
ProcessLocal<AgentState> per_process;

BOOL CALLBACK find_own_window(HWND window, LPARAM found) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process != GetCurrentProcessId()) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

// Waits for a top-level window of the process and makes sure its thread answers.
bool wait_for_process_window() {
  for (DWORD waited = 0; waited < window_wait_ms; waited += window_poll_ms) {
    HWND window = nullptr;
    EnumWindows(find_own_window, reinterpret_cast<LPARAM>(&window));
    if (window != nullptr) {
      DWORD answer = 0;
      SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, text_query_ms, &answer);
      return true;
    }
    Sleep(window_poll_ms);
  }
  return false;
}

bool register_agent_class(AgentState& state) {
  wsprintfW(state.class_name, QVL_HOOK_CLASS_FORMAT, state.thread_id);
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = agent_window_procedure;
  window_class.hInstance = qvl_thrd_module;
  window_class.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  window_class.lpszClassName = state.class_name;
  if (RegisterClassW(&window_class) != 0) return true;
  if (GetLastError() == ERROR_CLASS_ALREADY_EXISTS) return true;
  UnregisterClassW(state.class_name, qvl_thrd_module);
  return RegisterClassW(&window_class) != 0;
}

bool create_agent_window(AgentState& state) {
  if (!register_agent_class(state)) return false;
  WCHAR title[MAX_PATH + 40];
  wsprintfW(title, u"%s (#%d, %d attached)", file_part(state.program), state.serial,
            shared.attach_count);
  state.window = CreateWindowExW(0, state.class_name, title, 0, 0, 0, 100, 100, nullptr, nullptr,
                                 qvl_thrd_module, nullptr);
  if (state.window == nullptr) return false;
  WCHAR name[40];
  wsprintfW(name, QVL_HOOK_EVENT_FORMAT, state.thread_id);
  state.request_event = CreateEventW(nullptr, TRUE, TRUE, name);
  return state.request_event != nullptr;
}

void announce(AgentState& state) {
  DWORD requester = shared.share.requester_thread;
  if (requester == 0) return;
  InterlockedIncrement(&shared.announcements);
  PostThreadMessageW(requester, WM_HOOK_UP, reinterpret_cast<WPARAM>(state.window),
                     static_cast<LPARAM>(GetCurrentProcessId()));
}

// Opens the agent's synch event, created by the requester that asks it to go down.
HANDLE open_synch_event(AgentState& state) {
  WCHAR name[40];
  wsprintfW(name, QVL_HOOK_SYNCH_FORMAT, state.thread_id);
  return OpenEventW(EVENT_ALL_ACCESS, FALSE, name);
}

void run_message_loop(AgentState& state) {
  MSG message{};
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (message.hwnd != nullptr) {
      DispatchMessageW(&message);
    } else if (message.message == WM_HOOK_DOWN) {
      HANDLE synch = open_synch_event(state);
      if (synch != nullptr) {
        SetEvent(synch);
        CloseHandle(synch);
      }
    } else if (message.message == WM_HOOK_QUIT) {
      if (state.synch_event == nullptr) state.synch_event = open_synch_event(state);
      return;
    }
  }
}

DWORD WINAPI agent_thread(LPVOID parameter) {
  AgentState& state = per_process.get();
  state.thread_id = GetCurrentThreadId();
  MSG probe{};
  PeekMessageW(&probe, nullptr, 0, 0, PM_NOREMOVE);  // makes the thread's message queue
  if (parameter != nullptr && !wait_for_process_window()) return 0;
  if (!create_agent_window(state)) {
    end_agent(true);
    return 0;
  }
  announce(state);
  run_message_loop(state);
  end_agent(true);
  return 0;
}

}  // namespace

SharedState& shared_state() { return shared; }
AgentState& agent_state() { return per_process.get(); }

void end_agent(bool own_thread) {
  AgentState& state = per_process.get();
  if (state.ended) return;
  state.ended = true;
  if (state.request_event != nullptr) SetEvent(state.request_event);
  const HOOK_SHARE& share = shared.share;
  if (share.requester_thread != 0 && state.requester_value != 0 && state.synch_event == nullptr)
    PostThreadMessageW(share.requester_thread, WM_HOOK_DOWN, state.requester_value, 0);
  if (state.synch_event != nullptr) {
    SetEvent(state.synch_event);
    CloseHandle(state.synch_event);
    state.synch_event = nullptr;
  }
  state.requester_value = 0;
  agent_release_block(state);
  if (own_thread && state.window != nullptr) DestroyWindow(state.window);
  state.window = nullptr;
  if (state.class_name[0] != 0) UnregisterClassW(state.class_name, qvl_thrd_module);
  if (state.request_event != nullptr) CloseHandle(state.request_event);
  state.request_event = nullptr;
}

bool agent_process_attach() {
  AgentState& state = per_process.get();
  state.platform_version = read_platform_version();
  GetModuleFileNameW(nullptr, state.program, MAX_PATH);
  InterlockedIncrement(&state.attach_count);
  InterlockedIncrement(&shared.attach_count);
  if (state.serial < 0) state.serial = InterlockedIncrement(&shared.serial_counter);
  if (is_system_program(state.program) || state.thread != nullptr) return true;
  state.ended = false;  // a library loaded again in the process starts a fresh agent
  state.thread = create_thread(agent_thread, &state.thread_id, reinterpret_cast<LPVOID>(1));
  if (state.thread != nullptr) {
    SetThreadPriority(state.thread, THREAD_PRIORITY_BELOW_NORMAL);
    return true;
  }
  InterlockedDecrement(&state.attach_count);
  InterlockedDecrement(&shared.attach_count);
  return false;
}

// The agent is asked to end and given its time; a thread that does not end in time is left
// running rather than stopped, since it may hold a lock that the process still needs.
void agent_process_detach() {
  AgentState& state = per_process.get();
  InterlockedDecrement(&shared.attach_count);
  if (InterlockedDecrement(&state.attach_count) <= 0) state.serial = -1;
  if (state.thread == nullptr) return;
  PostThreadMessageW(state.thread_id, WM_HOOK_QUIT, 0, 0);
  bool thread_ended = WaitForSingleObject(state.thread, unload_wait_ms) == WAIT_OBJECT_0;
  CloseHandle(state.thread);
  state.thread = nullptr;
  // A thread stopped from outside (the process's end stops its other threads before its
  // libraries hear of it) never ran its own end: what it held is given back here.
  if (thread_ended) end_agent(false);
}
