// Tool help snapshots, taken from the process, thread and module tables.
#include "kernel/internal/call_trace.h"
#include "kernel/internal/modules.h"
#include "kernel/internal/thread.h"
#include "kernel/internal/snapshot_failures.h"

#include <tlhelp32.h>

#include <algorithm>

namespace host {
namespace {

struct ProcessRow {
  DWORD id;
  DWORD threads;
  std::u16string exe_file;
};

struct ThreadRow {
  DWORD id;
  DWORD owner;
  LONG priority;
};

class Snapshot : public KernelObject {
 public:
  const char* kind() const override { return "snapshot"; }
  std::vector<ProcessRow> processes;
  std::vector<ThreadRow> threads;
  std::vector<ModuleInfo> modules;
  DWORD module_owner = 0;
  size_t next_process = 0, next_thread = 0, next_module = 0;
};

std::u16string file_part(const std::u16string& path) {
  size_t slash = path.find_last_of(u'\\');
  return slash == std::u16string::npos ? path : path.substr(slash + 1);
}

template <size_t N>
void copy_text(TCHAR (&target)[N], const std::u16string& text) {
  size_t count = std::min(text.size(), N - 1);
  std::copy_n(text.begin(), count, target);
  target[count] = 0;
}

void take_processes(Snapshot& snapshot, bool with_threads) {
  KernelGuard guard(kernel_lock());
  for (const ProcessRef& process : all_processes()) {
    auto threads = threads_of(*process);
    snapshot.processes.push_back(
        {process->id, static_cast<DWORD>(threads.size()), file_part(process->image_path)});
    if (!with_threads) continue;
    for (const ThreadRef& thread : threads)
      snapshot.threads.push_back({thread->id, process->id, thread->priority});
  }
}

std::shared_ptr<Snapshot> lookup(HANDLE handle, DWORD size, DWORD expected) {
  auto snapshot = handle_lookup_as<Snapshot>(handle);
  if (!snapshot) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (size != expected) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return snapshot;
}

BOOL next_process(HANDLE handle, LPPROCESSENTRY32 entry, bool first) {
  if (entry == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto snapshot = lookup(handle, entry->dwSize, sizeof(PROCESSENTRY32));
  if (!snapshot) return FALSE;
  if (first) snapshot->next_process = 0;
  if (snapshot->next_process >= snapshot->processes.size()) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  const ProcessRow& row = snapshot->processes[snapshot->next_process++];
  *entry = PROCESSENTRY32{};
  entry->dwSize = sizeof(PROCESSENTRY32);
  entry->cntUsage = 1;
  entry->th32ProcessID = row.id;
  entry->cntThreads = row.threads;
  entry->pcPriClassBase = THREAD_PRIORITY_NORMAL;
  copy_text(entry->szExeFile, row.exe_file);
  return TRUE;
}

BOOL next_module(HANDLE handle, LPMODULEENTRY32 entry, bool first) {
  if (entry == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto snapshot = lookup(handle, entry->dwSize, sizeof(MODULEENTRY32));
  if (!snapshot) return FALSE;
  if (first) snapshot->next_module = 0;
  if (snapshot->next_module >= snapshot->modules.size()) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  const ModuleInfo& row = snapshot->modules[snapshot->next_module++];
  *entry = MODULEENTRY32{};
  entry->dwSize = sizeof(MODULEENTRY32);
  entry->th32ModuleID = static_cast<DWORD>(row.base);
  entry->th32ProcessID = snapshot->module_owner;
  entry->GlblcntUsage = 1;
  entry->ProccntUsage = 1;
  entry->modBaseAddr = reinterpret_cast<BYTE*>(row.base);
  entry->modBaseSize = static_cast<DWORD>(row.size);
  entry->hModule = row.handle;
  copy_text(entry->szModule, row.file_name);
  copy_text(entry->szExePath, row.device_path);
  return TRUE;
}

BOOL next_thread(HANDLE handle, LPTHREADENTRY32 entry, bool first) {
  if (entry == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto snapshot = lookup(handle, entry->dwSize, sizeof(THREADENTRY32));
  if (!snapshot) return FALSE;
  if (first) snapshot->next_thread = 0;
  if (snapshot->next_thread >= snapshot->threads.size()) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  const ThreadRow& row = snapshot->threads[snapshot->next_thread++];
  *entry = THREADENTRY32{};
  entry->dwSize = sizeof(THREADENTRY32);
  entry->cntUsage = 1;
  entry->th32ThreadID = row.id;
  entry->th32OwnerProcessID = row.owner;
  entry->tpBasePri = row.priority;
  return TRUE;
}

}  // namespace
}  // namespace host

using namespace host;

extern "C" {

HANDLE WINAPI CreateToolhelp32Snapshot(DWORD dwFlags, DWORD th32ProcessID) {
  host::trace_call("CreateToolhelp32Snapshot", [&] {
    return host::trace_hex(dwFlags) + " " + host::trace_number(th32ProcessID);
  });
  if (snapshot_should_fail()) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return INVALID_HANDLE_VALUE;
  }
  auto snapshot = std::make_shared<Snapshot>();
  if (dwFlags & (TH32CS_SNAPPROCESS | TH32CS_SNAPTHREAD))
    take_processes(*snapshot, (dwFlags & TH32CS_SNAPTHREAD) != 0);
  if (dwFlags & TH32CS_SNAPMODULE) {
    DWORD owner = th32ProcessID == 0 ? GetCurrentProcessId() : th32ProcessID;
    {
      KernelGuard guard(kernel_lock());
      if (!find_process(owner)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
      }
    }
    snapshot->module_owner = owner;
    for (const ModuleInfo& module : modules_of(owner))
      if (!module.is_program) snapshot->modules.push_back(module);
  }
  return handle_insert(snapshot);
}

BOOL WINAPI CloseToolhelp32Snapshot(HANDLE hSnapshot) { return CloseHandle(hSnapshot); }
BOOL WINAPI Process32First(HANDLE h, LPPROCESSENTRY32 e) { return next_process(h, e, true); }
BOOL WINAPI Process32Next(HANDLE h, LPPROCESSENTRY32 e) { return next_process(h, e, false); }
BOOL WINAPI Module32First(HANDLE h, LPMODULEENTRY32 e) { return next_module(h, e, true); }
BOOL WINAPI Module32Next(HANDLE h, LPMODULEENTRY32 e) { return next_module(h, e, false); }
BOOL WINAPI Thread32First(HANDLE h, LPTHREADENTRY32 e) { return next_thread(h, e, true); }
BOOL WINAPI Thread32Next(HANDLE h, LPTHREADENTRY32 e) { return next_thread(h, e, false); }

}  // extern "C"
