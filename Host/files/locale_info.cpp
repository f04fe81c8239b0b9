// GetLocaleInfoW over the locale table: texts as stored, numbers derived where the
// platform derives them from the formats.
#include "files/internal/platform.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "files/internal/locale_table.h"

using host::nls::LocaleData;

namespace {

constexpr LCTYPE type_modifiers = LOCALE_NOUSEROVERRIDE | LOCALE_USE_CP_ACP | LOCALE_RETURN_NUMBER;

// The first date element of a format ('M' month, 'd' day, 'y' year), skipping quoted text
// and the day's name ("dddd").
char16_t first_date_element(std::u16string_view format) {
  bool quoted = false;
  for (size_t i = 0; i < format.size(); ++i) {
    char16_t c = format[i];
    if (c == u'\'') quoted = !quoted;
    if (quoted || (c != u'M' && c != u'd' && c != u'y')) continue;
    size_t run = format.find_first_not_of(c, i);
    size_t length = (run == std::u16string_view::npos ? format.size() : run) - i;
    if (c == u'd' && length > 2) {
      i += length - 1;
      continue;
    }
    return c;
  }
  return u'M';
}

std::u16string date_order(std::u16string_view format) {
  char16_t first = first_date_element(format);
  return first == u'M' ? u"0" : first == u'd' ? u"1" : u"2";
}

std::u16string flag(bool on) { return on ? u"1" : u"0"; }

std::u16string hex4(LANGID language) {
  static constexpr char16_t digits[] = u"0123456789abcdef";
  std::u16string text;
  for (int shift = 12; shift >= 0; shift -= 4) text += digits[(language >> shift) & 0xF];
  return text;
}

std::optional<std::u16string> numeric_value(const LocaleData& data, LCTYPE type) {
  std::u16string_view short_date = data.short_date, time = data.time_format;
  switch (type) {
    case LOCALE_ILANGUAGE: case LOCALE_IDEFAULTLANGUAGE: return hex4(data.language);
    case LOCALE_ICOUNTRY: case LOCALE_IDEFAULTCOUNTRY: return data.country_code;
    case LOCALE_IDEFAULTCODEPAGE: return data.oem_code_page;
    case LOCALE_IDEFAULTANSICODEPAGE: return data.ansi_code_page;
    case LOCALE_IMEASURE: return data.measure;
    case LOCALE_IDIGITS: case LOCALE_ICURRDIGITS: return u"2";
    case LOCALE_ILZERO: return u"1";
    case LOCALE_ICURRENCY: return data.currency[0] == u'$' || data.language == 0x0809 ||
                                          data.language == 0x0411 ? u"0" : u"3";
    case LOCALE_INEGCURR: return data.language == 0x0409 ? u"0" : u"8";
    case LOCALE_IDATE: return date_order(short_date);
    case LOCALE_ILDATE: return date_order(data.long_date);
    case LOCALE_ITIME: return flag(time.find(u'H') != std::u16string_view::npos);
    case LOCALE_ITIMEMARKPOSN: return flag(time.substr(0, 2) == u"tt");
    case LOCALE_ICENTURY: return flag(short_date.find(u"yyyy") != std::u16string_view::npos);
    case LOCALE_ITLZERO: return flag(time.substr(0, 2) == u"hh" || time.substr(0, 2) == u"HH");
    case LOCALE_IDAYLZERO: return flag(short_date.find(u"dd") != std::u16string_view::npos);
    case LOCALE_IMONLZERO: return flag(short_date.find(u"MM") != std::u16string_view::npos);
    case LOCALE_IFIRSTDAYOFWEEK: return data.first_day_of_week;
    default: return std::nullopt;
  }
}

std::optional<std::u16string> text_value(const LocaleData& data, LCTYPE type) {
  if (type >= LOCALE_SDAYNAME1 && type <= LOCALE_SDAYNAME7)
    return data.day_names[type - LOCALE_SDAYNAME1];
  if (type >= LOCALE_SABBREVDAYNAME1 && type <= LOCALE_SABBREVDAYNAME7)
    return data.abbreviated_day_names[type - LOCALE_SABBREVDAYNAME1];
  if (type >= LOCALE_SMONTHNAME1 && type <= LOCALE_SMONTHNAME12)
    return data.month_names[type - LOCALE_SMONTHNAME1];
  if (type >= LOCALE_SABBREVMONTHNAME1 && type <= LOCALE_SABBREVMONTHNAME12)
    return data.abbreviated_month_names[type - LOCALE_SABBREVMONTHNAME1];
  switch (type) {
    case LOCALE_SLANGUAGE:
      return std::u16string(data.english_language) + u" (" + data.english_country + u")";
    case LOCALE_SENGLANGUAGE: return data.english_language;
    case LOCALE_SABBREVLANGNAME: return data.abbreviated_language;
    case LOCALE_SNATIVELANGNAME: return data.native_language;
    case LOCALE_SCOUNTRY: case LOCALE_SENGCOUNTRY: return data.english_country;
    case LOCALE_SABBREVCTRYNAME: return data.abbreviated_country;
    case LOCALE_SNATIVECTRYNAME: return data.native_country;
    case LOCALE_SISO639LANGNAME: return data.iso_language;
    case LOCALE_SISO3166CTRYNAME: return data.iso_country;
    case LOCALE_SLIST: return data.list_separator;
    case LOCALE_SDECIMAL: case LOCALE_SMONDECIMALSEP: return data.decimal;
    case LOCALE_STHOUSAND: case LOCALE_SMONTHOUSANDSEP: return data.thousands;
    case LOCALE_SGROUPING: case LOCALE_SMONGROUPING: return u"3;0";
    case LOCALE_SNATIVEDIGITS: return u"0123456789";
    case LOCALE_SCURRENCY: return data.currency;
    case LOCALE_SINTLSYMBOL: return data.international_currency;
    case LOCALE_SDATE: return data.date_separator;
    case LOCALE_STIME: return data.time_separator;
    case LOCALE_SSHORTDATE: return data.short_date;
    case LOCALE_SLONGDATE: return data.long_date;
    case LOCALE_STIMEFORMAT: return data.time_format;
    case LOCALE_SYEARMONTH: return data.year_month;
    case LOCALE_S1159: return data.am;
    case LOCALE_S2359: return data.pm;
    case LOCALE_SPOSITIVESIGN: return u"";
    case LOCALE_SNEGATIVESIGN: return u"-";
    default: return numeric_value(data, type);
  }
}

int fail(DWORD error) {
  SetLastError(error);
  return 0;
}

// The value as a number, in the two characters' room the caller gave.
int deliver_number(const std::u16string& text, LCTYPE type, LPWSTR out, int size) {
  constexpr int characters = sizeof(DWORD) / sizeof(WCHAR);
  if (size == 0) return characters;
  if (size < characters) return fail(ERROR_INSUFFICIENT_BUFFER);
  bool hex = type == LOCALE_ILANGUAGE || type == LOCALE_IDEFAULTLANGUAGE;
  DWORD value = 0;
  for (char16_t c : text) {
    int digit = c >= u'0' && c <= u'9' ? c - u'0' : c >= u'a' && c <= u'f' ? c - u'a' + 10 : -1;
    if (digit < 0) break;
    value = value * (hex ? 16 : 10) + digit;
  }
  std::memcpy(out, &value, sizeof value);
  return characters;
}

}  // namespace

namespace host::nls {

int deliver_text(const std::u16string& text, LPWSTR out, int size) {
  int needed = static_cast<int>(text.size()) + 1;
  if (size == 0) return needed;
  if (size < needed) return fail(ERROR_INSUFFICIENT_BUFFER);
  std::copy(text.c_str(), text.c_str() + needed, out);
  return needed;
}

LCID actual_locale(LCID locale) {
  // The neutral language stands for a default locale: the system's or the user's.
  LANGID language = LANGIDFROMLCID(locale);
  if (PRIMARYLANGID(language) != LANG_NEUTRAL) return locale;
  return language == LANG_SYSTEM_DEFAULT ? GetSystemDefaultLCID() : GetUserDefaultLCID();
}

}  // namespace host::nls

extern "C" int WINAPI GetLocaleInfoW(LCID Locale, LCTYPE LCType, LPWSTR lpLCData, int cchData) {
  if (cchData < 0 || (cchData > 0 && !lpLCData)) return fail(ERROR_INVALID_PARAMETER);
  const LocaleData* data = host::nls::find_locale(LANGIDFROMLCID(host::nls::actual_locale(Locale)));
  if (!data) return fail(ERROR_INVALID_PARAMETER);
  LCTYPE type = LCType & ~type_modifiers;
  if (LCType & LOCALE_RETURN_NUMBER) {
    std::optional<std::u16string> number = numeric_value(*data, type);
    if (!number) return fail(ERROR_INVALID_FLAGS);
    return deliver_number(*number, type, lpLCData, cchData);
  }
  std::optional<std::u16string> text = text_value(*data, type);
  if (!text) return fail(ERROR_INVALID_FLAGS);
  return host::nls::deliver_text(*text, lpLCData, cchData);
}
