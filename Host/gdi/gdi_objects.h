// The table of graphics objects (regions now; pens, brushes, fonts and bitmaps later) behind
// HGDIOBJ handles, and the one lock that guards the objects' state.
#pragma once

#include <memory>
#include <mutex>

#include "gdi/gdi_windows.h"
#include "kernel/internal/futex_lock.h"

namespace host::gdi {

// Every graphics call that reads or changes an object holds this lock. It is recursive so
// that a drawing call holding it may look objects up through the table. Constant-initialised
// and never destroyed: it needs no guard of a first use, and threads may still take it while
// the program exits.
extern constinit RecursiveFutexLock the_gdi_lock;
inline RecursiveFutexLock& gdi_lock() { return the_gdi_lock; }
using GdiGuard = std::lock_guard<RecursiveFutexLock>;

class GdiObject {
 public:
  virtual ~GdiObject() = default;
  // The OBJ_* kind that GetObjectType reports.
  virtual DWORD object_type() const = 0;
  // Stock objects stay in the table: DeleteObject succeeds on them and keeps them.
  virtual bool is_stock() const { return false; }
  // GetObjectW: writes the object's description (LOGPEN, BITMAP, ...) when `buffer` is given
  // and returns the bytes written, or the bytes needed for a null buffer; 0 when the kind
  // has no description.
  virtual int describe(int size, void* buffer) const {
    (void)size;
    (void)buffer;
    return 0;
  }
};

using GdiObjectRef = std::shared_ptr<GdiObject>;

// Handles are 32-bit values of their own range, never shared with kernel handles, and not
// reused until the range wraps. Each takes the lock itself.
HGDIOBJ gdi_insert(GdiObjectRef object);
GdiObjectRef gdi_lookup(HGDIOBJ handle);
// The caller holds gdi_lock: the object, valid while the lock is held, or null.
GdiObject* gdi_find_locked(HGDIOBJ handle);
bool gdi_remove(HGDIOBJ handle);  // false when the handle is not in the table

template <class T>
std::shared_ptr<T> gdi_lookup_as(HGDIOBJ handle) {
  return std::dynamic_pointer_cast<T>(gdi_lookup(handle));
}

}  // namespace host::gdi
