// The handle table and the name space of named kernel objects.
#include "kernel/internal/object.h"
#include "kernel/internal/call_trace.h"
#include "kernel/internal/thread.h"
#include "kernel/internal/unicode_text.h"

#include <host/handle_table.h>

#include <algorithm>
#include <cstdio>
#include <unordered_map>

namespace host {

__thread bool kernel_lock_held [[gnu::tls_model("initial-exec")]] = false;
constinit KernelMutex the_kernel_lock;

void KernelMutex::wait(FutexCondition& condition) {
  kernel_lock_held = false;
  condition.wait(mutex_);
  kernel_lock_held = true;
}

void KernelMutex::wait_for(FutexCondition& condition, std::chrono::milliseconds time) {
  kernel_lock_held = false;
  condition.wait_for(mutex_, time);
  kernel_lock_held = true;
}

KernelObject::~KernelObject() = default;
bool KernelObject::can_acquire(const Thread&) const { return false; }
DWORD KernelObject::acquire(Thread&) { return 0; }

namespace {

// Handle values as the platform hands them out: small multiples of four, never the
// pseudo handles of the current thread and process.
constexpr uintptr_t first_handle_value = 0x1000;
const HANDLE current_thread_pseudo = reinterpret_cast<HANDLE>(0x41);
const HANDLE current_process_pseudo = reinterpret_cast<HANDLE>(0x42);

// Each handle keeps the process that opened it, for the table tests read (host/handle_table.h).
struct HandleEntry {
  ObjectRef object;
  DWORD owner;
};

struct HandleTable {
  std::unordered_map<uintptr_t, HandleEntry> entries;
  uintptr_t next = first_handle_value;
  // The entries found lately, one place for each run of handle values: a thread that waits,
  // signals and releases asks for the same few handles again and again. An entry stays where it
  // is until it is erased, which forgets it here.
  struct Recent {
    uintptr_t value = 0;
    HandleEntry* entry = nullptr;
  };
  static constexpr size_t recent_places = 16;
  Recent recent[recent_places];

  static size_t place_of(uintptr_t value) { return (value / 4) % recent_places; }

  // Lock held. The entry of a handle value, or null.
  HandleEntry* find(uintptr_t value) {
    Recent& place = recent[place_of(value)];
    if (place.value == value && place.entry != nullptr) return place.entry;
    auto found = entries.find(value);
    if (found == entries.end()) return nullptr;
    place = Recent{value, &found->second};
    return place.entry;
  }

  // Lock held. Erases an entry, forgetting it first.
  std::unordered_map<uintptr_t, HandleEntry>::iterator erase(
      std::unordered_map<uintptr_t, HandleEntry>::iterator entry) {
    Recent& place = recent[place_of(entry->first)];
    if (place.entry == &entry->second) place = Recent{};
    return entries.erase(entry);
  }
};

// Inline: every look-up asks.
[[gnu::always_inline]] inline HandleTable& handles() {
  static auto* table = new HandleTable;
  return *table;
}

std::unordered_map<std::u16string, std::weak_ptr<KernelObject>>& names() {
  static auto* map = new std::unordered_map<std::u16string, std::weak_ptr<KernelObject>>;
  return *map;
}

DWORD current_process_id() {
  const Thread& self = Thread::current();
  return self.process ? self.process->id : 0;
}

}  // namespace

HANDLE handle_insert(ObjectRef object) {
  DWORD owner = current_process_id();
  std::lock_guard guard(kernel_lock());
  auto& table = handles();
  while (table.entries.count(table.next) != 0) table.next += 4;
  uintptr_t value = table.next;
  table.next += 4;
  if (table.next >= 0x7FFFFFF0) table.next = first_handle_value;
  table.entries.emplace(value, HandleEntry{std::move(object), owner});
  return reinterpret_cast<HANDLE>(value);
}

ObjectRef handle_lookup(HANDLE handle) {
  if (handle == current_thread_pseudo) {
    Thread& self = Thread::current();
    return self.shared_from_this();
  }
  if (handle == current_process_pseudo) return Thread::current().process;
  std::lock_guard guard(kernel_lock());
  HandleEntry* entry = handles().find(reinterpret_cast<uintptr_t>(handle));
  return entry != nullptr ? entry->object : nullptr;
}

KernelObject* handle_lookup_locked(HANDLE handle, Thread* self) {
  if (handle == current_thread_pseudo) return self;
  if (handle == current_process_pseudo) return self != nullptr ? self->process.get() : nullptr;
  HandleEntry* entry = handles().find(reinterpret_cast<uintptr_t>(handle));
  return entry != nullptr ? entry->object.get() : nullptr;
}

bool handle_close(HANDLE handle) {
  if (handle == current_thread_pseudo || handle == current_process_pseudo) return true;
  ObjectRef released;  // destroyed after the lock is given back
  {
    std::lock_guard guard(kernel_lock());
    auto& table = handles();
    auto found = table.entries.find(reinterpret_cast<uintptr_t>(handle));
    if (found == table.entries.end()) return false;
    released = std::move(found->second.object);
    table.erase(found);
  }
  // The close of a named object (a shared block, an instance check) marks a program's step.
  if (!released->name().empty())
    trace_call("CloseHandle", [&] { return text::utf8_from_utf16(released->name()); });
  return true;
}

ObjectRef named_object_find(const std::u16string& name) {
  auto& map = names();
  auto found = map.find(name);
  if (found == map.end()) return nullptr;
  ObjectRef object = found->second.lock();
  if (!object) map.erase(found);
  return object;
}

void named_object_register(const ObjectRef& object) { names()[object->name()] = object; }

std::vector<OpenHandle> open_handles_of(DWORD process_id) {
  std::vector<OpenHandle> result;
  {
    std::lock_guard guard(kernel_lock());
    for (const auto& [value, entry] : handles().entries)
      if (entry.owner == process_id)
        result.push_back({reinterpret_cast<HANDLE>(value), entry.owner, entry.object->kind(),
                          entry.object->name()});
  }
  std::sort(result.begin(), result.end(), [](const OpenHandle& a, const OpenHandle& b) {
    return reinterpret_cast<uintptr_t>(a.handle) < reinterpret_cast<uintptr_t>(b.handle);
  });
  return result;
}

size_t close_handles_of(DWORD process_id) {
  std::vector<ObjectRef> released;  // destroyed after the lock is given back
  {
    std::lock_guard guard(kernel_lock());
    auto& table = handles();
    for (auto entry = table.entries.begin(); entry != table.entries.end();) {
      if (entry->second.owner != process_id) {
        ++entry;
        continue;
      }
      released.push_back(std::move(entry->second.object));
      entry = table.erase(entry);
    }
  }
  return released.size();
}

std::vector<OpenHandle> named_objects_of(DWORD process_id) {
  std::vector<OpenHandle> result = open_handles_of(process_id);
  std::erase_if(result, [](const OpenHandle& handle) { return handle.name.empty(); });
  return result;
}

std::vector<std::u16string> named_objects() {
  std::vector<std::u16string> result;
  {
    std::lock_guard guard(kernel_lock());
    for (const auto& [name, object] : names())
      if (!object.expired()) result.push_back(name);
  }
  std::sort(result.begin(), result.end());
  return result;
}

std::string describe(const OpenHandle& handle) {
  char value[16];
  snprintf(value, sizeof value, "0x%x",
           static_cast<unsigned>(reinterpret_cast<uintptr_t>(handle.handle)));
  std::string text = handle.kind;
  if (!handle.name.empty()) text += " '" + text::utf8_from_utf16(handle.name) + "'";
  return text + " (" + value + ")";
}

}  // namespace host

using namespace host;

extern "C" {

BOOL WINAPI CloseHandle(HANDLE hObject) {
  if (!handle_close(hObject)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}

BOOL WINAPI DuplicateHandle(HANDLE, HANDLE hSource, HANDLE, LPHANDLE lpTarget, DWORD, BOOL,
                            DWORD dwOptions) {
  ObjectRef object = handle_lookup(hSource);
  if (!object || lpTarget == nullptr) {
    SetLastError(object ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return FALSE;
  }
  *lpTarget = handle_insert(object);
  if (dwOptions & DUPLICATE_CLOSE_SOURCE) handle_close(hSource);
  return TRUE;
}

}  // extern "C"
