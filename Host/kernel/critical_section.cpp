// Critical sections: recursive locks owned by a thread. They wait through the kernel, so the
// virtual clock sees a thread blocked on one.
#include "kernel/internal/thread.h"

namespace host {
namespace {

class SectionLock : public KernelObject {
 public:
  const char* kind() const override { return "critical section"; }
  bool is_waitable() const override { return true; }
  bool can_acquire(const Thread& thread) const override {
    return owner == nullptr || owner == &thread;
  }
  DWORD acquire(Thread& thread) override {
    owner = &thread;
    ++recursion;
    return 0;
  }
  Thread* owner = nullptr;
  int recursion = 0;
};

SectionLock* lock_of(LPCRITICAL_SECTION section) {
  return static_cast<SectionLock*>(section->host_lock);
}

}  // namespace
}  // namespace host

using namespace host;

extern "C" {

void WINAPI InitializeCriticalSection(LPCRITICAL_SECTION lpCriticalSection) {
  *lpCriticalSection = CRITICAL_SECTION{};
  lpCriticalSection->host_lock = new SectionLock;
}

void WINAPI DeleteCriticalSection(LPCRITICAL_SECTION lpCriticalSection) {
  delete lock_of(lpCriticalSection);
  lpCriticalSection->host_lock = nullptr;
}

void WINAPI EnterCriticalSection(LPCRITICAL_SECTION lpCriticalSection) {
  KernelObject* objects[] = {lock_of(lpCriticalSection)};
  wait_for_objects(objects, false, INFINITE);
  lpCriticalSection->LockCount = lock_of(lpCriticalSection)->recursion;
}

BOOL WINAPI TryEnterCriticalSection(LPCRITICAL_SECTION lpCriticalSection) {
  KernelObject* objects[] = {lock_of(lpCriticalSection)};
  if (wait_for_objects(objects, false, 0) != WAIT_OBJECT_0) return FALSE;
  lpCriticalSection->LockCount = lock_of(lpCriticalSection)->recursion;
  return TRUE;
}

void WINAPI LeaveCriticalSection(LPCRITICAL_SECTION lpCriticalSection) {
  SectionLock* lock = lock_of(lpCriticalSection);
  Thread& self = Thread::current();
  KernelGuard guard(kernel_lock());
  if (lock->owner != &self || lock->recursion == 0) return;
  lpCriticalSection->LockCount = --lock->recursion;
  if (lock->recursion == 0) {
    lock->owner = nullptr;
    lock->wake_waiters();
  }
}

}  // extern "C"
