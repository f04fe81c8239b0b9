// Page protections of the platform and of the host.
#include "memory/internal/protection.h"

#include <sys/mman.h>

namespace host::memory {
namespace {

struct ProtectionEntry {
  DWORD platform;
  int host;
};

// x86 pages cannot be executable without being readable, so execute implies read.
constexpr ProtectionEntry kProtections[] = {
    {PAGE_NOACCESS, PROT_NONE},
    {PAGE_READONLY, PROT_READ},
    {PAGE_READWRITE, PROT_READ | PROT_WRITE},
    {PAGE_WRITECOPY, PROT_READ | PROT_WRITE},
    {PAGE_EXECUTE, PROT_READ | PROT_EXEC},
    {PAGE_EXECUTE_READ, PROT_READ | PROT_EXEC},
    {PAGE_EXECUTE_READWRITE, PROT_READ | PROT_WRITE | PROT_EXEC},
    {PAGE_EXECUTE_WRITECOPY, PROT_READ | PROT_WRITE | PROT_EXEC},
};

const ProtectionEntry* find_entry(DWORD protect) {
  const DWORD base = protect & ~DWORD(PAGE_NOCACHE);
  for (const ProtectionEntry& entry : kProtections) {
    if (entry.platform == base) return &entry;
  }
  return nullptr;
}

}  // namespace

// FIXME: PAGE_GUARD (a one-shot access alarm) is refused until something needs it.
bool is_valid_protection(DWORD protect) { return find_entry(protect) != nullptr; }

int host_protection(DWORD protect) {
  const ProtectionEntry* entry = find_entry(protect);
  return entry != nullptr ? entry->host : PROT_NONE;
}

DWORD platform_protection(bool read, bool write, bool execute) {
  if (execute) {
    if (write) return PAGE_EXECUTE_READWRITE;
    return read ? PAGE_EXECUTE_READ : PAGE_EXECUTE;
  }
  if (write) return PAGE_READWRITE;
  return read ? PAGE_READONLY : PAGE_NOACCESS;
}

bool allows_read(DWORD protect) { return (host_protection(protect) & PROT_READ) != 0; }

bool allows_write(DWORD protect) { return (host_protection(protect) & PROT_WRITE) != 0; }

}  // namespace host::memory
