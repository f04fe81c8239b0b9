// Copying the driver's table out and the patched table in, with full process permissions and
// under guards.
#include "driver_table_patch.h"

#include <guarded_section.h>

#include <string.h>

#include "interceptor_log.h"

namespace {

constexpr DWORD all_processes = 0xFFFFFFFF;

// Runs the copy with every process's memory accessible, then puts the permissions back.
bool copy_with_permissions(void* to, const void* from, size_t length) {
  DWORD previous = SetProcPermissions(all_processes);
  bool copied = host::guarded([&] { memcpy(to, from, length); });
  SetProcPermissions(previous);
  return copied;
}

void** slots(DRVENABLEDATA& table) { return reinterpret_cast<void**>(&table); }
void* const* slots(const DRVENABLEDATA& table) { return reinterpret_cast<void* const*>(&table); }

}  // namespace

bool DriverTablePatch::patch(uintptr_t address, size_t length, const DRVENABLEDATA& hooks,
                             const DRVENABLEDATA& only_when_driver_has,
                             DRVENABLEDATA& driver_entries) {
  if (patched_ || length > sizeof(DRVENABLEDATA)) return false;
  DRVENABLEDATA original{};
  if (!copy_with_permissions(&original, reinterpret_cast<const void*>(address), length)) {
    interceptor_log("Reading orginal jump table failed\n");
    return false;
  }
  driver_entries = original;
  backup_ = original;
  patched_copy_ = original;
  for (size_t slot = 0; slot < length / sizeof(void*); ++slot) {
    if (slots(hooks)[slot] == nullptr) continue;
    if (slots(only_when_driver_has)[slot] != nullptr && slots(original)[slot] == nullptr) continue;
    slots(patched_copy_)[slot] = slots(hooks)[slot];
  }
  if (!copy_with_permissions(reinterpret_cast<void*>(address), &patched_copy_, length)) {
    interceptor_log("Patching jump table failed\n");
    copy_with_permissions(reinterpret_cast<void*>(address), &backup_, length);
    return false;
  }
  address_ = address;
  length_ = length;
  patched_ = true;
  return true;
}

bool DriverTablePatch::restore() {
  if (!patched_) return false;
  patched_ = false;
  // A table that no longer holds the hooks was given back or rewritten by its owner since:
  // writing the old entries into it would put stale addresses there.
  DRVENABLEDATA current{};
  if (!copy_with_permissions(&current, reinterpret_cast<const void*>(address_), length_) ||
      memcmp(&current, &patched_copy_, length_) != 0)
    return false;
  return copy_with_permissions(reinterpret_cast<void*>(address_), &backup_, length_);
}
