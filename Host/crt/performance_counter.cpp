// The performance counter counts the kernel clock's milliseconds, as the device does when
// its hardware offers no faster counter; tests on the virtual clock see it move only with
// virtual time.
#include "kernel/internal/clock.h"

extern "C" {

BOOL WINAPI QueryPerformanceCounter(LARGE_INTEGER* lpPerformanceCount) {
  if (!lpPerformanceCount) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  lpPerformanceCount->QuadPart = LONGLONG(host::clock::now_ms());
  return TRUE;
}

BOOL WINAPI QueryPerformanceFrequency(LARGE_INTEGER* lpFrequency) {
  if (!lpFrequency) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  lpFrequency->QuadPart = 1000;
  return TRUE;
}

}  // extern "C"
