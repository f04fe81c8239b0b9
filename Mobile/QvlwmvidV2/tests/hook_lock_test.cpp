// The hooks' lock: re-entrant for its owner, exclusive between threads, handed over to a thread
// that waits for it.
#include <gtest/gtest.h>

#include "hook_lock.h"
#include "thread_token.h"

namespace {

constexpr DWORD SAFETY_LIMIT_MS = 10000;

struct Contender {
  HookLock* lock;
  HANDLE entered;  // set once the thread holds the lock
};

DWORD WINAPI enter_and_signal(LPVOID parameter) {
  auto* contender = static_cast<Contender*>(parameter);
  contender->lock->enter();
  SetEvent(contender->entered);
  contender->lock->leave();
  return 0;
}

struct SharedCount {
  HookLock* lock;
  volatile int count;
};

// Increments in two steps with a yield between, which loses counts unless the lock excludes.
DWORD WINAPI count_under_lock(LPVOID parameter) {
  auto* shared = static_cast<SharedCount*>(parameter);
  for (int i = 0; i < 500; ++i) {
    ScopedLock hold(*shared->lock);
    int seen = shared->count;
    Sleep(0);
    shared->count = seen + 1;
  }
  return 0;
}

TEST(HookLock, AnOwnerThatEnteredTwiceKeepsItUntilItsSecondLeave) {
  HookLock lock;
  lock.enter();
  lock.enter();
  lock.leave();
  Contender contender{&lock, CreateEventW(nullptr, TRUE, FALSE, nullptr)};
  HANDLE thread = CreateThread(nullptr, 0, enter_and_signal, &contender, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  EXPECT_EQ(WaitForSingleObject(contender.entered, 50), static_cast<DWORD>(WAIT_TIMEOUT))
      << "another thread entered while the owner still held the lock";
  lock.leave();
  EXPECT_EQ(WaitForSingleObject(contender.entered, SAFETY_LIMIT_MS), WAIT_OBJECT_0)
      << "the waiting thread was not let in after the last leave";
  EXPECT_EQ(WaitForSingleObject(thread, SAFETY_LIMIT_MS), WAIT_OBJECT_0);
  CloseHandle(thread);
  CloseHandle(contender.entered);
}

TEST(HookLock, ThreadsCountingUnderItLoseNoCount) {
  HookLock lock;
  SharedCount shared{&lock, 0};
  HANDLE threads[4];
  for (HANDLE& thread : threads) {
    thread = CreateThread(nullptr, 0, count_under_lock, &shared, 0, nullptr);
    ASSERT_NE(thread, nullptr);
  }
  EXPECT_EQ(WaitForMultipleObjects(4, threads, TRUE, SAFETY_LIMIT_MS), WAIT_OBJECT_0);
  for (HANDLE thread : threads) CloseHandle(thread);
  EXPECT_EQ(shared.count, 2000);
  lock.enter();  // free again once every thread has left
  lock.leave();
}

DWORD WINAPI note_token(LPVOID parameter) {
  *static_cast<uintptr_t*>(parameter) = this_thread_token();
  return 0;
}

// The lock's owner is named by the thread's token: the same on every ask of one thread, another
// for a thread that runs meanwhile, never 0 (which marks the lock free).
TEST(ThreadToken, NamesEachRunningThreadApart) {
  uintptr_t mine = this_thread_token();
  EXPECT_NE(mine, 0u);
  EXPECT_EQ(this_thread_token(), mine);
  uintptr_t other = 0;
  HANDLE thread = CreateThread(nullptr, 0, note_token, &other, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  EXPECT_EQ(WaitForSingleObject(thread, SAFETY_LIMIT_MS), WAIT_OBJECT_0);
  CloseHandle(thread);
  EXPECT_NE(other, 0u);
  EXPECT_NE(other, mine);
}

}  // namespace
