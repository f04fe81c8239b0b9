// Reading and writing another process's memory, and the kernel-mode switches around it.
// All simulated processes share one address space, so the only failure is memory that is
// not readable (or writable); the kernel tells us so through a pipe without a fault.
#include "kernel/internal/thread.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace host {
namespace {

constexpr size_t page_size = 4096;

// Copies through a pipe: write() reports EFAULT for an unreadable source and read() for an
// unwritable target, instead of raising a fault.
bool copy_checked(void* target, const void* source, size_t size) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  bool ok = true;
  auto* to = static_cast<char*>(target);
  const auto* from = static_cast<const char*>(source);
  while (ok && size > 0) {
    size_t chunk = std::min(size, page_size - (reinterpret_cast<uintptr_t>(from) % page_size));
    ok = write(fds[1], from, chunk) == static_cast<ssize_t>(chunk) &&
         read(fds[0], to, chunk) == static_cast<ssize_t>(chunk);
    from += chunk;
    to += chunk;
    size -= chunk;
  }
  close(fds[0]);
  close(fds[1]);
  return ok;
}

BOOL checked_transfer(HANDLE process, void* target, const void* source, DWORD size,
                      LPDWORD done) {
  if (done) *done = 0;
  if (!handle_lookup_as<Process>(process)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!copy_checked(target, source, size)) {
    SetLastError(ERROR_NOACCESS);
    return FALSE;
  }
  if (done) *done = size;
  return TRUE;
}

thread_local BOOL kernel_mode = FALSE;
thread_local DWORD permissions = 1;

}  // namespace
}  // namespace host

using namespace host;

extern "C" {

BOOL WINAPI ReadProcessMemory(HANDLE hProcess, LPCVOID lpBaseAddress, LPVOID lpBuffer, DWORD nSize,
                              LPDWORD lpNumberOfBytesRead) {
  return checked_transfer(hProcess, lpBuffer, lpBaseAddress, nSize, lpNumberOfBytesRead);
}

BOOL WINAPI WriteProcessMemory(HANDLE hProcess, LPVOID lpBaseAddress, LPCVOID lpBuffer, DWORD nSize,
                               LPDWORD lpNumberOfBytesWritten) {
  return checked_transfer(hProcess, lpBaseAddress, lpBuffer, nSize, lpNumberOfBytesWritten);
}

BOOL WINAPI SetKMode(BOOL fMode) {
  BOOL previous = kernel_mode;
  kernel_mode = fMode;
  return previous;
}

DWORD WINAPI SetProcPermissions(DWORD newperms) {
  DWORD previous = permissions;
  permissions = newperms;
  return previous;
}

DWORD WINAPI GetCurrentPermissions(void) { return permissions; }

}  // extern "C"
