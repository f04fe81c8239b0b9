// The platform's calendar: FILETIME counts 100-nanosecond ticks since 1601-01-01 00:00, and
// SYSTEMTIME holds the same instant as fields of the (proleptic) Gregorian calendar.
#pragma once

#include <windows.h>

#include <stdint.h>

namespace host::crt {

constexpr uint64_t ticks_per_millisecond = 10000;
constexpr uint64_t ticks_per_minute = 60 * 1000 * ticks_per_millisecond;
// FILETIME values with the top bit set are not times.
constexpr uint64_t largest_time = 0x7FFFFFFFFFFFFFFFull;

// Every field in range (years 1601 to 30827, the day within its month); the day of week is
// not checked.
bool is_valid(const SYSTEMTIME& time);
// `time` must be valid.
uint64_t ticks_from_system_time(const SYSTEMTIME& time);
// `ticks` at most largest_time. Fills the day of week too (0 is Sunday).
SYSTEMTIME system_time_from_ticks(uint64_t ticks);

inline uint64_t ticks_of(const FILETIME& time) {
  return (uint64_t(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}
inline FILETIME file_time_of(uint64_t ticks) {
  return FILETIME{DWORD(ticks & 0xFFFFFFFFu), DWORD(ticks >> 32)};
}

}  // namespace host::crt
