// Scoped holds of the detection lock and the application list lock, taken only when asked
// (a map in no list needs neither). The order is always detect_lock first.
#pragma once

#include "applications.h"
#include "detection_lock.h"

class DetectLockHold {
 public:
  explicit DetectLockHold(bool take) : held_(take) {
    if (held_) detect_lock();
  }
  ~DetectLockHold() {
    if (held_) detect_unlock();
  }
  DetectLockHold(const DetectLockHold&) = delete;
  DetectLockHold& operator=(const DetectLockHold&) = delete;

 private:
  bool held_;
};

class ProcessLockHold {
 public:
  ProcessLockHold() { process_lock(); }
  ~ProcessLockHold() { process_unlock(); }
  ProcessLockHold(const ProcessLockHold&) = delete;
  ProcessLockHold& operator=(const ProcessLockHold&) = delete;
};
