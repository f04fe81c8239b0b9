// A recursive lock for state that every drawing call touches, cheap while no other thread wants
// it: a count of the threads that want it and the owner's thread token, kept with interlocked
// operations (inline atomics, no call into the platform: every record takes the lock). A thread
// that finds it held waits on a semaphore, through the platform, until the owner hands it over.
// Without the semaphore (the platform refused it) a critical section serves instead.
#pragma once

#include <windows.h>

#include <atomic>

#include "critical_section.h"
#include "thread_token.h"

class HookLock {
 public:
  HookLock() : turns_(CreateSemaphoreW(nullptr, 0, 0x7FFFFFFF, nullptr)) {}
  ~HookLock() {
    if (turns_ != nullptr) CloseHandle(turns_);
  }
  HookLock(const HookLock&) = delete;
  HookLock& operator=(const HookLock&) = delete;

  void enter() {
    if (turns_ == nullptr) return fallback_.enter();
    uintptr_t self = this_thread_token();
    if (owner_.load(std::memory_order_relaxed) == self) {
      ++depth_;
      return;
    }
    if (wanting_.fetch_add(1) + 1 > 1) WaitForSingleObject(turns_, INFINITE);
    owner_.store(self, std::memory_order_relaxed);
    depth_ = 1;
  }
  void leave() {
    if (turns_ == nullptr) return fallback_.leave();
    if (--depth_ > 0) return;
    owner_.store(0, std::memory_order_relaxed);
    if (wanting_.fetch_sub(1) - 1 > 0) ReleaseSemaphore(turns_, 1, nullptr);
  }

 private:
  HANDLE turns_;
  std::atomic<LONG> wanting_{0};     // threads holding or waiting
  std::atomic<uintptr_t> owner_{0};  // the owner's thread token, 0 when free
  int depth_ = 0;                    // the owner's entries
  CriticalSection fallback_;
};
