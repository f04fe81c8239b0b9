#include "restart.h"

#include "boot.h"
#include "program_closing.h"

#include <host/graphics_process.h>
#include <host/handle_table.h>
#include <host/registry_store.h>
#include <host/restart_log.h>
#include <host/speech_transcript.h>
#include <tlhelp32.h>

#include <atomic>
#include <vector>

namespace phone {
namespace {

using Log = std::function<void(const std::string&)>;

// How often the phone looks again for processes that started while it ended the others.
constexpr int ending_rounds = 5;
constexpr DWORD process_end_limit_ms = 5000;
// The shell ends the programs a while after a restart request, so the program that asked goes
// on meanwhile (a reboot control right after the request). On the virtual clock the pause
// ends once every simulated thread waits.
constexpr DWORD request_settle_ms = 50;

struct RestartState {
  HANDLE requested = nullptr;  // auto-reset: a request waits for the restart thread
  HANDLE done = nullptr;       // manual-reset: pulsed by hand after each restart
  HANDLE thread = nullptr;
  std::atomic<bool> stopping{false};
  std::atomic<DWORD> restarts{0};
  std::atomic<DWORD> requested_restarts{0};  // the restart count each request waits for
  Log log;
  // Held while `before` runs or is replaced, and while a RestartHold lives; a critical section,
  // so that the virtual clock sees a thread that waits for it.
  CRITICAL_SECTION before_lock;
  std::function<void()> before;
  RestartState() { InitializeCriticalSection(&before_lock); }
};

class BeforeLock {
 public:
  explicit BeforeLock(RestartState& restart_state) : lock_(restart_state.before_lock) { EnterCriticalSection(&lock_); }
  ~BeforeLock() { LeaveCriticalSection(&lock_); }
  BeforeLock(const BeforeLock&) = delete;
  BeforeLock& operator=(const BeforeLock&) = delete;

 private:
  CRITICAL_SECTION& lock_;
};

RestartState& state() {
  static auto* restart = new RestartState;
  return *restart;
}

// Ends the processes as a power loss would: no window is asked to close, no library detaches.
// Gives the ids of the processes it ended.
std::vector<DWORD> end_other_processes() {
  std::vector<DWORD> ended;
  for (int round = 0; round < ending_rounds; ++round) {
    std::vector<DWORD> processes = running_programs();
    if (processes.empty()) break;
    for (DWORD id : processes) {
      ended.push_back(id);
      HANDLE process = OpenProcess(PROCESS_ALL_ACCESS, FALSE, id);
      if (process == nullptr) continue;
      TerminateProcess(process, 0);
      WaitForSingleObject(process, process_end_limit_ms);
      CloseHandle(process);
    }
  }
  return ended;
}

void restart(const Log& log) {
  log("restarting the phone");
  {
    RestartState& restart_state = state();
    BeforeLock hold(restart_state);
    if (restart_state.before) restart_state.before();
  }
  std::vector<DWORD> ended = end_other_processes();
  // Nothing that the ended processes held open survives the restart: a program that did not
  // close its instance check (it was ended in the middle of its work) finds it free again.
  for (DWORD id : ended) host::close_handles_of(id);
  // The speech server went with them: what it had queued is never heard, and a step that waits
  // for the next boot's speech to end must not wait for it.
  host::forget_queued_speech(GetTickCount());
  shut_down();
  host::RegistryStoreResult flushed = host::registry_save();
  if (!flushed.ok()) log("the registry could not be flushed: " + flushed.message);
  host::registry_reset();
  BootResult booted = boot(log);
  log(booted.ok() ? "phone restarted" : "the phone did not boot again: " + booted.problem);
}

DWORD WINAPI restart_thread(LPVOID) {
  RestartState& restart_state = state();
  for (;;) {
    WaitForSingleObject(restart_state.requested, INFINITE);
    if (restart_state.stopping) return 0;
    Sleep(request_settle_ms);
    if (restart_state.stopping) return 0;
    restart(restart_state.log);
    ResetEvent(restart_state.requested);  // requests made while it restarted are answered by it
    ++restart_state.restarts;
    SetEvent(restart_state.done);
  }
}

}  // namespace

void allow_restarts(std::function<void(const std::string&)> log) {
  RestartState& restart_state = state();
  if (restart_state.thread != nullptr) return;
  restart_state.log = std::move(log);
  restart_state.stopping = false;
  restart_state.requested = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  restart_state.done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  restart_state.thread = CreateThread(nullptr, 0, restart_thread, nullptr, 0, nullptr);
  HANDLE requested = restart_state.requested;
  host::set_restart_handler([requested] {
    RestartState& restart_state = state();
    restart_state.requested_restarts = restart_state.restarts + 1;
    SetEvent(requested);
  });
}

void disallow_restarts() {
  RestartState& restart_state = state();
  if (restart_state.thread == nullptr) return;
  host::set_restart_handler({});
  restart_state.stopping = true;
  SetEvent(restart_state.requested);
  WaitForSingleObject(restart_state.thread, INFINITE);
  for (HANDLE* handle : {&restart_state.thread, &restart_state.requested, &restart_state.done}) {
    CloseHandle(*handle);
    *handle = nullptr;
  }
}

void set_before_restart(std::function<void()> before) {
  RestartState& restart_state = state();
  BeforeLock hold(restart_state);
  restart_state.before = std::move(before);
}

// A restart takes the same lock as it begins.
RestartHold::RestartHold() { EnterCriticalSection(&state().before_lock); }
RestartHold::~RestartHold() { LeaveCriticalSection(&state().before_lock); }

bool restarts_allowed() { return state().thread != nullptr; }

DWORD restarts_done() { return state().restarts; }

bool wait_for_requested_restarts(DWORD timeout_ms) {
  RestartState& restart_state = state();
  DWORD began = GetTickCount();
  while (restart_state.restarts < restart_state.requested_restarts) {
    DWORD waited = GetTickCount() - began;
    if (restart_state.done == nullptr || waited >= timeout_ms) return false;
    if (WaitForSingleObject(restart_state.done, timeout_ms - waited) == WAIT_OBJECT_0) ResetEvent(restart_state.done);
  }
  return true;
}

}  // namespace phone
