#include <gtest/gtest.h>

#include <string.h>

#include <string>

#include <windows.h>

#include "kernel/internal/clock.h"

namespace {

constexpr DWORD sentinel = 0xDEADBEEF;

SYSTEMTIME make_time(WORD year, WORD month, WORD day, WORD hour = 0, WORD minute = 0,
                     WORD second = 0, WORD milliseconds = 0) {
  SYSTEMTIME time{};
  time.wYear = year;
  time.wMonth = month;
  time.wDay = day;
  time.wHour = hour;
  time.wMinute = minute;
  time.wSecond = second;
  time.wMilliseconds = milliseconds;
  return time;
}

uint64_t ticks(const FILETIME& time) {
  return (uint64_t(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

FILETIME file_time(uint64_t ticks) { return {DWORD(ticks), DWORD(ticks >> 32)}; }

void expect_same_time(const SYSTEMTIME& actual, const SYSTEMTIME& expected) {
  EXPECT_EQ(actual.wYear, expected.wYear);
  EXPECT_EQ(actual.wMonth, expected.wMonth);
  EXPECT_EQ(actual.wDay, expected.wDay);
  EXPECT_EQ(actual.wHour, expected.wHour);
  EXPECT_EQ(actual.wMinute, expected.wMinute);
  EXPECT_EQ(actual.wSecond, expected.wSecond);
  EXPECT_EQ(actual.wMilliseconds, expected.wMilliseconds);
}

TEST(TimeConversions, KnownDatesConvertBothWaysWithTheirDayOfWeek) {
  struct Row {
    SYSTEMTIME time;
    uint64_t file_time;
    WORD day_of_week;
  } rows[] = {
      {make_time(2007, 1, 1), 0x01C72D37C7B00000ull, 1},         // a Monday
      {make_time(1601, 1, 1), 0, 1},                              // the first day: a Monday
      {make_time(1970, 1, 1), 116444736000000000ull, 4},          // a Thursday
      {make_time(2000, 2, 29, 12, 34, 56, 789), 125963012967890000ull, 2},
      {make_time(2100, 3, 1), 157520160000000000ull, 1},          // after a February of 28
      {make_time(30827, 12, 31, 23, 59, 59, 999), 0x7FFF35F4F06C58F0ull, 5},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.time.wYear << "-" << row.time.wMonth);
    FILETIME converted{};
    ASSERT_TRUE(SystemTimeToFileTime(&row.time, &converted));
    EXPECT_EQ(ticks(converted), row.file_time);

    SYSTEMTIME back;
    memset(&back, 0xCC, sizeof(back));
    ASSERT_TRUE(FileTimeToSystemTime(&converted, &back));
    expect_same_time(back, row.time);
    EXPECT_EQ(back.wDayOfWeek, row.day_of_week);
  }
}

TEST(TimeConversions, InvalidSystemTimesAreRejected) {
  SYSTEMTIME rows[] = {
      make_time(2007, 0, 1),  make_time(2007, 13, 1),       make_time(2007, 1, 0),
      make_time(2007, 1, 32), make_time(2007, 2, 29),       make_time(1900, 2, 29),
      make_time(2007, 4, 31), make_time(2007, 1, 1, 24),    make_time(2007, 1, 1, 0, 60),
      make_time(2007, 1, 1, 0, 0, 60), make_time(2007, 1, 1, 0, 0, 0, 1000),
      make_time(1600, 12, 31),
  };
  for (const SYSTEMTIME& row : rows) {
    SCOPED_TRACE(testing::Message() << "row " << (&row - rows));
    FILETIME converted = file_time(0x1234);
    SetLastError(sentinel);
    EXPECT_FALSE(SystemTimeToFileTime(&row, &converted));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(ticks(converted), 0x1234u);
  }
  SYSTEMTIME leap_day = make_time(2008, 2, 29);
  FILETIME converted;
  EXPECT_TRUE(SystemTimeToFileTime(&leap_day, &converted));
}

TEST(TimeConversions, FileTimesWithTheTopBitAreNoTimes) {
  FILETIME too_large = file_time(0x8000000000000000ull);
  SYSTEMTIME out = make_time(1999, 9, 9);
  SetLastError(sentinel);
  EXPECT_FALSE(FileTimeToSystemTime(&too_large, &out));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(out.wYear, 1999);
}

TEST(TimeConversions, CompareFileTimeOrdersByBothHalves) {
  FILETIME low = file_time(0x00000001FFFFFFFFull);
  FILETIME high = file_time(0x0000000200000000ull);
  EXPECT_EQ(CompareFileTime(&low, &high), -1);
  EXPECT_EQ(CompareFileTime(&high, &low), 1);
  EXPECT_EQ(CompareFileTime(&low, &low), 0);
}

// Wall time on the virtual clock, in a fixed zone; the zone is put back afterwards.
class WallClock : public ::testing::Test {
 protected:
  void SetUp() override {
    GetTimeZoneInformation(&saved_zone_);
    host::clock::use_virtual(true);
  }
  void TearDown() override {
    host::clock::use_virtual(false);
    SetTimeZoneInformation(&saved_zone_);
  }
  void set_bias(LONG minutes) {
    TIME_ZONE_INFORMATION zone{};
    zone.Bias = minutes;
    ASSERT_TRUE(SetTimeZoneInformation(&zone));
  }

 private:
  TIME_ZONE_INFORMATION saved_zone_{};
};

TEST_F(WallClock, SystemTimeMovesOnlyWithTheVirtualClock) {
  SYSTEMTIME start = make_time(2007, 1, 1);
  ASSERT_TRUE(SetSystemTime(&start));
  SYSTEMTIME now;
  GetSystemTime(&now);
  expect_same_time(now, start);

  host::clock::advance(((24 + 1) * 60 + 1) * 60000 + 1001);
  GetSystemTime(&now);
  expect_same_time(now, make_time(2007, 1, 2, 1, 1, 1, 1));
  EXPECT_EQ(now.wDayOfWeek, 2);  // Tuesday

  FILETIME as_file_time;
  GetSystemTimeAsFileTime(&as_file_time);
  FILETIME expected;
  ASSERT_TRUE(SystemTimeToFileTime(&now, &expected));
  EXPECT_EQ(ticks(as_file_time), ticks(expected));
}

TEST_F(WallClock, InvalidSystemTimeIsRefusedAndLeavesTheClock) {
  SYSTEMTIME start = make_time(2010, 6, 15, 8);
  ASSERT_TRUE(SetSystemTime(&start));
  SYSTEMTIME invalid = make_time(2010, 2, 30);
  SetLastError(sentinel);
  EXPECT_FALSE(SetSystemTime(&invalid));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  SetLastError(sentinel);
  EXPECT_FALSE(SetLocalTime(&invalid));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  SYSTEMTIME now;
  GetSystemTime(&now);
  expect_same_time(now, start);
}

TEST_F(WallClock, LocalTimeIsSystemTimeLessTheZoneBias) {
  set_bias(-120);  // two hours east of UTC
  SYSTEMTIME utc = make_time(2007, 1, 1, 23, 30);
  ASSERT_TRUE(SetSystemTime(&utc));
  SYSTEMTIME local;
  GetLocalTime(&local);
  expect_same_time(local, make_time(2007, 1, 2, 1, 30));
  EXPECT_EQ(local.wDayOfWeek, 2);

  FILETIME utc_file, local_file, back;
  ASSERT_TRUE(SystemTimeToFileTime(&utc, &utc_file));
  ASSERT_TRUE(FileTimeToLocalFileTime(&utc_file, &local_file));
  EXPECT_EQ(ticks(local_file) - ticks(utc_file), 2 * 3600 * 10000000ull);
  ASSERT_TRUE(LocalFileTimeToFileTime(&local_file, &back));
  EXPECT_EQ(ticks(back), ticks(utc_file));
}

TEST_F(WallClock, SetLocalTimeSetsTheMatchingSystemTime) {
  set_bias(300);  // five hours west of UTC
  SYSTEMTIME local = make_time(2007, 3, 10, 22);
  ASSERT_TRUE(SetLocalTime(&local));
  SYSTEMTIME utc;
  GetSystemTime(&utc);
  expect_same_time(utc, make_time(2007, 3, 11, 3));
}

TEST_F(WallClock, LocalFileTimesThatLeaveTheRangeAreRefused) {
  set_bias(-60);
  FILETIME top = file_time(0x7FFFFFFFFFFFFFFFull), out = file_time(7);
  SetLastError(sentinel);
  EXPECT_FALSE(FileTimeToLocalFileTime(&top, &out));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  FILETIME zero = file_time(0);
  SetLastError(sentinel);
  EXPECT_FALSE(LocalFileTimeToFileTime(&zero, &out));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(ticks(out), 7u);
}

TEST_F(WallClock, TheZoneReadsBackAsSet) {
  TIME_ZONE_INFORMATION zone{};
  zone.Bias = -60;
  const char16_t name[] = u"Test Standard Time";
  memcpy(zone.StandardName, name, sizeof(name));
  ASSERT_TRUE(SetTimeZoneInformation(&zone));
  TIME_ZONE_INFORMATION read;
  memset(&read, 0xCC, sizeof(read));
  EXPECT_EQ(GetTimeZoneInformation(&read), DWORD(TIME_ZONE_ID_UNKNOWN));
  EXPECT_EQ(read.Bias, -60);
  EXPECT_EQ(std::u16string(read.StandardName), name);

  SetLastError(sentinel);
  EXPECT_EQ(GetTimeZoneInformation(nullptr), DWORD(TIME_ZONE_ID_INVALID));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
}

// A zone one hour east of UTC with daylight time from the last Sunday of March, 02:00, to the
// last Sunday of October, 03:00 (in 2007: 25 March and 28 October, both at 01:00 UTC).
TIME_ZONE_INFORMATION central_european_zone() {
  TIME_ZONE_INFORMATION zone{};
  zone.Bias = -60;
  zone.DaylightBias = -60;
  zone.DaylightDate = SYSTEMTIME{0, 3, 0, 5, 2, 0, 0, 0};
  zone.StandardDate = SYSTEMTIME{0, 10, 0, 5, 3, 0, 0, 0};
  return zone;
}

TEST_F(WallClock, LocalTimeFollowsTheDaylightSavingChangesAsTheClockRuns) {
  TIME_ZONE_INFORMATION zone = central_european_zone();
  ASSERT_TRUE(SetTimeZoneInformation(&zone));
  struct Step {
    SYSTEMTIME utc;
    SYSTEMTIME local_before;
    SYSTEMTIME local_after;  // one minute later
    DWORD zone_before;
    DWORD zone_after;
  } steps[] = {
      {make_time(2007, 3, 25, 0, 59), make_time(2007, 3, 25, 1, 59), make_time(2007, 3, 25, 3, 0),
       TIME_ZONE_ID_STANDARD, TIME_ZONE_ID_DAYLIGHT},
      {make_time(2007, 10, 28, 0, 59), make_time(2007, 10, 28, 2, 59), make_time(2007, 10, 28, 2, 0),
       TIME_ZONE_ID_DAYLIGHT, TIME_ZONE_ID_STANDARD},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.utc.wMonth);
    ASSERT_TRUE(SetSystemTime(&step.utc));
    TIME_ZONE_INFORMATION read;
    SYSTEMTIME local;
    GetLocalTime(&local);
    expect_same_time(local, step.local_before);
    EXPECT_EQ(step.zone_before, GetTimeZoneInformation(&read));
    host::clock::advance(60000);
    GetLocalTime(&local);
    expect_same_time(local, step.local_after);
    EXPECT_EQ(step.zone_after, GetTimeZoneInformation(&read));
  }
  // In summer a file time is moved by the daylight bias as well.
  SYSTEMTIME summer = make_time(2007, 7, 1, 12);
  ASSERT_TRUE(SetSystemTime(&summer));
  FILETIME utc_file, local_file;
  ASSERT_TRUE(SystemTimeToFileTime(&summer, &utc_file));
  ASSERT_TRUE(FileTimeToLocalFileTime(&utc_file, &local_file));
  EXPECT_EQ(ticks(local_file) - ticks(utc_file), 2 * 3600 * 10000000ull);
  SYSTEMTIME local_noon = make_time(2007, 7, 1, 14);
  ASSERT_TRUE(SetLocalTime(&local_noon));
  SYSTEMTIME utc;
  GetSystemTime(&utc);
  expect_same_time(utc, summer);
}

TEST_F(WallClock, ASouthernZoneKeepsDaylightTimeAcrossTheNewYear) {
  TIME_ZONE_INFORMATION zone{};
  zone.Bias = 180;  // three hours west of UTC
  zone.DaylightBias = -60;
  zone.DaylightDate = SYSTEMTIME{0, 10, 0, 3, 0, 0, 0, 0};  // third Sunday of October
  zone.StandardDate = SYSTEMTIME{0, 2, 0, 3, 0, 0, 0, 0};   // third Sunday of February
  ASSERT_TRUE(SetTimeZoneInformation(&zone));
  const struct {
    SYSTEMTIME utc;
    SYSTEMTIME local;
  } cases[] = {
      {make_time(2008, 1, 10, 12), make_time(2008, 1, 10, 10)},
      {make_time(2008, 6, 10, 12), make_time(2008, 6, 10, 9)},
      {make_time(2008, 12, 10, 12), make_time(2008, 12, 10, 10)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utc.wMonth);
    ASSERT_TRUE(SetSystemTime(&c.utc));
    SYSTEMTIME local;
    GetLocalTime(&local);
    expect_same_time(local, c.local);
  }
}

TEST_F(WallClock, PerformanceCounterCountsVirtualMilliseconds) {
  LARGE_INTEGER frequency, before, after;
  ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
  EXPECT_EQ(frequency.QuadPart, 1000);
  ASSERT_TRUE(QueryPerformanceCounter(&before));
  host::clock::advance(250);
  ASSERT_TRUE(QueryPerformanceCounter(&after));
  EXPECT_EQ(after.QuadPart - before.QuadPart, 250);
}

}  // namespace
