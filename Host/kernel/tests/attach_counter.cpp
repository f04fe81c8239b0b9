// A small library for the loader tests: counts its attaches and keeps per-process state.
#include <windows.h>

#include <host/process_local.h>

namespace {
LONG attaches = 0;
LONG detaches = 0;
LONG thread_attaches = 0;
LONG thread_detaches = 0;
HMODULE own_module = nullptr;
ProcessLocal<int> per_process_value;

// A thread that outlives its process's end for a moment: it looks at its process's state
// after it was ended and before its next wait.
LONG late_states_released = 0;
struct LateState {
  LONG alive = 1;
  ~LateState() {
    alive = 0;
    InterlockedIncrement(&late_states_released);
  }
};
ProcessLocal<LateState> late_state;
HANDLE late_thread = nullptr;
LONG late_thread_saw = -1;

DWORD WINAPI run_past_process_end(LPVOID started) {
  LateState& state = *late_state;
  SetEvent(static_cast<HANDLE>(started));
  DWORD code = STILL_ACTIVE;
  while (GetExitCodeThread(late_thread, &code) && code == STILL_ACTIVE) {
  }
  // Gives a release of the state that would come too early its chance (yields, no wait), for a
  // moment well within the kernel's wait for the threads of an ending process, also on a
  // loaded machine.
  LONG released = late_states_released;
  DWORD began = GetTickCount();
  for (int turn = 0; turn < 20000 && late_states_released == released && GetTickCount() - began < 500; ++turn)
    Sleep(0);
  late_thread_saw = state.alive;
  Sleep(1);  // its next wait, where it stops
  return 0;
}

// A thread still running, with no wait, when the kernel has waited its longest for the threads
// of its ending process: it spins until let go, then looks at its process's state.
LONG stuck_thread_go = 0;
LONG stuck_thread_saw = -1;

DWORD WINAPI run_until_let_go(LPVOID started) {
  LateState& state = *late_state;
  SetEvent(static_cast<HANDLE>(started));
  while (InterlockedCompareExchange(&stuck_thread_go, 0, 0) == 0) Sleep(0);
  stuck_thread_saw = state.alive;
  Sleep(1);  // its next wait, where it stops
  return 0;
}

// A thread that the library waits for, with a time-out, while it is unloaded.
HANDLE waited_thread = nullptr;
HANDLE quit_event = nullptr;
DWORD unload_wait = 0xFFFFFFFF;

DWORD WINAPI wait_for_quit(LPVOID) {
  WaitForSingleObject(quit_event, INFINITE);
  return 0;
}

void end_waited_thread() {
  SetEvent(quit_event);
  unload_wait = WaitForSingleObject(waited_thread, 2000);
  CloseHandle(waited_thread);
  CloseHandle(quit_event);
  waited_thread = quit_event = nullptr;
}
}  // namespace

extern "C" {

BOOL DllMain(HANDLE module, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) InterlockedIncrement(&attaches);
  if (reason == DLL_PROCESS_DETACH) InterlockedIncrement(&detaches);
  if (reason == DLL_THREAD_ATTACH) InterlockedIncrement(&thread_attaches);
  if (reason == DLL_THREAD_DETACH) InterlockedIncrement(&thread_detaches);
  if (reason == DLL_PROCESS_ATTACH) own_module = static_cast<HMODULE>(module);
  if (reason == DLL_PROCESS_DETACH && waited_thread != nullptr) end_waited_thread();
  return TRUE;
}

LONG attach_count() { return attaches; }
LONG detach_count() { return detaches; }
int bump_process_value() { return ++*per_process_value; }
LONG thread_attach_count() { return thread_attaches; }
LONG thread_detach_count() { return thread_detaches; }
LONG stop_thread_calls() { return DisableThreadLibraryCalls(own_module); }

// Returns once the thread runs and holds its process's state.
BOOL start_late_thread() {
  late_thread_saw = -1;
  HANDLE started = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  late_thread = CreateThread(nullptr, 0, run_past_process_end, started, CREATE_SUSPENDED, nullptr);
  if (late_thread != nullptr) ResumeThread(late_thread);
  bool running = late_thread != nullptr && WaitForSingleObject(started, 20000) == WAIT_OBJECT_0;
  CloseHandle(started);
  return running ? TRUE : FALSE;
}

// What the late thread saw of its process's state: 1 while it still existed.
LONG late_thread_result() {
  if (late_thread != nullptr) CloseHandle(late_thread);
  late_thread = nullptr;
  return late_thread_saw;
}

// Returns once the stuck thread runs and holds its process's state.
BOOL start_stuck_thread() {
  stuck_thread_saw = -1;
  InterlockedExchange(&stuck_thread_go, 0);
  HANDLE started = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE thread = CreateThread(nullptr, 0, run_until_let_go, started, 0, nullptr);
  bool running = thread != nullptr && WaitForSingleObject(started, 20000) == WAIT_OBJECT_0;
  if (thread != nullptr) CloseHandle(thread);
  CloseHandle(started);
  return running ? TRUE : FALSE;
}

void let_stuck_thread_go() { InterlockedExchange(&stuck_thread_go, 1); }
// What the stuck thread saw of its process's state once let go: 1 while it still existed.
LONG stuck_thread_result() { return stuck_thread_saw; }
// How many processes' states the library has seen go.
LONG late_states_released_count() { return late_states_released; }

BOOL start_waited_thread() {
  unload_wait = 0xFFFFFFFF;
  quit_event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  waited_thread = CreateThread(nullptr, 0, wait_for_quit, nullptr, 0, nullptr);
  return waited_thread != nullptr;
}

// The result of the unload's wait for the waited thread.
DWORD unload_wait_result() { return unload_wait; }

// Compiled in but left out of the export list: GetProcAddress must not find it.
int not_exported() { return 1; }

}  // extern "C"
