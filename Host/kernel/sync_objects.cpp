// Events, semaphores and mutexes.
#include "kernel/internal/named_objects.h"
#include "kernel/internal/thread.h"

#include <cstring>

namespace host {
namespace {

// The kind texts of events and semaphores: a frequent call recognises one by this address,
// cheaper than a cast.
constexpr char event_kind[] = "event";
constexpr char semaphore_kind[] = "semaphore";

class Event final : public KernelObject {
 public:
  Event(bool manual, bool initial) : manual_reset(manual), signalled(initial) {}
  const char* kind() const override { return event_kind; }
  bool is_waitable() const override { return true; }
  bool can_acquire(const Thread&) const override { return signalled; }
  DWORD acquire(Thread&) override {
    if (!manual_reset) signalled = false;
    return 0;
  }
  bool manual_reset;
  bool signalled;
};

class Semaphore final : public KernelObject {
 public:
  Semaphore(LONG initial, LONG maximum) : count(initial), maximum(maximum) {}
  const char* kind() const override { return semaphore_kind; }
  bool is_waitable() const override { return true; }
  bool can_acquire(const Thread&) const override { return count > 0; }
  DWORD acquire(Thread&) override {
    --count;
    return 0;
  }
  LONG count;
  LONG maximum;
};

class Mutex : public KernelObject {
 public:
  const char* kind() const override { return "mutex"; }
  bool is_waitable() const override { return true; }
  bool can_acquire(const Thread& thread) const override {
    return owner == nullptr || owner == &thread;
  }
  DWORD acquire(Thread& thread) override {
    if (owner == &thread) {
      ++recursion;
      return 0;
    }
    owner = &thread;
    recursion = 1;
    thread.owned_mutexes.push_back(weak_from_this());
    bool was_abandoned = abandoned;
    abandoned = false;
    return was_abandoned ? WAIT_ABANDONED : 0;
  }
  Thread* owner = nullptr;
  int recursion = 0;
  bool abandoned = false;
};

std::u16string name_of(LPCWSTR name) {
  if (name == nullptr) return {};
  const char16_t* end = name;
  while (*end != 0) ++end;
  return std::u16string(name, end);
}

template <class T>
std::shared_ptr<T> lookup(HANDLE handle) {
  auto object = handle_lookup_as<T>(handle);
  if (!object) SetLastError(ERROR_INVALID_HANDLE);
  return object;
}

// Found and changed under one taking of the lock: setting and resetting events are frequent
// calls. No pseudo handle names an event.
BOOL change_event(HANDLE handle, bool signal, bool pulse) {
  KernelGuard guard(kernel_lock());
  auto* event = handle_lookup_of_kind_locked<Event>(handle, nullptr, event_kind);
  if (event == nullptr) {
    guard.unlock();
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  event->signalled = signal || pulse;
  if (event->signalled) event->wake_waiters();
  if (pulse) event->signalled = false;
  return TRUE;
}

}  // namespace

HANDLE create_or_open_named(LPCWSTR name, const char* kind,
                            const std::function<ObjectRef()>& make) {
  std::u16string key = name_of(name);
  ObjectRef object;
  DWORD error = ERROR_SUCCESS;
  {
    KernelGuard guard(kernel_lock());
    if (!key.empty()) object = named_object_find(key);
    if (object && std::strcmp(object->kind(), kind) != 0) {
      SetLastError(ERROR_INVALID_HANDLE);
      return nullptr;
    }
    if (object) {
      error = ERROR_ALREADY_EXISTS;
    } else {
      object = make();
      if (!key.empty()) {
        object->set_name(key);
        named_object_register(object);
      }
    }
  }
  HANDLE handle = handle_insert(object);
  SetLastError(error);
  return handle;
}

HANDLE open_named(LPCWSTR name, const char* kind) {
  std::u16string key = name_of(name);
  ObjectRef object;
  {
    KernelGuard guard(kernel_lock());
    if (!key.empty()) object = named_object_find(key);
  }
  if (!object || std::strcmp(object->kind(), kind) != 0) {
    SetLastError(key.empty() ? ERROR_INVALID_PARAMETER : ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  return handle_insert(object);
}

// Lock held: a finishing thread gives up the mutexes it still owns, which become abandoned.
void abandon_mutexes(Thread& thread) {
  for (auto& weak : thread.owned_mutexes) {
    auto mutex = std::static_pointer_cast<Mutex>(weak.lock());
    if (!mutex || mutex->owner != &thread) continue;
    mutex->owner = nullptr;
    mutex->recursion = 0;
    mutex->abandoned = true;
    mutex->wake_waiters();
  }
  thread.owned_mutexes.clear();
}

}  // namespace host

using namespace host;

extern "C" {

HANDLE WINAPI CreateEventW(LPSECURITY_ATTRIBUTES, BOOL bManualReset, BOOL bInitialState,
                           LPCWSTR lpName) {
  return create_or_open_named(lpName, event_kind, [&] {
    return std::make_shared<Event>(bManualReset != FALSE, bInitialState != FALSE);
  });
}

HANDLE WINAPI OpenEventW(DWORD, BOOL, LPCWSTR lpName) { return open_named(lpName, event_kind); }

BOOL WINAPI SetEvent(HANDLE hEvent) { return change_event(hEvent, true, false); }
BOOL WINAPI ResetEvent(HANDLE hEvent) { return change_event(hEvent, false, false); }
BOOL WINAPI PulseEvent(HANDLE hEvent) { return change_event(hEvent, false, true); }

HANDLE WINAPI CreateSemaphoreW(LPSECURITY_ATTRIBUTES, LONG lInitialCount, LONG lMaximumCount,
                               LPCWSTR lpName) {
  if (lMaximumCount <= 0 || lInitialCount < 0 || lInitialCount > lMaximumCount) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return create_or_open_named(lpName, semaphore_kind, [&] {
    return std::make_shared<Semaphore>(lInitialCount, lMaximumCount);
  });
}

HANDLE WINAPI OpenSemaphoreW(DWORD, BOOL, LPCWSTR lpName) {
  return open_named(lpName, semaphore_kind);
}

BOOL WINAPI ReleaseSemaphore(HANDLE hSemaphore, LONG lReleaseCount, LPLONG lpPreviousCount) {
  // Found and released under one taking of the lock: a lock's release is a frequent call. No
  // pseudo handle names a semaphore.
  KernelGuard guard(kernel_lock());
  auto* semaphore = handle_lookup_of_kind_locked<Semaphore>(hSemaphore, nullptr, semaphore_kind);
  DWORD error = 0;
  if (semaphore == nullptr)
    error = ERROR_INVALID_HANDLE;
  else if (lReleaseCount <= 0)
    error = ERROR_INVALID_PARAMETER;
  else if (lReleaseCount > semaphore->maximum - semaphore->count)
    error = ERROR_TOO_MANY_POSTS;
  if (error != 0) {
    guard.unlock();
    SetLastError(error);
    return FALSE;
  }
  if (lpPreviousCount) *lpPreviousCount = semaphore->count;
  semaphore->count += lReleaseCount;
  semaphore->wake_waiters();
  return TRUE;
}

HANDLE WINAPI CreateMutexW(LPSECURITY_ATTRIBUTES, BOOL bInitialOwner, LPCWSTR lpName) {
  bool created = false;
  HANDLE handle = create_or_open_named(lpName, "mutex", [&] {
    created = true;
    return std::make_shared<Mutex>();
  });
  // The creator owns a new mutex when asked; opening an existing one never takes it.
  if (handle && created && bInitialOwner) {
    DWORD error = GetLastError();
    WaitForSingleObject(handle, 0);
    SetLastError(error);
  }
  return handle;
}

BOOL WINAPI ReleaseMutex(HANDLE hMutex) {
  auto mutex = lookup<Mutex>(hMutex);
  if (!mutex) return FALSE;
  Thread& self = Thread::current();
  KernelGuard guard(kernel_lock());
  if (mutex->owner != &self) {
    SetLastError(ERROR_NOT_OWNER);
    return FALSE;
  }
  if (--mutex->recursion == 0) {
    mutex->owner = nullptr;
    mutex->wake_waiters();
  }
  return TRUE;
}

}  // extern "C"
