// Waiting on kernel objects: one path for every wait of the platform.
#include "kernel/internal/clock.h"
#include "kernel/internal/object.h"
#include "kernel/internal/thread.h"

#include <algorithm>
#include <chrono>
#include <span>
#include <thread>

namespace host {
namespace {

// Lock held. Takes the objects for `block` if its condition holds now.
bool try_satisfy(WaitBlock& block) {
  Thread& thread = *block.thread;
  auto& objects = block.objects;
  if (block.wait_all) {
    for (KernelObject* object : objects)
      if (!object->can_acquire(thread)) return false;
    DWORD result = WAIT_OBJECT_0;
    for (size_t i = 0; i < objects.size(); ++i)
      if (objects[i]->acquire(thread) == WAIT_ABANDONED && result == WAIT_OBJECT_0)
        result = WAIT_ABANDONED_0 + static_cast<DWORD>(i);
    block.result = result;
    return true;
  }
  for (size_t i = 0; i < objects.size(); ++i) {
    if (!objects[i]->can_acquire(thread)) continue;
    DWORD base = objects[i]->acquire(thread) == WAIT_ABANDONED ? WAIT_ABANDONED_0 : WAIT_OBJECT_0;
    block.result = base + static_cast<DWORD>(i);
    return true;
  }
  return false;
}

void register_waiter(WaitBlock& block) {
  for (KernelObject* object : block.objects) object->waiters.push_back(&block);
  block.registered = true;
}

// A block that a signal satisfied was taken off its objects' lists by the signalling thread:
// its waiter then has nothing to search for.
void unregister_waiter(WaitBlock& block) {
  if (!block.registered) return;
  for (KernelObject* object : block.objects) {
    auto& list = object->waiters;
    list.erase(std::remove(list.begin(), list.end(), &block), list.end());
  }
  block.registered = false;
}

void exit_if_terminated(Thread& self) {
  if (self.terminate_requested && self.started_by_kernel) throw ThreadExitRequest{self.exit_code};
}

// Lock held through `guard`. Blocks until the block is done, by a signal or a time-out.
void block_until_done(KernelGuard& guard, Thread& self, WaitBlock& block) {
  scheduler_block(guard, block);
  while (!block.done && !self.terminate_requested) {
    if (block.deadline == UINT64_MAX || clock::is_virtual()) {
      guard.mutex()->wait(self.wakeup);
      continue;
    }
    uint64_t now = clock::now_ms();
    if (now >= block.deadline) {
      scheduler_complete(block, WAIT_TIMEOUT);
      break;
    }
    guard.mutex()->wait_for(self.wakeup, std::chrono::milliseconds(block.deadline - now));
  }
  if (!block.done) scheduler_complete(block, WAIT_TIMEOUT);
}

// A wait the kernel cannot block in: by a thread past the release of its record (no longer
// simulated: neither counted nor woken by the clock), or from inside the kernel with its lock
// held (the kernel's allocation reached a program's allocator that sleeps). It only sleeps
// for real and cannot wait on objects.
bool cannot_block_here() { return current_thread_released() || KernelMutex::held_by_caller(); }

DWORD wait_outside_the_kernel(bool on_objects, DWORD timeout_ms) {
  if (on_objects) {
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
  }
  // Virtual time does not pass for it: a short real pause lets the holder of what it waits
  // for go on.
  DWORD pause_ms = clock::is_virtual() ? std::min<DWORD>(timeout_ms, 1) : timeout_ms;
  std::this_thread::sleep_for(std::chrono::milliseconds(pause_ms));
  return WAIT_TIMEOUT;
}

// Lock held. The objects behind the handles, or the error of the first handle that names no
// waitable object or (`wait_all`) repeats an earlier one.
DWORD find_waitable_objects(const HANDLE* handles, bool wait_all, Thread& self,
                            KernelObject** found, DWORD count) {
  for (DWORD i = 0; i < count; ++i) {
    KernelObject* object = handle_lookup_locked(handles[i], &self);
    if (object == nullptr || !object->is_waitable()) return ERROR_INVALID_HANDLE;
    if (wait_all && std::find(found, found + i, object) != found + i)
      return ERROR_INVALID_PARAMETER;
    found[i] = object;
  }
  return 0;
}

// Lock held. Whether try_satisfy would take the objects now, without taking them.
bool can_satisfy_now(const Thread& thread, std::span<KernelObject* const> objects, bool wait_all) {
  auto can_acquire = [&thread](const KernelObject* object) { return object->can_acquire(thread); };
  return wait_all ? std::all_of(objects.begin(), objects.end(), can_acquire)
                  : std::any_of(objects.begin(), objects.end(), can_acquire);
}

// Keeps the objects of a wait alive while the wait gives the lock up. The few objects of most
// waits are kept in place; more go to the host's heap (never the program's: filled under the
// lock).
class HeldObjects {
 public:
  void hold(KernelObject& object) {
    if (count_ < few)
      few_[count_++] = object.shared_from_this();
    else
      more_.push_back(object.shared_from_this());
  }

 private:
  static constexpr size_t few = 4;
  ObjectRef few_[few];
  size_t count_ = 0;
  std::vector<ObjectRef, HostAllocator<ObjectRef>> more_;
};

}  // namespace

void KernelObject::wake_waiters() {
  // Each satisfied waiter may change this object (an auto-reset event resets), so walk a
  // copy in arrival order and re-check each. The copy of the few waiters there usually are
  // stays on the stack: a signal allocates nothing.
  constexpr size_t few = 8;
  WaitBlock* on_stack[few];
  std::vector<WaitBlock*, HostAllocator<WaitBlock*>> many;
  std::span<WaitBlock* const> waiting;
  if (waiters.size() <= few) {
    std::copy(waiters.begin(), waiters.end(), on_stack);
    waiting = std::span<WaitBlock* const>(on_stack, waiters.size());
  } else {
    many = waiters;
    waiting = many;
  }
  for (WaitBlock* block : waiting) {
    if (block->done) continue;
    if (!try_satisfy(*block)) continue;
    unregister_waiter(*block);
    scheduler_complete(*block, block->result);
  }
}

DWORD wait_for_objects_locked(KernelGuard& guard, std::span<KernelObject* const> objects,
                              bool wait_all, DWORD timeout_ms) {
  Thread& self = Thread::current();
  exit_if_terminated(self);
  WaitBlock block;
  block.thread = &self;
  block.objects = objects;
  block.wait_all = wait_all;
  if (!objects.empty() && try_satisfy(block)) return block.result;
  if (timeout_ms == 0) return WAIT_TIMEOUT;
  if (timeout_ms != INFINITE) block.deadline = clock::now_ms() + timeout_ms;
  register_waiter(block);
  self.pending_wait = &block;
  block_until_done(guard, self, block);
  self.pending_wait = nullptr;
  unregister_waiter(block);
  exit_if_terminated(self);
  return block.result;
}

DWORD wait_for_objects(std::span<KernelObject* const> objects, bool wait_all, DWORD timeout_ms) {
  if (cannot_block_here()) return wait_outside_the_kernel(!objects.empty(), timeout_ms);
  Thread::current();  // adopt before taking the lock
  KernelGuard guard(kernel_lock());
  return wait_for_objects_locked(guard, objects, wait_all, timeout_ms);
}

}  // namespace host

using namespace host;

extern "C" {

DWORD WINAPI WaitForMultipleObjects(DWORD nCount, const HANDLE* lpHandles, BOOL bWaitAll,
                                    DWORD dwMilliseconds) {
  if (nCount == 0 || nCount > MAXIMUM_WAIT_OBJECTS || lpHandles == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  // Looking the handles up takes the kernel lock.
  if (cannot_block_here()) return wait_outside_the_kernel(true, dwMilliseconds);
  Thread& self = Thread::current();  // adopt before taking the lock
  bool wait_all = bWaitAll != FALSE;
  KernelObject* found[MAXIMUM_WAIT_OBJECTS];
  std::span<KernelObject* const> objects(found, nCount);
  HeldObjects held;  // given back after the lock
  KernelGuard guard(kernel_lock());
  if (DWORD error = find_waitable_objects(lpHandles, wait_all, self, found, nCount)) {
    guard.unlock();
    SetLastError(error);
    return WAIT_FAILED;
  }
  if (dwMilliseconds != 0 && !can_satisfy_now(self, objects, wait_all))
    for (KernelObject* object : objects) held.hold(*object);
  return wait_for_objects_locked(guard, objects, wait_all, dwMilliseconds);
}

DWORD WINAPI WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds) {
  return WaitForMultipleObjects(1, &hHandle, FALSE, dwMilliseconds);
}

void WINAPI Sleep(DWORD dwMilliseconds) {
  std::span<KernelObject* const> nothing;
  if (dwMilliseconds == 0) {
    std::this_thread::yield();
    return;
  }
  wait_for_objects(nothing, false, dwMilliseconds);
}

}  // extern "C"
