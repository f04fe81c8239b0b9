// The time zone and local time. The zone is fixed: UTC until SetTimeZoneInformation names
// another.
// FIXME: daylight saving rules are kept and reported but never applied; local time always
// uses the standard bias.
#include <mutex>

#include "crt/internal/calendar.h"
#include "crt/internal/wall_clock.h"

namespace {

struct ZoneState {
  std::mutex lock;
  TIME_ZONE_INFORMATION zone{};
};

ZoneState& zone_state() {
  static auto* state = [] {
    auto* s = new ZoneState;
    const char16_t name[] = u"Coordinated Universal Time";
    for (size_t i = 0; i < sizeof(name) / sizeof(name[0]); ++i)
      s->zone.StandardName[i] = s->zone.DaylightName[i] = name[i];
    return s;
  }();
  return *state;
}

bool has_daylight_rules(const TIME_ZONE_INFORMATION& zone) {
  return zone.StandardDate.wMonth != 0 && zone.DaylightDate.wMonth != 0;
}

// UTC = local + bias.
int64_t bias_ticks() {
  ZoneState& state = zone_state();
  std::lock_guard guard(state.lock);
  LONG minutes = state.zone.Bias;
  if (has_daylight_rules(state.zone)) minutes += state.zone.StandardBias;
  return int64_t(minutes) * int64_t(host::crt::ticks_per_minute);
}

// Moves `ticks` by `offset`; false when the result is no FILETIME.
bool shift_ticks(uint64_t ticks, int64_t offset, uint64_t& result) {
  if (offset < 0 && ticks < uint64_t(-offset)) return false;
  result = ticks + uint64_t(offset);
  return result <= host::crt::largest_time;
}

}  // namespace

using namespace host::crt;

extern "C" {

DWORD WINAPI GetTimeZoneInformation(LPTIME_ZONE_INFORMATION lpTimeZoneInformation) {
  if (!lpTimeZoneInformation) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return TIME_ZONE_ID_INVALID;
  }
  ZoneState& state = zone_state();
  std::lock_guard guard(state.lock);
  *lpTimeZoneInformation = state.zone;
  return has_daylight_rules(state.zone) ? TIME_ZONE_ID_STANDARD : TIME_ZONE_ID_UNKNOWN;
}

BOOL WINAPI SetTimeZoneInformation(const TIME_ZONE_INFORMATION* lpTimeZoneInformation) {
  if (!lpTimeZoneInformation) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  ZoneState& state = zone_state();
  std::lock_guard guard(state.lock);
  state.zone = *lpTimeZoneInformation;
  return TRUE;
}

BOOL WINAPI FileTimeToLocalFileTime(const FILETIME* lpFileTime, LPFILETIME lpLocalFileTime) {
  uint64_t local;
  if (!lpFileTime || !lpLocalFileTime ||
      !shift_ticks(ticks_of(*lpFileTime), -bias_ticks(), local)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *lpLocalFileTime = file_time_of(local);
  return TRUE;
}

BOOL WINAPI LocalFileTimeToFileTime(const FILETIME* lpLocalFileTime, LPFILETIME lpFileTime) {
  uint64_t utc;
  if (!lpLocalFileTime || !lpFileTime ||
      !shift_ticks(ticks_of(*lpLocalFileTime), bias_ticks(), utc)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *lpFileTime = file_time_of(utc);
  return TRUE;
}

void WINAPI GetLocalTime(LPSYSTEMTIME lpSystemTime) {
  uint64_t local = 0;
  shift_ticks(wall_clock_now(), -bias_ticks(), local);
  *lpSystemTime = system_time_from_ticks(local);
}

BOOL WINAPI SetLocalTime(const SYSTEMTIME* lpSystemTime) {
  uint64_t utc;
  if (!lpSystemTime || !is_valid(*lpSystemTime) ||
      !shift_ticks(ticks_from_system_time(*lpSystemTime), bias_ticks(), utc)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  wall_clock_set(utc);
  return TRUE;
}

}  // extern "C"
