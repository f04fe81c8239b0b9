// The process table, CreateProcessW and the ending of processes.
#include "kernel/internal/call_trace.h"
#include "kernel/internal/modules.h"
#include "kernel/internal/thread.h"

#include <host/device_root.h>

#include <algorithm>
#include <atomic>
#include <chrono>

namespace host {
namespace {

struct ProcessTable {
  std::vector<ProcessRef> processes;  // live and ended, in creation order
  std::map<DWORD, std::weak_ptr<Thread>> threads;
  std::vector<std::function<void(Process&)>> end_hooks;
};

ProcessTable& table() {
  static auto* t = new ProcessTable;
  return *t;
}

std::atomic<DWORD> next_id{0x00010000};

ProcessRef make_process(std::u16string image_path, std::u16string command_line) {
  auto process = std::make_shared<Process>();
  process->id = next_kernel_id();
  process->image_path = std::move(image_path);
  process->command_line = std::move(command_line);
  return process;
}


std::u16string copy_string(LPCWSTR text) {
  if (text == nullptr) return {};
  const char16_t* end = text;
  while (*end) ++end;
  return std::u16string(text, end);
}

// The program named by CreateProcessW: a full device path, or a name looked up in \Windows,
// with ".exe" added when it has no extension.
std::u16string program_path(const std::u16string& name) {
  std::u16string path = name;
  size_t last_part = path.find_last_of(u'\\');
  std::u16string file = last_part == std::u16string::npos ? path : path.substr(last_part + 1);
  if (file.find(u'.') == std::u16string::npos) path += u".exe";
  if (path.empty() || path[0] != u'\\') path = u"\\Windows\\" + path;
  return path;
}

void run_end_hooks(Process& process) {
  std::vector<std::function<void(Process&)>> hooks;
  {
    KernelGuard guard(kernel_lock());
    hooks = table().end_hooks;
  }
  for (auto& hook : hooks) hook(process);
}

// A Linux thread cannot be stopped at any point: a terminated thread of the process runs on
// to its next wait. Its libraries' state and the process's memory go only once each has
// stopped, as on the platform, where the threads are gone before the process is cleaned up.
// A thread that never reaches a wait is not waited for beyond a safety limit: the process ends
// without it, but its process-local state, which that thread may still use, stays until the
// thread stops (the thread's end destroys it then). True when the caller destroys it now.
bool wait_for_threads_to_stop(Process& process) {
  constexpr auto safety_limit = std::chrono::seconds(5);
  Thread& self = Thread::current();
  int own = self.process.get() == &process && self.started_by_kernel ? 1 : 0;
  KernelGuard guard(kernel_lock());
  if (process.threads_stopped.wait_for(guard, safety_limit, [&] { return process.running_threads <= own; }))
    return true;
  process.locals_await_last_thread = true;
  return false;
}

}  // namespace

void destroy_process_locals(Process& process) {
  std::map<const void*, Process::LocalSlot> locals;
  {
    std::lock_guard guard(process.locals_lock);
    locals.swap(process.locals);
  }
  for (auto& [key, slot] : locals) slot.destroy(slot.value);
}

DWORD next_kernel_id() { return next_id.fetch_add(4); }

ProcessRef first_process() {
  static ProcessRef process = [] {
    auto p = make_process(u"\\Windows\\nk.exe", u"");
    KernelGuard guard(kernel_lock());
    table().processes.push_back(p);
    return p;
  }();
  return process;
}

namespace {
// Made while the library loads: callers that already hold the kernel lock (window creation)
// must never be the ones to make it.
[[maybe_unused]] const bool first_process_made_at_load = first_process() != nullptr;
}  // namespace

void adopt_into_first_process(const ThreadRef& thread) {
  ProcessRef process = first_process();
  thread->id = next_kernel_id();
  thread->process = process;
  KernelGuard guard(kernel_lock());
  register_thread(thread);
  ++process->live_threads;
  scheduler_thread_added();
}

void register_thread(const ThreadRef& thread) { table().threads[thread->id] = thread; }
void unregister_thread(const Thread& thread) { table().threads.erase(thread.id); }

ProcessRef find_process(DWORD id) {
  for (auto& process : table().processes)
    if (process->id == id && !process->exited) return process;
  return nullptr;
}

std::vector<ProcessRef> all_processes() {
  std::vector<ProcessRef> live;
  for (auto& process : table().processes)
    if (!process->exited) live.push_back(process);
  return live;
}

ThreadRef find_thread(DWORD id) {
  auto found = table().threads.find(id);
  return found == table().threads.end() ? nullptr : found->second.lock();
}

std::vector<ThreadRef> threads_of(const Process& process) {
  std::vector<ThreadRef> result;
  for (auto& [id, weak] : table().threads)
    if (auto thread = weak.lock(); thread && thread->process.get() == &process)
      result.push_back(thread);
  return result;
}

void on_process_end(std::function<void(Process&)> hook) {
  KernelGuard guard(kernel_lock());
  table().end_hooks.push_back(std::move(hook));
}

void end_process(const ProcessRef& process, DWORD exit_code, bool orderly) {
  {
    KernelGuard guard(kernel_lock());
    if (process->exited || process->exit_code != STILL_ACTIVE) return;
    process->exit_code = exit_code;
    process->ending_orderly = orderly;
    Thread* self = &Thread::current();
    for (auto& thread : threads_of(*process)) {
      if (thread.get() == self) continue;
      thread->terminate_requested = true;
      thread->exit_code = exit_code;
      thread_finished(guard, *thread, exit_code);
      thread->wakeup.notify_all();
    }
  }
  trace_call(orderly ? "ExitProcess" : "TerminateProcess",
             [&] { return trace_number(process->id) + " " + trace_number(exit_code); });
  bool stopped = wait_for_threads_to_stop(*process);
  run_end_hooks(*process);
  if (stopped) destroy_process_locals(*process);
  KernelGuard guard(kernel_lock());
  process->exited = true;
  process->wake_waiters();
}

ProcessRef start_builtin_process(std::u16string image_path, std::function<DWORD()> main) {
  ProcessRef process = make_process(std::move(image_path), u"");
  {
    KernelGuard guard(kernel_lock());
    table().processes.push_back(process);
  }
  start_thread(
      process,
      [process, main = std::move(main)]() -> DWORD {
        attach_injected_libraries();
        DWORD code = main();
        end_process(process, code);
        return code;
      },
      false);
  return process;
}

}  // namespace host

using namespace host;

extern "C" {

BOOL WINAPI CreateProcessW(LPCWSTR lpApplicationName, LPWSTR lpCommandLine, LPSECURITY_ATTRIBUTES,
                           LPSECURITY_ATTRIBUTES, BOOL, DWORD dwCreationFlags, LPVOID, LPCWSTR,
                           LPSTARTUPINFOW, LPPROCESS_INFORMATION lpProcessInformation) {
  host::trace_call("CreateProcessW", [&] {
    return host::trace_text(lpApplicationName) + " " + host::trace_text(lpCommandLine);
  });
  // As on the device, the command line holds only the arguments when a program is named.
  std::u16string arguments = copy_string(lpCommandLine);
  std::u16string name = copy_string(lpApplicationName);
  if (name.empty()) {
    size_t space = arguments.find(u' ');
    name = arguments.substr(0, space);
    arguments = space == std::u16string::npos ? u"" : arguments.substr(space + 1);
  }
  if (name.empty()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::u16string path = program_path(name);
  ProcessRef process = make_process(path, arguments);
  HMODULE image = open_program(path, process);
  if (image == nullptr) return FALSE;
  HOST_WINMAIN entry = program_entry(image);
  process->image = image;
  {
    KernelGuard guard(kernel_lock());
    table().processes.push_back(process);
  }
  ThreadRef main_thread = start_thread(
      process,
      [process, image, entry]() -> DWORD {
        attach_injected_libraries();
        if (!attach_module(image)) {
          end_process(process, ERROR_DLL_INIT_FAILED);
          return ERROR_DLL_INIT_FAILED;
        }
        std::u16string command_line = process->command_line;
        DWORD code = static_cast<DWORD>(
            entry(reinterpret_cast<HINSTANCE>(image), nullptr, command_line.data(), 5));
        end_process(process, code);
        return code;
      },
      (dwCreationFlags & CREATE_SUSPENDED) != 0);

  if (lpProcessInformation) {
    lpProcessInformation->hProcess = handle_insert(process);
    lpProcessInformation->hThread = handle_insert(main_thread);
    lpProcessInformation->dwProcessId = process->id;
    lpProcessInformation->dwThreadId = main_thread->id;
  }
  return TRUE;
}

HANDLE WINAPI OpenProcess(DWORD, BOOL, DWORD dwProcessId) {
  ProcessRef process;
  {
    KernelGuard guard(kernel_lock());
    process = find_process(dwProcessId);
  }
  if (!process) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return handle_insert(process);
}

BOOL WINAPI TerminateProcess(HANDLE hProcess, DWORD uExitCode) {
  auto process = handle_lookup_as<Process>(hProcess);
  if (!process) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  bool self = process == Thread::current().process;
  end_process(process, uExitCode, self);
  if (self) ExitThread(uExitCode);
  return TRUE;
}

BOOL WINAPI GetExitCodeProcess(HANDLE hProcess, LPDWORD lpExitCode) {
  auto process = handle_lookup_as<Process>(hProcess);
  if (!process || lpExitCode == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  KernelGuard guard(kernel_lock());
  *lpExitCode = process->exited ? process->exit_code : STILL_ACTIVE;
  return TRUE;
}

void WINAPI ExitProcess(UINT uExitCode) {
  end_process(Thread::current().process, uExitCode);
  ExitThread(uExitCode);
}

DWORD WINAPI GetProcessId(HANDLE hProcess) {
  auto process = handle_lookup_as<Process>(hProcess);
  if (!process) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return process->id;
}

}  // extern "C"
