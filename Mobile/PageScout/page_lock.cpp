#include "page_lock.h"

#include <host/process_local.h>

namespace {

// One per process, as the module's own data on the device: made at the process's first use.
struct PageLock {
  PageLock() { InitializeCriticalSection(&section); }
  ~PageLock() { DeleteCriticalSection(&section); }
  CRITICAL_SECTION section;
};
ProcessLocal<PageLock> page_lock;

// How often this thread holds the lock.
thread_local int held = 0;

}  // namespace

PageLockHold::PageLockHold() {
  EnterCriticalSection(&page_lock->section);
  ++held;
}

PageLockHold::~PageLockHold() {
  --held;
  LeaveCriticalSection(&page_lock->section);
}

PageLockGap::PageLockGap() : given_up_(held) {
  for (int i = 0; i < given_up_; ++i) LeaveCriticalSection(&page_lock->section);
  held = 0;
}

PageLockGap::~PageLockGap() {
  for (int i = 0; i < given_up_; ++i) EnterCriticalSection(&page_lock->section);
  held = given_up_;
}
