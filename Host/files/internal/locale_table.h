// The regional data of the locales the phone knows.
#pragma once

#include "files/internal/platform.h"

#include <string>

namespace host::nls {

struct LocaleData {
  LANGID language;
  const char16_t* english_language;      // "English"
  const char16_t* abbreviated_language;  // "ENU"
  const char16_t* native_language;
  const char16_t* english_country;
  const char16_t* abbreviated_country;   // "USA"
  const char16_t* native_country;
  const char16_t* iso_language;          // "en"
  const char16_t* iso_country;           // "US"
  const char16_t* country_code;          // the telephone country code
  const char16_t* ansi_code_page;
  const char16_t* oem_code_page;
  const char16_t* list_separator;
  const char16_t* measure;               // "0" metric, "1" US
  const char16_t* decimal;
  const char16_t* thousands;
  const char16_t* currency;
  const char16_t* international_currency;
  const char16_t* date_separator;
  const char16_t* time_separator;
  const char16_t* short_date;
  const char16_t* long_date;
  const char16_t* time_format;
  const char16_t* year_month;
  const char16_t* am;
  const char16_t* pm;
  const char16_t* first_day_of_week;     // "0" Monday ... "6" Sunday
  const char16_t* day_names[7];          // Monday first
  const char16_t* abbreviated_day_names[7];
  const char16_t* month_names[12];
  const char16_t* abbreviated_month_names[12];
};

// The data of `language` (the LCID's low word); null when the phone does not know it.
const LocaleData* find_locale(LANGID language);
// The locale an LCID names: a neutral one stands for the user's or the system's default.
LCID actual_locale(LCID locale);
// Copies the text with its terminating zero into `out` of `size` characters and returns the
// characters written; the room needed when `size` is 0; 0 with ERROR_INSUFFICIENT_BUFFER when
// it does not fit.
int deliver_text(const std::u16string& text, LPWSTR out, int size);

}  // namespace host::nls
