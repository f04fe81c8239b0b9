// The table of graphics objects (regions now; pens, brushes, fonts and bitmaps later) behind
// HGDIOBJ handles, and the one lock that guards the objects' state.
#pragma once

#include <cstdint>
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
bool gdi_remove(HGDIOBJ handle);  // false when the handle is not in the table

// Lock held. The objects found lately, with their kind, in sixteen places chosen by the
// handle's value: the calls that read a device context's state and the escapes ask for the same
// few contexts again and again, and find them here inline. A place is emptied when its handle
// leaves the table.
struct RecentObject {
  uint32_t value = 0;
  GdiObject* object = nullptr;
  DWORD type = 0;  // object_type(), fixed for an object's life
};
inline constexpr size_t recent_object_places = 16;
extern constinit RecentObject recent_objects[recent_object_places];

inline uint32_t gdi_handle_value(HGDIOBJ handle) {
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(handle));
}
inline size_t recent_place_index(uint32_t value) { return (value >> 2) % recent_object_places; }
inline const RecentObject& recent_object_place(HGDIOBJ handle) {
  return recent_objects[recent_place_index(gdi_handle_value(handle))];
}
// The search behind gdi_find_locked; remembers what it found in the handle's place.
GdiObject* gdi_search_locked(HGDIOBJ handle);

// The caller holds gdi_lock: the object, valid while the lock is held, or null.
inline GdiObject* gdi_find_locked(HGDIOBJ handle) {
  const RecentObject& place = recent_object_place(handle);
  if (place.value == gdi_handle_value(handle) && place.object != nullptr) return place.object;
  return gdi_search_locked(handle);
}

template <class T>
std::shared_ptr<T> gdi_lookup_as(HGDIOBJ handle) {
  return std::dynamic_pointer_cast<T>(gdi_lookup(handle));
}

}  // namespace host::gdi
