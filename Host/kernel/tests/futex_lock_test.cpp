// The locks under the kernel's and the graphics engine's lock: they exclude, a recursive one is
// held until its every taking is given back, and a condition wakes its sleeper with the lock.
#include "kernel/internal/futex_lock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr int thread_count = 4;
constexpr int rounds = 20000;

// Each thread adds `rounds` times under the lock, with a read and a write apart, so that a
// lock that lets two in at once loses additions.
template <class Lock, class Take>
int add_in_threads(Lock& lock, Take take) {
  int counter = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < thread_count; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < rounds; ++i) take(lock, [&] {
          int seen = counter;
          std::atomic_signal_fence(std::memory_order_seq_cst);
          counter = seen + 1;
        });
    });
  for (std::thread& thread : threads) thread.join();
  return counter;
}

TEST(FutexLocks, ThreadsThatContendForALockLoseNoAddition) {
  host::FutexLock lock;
  int total = add_in_threads(lock, [](host::FutexLock& l, auto add) {
    std::lock_guard guard(l);
    add();
  });
  EXPECT_EQ(thread_count * rounds, total);
}

TEST(FutexLocks, ThreadsThatTakeARecursiveLockTwiceLoseNoAddition) {
  host::RecursiveFutexLock lock;
  int total = add_in_threads(lock, [](host::RecursiveFutexLock& l, auto add) {
    std::lock_guard outer(l);
    std::lock_guard inner(l);
    add();
  });
  EXPECT_EQ(thread_count * rounds, total);
}

bool taken_by_another_thread(host::RecursiveFutexLock& lock) {
  bool taken = false;
  std::thread other([&] {
    taken = lock.try_lock();
    if (taken) lock.unlock();
  });
  other.join();
  return taken;
}

TEST(FutexLocks, ARecursiveLockIsHeldUntilEveryTakingIsGivenBack) {
  host::RecursiveFutexLock lock;
  lock.lock();
  EXPECT_TRUE(lock.try_lock());  // the owner takes it again
  lock.lock();
  EXPECT_FALSE(taken_by_another_thread(lock));
  lock.unlock();
  lock.unlock();
  EXPECT_FALSE(taken_by_another_thread(lock));
  lock.unlock();
  EXPECT_TRUE(taken_by_another_thread(lock));
  EXPECT_TRUE(lock.try_lock());  // and the owner that gave it back takes it afresh
  lock.unlock();
}

TEST(FutexLocks, AConditionWakesItsSleeperWhichHoldsTheLockAgain) {
  host::FutexLock lock;
  host::FutexCondition condition;
  bool ready = false;
  bool held_after_waking = false;
  std::thread sleeper([&] {
    std::lock_guard guard(lock);
    while (!ready) condition.wait(lock);
    held_after_waking = !lock.try_lock();
  });
  // Let the sleeper reach its wait; the condition's counter makes a notice before it harmless.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  {
    std::lock_guard guard(lock);
    ready = true;
    condition.notify_all();
  }
  sleeper.join();
  EXPECT_TRUE(held_after_waking);
  EXPECT_TRUE(lock.try_lock());  // given back when the sleeper's guard ended
  lock.unlock();
}

TEST(FutexLocks, AWaitWithATimeLimitAndNoNoticeReturnsHoldingTheLock) {
  host::FutexLock lock;
  host::FutexCondition condition;
  lock.lock();
  condition.wait_for(lock, std::chrono::milliseconds(1));
  bool taken_meanwhile = false;
  std::thread other([&] { taken_meanwhile = lock.try_lock(); });
  other.join();
  EXPECT_FALSE(taken_meanwhile);
  lock.unlock();
}

}  // namespace
