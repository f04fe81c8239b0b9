// Simulated threads and processes as the kernel keeps them.
#pragma once

#include "kernel/internal/object.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace host {

class Process;

// A pending wait of one thread. Completed (done) by whoever satisfies it: a signalling
// thread, the clock (time-out), or the waiting thread itself on a real-clock time-out.
struct WaitBlock {
  Thread* thread = nullptr;
  std::span<KernelObject* const> objects;
  bool wait_all = false;
  uint64_t deadline = UINT64_MAX;  // clock milliseconds; UINT64_MAX: none
  bool done = false;
  bool registered = false;  // lock held: on its objects' lists of waiters
  DWORD result = WAIT_TIMEOUT;
  // Lock held: the block's place in the clock's list of pending waits, in deadline order.
  bool listed = false;
  WaitBlock* earlier = nullptr;
  WaitBlock* later = nullptr;
};

// Thrown inside a thread (and caught by its start routine) to end it: ExitThread, or a
// wait entered by a thread whose process or self was terminated.
struct ThreadExitRequest {
  DWORD exit_code;
};

class Thread;

// The calling thread's record while it lives: plain data in the static thread-local block,
// read without a call into the dynamic loader.
extern __thread Thread* current_record [[gnu::tls_model("initial-exec")]];

// The kind text of threads: a frequent call recognises one by this address, cheaper than a cast.
inline constexpr char thread_kind[] = "thread";

class Thread : public KernelObject {
 public:
  const char* kind() const override { return thread_kind; }
  bool is_waitable() const override { return true; }
  bool can_acquire(const Thread&) const override { return finished; }

  // The calling thread's record; a thread the kernel did not start is adopted into the
  // first process on its first call. Inline while the record is known, as every kernel call
  // asks.
  static Thread& current() {
    if (Thread* record = current_record) return *record;
    return current_without_record();
  }

  DWORD id = 0;
  std::shared_ptr<Process> process;
  bool finished = false;        // lock held
  bool terminate_requested = false;
  DWORD exit_code = STILL_ACTIVE;
  int priority = THREAD_PRIORITY_NORMAL;
  DWORD suspend_count = 0;
  bool started_by_kernel = false;
  // Where CreateThread started it (0 for the others); lock held. A library that started a
  // thread still running stays in memory when its process lets it go.
  uintptr_t start_address = 0;
  FutexCondition wakeup;  // waited on through KernelMutex::wait, lock held
  WaitBlock* pending_wait = nullptr;
  // Thread-local storage by slot: the slot's allocation generation when set, and the value.
  std::map<DWORD, std::pair<uint32_t, void*>> tls_values;
  std::vector<std::weak_ptr<KernelObject>> owned_mutexes;  // lock held
  // State of the window system for this thread (its message queue), made on demand.
  std::shared_ptr<void> window_state;

 private:
  // The look-up when the slot is empty: adoption, the main thread at exit, a released thread.
  static Thread& current_without_record();
};

class Process : public KernelObject {
 public:
  const char* kind() const override { return "process"; }
  bool is_waitable() const override { return true; }
  bool can_acquire(const Thread&) const override { return exited; }

  DWORD id = 0;
  std::u16string image_path;    // device path of the program
  std::u16string command_line;
  HMODULE image = nullptr;      // the program's module
  bool exited = false;          // lock held
  DWORD exit_code = STILL_ACTIVE;
  int live_threads = 0;         // lock held
  // Threads of the process whose code still runs (a terminated thread runs on to its next
  // wait); lock held. The process's memory is freed only once they stopped.
  int running_threads = 0;
  std::condition_variable_any threads_stopped;  // waited on with the kernel lock
  // Set when the process ended while threads of it still ran past the safety limit: its
  // process-local state goes once the last of them stopped (lock held).
  bool locals_await_last_thread = false;
  // False when the process was terminated from outside: its libraries are not told.
  bool ending_orderly = true;

  struct LocalSlot {
    void* value;
    void (*destroy)(void*);
  };
  std::mutex locals_lock;
  std::map<const void*, LocalSlot> locals;
};

using ThreadRef = std::shared_ptr<Thread>;
using ProcessRef = std::shared_ptr<Process>;

// The first process, which owns every thread the kernel did not start (the host program,
// test bodies).
ProcessRef first_process();
ProcessRef find_process(DWORD id);          // lock held
std::vector<ProcessRef> all_processes();    // lock held; in creation order
ThreadRef find_thread(DWORD id);            // lock held
std::vector<ThreadRef> threads_of(const Process& process);  // lock held

// True once the calling thread has released its record at its very end (see Thread::current);
// its sleeps are then real ones and it waits on no object.
bool current_thread_released();

// Starts `body` on a new simulated thread of `process`. Returns the thread (not a handle).
ThreadRef start_thread(const ProcessRef& process, std::function<DWORD()> body, bool suspended);

// Starts a process of the platform itself (the graphics process "\Windows\gwes.exe", the
// shell) whose program is host code rather than a file: `main` runs on its first thread and
// the process ends when it returns.
ProcessRef start_builtin_process(std::u16string image_path, std::function<DWORD()> main);

// Lock held: a thread has ended (its body returned or it was terminated).
void thread_finished(KernelGuard& guard, Thread& thread, DWORD exit_code);
// Lock not held: ends every thread of a process and runs the process's clean-up. An orderly
// end (the program returned, ExitProcess) detaches its libraries; TerminateProcess does not.
void end_process(const ProcessRef& process, DWORD exit_code, bool orderly = true);
// Destroys the process's process-local state (its ProcessLocal instances); no thread of it may
// still run.
void destroy_process_locals(Process& process);
// Hooks run when a process ends (module detach, window clean-up); lock not held.
void on_process_end(std::function<void(Process&)> hook);

// Ids of threads and processes: one sequence, never reused.
DWORD next_kernel_id();
// Lock held: how many threads have finished so far; a change tells that one has.
uint32_t finished_thread_count();
// Lock held: the table of live threads by id.
void register_thread(const ThreadRef& thread);
void unregister_thread(const Thread& thread);

// Scheduler accounting for the virtual clock; lock held.
void scheduler_thread_added();
void scheduler_thread_removed(KernelGuard& guard);
void scheduler_block(KernelGuard& guard, WaitBlock& block);
void scheduler_complete(WaitBlock& block, DWORD result);

}  // namespace host
