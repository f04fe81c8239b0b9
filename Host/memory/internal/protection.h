// Page protections: checking the platform's values and translating them to the host's.
#pragma once

#include <windows.h>

namespace host::memory {

// One of the eight base protections, optionally with PAGE_NOCACHE.
bool is_valid_protection(DWORD protect);
// PROT_* bits for a valid platform protection.
int host_protection(DWORD protect);
// The platform protection of a host mapping with these permissions.
DWORD platform_protection(bool read, bool write, bool execute);
bool allows_read(DWORD protect);
bool allows_write(DWORD protect);

}  // namespace host::memory
