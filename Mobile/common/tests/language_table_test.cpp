#include <gtest/gtest.h>
#include <host/locale_settings.h>

#include "language_table.h"

namespace {

struct LocaleCase {
  const char* what;
  LCID lcid;
  DWORD language;
};

TEST(LanguageTable, LocalesMapToTheirRowOrTheirPrimaryLanguageOrTheDefault) {
  constexpr LocaleCase cases[] = {
      {"Australian English, own row", 0x0C09, 1},
      {"British English", 0x0809, 44},
      {"Singapore English, first row of English", 0x4809, 1},
      {"a row without a language of its own", 0x042B, 44},
      {"Russian", 0x0419, 7},
      {"Simplified Chinese", 0x0804, 1086},
      {"Macau Chinese", 0x1404, 11086},
      {"Swiss French, own row", 0x100C, 33},
      {"a French locale without a row", 0x200C, 33},
      {"Swedish of Finland", 0x081D, 46},
      {"Hindi", 0x0439, 91},
      {"Catalan", 0x0403, 10034},
      {"an unknown primary language", 0x0476, 44},
      {"locale 0: rows without a locale are never found", 0x0000, 44},
      {"a sort order in the high word", 0x00010407, 49},
  };
  for (const LocaleCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(lcid_to_language(c.lcid), c.language);
  }
}

TEST(LanguageTable, TheUserLanguageFollowsTheUserDefaultLocale) {
  host::set_user_default_lcid(0x0C09);
  EXPECT_EQ(user_language(), 1u);
  host::set_user_default_lcid(0x0415);
  EXPECT_EQ(user_language(), 48u);
  host::reset_locale_settings();
}

struct FitCase {
  DWORD language;
  BOOL fits_1250, fits_1251, fits_1252;
};

TEST(LanguageTable, ALanguageFitsWhenItsCodePageIsTheAnsiCodePage) {
  constexpr FitCase cases[] = {
      {7, 0, 1, 0},      // Russian: 1251
      {48, 1, 0, 0},     // Polish: 1250
      {49, 0, 0, 1},     // German: 1252
      {86, 0, 0, 0},     // Traditional Chinese: 950
      {880, 1, 1, 1},    // its rows have no code page
      {44, 1, 1, 1},     // the two English languages fit always
      {1, 1, 1, 1},
      {12345, 1, 1, 1},  // no row
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.language);
    host::set_ansi_code_page(1250);
    EXPECT_EQ(language_fits_code_page(c.language), c.fits_1250);
    host::set_ansi_code_page(1251);
    EXPECT_EQ(language_fits_code_page(c.language), c.fits_1251);
    host::set_ansi_code_page(1252);
    EXPECT_EQ(language_fits_code_page(c.language), c.fits_1252);
  }
  host::reset_locale_settings();
}

TEST(LanguageTable, ALanguagesCodePageIsThatOfItsFirstRowWithOne) {
  struct CodePageCase {
    DWORD language;
    UINT code_page;
  };
  constexpr CodePageCase cases[] = {
      {44, 1252}, {7, 1251}, {86, 950}, {11086, 936}, {20, 1256},
      {10044, 1252},  // only the row without a locale gives it one
      {880, 0}, {12345, 0},
  };
  for (const CodePageCase& c : cases) {
    SCOPED_TRACE(c.language);
    EXPECT_EQ(language_code_page(c.language), c.code_page);
  }
}

TEST(LanguageTable, TheBaseLanguageDropsTheThousandsDigit) {
  struct BaseCase {
    DWORD language, base;
  };
  constexpr BaseCase cases[] = {
      {11086, 10086}, {1086, 86}, {1007, 7}, {44, 44}, {10044, 10044}, {21234, 20234},
  };
  for (const BaseCase& c : cases) {
    SCOPED_TRACE(c.language);
    EXPECT_EQ(base_language(c.language), c.base);
  }
}

}  // namespace
