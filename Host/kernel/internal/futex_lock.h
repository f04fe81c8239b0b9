// Locks on a Linux futex for the two locks every platform call takes (the kernel's and the
// graphics engine's): taking and giving back a lock nobody else wants is one atomic
// instruction each, inline, where the C library's mutex costs two calls of some forty
// instructions. A thread that must wait sleeps in the Linux kernel, as with that mutex.
#pragma once

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <cstdint>

namespace host {

// A mutex. Its word: 0 free, 1 held, 2 held with threads asleep (or about to sleep) on it.
class FutexLock {
 public:
  constexpr FutexLock() = default;
  FutexLock(const FutexLock&) = delete;
  FutexLock& operator=(const FutexLock&) = delete;

  void lock() {
    int seen = 0;
    if (!word_.compare_exchange_strong(seen, 1, std::memory_order_acquire)) wait_for_release(seen);
  }
  bool try_lock() {
    int seen = 0;
    return word_.compare_exchange_strong(seen, 1, std::memory_order_acquire);
  }
  void unlock() {
    if (word_.exchange(0, std::memory_order_release) == 2) wake_one_sleeper();
  }

 private:
  // Out of line: the paths that sleep or wake through the Linux kernel.
  void wait_for_release(int seen);
  void wake_one_sleeper();

  std::atomic<int> word_{0};
};

// A condition variable of a FutexLock: a counter that each notification steps, which a waiter
// reads while it still holds the lock and sleeps on only while it has not moved. As with any
// condition variable, a waiter may wake without a notification and checks its condition again.
class FutexCondition {
 public:
  constexpr FutexCondition() = default;
  FutexCondition(const FutexCondition&) = delete;
  FutexCondition& operator=(const FutexCondition&) = delete;

  // Called with the lock held, as every waiter's condition changes under it. Without a sleeper,
  // no call into the Linux kernel.
  void notify_all() {
    sequence_.fetch_add(1, std::memory_order_release);
    if (sleepers_.load(std::memory_order_relaxed) != 0) wake_sleepers();
  }

  // The caller holds `lock`: gives it up until a notification, and holds it again after.
  void wait(FutexLock& lock) { wait_until(lock, nullptr); }
  // The same for at most `time`.
  void wait_for(FutexLock& lock, std::chrono::milliseconds time) { wait_until(lock, &time); }

 private:
  void wait_until(FutexLock& lock, const std::chrono::milliseconds* time);
  void wake_sleepers();

  std::atomic<uint32_t> sequence_{0};
  std::atomic<int> sleepers_{0};  // changed with the lock held
};

// A lock that its owner may take again; given back when each taking was given back.
class RecursiveFutexLock {
 public:
  constexpr RecursiveFutexLock() = default;
  RecursiveFutexLock(const RecursiveFutexLock&) = delete;
  RecursiveFutexLock& operator=(const RecursiveFutexLock&) = delete;

  void lock() {
    pthread_t self = pthread_self();
    if (owner_.load(std::memory_order_relaxed) == self) {
      ++depth_;
      return;
    }
    lock_.lock();
    owner_.store(self, std::memory_order_relaxed);
    depth_ = 1;
  }
  bool try_lock() {
    pthread_t self = pthread_self();
    if (owner_.load(std::memory_order_relaxed) == self) {
      ++depth_;
      return true;
    }
    if (!lock_.try_lock()) return false;
    owner_.store(self, std::memory_order_relaxed);
    depth_ = 1;
    return true;
  }
  void unlock() {
    if (--depth_ != 0) return;
    owner_.store(pthread_t{}, std::memory_order_relaxed);
    lock_.unlock();
  }

 private:
  FutexLock lock_;
  // Only the owner writes its own identity here, so a thread that reads itself is the owner.
  std::atomic<pthread_t> owner_{};
  int depth_ = 0;  // the owner's
};

}  // namespace host
