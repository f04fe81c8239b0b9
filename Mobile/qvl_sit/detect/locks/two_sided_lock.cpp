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
  if (is_named_side(lock)) {
    if (lock->named_count++ == 0) wait_for(lock, lock->named_side_polls);
    return;
  }
  // The shared side is shared by count: a second thread joins the hold it finds.
  if (lock->other_count++ != 0) return;
  wait_for(lock, !lock->named_side_polls);
  lock->other_thread = GetCurrentThreadId();
}

void release_two_sided_lock(TwoSidedLock* lock, const char16_t* complaint) {
  if (lock->semaphore == nullptr) return;
  bool named = is_named_side(lock);
  DWORD* count = named ? &lock->named_count : &lock->other_count;
  bool holds = *count != 0 && (named || lock->other_thread == GetCurrentThreadId());
  if (!holds) {
    OutputDebugStringW(complaint);
    return;
  }
  if (--*count != 0) return;
  if (!named) lock->other_thread = 0;
  hand_over(lock);
}

DWORD two_sided_lock_holds(const TwoSidedLock* lock) {
  if (is_named_side(lock)) return lock->named_count;
  return lock->other_thread == GetCurrentThreadId() ? lock->other_count : 0;
}

DWORD release_all_holds(TwoSidedLock* lock) {
  DWORD holds = two_sided_lock_holds(lock);
  for (DWORD index = 0; index < holds; ++index) release_two_sided_lock(lock, u"");
  return holds;
}

void retake_holds(TwoSidedLock* lock, DWORD holds) {
  for (DWORD index = 0; index < holds; ++index) take_two_sided_lock(lock);
}
