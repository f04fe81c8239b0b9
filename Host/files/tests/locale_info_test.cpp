#include "files/internal/platform.h"

#include <gtest/gtest.h>

#include <string>

#include "host/locale_settings.h"

namespace {

constexpr DWORD sentinel_error = 0xDEADBEEF;

class LocaleInfo : public testing::Test {
 protected:
  void SetUp() override { host::reset_locale_settings(); }
  void TearDown() override { host::reset_locale_settings(); }
};

std::u16string locale_text(LCID locale, LCTYPE type) {
  WCHAR buffer[128];
  int length = GetLocaleInfoW(locale, type, buffer, 128);
  return length > 0 ? std::u16string(buffer, length - 1) : u"<failed>";
}

TEST_F(LocaleInfo, DefaultLocalesAndCodePagesAreSettable) {
  EXPECT_EQ(GetACP(), 1252u);
  EXPECT_EQ(GetOEMCP(), 437u);
  EXPECT_EQ(GetUserDefaultLCID(), 0x409u);
  EXPECT_EQ(GetSystemDefaultLCID(), 0x409u);
  host::set_user_default_lcid(0x407);
  host::set_system_default_lcid(0x809);
  EXPECT_EQ(GetUserDefaultLCID(), 0x407u);
  EXPECT_EQ(GetUserDefaultLangID(), 0x407);
  EXPECT_EQ(GetSystemDefaultLangID(), 0x809);
  EXPECT_EQ(locale_text(LOCALE_USER_DEFAULT, LOCALE_SABBREVLANGNAME), u"DEU");
  EXPECT_EQ(locale_text(LOCALE_SYSTEM_DEFAULT, LOCALE_SABBREVLANGNAME), u"ENG");
}

struct InfoCase {
  LCID locale;
  LCTYPE type;
  const char16_t* text;
};

TEST_F(LocaleInfo, KnownLocalesAnswerTheValuesAReaderAsksFor) {
  const InfoCase cases[] = {
      {0x409, LOCALE_SENGLANGUAGE, u"English"},
      {0x409, LOCALE_SABBREVLANGNAME, u"ENU"},
      {0x809, LOCALE_SABBREVLANGNAME, u"ENG"},
      {0x407, LOCALE_SENGLANGUAGE, u"German"},
      {0x40C, LOCALE_SABBREVLANGNAME, u"FRA"},
      {0x410, LOCALE_SENGLANGUAGE, u"Italian"},
      {0x40A, LOCALE_SABBREVLANGNAME, u"ESP"},
      {0x413, LOCALE_SENGLANGUAGE, u"Dutch"},
      {0x411, LOCALE_SENGLANGUAGE, u"Japanese"},
      {0x409, LOCALE_IDEFAULTANSICODEPAGE, u"1252"},
      {0x411, LOCALE_IDEFAULTANSICODEPAGE, u"932"},
      {0x409, LOCALE_SDECIMAL, u"."},
      {0x407, LOCALE_SDECIMAL, u","},
      {0x409, LOCALE_SSHORTDATE, u"M/d/yyyy"},
      {0x809, LOCALE_SSHORTDATE, u"dd/MM/yyyy"},
      {0x409, LOCALE_STIMEFORMAT, u"h:mm:ss tt"},
      {0x409, LOCALE_IDATE, u"0"},
      {0x407, LOCALE_IDATE, u"1"},
      {0x411, LOCALE_IDATE, u"2"},
      {0x40A, LOCALE_ILDATE, u"1"},
      {0x409, LOCALE_ITIME, u"0"},
      {0x40C, LOCALE_ITIME, u"1"},
      {0x409, LOCALE_ILANGUAGE, u"0409"},
      {0x410, LOCALE_SMONTHNAME1, u"gennaio"},
      {0x40A, LOCALE_SDAYNAME7, u"domingo"},
      {0x409, LOCALE_SLANGUAGE, u"English (United States)"},
  };
  for (const InfoCase& row : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << row.locale << " type " << row.type);
    EXPECT_EQ(locale_text(row.locale, row.type), row.text);
  }
}

TEST_F(LocaleInfo, SizeQueriesAndShortBuffersFollowThePlatform) {
  EXPECT_EQ(GetLocaleInfoW(0x409, LOCALE_SENGLANGUAGE, nullptr, 0), 8);
  WCHAR small[4];
  SetLastError(sentinel_error);
  EXPECT_EQ(GetLocaleInfoW(0x409, LOCALE_SENGLANGUAGE, small, 4), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  SetLastError(sentinel_error);
  EXPECT_EQ(GetLocaleInfoW(0x0419, LOCALE_SENGLANGUAGE, small, 4), 0);  // not on this phone
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  SetLastError(sentinel_error);
  EXPECT_EQ(GetLocaleInfoW(0x409, 0x7777, small, 4), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FLAGS));
}

TEST_F(LocaleInfo, NumbersAreGivenAsNumbersOnRequest) {
  DWORD value = 0;
  EXPECT_EQ(GetLocaleInfoW(0x411, LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER,
                           reinterpret_cast<LPWSTR>(&value), sizeof value / sizeof(WCHAR)),
            2);
  EXPECT_EQ(value, 932u);
  EXPECT_EQ(GetLocaleInfoW(0x407, LOCALE_ILANGUAGE | LOCALE_RETURN_NUMBER,
                           reinterpret_cast<LPWSTR>(&value), sizeof value / sizeof(WCHAR)),
            2);
  EXPECT_EQ(value, 0x407u);
  SetLastError(sentinel_error);
  EXPECT_EQ(GetLocaleInfoW(0x407, LOCALE_SENGLANGUAGE | LOCALE_RETURN_NUMBER,
                           reinterpret_cast<LPWSTR>(&value), 2),
            0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FLAGS));
}

}  // namespace
