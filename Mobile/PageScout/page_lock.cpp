#include "page_lock.h"

namespace {

// One per process: made when the module loads, deleted when it unloads.
struct PageLock {
  PageLock() { InitializeCriticalSection(&section); }
  ~PageLock() { DeleteCriticalSection(&section); }
  CRITICAL_SECTION section;
};
PageLock page_lock;

}  // namespace

PageLockHold::PageLockHold() { EnterCriticalSection(&page_lock.section); }
PageLockHold::~PageLockHold() { LeaveCriticalSection(&page_lock.section); }
