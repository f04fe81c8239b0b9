// A lock of count 1 held recursively by two sides: one named thread with a hold count of its
// own, and every other thread together sharing a second count (a thread of that side that finds
// it held joins the hold). Each thread of the shared side is recorded with its holds, so that an
// unlock by a thread holding nothing never frees the lock, and the side is handed over once the
// last of its threads let go, in whatever order they do.
// The sides count themselves in `contenders`: a side that finds the lock free takes it without
// the semaphore, which only carries the hand-over to a side that had to wait. One side waits
// without a time limit; the other polls, letting the reader's thread run at normal priority
// while it waits and at the highest once it holds the lock.
#pragma once

#include <windows.h>

struct SharedHold {
  DWORD thread = 0;
  DWORD count = 0;
};

constexpr int SHARED_HOLDERS = 8;

struct TwoSidedLock {
  HANDLE semaphore = nullptr;
  DWORD named_thread = 0;
  DWORD named_count = 0;
  DWORD other_count = 0;    // the shared side's holds, all threads together
  SharedHold shared_holds[SHARED_HOLDERS];  // the threads holding the shared side
  LONG shared_book = 0;     // 1 while a thread reads or changes the shared side's record
  bool named_side_polls = false;
  LONG contenders = 0;      // sides holding or waiting for the lock
};

// Makes the semaphore (count 0: no hand-over waiting) when there is none; 0, or 1 on failure.
int open_two_sided_lock(TwoSidedLock* lock, DWORD named_thread, bool named_side_polls);
// Closes the semaphore; the lock returns to its empty state.
void close_two_sided_lock(TwoSidedLock* lock);
// Without a semaphore both do nothing. The complaint is the debug message of an unbalanced
// unlock.
void take_two_sided_lock(TwoSidedLock* lock);
// Takes the lock only where that needs no wait (the side holds it already, or nobody holds or
// waits for it); true when it did. Without a semaphore, as take: true, nothing taken.
bool try_take_two_sided_lock(TwoSidedLock* lock);
void release_two_sided_lock(TwoSidedLock* lock, const char16_t* complaint);
// The calling side's hold count.
DWORD two_sided_lock_holds(const TwoSidedLock* lock);
// Gives up every hold of the calling side and answers how many there were; taking them back.
DWORD release_all_holds(TwoSidedLock* lock);
void retake_holds(TwoSidedLock* lock, DWORD holds);
