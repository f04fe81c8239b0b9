#include "gdi/gdi_objects.h"

#include <type_traits>
#include <unordered_map>

namespace host::gdi {
namespace {

// Handle values: a marker in the top bits, a serial number below, the low two bits clear.
constexpr uint32_t kHandleMarker = 0x40000000u;
constexpr uint32_t kSerialMask = 0x0FFFFFFFu;
constexpr uint32_t kFirstSerial = 0x100;

struct ObjectTable {
  std::unordered_map<uint32_t, GdiObjectRef> objects;
  // Serials start past the values (COLOR_x + 1) that FillRect takes in place of a brush.
  uint32_t next_serial = kFirstSerial;
};

ObjectTable& table() {
  static ObjectTable instance;
  return instance;
}

// Lock held. The table's entry of a handle, or null.
const GdiObjectRef* find_entry(ObjectTable& t, HGDIOBJ handle) {
  auto it = t.objects.find(gdi_handle_value(handle));
  return it != t.objects.end() ? &it->second : nullptr;
}

}  // namespace

constinit RecursiveFutexLock the_gdi_lock;
static_assert(std::is_trivially_destructible_v<RecursiveFutexLock>);

HGDIOBJ gdi_insert(GdiObjectRef object) {
  GdiGuard guard(gdi_lock());
  ObjectTable& t = table();
  uint32_t value;
  do {
    value = kHandleMarker | ((t.next_serial & kSerialMask) << 2);
    t.next_serial = (t.next_serial + 1) & kSerialMask;
    if (t.next_serial == 0) t.next_serial = kFirstSerial;
  } while (t.objects.count(value) != 0);
  t.objects.emplace(value, std::move(object));
  return reinterpret_cast<HGDIOBJ>(static_cast<uintptr_t>(value));
}

GdiObjectRef gdi_lookup(HGDIOBJ handle) {
  GdiGuard guard(gdi_lock());
  const GdiObjectRef* entry = find_entry(table(), handle);
  return entry != nullptr ? *entry : nullptr;
}

constinit RecentObject recent_objects[recent_object_places];

GdiObject* gdi_search_locked(HGDIOBJ handle) {
  const GdiObjectRef* entry = find_entry(table(), handle);
  if (entry == nullptr) return nullptr;
  GdiObject* object = entry->get();
  if (object == nullptr) return nullptr;
  recent_objects[recent_place_index(gdi_handle_value(handle))] =
      RecentObject{gdi_handle_value(handle), object, object->object_type()};
  return object;
}

bool gdi_remove(HGDIOBJ handle) {
  GdiObjectRef doomed;  // destroyed after the lock is released
  GdiGuard guard(gdi_lock());
  ObjectTable& t = table();
  auto it = t.objects.find(gdi_handle_value(handle));
  if (it == t.objects.end()) return false;
  RecentObject& place = recent_objects[recent_place_index(it->first)];
  if (place.value == it->first) place = RecentObject{};
  doomed = std::move(it->second);
  t.objects.erase(it);
  return true;
}

}  // namespace host::gdi

using host::gdi::gdi_lock;
using host::gdi::GdiGuard;

BOOL WINAPI DeleteObject(HGDIOBJ hObject) {
  GdiGuard guard(gdi_lock());
  host::gdi::GdiObjectRef object = host::gdi::gdi_lookup(hObject);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!object->is_stock()) host::gdi::gdi_remove(hObject);
  return TRUE;
}

DWORD WINAPI GetObjectType(HGDIOBJ h) {
  host::gdi::GdiObjectRef object = host::gdi::gdi_lookup(h);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return object->object_type();
}
