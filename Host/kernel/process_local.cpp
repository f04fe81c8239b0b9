// Per-process instances of library state (ProcessLocal<T>).
#include "kernel/internal/thread.h"

#include <host/process_local.h>

using namespace host;

extern "C" {

void* host_process_local(const void* key, HOST_LOCAL_CREATE create, HOST_LOCAL_DESTROY destroy) {
  Process& process = *Thread::current().process;
  {
    std::lock_guard guard(process.locals_lock);
    auto found = process.locals.find(key);
    if (found != process.locals.end()) return found->second.value;
  }
  // Made without the lock: a constructor may itself use process-local state.
  void* made = create();
  std::lock_guard guard(process.locals_lock);
  auto [slot, inserted] = process.locals.emplace(key, Process::LocalSlot{made, destroy});
  if (!inserted) destroy(made);
  return slot->second.value;
}

void host_process_local_release(const void* key) {
  std::vector<ProcessRef> processes;
  {
    KernelGuard guard(kernel_lock());
    processes = all_processes();
  }
  for (auto& process : processes) {
    Process::LocalSlot slot{nullptr, nullptr};
    {
      std::lock_guard guard(process->locals_lock);
      auto found = process->locals.find(key);
      if (found == process->locals.end()) continue;
      slot = found->second;
      process->locals.erase(found);
    }
    slot.destroy(slot.value);
  }
}

}  // extern "C"
