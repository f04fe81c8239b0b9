// Patching the display driver's entry table inside the graphics process: the table is copied
// (the driver's own entries, which the hooks call, and a backup), the hooks go into a copy, and
// that copy is written over the table. Restoring writes the backup back. Faults while reading
// or writing the table leave it as it was.
#pragma once

#include <windows.h>
#include <winddi.h>

#include <stddef.h>
#include <stdint.h>

class DriverTablePatch {
 public:
  // Copies `length` bytes of the table at `address` into `driver_entries` (the hooks' way to
  // the driver, filled before any hook can run), puts every non-null entry of `hooks` within
  // that length into the patched copy and writes it over the table. A hook whose driver entry
  // is null and that is listed in `only_when_driver_has` stays out. False when already patched
  // or when reading or writing faulted (each logged); the table is then unchanged.
  bool patch(uintptr_t address, size_t length, const DRVENABLEDATA& hooks,
             const DRVENABLEDATA& only_when_driver_has, DRVENABLEDATA& driver_entries);
  // Writes the backup back over the table; false when not patched or when the write faulted.
  bool restore();
  bool is_patched() const { return patched_; }
  uintptr_t address() const { return address_; }

 private:
  uintptr_t address_ = 0;
  size_t length_ = 0;
  DRVENABLEDATA backup_{};
  DRVENABLEDATA patched_copy_{};
  bool patched_ = false;
};
