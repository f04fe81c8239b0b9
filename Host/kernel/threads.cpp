// Simulated threads: creation, ending, priorities, thread-local storage and the last error.
#include "kernel/internal/call_trace.h"
#include "kernel/internal/clock.h"
#include "kernel/internal/modules.h"
#include "kernel/internal/thread.h"

#include <host/thread_hooks.h>

#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <new>
#include <thread>

namespace host {

void abandon_mutexes(Thread& thread);  // sync_objects.cpp
void adopt_into_first_process(const ThreadRef& thread);  // processes.cpp

namespace {

[[gnu::tls_model("initial-exec")]] thread_local DWORD last_error = 0;

// Who the calling thread is. Threads the kernel did not start are adopted on first use and
// finished when the Linux thread ends.
// The program's main thread is the exception: its record is also kept in plain storage. Its
// thread-local slot is only a shortcut to it: libraries' destructors still run on it after its
// thread-local objects are gone and still ask who they run on; and under the emulator with the
// address sanitizer, the main thread's thread-local block of a library can move after a signal,
// which leaves an empty slot that would make the main thread a stranger to its own windows.
Thread* current_pointer_of_main_thread = nullptr;
// Where the main thread's record is kept: storage that is never destroyed, so that the record
// stays reachable to the end.
alignas(ThreadRef) unsigned char main_thread_keeper[sizeof(ThreadRef)];
// Set once the main thread's thread-local objects are gone, at the exit.
bool main_thread_slot_gone = false;

bool is_main_thread() { return static_cast<pid_t>(syscall(SYS_gettid)) == getpid(); }

// Set once a thread other than the main one has given up its record at its very end. Plain
// data, so it can be read after the thread's other thread-local objects are gone.
[[gnu::tls_model("initial-exec")]] thread_local bool record_released = false;

struct CurrentThread {
  ThreadRef thread;
  ~CurrentThread() {
    current_record = nullptr;
    if (!thread) return;
    if (!thread->started_by_kernel) {
      KernelGuard guard(kernel_lock());
      thread_finished(guard, *thread, 0);
    }
    if (thread.get() == current_pointer_of_main_thread) {
      main_thread_slot_gone = true;  // the record stays in its keeper for the rest of the exit
      return;
    }
    // Releasing the record may run the program's own code (a replaced global allocator that
    // sleeps while its lock is taken): from here on the thread is no longer simulated.
    record_released = true;
    thread.reset();
  }
};
thread_local CurrentThread current_thread;

// Stands for every thread that has released its record: never registered, never counted by
// the clock, never destroyed.
Thread& released_thread_stand_in() {
  static Thread* stand_in = [] {
    auto* record = new ThreadRef(std::make_shared<Thread>());
    (*record)->process = first_process();
    (*record)->finished = true;
    return record->get();
  }();
  return *stand_in;
}

// Lets a suspended thread start once its suspend count is zero.
class ResumeGate : public KernelObject {
 public:
  explicit ResumeGate(Thread& thread) : thread_(thread) {}
  const char* kind() const override { return "resume gate"; }
  bool is_waitable() const override { return true; }
  bool can_acquire(const Thread&) const override { return thread_.suspend_count == 0; }

 private:
  Thread& thread_;
};

std::map<Thread*, std::shared_ptr<ResumeGate>>& gates() {
  static auto* map = new std::map<Thread*, std::shared_ptr<ResumeGate>>;
  return *map;
}

void run_thread(ThreadRef thread, std::function<DWORD()> body) {
  current_thread.thread = thread;
  current_record = thread.get();
  DWORD code = 0;
  try {
    std::shared_ptr<ResumeGate> gate;
    {
      KernelGuard guard(kernel_lock());
      auto found = gates().find(thread.get());
      if (found != gates().end()) gate = found->second;
    }
    if (gate) {
      KernelObject* objects[] = {gate.get()};
      wait_for_objects(objects, false, INFINITE);
      KernelGuard guard(kernel_lock());
      gates().erase(thread.get());
    }
    code = body();
  } catch (const ThreadExitRequest& request) {
    code = request.exit_code;
  }
  // A thread's end by return, ExitThread or termination: the platform's ExitThread either way.
  trace_call("ExitThread", [&] { return trace_number(code); });
  ProcessRef process = thread->process;
  bool last_of_ended_process = false;
  {
    KernelGuard guard(kernel_lock());
    thread_finished(guard, *thread, code);
    --process->running_threads;
    process->threads_stopped.notify_all();
    // The process ended without waiting for this thread: its state goes with the last one.
    if (process->locals_await_last_thread && process->running_threads == 0) {
      process->locals_await_last_thread = false;
      last_of_ended_process = true;
    }
  }
  if (last_of_ended_process) destroy_process_locals(*process);
}

// A thread that ends by returning or by ExitThread tells the process's libraries; one that is
// terminated (itself or with its process) does not, as on the platform.
bool ends_orderly(const Thread& thread) {
  return !thread.terminate_requested && thread.process->exit_code == STILL_ACTIVE;
}

// The body of a thread made by CreateThread: the process's libraries hear of its start and end.
DWORD run_with_library_notices(LPTHREAD_START_ROUTINE start, LPVOID parameter) {
  notify_thread_event(DLL_THREAD_ATTACH);
  DWORD code = 0;
  try {
    code = start(parameter);
  } catch (const ThreadExitRequest&) {
    if (ends_orderly(Thread::current())) notify_thread_event(DLL_THREAD_DETACH);
    throw;
  }
  notify_thread_event(DLL_THREAD_DETACH);
  return code;
}

std::shared_ptr<Thread> lookup_thread(HANDLE handle) {
  auto thread = handle_lookup_as<Thread>(handle);
  if (!thread) SetLastError(ERROR_INVALID_HANDLE);
  return thread;
}

// Lock held. The thread behind a handle (the pseudo handle included), or null with the last
// error set; the handle table or the caller keeps it while the lock is held.
Thread* thread_of_handle_locked(HANDLE handle, Thread& self) {
  if (auto* thread = handle_lookup_of_kind_locked<Thread>(handle, &self, thread_kind)) return thread;
  SetLastError(ERROR_INVALID_HANDLE);
  return nullptr;
}

// The main thread's record, made on first use, and put into its thread-local slot. The slot
// holds it so that the thread is finished when its thread-local objects go at the exit.
Thread& main_thread_record() {
  if (current_pointer_of_main_thread == nullptr) {
    auto thread = std::make_shared<Thread>();
    current_pointer_of_main_thread = thread.get();
    new (main_thread_keeper) ThreadRef(thread);
    adopt_into_first_process(thread);
  }
  current_thread.thread = *std::launder(reinterpret_cast<ThreadRef*>(main_thread_keeper));
  return *current_pointer_of_main_thread;
}

}  // namespace

void forget_thread_local_record() {
  if (!is_main_thread()) return;
  current_thread.thread.reset();
  current_record = nullptr;
}

bool current_thread_released() { return record_released; }

__thread Thread* current_record [[gnu::tls_model("initial-exec")]] = nullptr;

Thread& Thread::current_without_record() {
  if (main_thread_slot_gone && is_main_thread()) return *current_pointer_of_main_thread;
  if (record_released) return released_thread_stand_in();
  if (!current_thread.thread) {
    if (is_main_thread()) {
      current_record = &main_thread_record();
      return *current_record;
    }
    auto thread = std::make_shared<Thread>();
    current_thread.thread = thread;
    adopt_into_first_process(thread);
  }
  current_record = current_thread.thread.get();
  return *current_record;
}

ThreadRef start_thread(const ProcessRef& process, std::function<DWORD()> body, bool suspended) {
  auto thread = std::make_shared<Thread>();
  thread->id = next_kernel_id();
  thread->process = process;
  thread->started_by_kernel = true;
  {
    KernelGuard guard(kernel_lock());
    register_thread(thread);
    ++process->live_threads;
    ++process->running_threads;
    scheduler_thread_added();
    if (suspended) {
      thread->suspend_count = 1;
      gates()[thread.get()] = std::make_shared<ResumeGate>(*thread);
    }
  }
  std::thread(run_thread, thread, std::move(body)).detach();
  return thread;
}

namespace {
std::atomic<int> thread_creation_failures{0};
}  // namespace

void fail_next_thread_creations(int count) { thread_creation_failures.store(count > 0 ? count : 0); }

// True when a failure that a test asked for is due; it is then used up.
bool take_thread_creation_failure() {
  int pending = thread_creation_failures.load();
  while (pending > 0) {
    if (thread_creation_failures.compare_exchange_weak(pending, pending - 1)) return true;
  }
  return false;
}

namespace {
uint32_t finished_threads = 0;  // lock held
}  // namespace

uint32_t finished_thread_count() { return finished_threads; }

void thread_finished(KernelGuard& guard, Thread& thread, DWORD exit_code) {
  if (thread.finished) return;
  thread.finished = true;
  ++finished_threads;
  if (!thread.terminate_requested) thread.exit_code = exit_code;
  abandon_mutexes(thread);
  unregister_thread(thread);
  thread.wake_waiters();
  // A thread ended from outside while it waits leaves its wait: counted as blocked but no
  // longer as live, it would let virtual time jump past every deadline while others still run.
  if (thread.pending_wait != nullptr) scheduler_complete(*thread.pending_wait, WAIT_TIMEOUT);
  --thread.process->live_threads;
  scheduler_thread_removed(guard);
}

}  // namespace host

using namespace host;

extern "C" {

DWORD WINAPI GetLastError(void) { return last_error; }
void WINAPI SetLastError(DWORD dwErrCode) { last_error = dwErrCode; }

HANDLE WINAPI CreateThread(LPSECURITY_ATTRIBUTES, DWORD, LPTHREAD_START_ROUTINE lpStartAddress,
                           LPVOID lpParameter, DWORD dwCreationFlags, LPDWORD lpThreadId) {
  host::trace_call("CreateThread");
  if (lpStartAddress == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (take_thread_creation_failure()) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  ThreadRef thread = start_thread(
      Thread::current().process, [=] { return run_with_library_notices(lpStartAddress, lpParameter); },
      (dwCreationFlags & CREATE_SUSPENDED) != 0);
  {
    KernelGuard guard(kernel_lock());
    thread->start_address = reinterpret_cast<uintptr_t>(lpStartAddress);
  }
  if (lpThreadId) *lpThreadId = thread->id;
  return handle_insert(thread);
}

DWORD WINAPI ResumeThread(HANDLE hThread) {
  auto thread = lookup_thread(hThread);
  if (!thread) return 0xFFFFFFFF;
  KernelGuard guard(kernel_lock());
  DWORD previous = thread->suspend_count;
  if (previous > 0 && --thread->suspend_count == 0) {
    auto found = gates().find(thread.get());
    if (found != gates().end()) found->second->wake_waiters();
  }
  return previous;
}

// A running thread cannot be stopped from outside here; only a thread that has not yet
// started (created suspended) is held back by its suspend count.
DWORD WINAPI SuspendThread(HANDLE hThread) {
  auto thread = lookup_thread(hThread);
  if (!thread) return 0xFFFFFFFF;
  KernelGuard guard(kernel_lock());
  return thread->suspend_count++;
}

void WINAPI ExitThread(DWORD dwExitCode) {
  Thread& self = Thread::current();
  if (self.started_by_kernel) throw ThreadExitRequest{dwExitCode};
  {
    KernelGuard guard(kernel_lock());
    thread_finished(guard, self, dwExitCode);
  }
  pthread_exit(nullptr);
}

// The thread is finished at once (its handle is signalled); its Linux thread stops at its
// next wait, since code cannot be interrupted safely at any point.
BOOL WINAPI TerminateThread(HANDLE hThread, DWORD dwExitCode) {
  auto thread = lookup_thread(hThread);
  if (!thread) return FALSE;
  if (thread.get() == &Thread::current()) ExitThread(dwExitCode);
  KernelGuard guard(kernel_lock());
  if (thread->finished) return TRUE;
  thread->terminate_requested = true;
  thread->exit_code = dwExitCode;
  thread_finished(guard, *thread, dwExitCode);
  thread->wakeup.notify_all();
  return TRUE;
}

BOOL WINAPI GetExitCodeThread(HANDLE hThread, LPDWORD lpExitCode) {
  auto thread = lookup_thread(hThread);
  if (!thread || lpExitCode == nullptr) return FALSE;
  KernelGuard guard(kernel_lock());
  *lpExitCode = thread->finished ? thread->exit_code : STILL_ACTIVE;
  return TRUE;
}

// A priority is read and changed under one taking of the lock: a frequent call.
BOOL WINAPI CeSetThreadPriority(HANDLE hThread, int nPriority) {
  host::trace_call("CeSetThreadPriority", [&] { return host::trace_number(nPriority); });
  if (nPriority < 0 || nPriority > 255) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Thread& self = Thread::current();
  KernelGuard guard(kernel_lock());
  Thread* thread = thread_of_handle_locked(hThread, self);
  if (thread == nullptr) return FALSE;
  thread->priority = nPriority;
  return TRUE;
}

int WINAPI CeGetThreadPriority(HANDLE hThread) {
  Thread& self = Thread::current();
  KernelGuard guard(kernel_lock());
  Thread* thread = thread_of_handle_locked(hThread, self);
  return thread != nullptr ? thread->priority : THREAD_PRIORITY_ERROR_RETURN;
}

// The eight application priorities are the top of the 256 real-time levels: 248 to 255.
BOOL WINAPI SetThreadPriority(HANDLE hThread, int nPriority) {
  host::trace_call("SetThreadPriority", [&] { return host::trace_number(nPriority); });
  if (nPriority < THREAD_PRIORITY_TIME_CRITICAL || nPriority > THREAD_PRIORITY_IDLE) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return CeSetThreadPriority(hThread, 248 + nPriority);
}

int WINAPI GetThreadPriority(HANDLE hThread) {
  int level = CeGetThreadPriority(hThread);
  if (level == THREAD_PRIORITY_ERROR_RETURN) return level;
  return level >= 248 ? level - 248 : THREAD_PRIORITY_TIME_CRITICAL;
}

HANDLE WINAPI GetCurrentThread(void) { return reinterpret_cast<HANDLE>(0x41); }
DWORD WINAPI GetCurrentThreadId(void) { return Thread::current().id; }
HANDLE WINAPI GetCurrentProcess(void) { return reinterpret_cast<HANDLE>(0x42); }
DWORD WINAPI GetCurrentProcessId(void) { return Thread::current().process->id; }

}  // extern "C"

// Thread-local storage: a few dozen slots, as on the device.
namespace {
constexpr DWORD tls_slot_count = 64;
std::atomic<uint64_t> tls_in_use{0};
// Counts the allocations of each slot: a value set under an earlier allocation reads as null,
// so every thread sees a newly allocated slot empty, as on the platform.
std::atomic<uint32_t> tls_generations[tls_slot_count];
}  // namespace

extern "C" {

DWORD WINAPI TlsAlloc(void) {
  uint64_t used = tls_in_use.load();
  for (DWORD slot = 0; slot < tls_slot_count; ++slot) {
    uint64_t bit = uint64_t{1} << slot;
    if (used & bit) continue;
    if (tls_in_use.compare_exchange_strong(used, used | bit)) {
      tls_generations[slot].fetch_add(1);
      return slot;
    }
    slot = static_cast<DWORD>(-1);  // lost a race: start over with the new mask
  }
  SetLastError(ERROR_NO_MORE_ITEMS);
  return TLS_OUT_OF_INDEXES;
}

BOOL WINAPI TlsFree(DWORD dwTlsIndex) {
  if (dwTlsIndex >= tls_slot_count || !(tls_in_use.fetch_and(~(uint64_t{1} << dwTlsIndex)) &
                                        (uint64_t{1} << dwTlsIndex))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return TRUE;
}

LPVOID WINAPI TlsGetValue(DWORD dwTlsIndex) {
  if (dwTlsIndex >= tls_slot_count) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto& values = Thread::current().tls_values;
  auto found = values.find(dwTlsIndex);
  SetLastError(ERROR_SUCCESS);
  if (found == values.end() || found->second.first != tls_generations[dwTlsIndex].load()) return nullptr;
  return found->second.second;
}

BOOL WINAPI TlsSetValue(DWORD dwTlsIndex, LPVOID lpTlsValue) {
  if (dwTlsIndex >= tls_slot_count) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Thread::current().tls_values[dwTlsIndex] = {tls_generations[dwTlsIndex].load(), lpTlsValue};
  return TRUE;
}

}  // extern "C"
