// The spin lock of a pool set: one word taken by an interlocked exchange of 1, retried after
// a 1 ms sleep while another thread holds it, and given back by a release store of 0.
#pragma once

#include <windows.h>

#include <atomic>

class PoolLock {
 public:
  explicit PoolLock(LONG& word) : word_(word) {
    while (InterlockedExchange(&word_, 1) == 1) Sleep(1);
  }
  ~PoolLock() { std::atomic_ref<LONG>(word_).store(0, std::memory_order_release); }
  PoolLock(const PoolLock&) = delete;
  PoolLock& operator=(const PoolLock&) = delete;

 private:
  LONG& word_;
};
