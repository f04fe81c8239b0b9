// GetTimeFormatW and GetDateFormatW: the locale's formats of the table, the user's default
// locale, the current local time on the virtual clock, the day of the week, and the errors.
#include "files/internal/platform.h"

#include "host/locale_settings.h"
#include "kernel/internal/clock.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr DWORD sentinel_error = 0xDEADBEEF;

// 09:05:07 on Monday, 14 December 2026.
SYSTEMTIME fixed_moment() {
  SYSTEMTIME t{};
  t.wYear = 2026;
  t.wMonth = 12;
  t.wDay = 14;
  t.wDayOfWeek = 3;  // wrong on purpose: the weekday comes from the date
  t.wHour = 9;
  t.wMinute = 5;
  t.wSecond = 7;
  return t;
}

std::u16string time_text(LCID locale, DWORD flags, const SYSTEMTIME* time, LPCWSTR picture = nullptr) {
  WCHAR buffer[64];
  int length = GetTimeFormatW(locale, flags, time, picture, buffer, 64);
  return length > 0 ? std::u16string(buffer, length - 1) : u"<failed>";
}

std::u16string date_text(LCID locale, DWORD flags, const SYSTEMTIME* date, LPCWSTR picture = nullptr) {
  WCHAR buffer[64];
  int length = GetDateFormatW(locale, flags, date, picture, buffer, 64);
  return length > 0 ? std::u16string(buffer, length - 1) : u"<failed>";
}

class LocaleFormatting : public ::testing::Test {
 protected:
  void SetUp() override { host::reset_locale_settings(); }
  void TearDown() override {
    host::clock::use_virtual(false);
    host::reset_locale_settings();
  }
};

TEST_F(LocaleFormatting, FixedEnglishLocaleGivesTimeShortAndLongDate) {
  const SYSTEMTIME moment = fixed_moment();
  EXPECT_EQ(u"09:05", time_text(0x0809, TIME_NOSECONDS, &moment));
  EXPECT_EQ(u"09:05:07", time_text(0x0809, 0, &moment));
  EXPECT_EQ(u"14/12/2026", date_text(0x0809, DATE_SHORTDATE, &moment));
  EXPECT_EQ(u"14 December 2026", date_text(0x0809, DATE_LONGDATE, &moment));
}

TEST_F(LocaleFormatting, LocalesOfTheTableFormatTheirOwnWay) {
  SYSTEMTIME afternoon = fixed_moment();
  afternoon.wHour = 14;
  struct Case {
    LCID locale;
    std::u16string time, time_without_seconds, short_date, long_date;
  } cases[] = {
      {0x0409, u"2:05:07 PM", u"2:05 PM", u"12/14/2026", u"Monday, December 14, 2026"},
      {0x0407, u"14:05:07", u"14:05", u"14.12.2026", u"Montag, 14. Dezember 2026"},
      {0x040A, u"14:05:07", u"14:05", u"14/12/2026", u"lunes, 14 de diciembre de 2026"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    EXPECT_EQ(c.time, time_text(c.locale, 0, &afternoon));
    EXPECT_EQ(c.time_without_seconds, time_text(c.locale, TIME_NOSECONDS, &afternoon));
    EXPECT_EQ(c.short_date, date_text(c.locale, DATE_SHORTDATE, &afternoon));
    EXPECT_EQ(c.long_date, date_text(c.locale, DATE_LONGDATE, &afternoon));
  }
}

TEST_F(LocaleFormatting, PicturesAndTimeFlags) {
  const SYSTEMTIME moment = fixed_moment();
  EXPECT_EQ(u"Mon 14 Dec '26", date_text(0x0809, 0, &moment, u"ddd d MMM ''yy"));
  EXPECT_EQ(u"9 o'clock", time_text(0x0409, 0, &moment, u"h 'o''clock'"));
  EXPECT_EQ(u"9 AM", time_text(0x0409, TIME_NOMINUTESORSECONDS, &moment));
  EXPECT_EQ(u"09:05:07", time_text(0x0409, TIME_FORCE24HOURFORMAT | TIME_NOTIMEMARKER, &moment, u"hh:mm:ss tt"));
}

TEST_F(LocaleFormatting, CurrentLocalTimeInTheUsersDefaultLocale) {
  host::clock::use_virtual(true);
  host::set_user_default_lcid(0x0809);
  const SYSTEMTIME moment = fixed_moment();
  ASSERT_TRUE(SetLocalTime(&moment));
  EXPECT_EQ(u"09:05", time_text(LOCALE_USER_DEFAULT, TIME_NOSECONDS, nullptr));
  EXPECT_EQ(u"14 December 2026", date_text(LOCALE_USER_DEFAULT, DATE_LONGDATE, nullptr));
  host::clock::advance(60 * 1000);
  EXPECT_EQ(u"09:06", time_text(LOCALE_USER_DEFAULT, TIME_NOSECONDS, nullptr));
}

TEST_F(LocaleFormatting, SizeQueryShortBufferAndBadArguments) {
  static const SYSTEMTIME moment = fixed_moment();
  EXPECT_EQ(11, GetDateFormatW(0x0809, DATE_SHORTDATE, &moment, nullptr, nullptr, 0));
  static SYSTEMTIME bad_day = moment, bad_hour = moment;
  bad_day.wMonth = 2;
  bad_day.wDay = 29;
  bad_hour.wHour = 24;
  static WCHAR small[5];
  struct Case {
    const char* name;
    int (*call)();
    DWORD error;
  } cases[] = {
      {"short buffer", [] { return GetDateFormatW(0x0809, DATE_SHORTDATE, &moment, nullptr, small, 5); },
       ERROR_INSUFFICIENT_BUFFER},
      {"29 February 2026", [] { return GetDateFormatW(0x0809, DATE_SHORTDATE, &bad_day, nullptr, small, 5); },
       ERROR_INVALID_PARAMETER},
      {"hour 24", [] { return GetTimeFormatW(0x0809, 0, &bad_hour, nullptr, small, 5); }, ERROR_INVALID_PARAMETER},
      {"both date kinds",
       [] { return GetDateFormatW(0x0809, DATE_SHORTDATE | DATE_LONGDATE, &moment, nullptr, small, 5); },
       ERROR_INVALID_FLAGS},
      {"picture with a kind", [] { return GetDateFormatW(0x0809, DATE_LONGDATE, &moment, u"d", small, 5); },
       ERROR_INVALID_FLAGS},
      {"unknown locale", [] { return GetTimeFormatW(0x0419, 0, &moment, nullptr, small, 5); }, ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetLastError(sentinel_error);
    EXPECT_EQ(0, c.call());
    EXPECT_EQ(c.error, GetLastError());
  }
}

}  // namespace
