// Days and dates of the Gregorian calendar, counted from 1601-01-01 (a Monday), the first
// day of a 400-year cycle.
#include "crt/internal/calendar.h"

namespace host::crt {
namespace {

constexpr uint64_t ticks_per_day = 24 * 60 * ticks_per_minute;
constexpr uint64_t days_per_400_years = 146097;

bool is_leap_year(unsigned year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

unsigned days_in_month(unsigned year, unsigned month) {
  static const unsigned days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && is_leap_year(year) ? 29 : days[month - 1];
}

// Years are counted from March, so that the leap day ends a year: day 0 is 1601-03-01.
uint64_t days_from_date(unsigned year, unsigned month, unsigned day) {
  uint64_t y = year - 1600 - (month <= 2 ? 1 : 0);
  unsigned shifted_month = month > 2 ? month - 3 : month + 9;  // March is 0
  unsigned day_of_year = (153 * shifted_month + 2) / 5 + day - 1;
  uint64_t era = y / 400;
  uint64_t year_of_era = y % 400;
  uint64_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  // Day 0 of the March-based count is 1600-03-01, which lies 306 days before 1601-01-01.
  return era * days_per_400_years + day_of_era - 306;
}

void date_from_days(uint64_t days, SYSTEMTIME& time) {
  uint64_t shifted = days + 306;
  uint64_t era = shifted / days_per_400_years;
  uint64_t day_of_era = shifted % days_per_400_years;
  uint64_t year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  uint64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  uint64_t shifted_month = (5 * day_of_year + 2) / 153;
  unsigned month = unsigned(shifted_month < 10 ? shifted_month + 3 : shifted_month - 9);
  time.wDay = WORD(day_of_year - (153 * shifted_month + 2) / 5 + 1);
  time.wMonth = WORD(month);
  time.wYear = WORD(1600 + era * 400 + year_of_era + (month <= 2 ? 1 : 0));
  time.wDayOfWeek = WORD((days + 1) % 7);
}

}  // namespace

bool is_valid(const SYSTEMTIME& time) {
  if (time.wYear < 1601 || time.wYear > 30827) return false;
  if (time.wMonth < 1 || time.wMonth > 12) return false;
  if (time.wDay < 1 || time.wDay > days_in_month(time.wYear, time.wMonth)) return false;
  return time.wHour < 24 && time.wMinute < 60 && time.wSecond < 60 && time.wMilliseconds < 1000;
}

uint64_t ticks_from_system_time(const SYSTEMTIME& time) {
  uint64_t days = days_from_date(time.wYear, time.wMonth, time.wDay);
  uint64_t milliseconds =
      ((time.wHour * 60ull + time.wMinute) * 60 + time.wSecond) * 1000 + time.wMilliseconds;
  return days * ticks_per_day + milliseconds * ticks_per_millisecond;
}

SYSTEMTIME system_time_from_ticks(uint64_t ticks) {
  SYSTEMTIME time{};
  date_from_days(ticks / ticks_per_day, time);
  uint64_t milliseconds = ticks % ticks_per_day / ticks_per_millisecond;
  time.wMilliseconds = WORD(milliseconds % 1000);
  time.wSecond = WORD(milliseconds / 1000 % 60);
  time.wMinute = WORD(milliseconds / 60000 % 60);
  time.wHour = WORD(milliseconds / 3600000);
  return time;
}

}  // namespace host::crt
