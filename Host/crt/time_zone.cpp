// The time zone and local time. The zone is UTC until SetTimeZoneInformation names another.
// A zone with daylight-saving rules moves local time by its daylight bias between the two
// changes of each year. As on the platform, every conversion uses the bias in force now.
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

// The instant of a change rule in `year`, in the local time the rule is written in. A rule
// with a year is that date; without one, wDay is the week (1 to 4, 5 the last) of the weekday
// wDayOfWeek in wMonth, at wHour:wMinute.
uint64_t change_in_year(const SYSTEMTIME& rule, WORD year) {
  SYSTEMTIME day{};
  day.wYear = rule.wYear != 0 ? rule.wYear : year;
  day.wMonth = rule.wMonth;
  day.wDay = 1;
  if (rule.wYear != 0) {
    day.wDay = rule.wDay;
  } else {
    SYSTEMTIME first = host::crt::system_time_from_ticks(host::crt::ticks_from_system_time(day));
    int first_match = 1 + (rule.wDayOfWeek + 7 - first.wDayOfWeek) % 7;
    int week = rule.wDay < 1 ? 1 : rule.wDay > 5 ? 5 : rule.wDay;
    int date = first_match + 7 * (week - 1);
    day.wDay = static_cast<WORD>(date);
    while (!host::crt::is_valid(day)) day.wDay = static_cast<WORD>(day.wDay - 7);  // week 5: the last
  }
  if (!host::crt::is_valid(day)) return 0;
  return host::crt::ticks_from_system_time(day) +
         (uint64_t(rule.wHour) * 60 + rule.wMinute) * host::crt::ticks_per_minute +
         uint64_t(rule.wSecond) * 1000 * host::crt::ticks_per_millisecond;
}

int64_t minutes_to_ticks(LONG minutes) { return int64_t(minutes) * int64_t(host::crt::ticks_per_minute); }

// Whether daylight time is in force at the UTC instant `utc`. The change to daylight time is
// written in standard time, the change back in daylight time.
bool is_daylight_at(const TIME_ZONE_INFORMATION& zone, uint64_t utc) {
  if (!has_daylight_rules(zone)) return false;
  WORD year = host::crt::system_time_from_ticks(utc).wYear;
  int64_t to_daylight = int64_t(change_in_year(zone.DaylightDate, year)) +
                        minutes_to_ticks(zone.Bias + zone.StandardBias);
  int64_t to_standard = int64_t(change_in_year(zone.StandardDate, year)) +
                        minutes_to_ticks(zone.Bias + zone.DaylightBias);
  int64_t now = int64_t(utc);
  if (to_daylight < to_standard) return now >= to_daylight && now < to_standard;
  return now >= to_daylight || now < to_standard;  // the southern half: daylight across the new year
}

// UTC = local + bias, with the bias in force now.
int64_t bias_ticks() {
  uint64_t now = host::crt::wall_clock_now();
  ZoneState& state = zone_state();
  std::lock_guard guard(state.lock);
  LONG minutes = state.zone.Bias;
  if (has_daylight_rules(state.zone))
    minutes += is_daylight_at(state.zone, now) ? state.zone.DaylightBias : state.zone.StandardBias;
  return minutes_to_ticks(minutes);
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
  uint64_t now = wall_clock_now();
  ZoneState& state = zone_state();
  std::lock_guard guard(state.lock);
  *lpTimeZoneInformation = state.zone;
  if (!has_daylight_rules(state.zone)) return TIME_ZONE_ID_UNKNOWN;
  return is_daylight_at(state.zone, now) ? TIME_ZONE_ID_DAYLIGHT : TIME_ZONE_ID_STANDARD;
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
