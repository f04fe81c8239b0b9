// The reader's side of a two-sided lock in tests: a thread that takes the lock twice, holds it
// until released, and reports each step.
#pragma once

#include <windows.h>

#include <atomic>

struct ReaderSide {
  std::atomic<int> holds{0};
  std::atomic<bool> release{false};
  void (*lock)() = nullptr;
  void (*unlock)() = nullptr;
};

inline DWORD WINAPI reader_takes_lock(void* parameter) {
  auto* side = static_cast<ReaderSide*>(parameter);
  side->lock();
  side->lock();  // recursive on its side
  side->holds = 1;
  while (!side->release) Sleep(5);
  side->unlock();
  side->unlock();
  side->holds = 2;
  return 0;
}

// Waits (bounded) until the value is reached.
inline bool wait_until(const std::atomic<int>& value, int wanted) {
  for (int i = 0; i < 400 && value != wanted; ++i) Sleep(5);
  return value == wanted;
}
