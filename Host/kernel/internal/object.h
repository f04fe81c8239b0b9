// Kernel objects behind handles, and the one lock that guards their state.
// Other host areas derive their objects (files, mappings, message queues) from KernelObject.
#pragma once

#include <windows.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "kernel/internal/futex_lock.h"
#include "memory/internal/host_allocator.h"

namespace host {

class Thread;
struct WaitBlock;

// Whether the calling thread holds the kernel lock. Plain data in the static thread-local
// block: read inline without a call, and still readable while the thread's other thread-local
// objects are destroyed.
extern __thread bool kernel_lock_held [[gnu::tls_model("initial-exec")]];

// The kernel lock: a mutex that knows whether the calling thread holds it. The kernel's own
// allocations under the lock may reach a program's replaced global allocator, which may sleep;
// such a sleep must not take the lock again. Inline, as every kernel call takes it.
class KernelMutex {
 public:
  constexpr KernelMutex() = default;
  void lock() {
    mutex_.lock();
    kernel_lock_held = true;
  }
  bool try_lock() {
    if (!mutex_.try_lock()) return false;
    kernel_lock_held = true;
    return true;
  }
  void unlock() {
    kernel_lock_held = false;
    mutex_.unlock();
  }
  // True when the calling thread holds the lock.
  static bool held_by_caller() { return kernel_lock_held; }

  // The caller holds the lock: gives it up while waiting on `condition` and holds it again
  // after.
  void wait(FutexCondition& condition);
  void wait_for(FutexCondition& condition, std::chrono::milliseconds time);

 private:
  FutexLock mutex_;
};

// Every change of a waitable object's state happens under this lock. Constant-initialised and
// never destroyed (its destruction is trivial): threads may still take it while the program
// exits, and it needs no guard of a first use.
extern constinit KernelMutex the_kernel_lock;
static_assert(std::is_trivially_destructible_v<KernelMutex>);
inline KernelMutex& kernel_lock() { return the_kernel_lock; }
using KernelGuard = std::unique_lock<KernelMutex>;

class KernelObject : public std::enable_shared_from_this<KernelObject> {
 public:
  virtual ~KernelObject();
  // Type tag for handle look-ups that must reject other kinds.
  virtual const char* kind() const = 0;

  // Waiting: an object is waitable when can_acquire may ever say yes.
  virtual bool is_waitable() const { return false; }
  // Lock held. True when a wait on this object by `thread` would be satisfied now.
  virtual bool can_acquire(const Thread& thread) const;
  // Lock held, can_acquire was true: take the object (reset an auto event, count a
  // semaphore down, own a mutex). Returns WAIT_ABANDONED for an abandoned mutex, else 0.
  virtual DWORD acquire(Thread& thread);

  // Lock held. Call after any change that may let waiters through.
  void wake_waiters();

  const std::u16string& name() const { return name_; }
  void set_name(std::u16string name) { name_ = std::move(name); }

  // Lock held; in arrival order. Grows in a wait, so never through the program's heap.
  std::vector<WaitBlock*, HostAllocator<WaitBlock*>> waiters;

 private:
  std::u16string name_;
};

using ObjectRef = std::shared_ptr<KernelObject>;

// Handles: 32-bit values valid in every simulated process.
HANDLE handle_insert(ObjectRef object);
ObjectRef handle_lookup(HANDLE handle);  // resolves the current thread and process pseudo handles
// The same with the lock held, `self` being the calling thread's record (null: the pseudo handles
// name nothing); the object stays alive while the lock is held (the handle table keeps it).
KernelObject* handle_lookup_locked(HANDLE handle, Thread* self);
// Lock held: the object behind a handle when it is of `kind` (compared by the kind text's
// address), or null.
template <class T>
T* handle_lookup_of_kind_locked(HANDLE handle, Thread* self, const char* kind) {
  KernelObject* object = handle_lookup_locked(handle, self);
  return object != nullptr && object->kind() == kind ? static_cast<T*>(object) : nullptr;
}
bool handle_close(HANDLE handle);
template <class T>
std::shared_ptr<T> handle_lookup_as(HANDLE handle) {
  return std::dynamic_pointer_cast<T>(handle_lookup(handle));
}

// The one name space of named objects across all simulated processes. Names compare exactly
// as the platform does for kernel objects (case-sensitive). Lock held for both.
ObjectRef named_object_find(const std::u16string& name);
void named_object_register(const ObjectRef& object);  // object->name() must be set and free

// Waits for any (or all) of `objects`; lock not held by the caller.
// Returns WAIT_OBJECT_0 + i, WAIT_ABANDONED_0 + i, WAIT_TIMEOUT.
DWORD wait_for_objects(std::span<KernelObject* const> objects, bool wait_all, DWORD timeout_ms);
// The same with the kernel lock already held through `guard` (it is released while blocked).
DWORD wait_for_objects_locked(KernelGuard& guard, std::span<KernelObject* const> objects,
                              bool wait_all, DWORD timeout_ms);

}  // namespace host
