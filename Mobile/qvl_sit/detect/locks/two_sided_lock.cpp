#include "two_sided_lock.h"

#include "detection_lock.h"

namespace {

void set_reader_priority(int priority) {
  if (ReaderThreadHandle != nullptr) SetThreadPriority(ReaderThreadHandle, priority);
}

void wait_by_polling(HANDLE semaphore) {
  bool lowered = false;
  while (WaitForSingleObject(semaphore, 0) != WAIT_OBJECT_0) {
    if (!lowered) set_reader_priority(READER_POLL_PRIORITY);
    lowered = true;
    Sleep(0);
    Sleep(1);
    MSG message;
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
  }
  if (lowered) set_reader_priority(READER_HOLD_PRIORITY);
}

// Takes the lock for a side; a side that finds the other holding it waits for the hand-over.
void wait_for(TwoSidedLock* lock, bool polls) {
  if (InterlockedIncrement(&lock->contenders) == 1) return;
  if (polls) wait_by_polling(lock->semaphore);
  else WaitForSingleObject(lock->semaphore, INFINITE);
}

// Frees the lock for a side; a side waiting for it gets it handed over.
void hand_over(TwoSidedLock* lock) {
  if (InterlockedDecrement(&lock->contenders) > 0) ReleaseSemaphore(lock->semaphore, 1, nullptr);
}

bool is_named_side(const TwoSidedLock* lock) { return GetCurrentThreadId() == lock->named_thread; }

// The shared side's record is read and changed by one thread at a time; held only for a few
// instructions, never while waiting for the lock.
class SharedBook {
 public:
  explicit SharedBook(TwoSidedLock* lock) : lock_(lock) {
    while (InterlockedCompareExchange(&lock_->shared_book, 1, 0) != 0) Sleep(0);
  }
  ~SharedBook() { InterlockedExchange(&lock_->shared_book, 0); }
  SharedBook(const SharedBook&) = delete;
  SharedBook& operator=(const SharedBook&) = delete;

 private:
  TwoSidedLock* lock_;
};

SharedHold* hold_of(TwoSidedLock* lock, DWORD thread) {
  for (SharedHold& hold : lock->shared_holds)
    if (hold.thread == thread) return &hold;
  return nullptr;
}

// Records one more hold of `thread`; false when every place is taken by other threads.
bool add_shared_hold(TwoSidedLock* lock, DWORD thread) {
  SharedHold* hold = hold_of(lock, thread);
  if (hold == nullptr) hold = hold_of(lock, 0);
  if (hold == nullptr) return false;
  hold->thread = thread;
  ++hold->count;
  ++lock->other_count;
  return true;
}

// A thread of the shared side that holds it already, or finds it held by another thread of
// its side, takes one more hold at once; true when it did.
bool join_shared_side(TwoSidedLock* lock, DWORD thread) {
  SharedBook book(lock);
  if (hold_of(lock, thread) == nullptr && lock->other_count == 0) return false;
  return add_shared_hold(lock, thread);
}

// The named side, its count raised before it waits; without `wait` taken only when the lock is
// free or the side holds it.
bool take_named_side(TwoSidedLock* lock, bool wait) {
  if (lock->named_count == 0 && !wait && InterlockedCompareExchange(&lock->contenders, 1, 0) != 0) return false;
  if (lock->named_count++ == 0 && wait) wait_for(lock, lock->named_side_polls);
  return true;
}

bool take_shared_side(TwoSidedLock* lock, bool wait) {
  DWORD thread = GetCurrentThreadId();
  if (join_shared_side(lock, thread)) return true;
  if (wait) wait_for(lock, !lock->named_side_polls);
  else if (InterlockedCompareExchange(&lock->contenders, 1, 0) != 0) return false;
  SharedBook book(lock);
  add_shared_hold(lock, thread);  // the side was free: every place is
  return true;
}

// Gives back one hold of the calling thread; false when it holds none.
bool release_shared_side(TwoSidedLock* lock) {
  bool last;
  {
    SharedBook book(lock);
    SharedHold* hold = hold_of(lock, GetCurrentThreadId());
    if (hold == nullptr) return false;
    if (--hold->count == 0) hold->thread = 0;
    last = --lock->other_count == 0;
  }
  if (last) hand_over(lock);
  return true;
}

DWORD shared_holds_of(TwoSidedLock* lock, DWORD thread) {
  SharedBook book(lock);
  const SharedHold* hold = hold_of(lock, thread);
  return hold != nullptr ? hold->count : 0;
}

}  // namespace

int open_two_sided_lock(TwoSidedLock* lock, DWORD named_thread, bool named_side_polls) {
  if (lock->semaphore == nullptr) {
    lock->semaphore = CreateSemaphoreW(nullptr, 0, 1, nullptr);
    lock->contenders = 0;
  }
  lock->named_thread = named_thread;
  lock->named_side_polls = named_side_polls;
  return lock->semaphore != nullptr ? 0 : 1;
}

void close_two_sided_lock(TwoSidedLock* lock) {
  if (lock->semaphore != nullptr) CloseHandle(lock->semaphore);
  *lock = TwoSidedLock{};
}

void take_two_sided_lock(TwoSidedLock* lock) {
  if (lock->semaphore == nullptr) return;
  if (is_named_side(lock)) take_named_side(lock, true);
  else take_shared_side(lock, true);
}

bool try_take_two_sided_lock(TwoSidedLock* lock) {
  if (lock->semaphore == nullptr) return true;
  return is_named_side(lock) ? take_named_side(lock, false) : take_shared_side(lock, false);
}

void release_two_sided_lock(TwoSidedLock* lock, const char16_t* complaint) {
  if (lock->semaphore == nullptr) return;
  if (!is_named_side(lock)) {
    if (!release_shared_side(lock)) OutputDebugStringW(complaint);
    return;
  }
  if (lock->named_count == 0) {
    OutputDebugStringW(complaint);
    return;
  }
  if (--lock->named_count == 0) hand_over(lock);
}

DWORD two_sided_lock_holds(const TwoSidedLock* lock) {
  if (is_named_side(lock)) return lock->named_count;
  return shared_holds_of(const_cast<TwoSidedLock*>(lock), GetCurrentThreadId());
}

DWORD release_all_holds(TwoSidedLock* lock) {
  DWORD holds = two_sided_lock_holds(lock);
  for (DWORD index = 0; index < holds; ++index) release_two_sided_lock(lock, u"");
  return holds;
}

void retake_holds(TwoSidedLock* lock, DWORD holds) {
  for (DWORD index = 0; index < holds; ++index) take_two_sided_lock(lock);
}
