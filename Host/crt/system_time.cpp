// System time (UTC): the wall clock and the conversions between SYSTEMTIME and FILETIME.
#include <time.h>

#include <mutex>

#include "crt/internal/calendar.h"
#include "crt/internal/wall_clock.h"
#include "kernel/internal/clock.h"

namespace host::crt {
namespace {

// Seconds from 1601-01-01 to the Unix epoch, 1970-01-01.
constexpr uint64_t unix_epoch_seconds = 11644473600ull;

struct WallClock {
  std::mutex lock;
  bool started = false;
  uint64_t base_ticks = 0;  // the wall time when the kernel clock read base_ms
  uint64_t base_ms = 0;
};

WallClock& wall_clock() {
  static auto* clock = new WallClock;
  return *clock;
}

uint64_t real_time_ticks() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return (unix_epoch_seconds + uint64_t(now.tv_sec)) * 1000 * ticks_per_millisecond +
         uint64_t(now.tv_nsec) / 100;
}

}  // namespace

uint64_t wall_clock_now() {
  WallClock& clock = wall_clock();
  std::lock_guard guard(clock.lock);
  uint64_t now_ms = host::clock::now_ms();
  if (!clock.started) {
    clock.base_ticks = real_time_ticks();
    clock.base_ms = now_ms;
    clock.started = true;
  }
  return clock.base_ticks + (now_ms - clock.base_ms) * ticks_per_millisecond;
}

void wall_clock_set(uint64_t ticks) {
  WallClock& clock = wall_clock();
  std::lock_guard guard(clock.lock);
  clock.base_ticks = ticks;
  clock.base_ms = host::clock::now_ms();
  clock.started = true;
}

}  // namespace host::crt

using namespace host::crt;

extern "C" {

void WINAPI GetSystemTimeAsFileTime(LPFILETIME lpSystemTimeAsFileTime) {
  *lpSystemTimeAsFileTime = file_time_of(wall_clock_now());
}

void WINAPI GetSystemTime(LPSYSTEMTIME lpSystemTime) {
  *lpSystemTime = system_time_from_ticks(wall_clock_now());
}

BOOL WINAPI SetSystemTime(const SYSTEMTIME* lpSystemTime) {
  if (!lpSystemTime || !is_valid(*lpSystemTime)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  wall_clock_set(ticks_from_system_time(*lpSystemTime));
  return TRUE;
}

BOOL WINAPI SystemTimeToFileTime(const SYSTEMTIME* lpSystemTime, LPFILETIME lpFileTime) {
  if (!lpSystemTime || !lpFileTime || !is_valid(*lpSystemTime)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *lpFileTime = file_time_of(ticks_from_system_time(*lpSystemTime));
  return TRUE;
}

BOOL WINAPI FileTimeToSystemTime(const FILETIME* lpFileTime, LPSYSTEMTIME lpSystemTime) {
  if (!lpFileTime || !lpSystemTime || ticks_of(*lpFileTime) > largest_time) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *lpSystemTime = system_time_from_ticks(ticks_of(*lpFileTime));
  return TRUE;
}

LONG WINAPI CompareFileTime(const FILETIME* lpFileTime1, const FILETIME* lpFileTime2) {
  uint64_t first = ticks_of(*lpFileTime1);
  uint64_t second = ticks_of(*lpFileTime2);
  return first < second ? -1 : first > second ? 1 : 0;
}

}  // extern "C"
