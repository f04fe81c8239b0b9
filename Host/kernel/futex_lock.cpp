// The sleeping and waking paths of the futex locks.
#include "kernel/internal/futex_lock.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <climits>

namespace host {
namespace {

// The time-out as the futex call of this build takes it (two longs).
struct FutexTime {
  long seconds;
  long nanoseconds;
};

template <class T>
int* futex_word(std::atomic<T>& word) {
  static_assert(sizeof(std::atomic<T>) == sizeof(int) && std::atomic<T>::is_always_lock_free);
  return reinterpret_cast<int*>(&word);
}

// Sleeps while *word holds `expected`; returns at a wake, a signal or the time-out.
void futex_wait(int* word, int expected, const FutexTime* timeout) {
  syscall(SYS_futex, word, FUTEX_WAIT_PRIVATE, expected, timeout, nullptr, 0);
}

void futex_wake(int* word, int count) {
  syscall(SYS_futex, word, FUTEX_WAKE_PRIVATE, count, nullptr, nullptr, 0);
}

}  // namespace

void FutexLock::wait_for_release(int seen) {
  // Mark the lock as slept on before sleeping, so that its release wakes a sleeper.
  if (seen != 2) seen = word_.exchange(2, std::memory_order_acquire);
  while (seen != 0) {
    futex_wait(futex_word(word_), 2, nullptr);
    seen = word_.exchange(2, std::memory_order_acquire);
  }
}

void FutexLock::wake_one_sleeper() { futex_wake(futex_word(word_), 1); }

void FutexCondition::wait_until(FutexLock& lock, const std::chrono::milliseconds* time) {
  uint32_t seen = sequence_.load(std::memory_order_relaxed);
  sleepers_.fetch_add(1, std::memory_order_relaxed);
  lock.unlock();
  FutexTime timeout{};
  if (time != nullptr) {
    long long ms = time->count() < 0 ? 0 : time->count();
    timeout.seconds = static_cast<long>(std::min<long long>(ms / 1000, LONG_MAX));
    timeout.nanoseconds = static_cast<long>(ms % 1000) * 1000000L;
  }
  futex_wait(futex_word(sequence_), static_cast<int>(seen), time != nullptr ? &timeout : nullptr);
  lock.lock();
  sleepers_.fetch_sub(1, std::memory_order_relaxed);
}

void FutexCondition::wake_sleepers() { futex_wake(futex_word(sequence_), INT_MAX); }

}  // namespace host
