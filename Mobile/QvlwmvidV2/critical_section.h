// A platform critical section owned by an object, and a scope that holds it. Critical
// sections are re-entrant: a thread that holds one may enter it again.
#pragma once

#include <windows.h>

class CriticalSection {
 public:
  CriticalSection() { InitializeCriticalSection(&section_); }
  ~CriticalSection() { DeleteCriticalSection(&section_); }
  CriticalSection(const CriticalSection&) = delete;
  CriticalSection& operator=(const CriticalSection&) = delete;

  void enter() { EnterCriticalSection(&section_); }
  void leave() { LeaveCriticalSection(&section_); }

 private:
  CRITICAL_SECTION section_;
};

// Holds a lock (anything with enter and leave) for its scope.
template <class Lock>
class ScopedLock {
 public:
  explicit ScopedLock(Lock& section) : section_(section) { section_.enter(); }
  ~ScopedLock() { section_.leave(); }
  ScopedLock(const ScopedLock&) = delete;
  ScopedLock& operator=(const ScopedLock&) = delete;

 private:
  Lock& section_;
};
