// The spin lock of a pool set: one word taken by an interlocked exchange of 1, retried after
// a 1 ms sleep while another thread holds it, and given back by a release store of 0. The
// exchange is the processor's own, inline: it is taken twice for every block.
#pragma once

#include <windows.h>

#include <atomic>

class PoolLock {
 public:
  // Only tries once; held() tells whether the lock was free.
  enum TryOnce { try_once };

  explicit PoolLock(LONG& word) : word_(word), held_(true) {
    if (exchange_one(word_) == 1) wait_for(word_);
  }
  PoolLock(LONG& word, TryOnce) : word_(word), held_(exchange_one(word) == 0) {}
  ~PoolLock() {
    if (held_) std::atomic_ref<LONG>(word_).store(0, std::memory_order_release);
  }
  PoolLock(const PoolLock&) = delete;
  PoolLock& operator=(const PoolLock&) = delete;

  bool held() const { return held_; }

 private:
  static LONG exchange_one(LONG& word) {
    return std::atomic_ref<LONG>(word).exchange(1, std::memory_order_acquire);
  }
  // Out of line, so that the free lock's path stays short.
  [[gnu::noinline, gnu::cold]] static void wait_for(LONG& word) {
    do Sleep(1);
    while (exchange_one(word) == 1);
  }

  LONG& word_;
  bool held_;
};
