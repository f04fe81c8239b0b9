// GetTimeFormatW and GetDateFormatW over the locale table: a format picture ("HH:mm:ss",
// "dddd, MMMM dd, yyyy") is read as runs of element letters, quoted text and other literal
// characters, and each element is replaced by its part of the time or date.
#include "files/internal/platform.h"

#include "files/internal/locale_table.h"

#include <algorithm>
#include <string>
#include <vector>

using host::nls::LocaleData;

namespace {

struct Token {
  char16_t letter;  // 0 for literal text
  size_t count;
  std::u16string text;
};

bool is_element(char16_t c, bool time) {
  return time ? (c == u'h' || c == u'H' || c == u'm' || c == u's' || c == u't')
              : (c == u'd' || c == u'M' || c == u'y' || c == u'g');
}

std::vector<Token> tokenise(std::u16string_view picture, bool time) {
  std::vector<Token> tokens;
  auto literal = [&tokens](char16_t c) {
    if (tokens.empty() || tokens.back().letter != 0) tokens.push_back({0, 0, {}});
    tokens.back().text += c;
  };
  for (size_t i = 0; i < picture.size();) {
    char16_t c = picture[i];
    if (c == u'\'' && i + 1 < picture.size() && picture[i + 1] == u'\'') {  // two quotes stand for one
      literal(c);
      i += 2;
    } else if (c == u'\'') {  // quoted text
      for (++i; i < picture.size(); ++i) {
        if (picture[i] != u'\'') literal(picture[i]);
        else if (i + 1 < picture.size() && picture[i + 1] == u'\'') literal(picture[++i]);
        else break;
      }
      ++i;
    } else if (is_element(c, time)) {
      size_t end = picture.find_first_not_of(c, i);
      if (end == std::u16string_view::npos) end = picture.size();
      tokens.push_back({c, end - i, {}});
      i = end;
    } else {
      literal(c);
      ++i;
    }
  }
  return tokens;
}

// Drops the elements of `letter` with the literal text that leads to each (or, for a leading
// element, the text that follows it).
void drop_elements(std::vector<Token>& tokens, char16_t letter) {
  for (size_t i = 0; i < tokens.size();) {
    if (tokens[i].letter != letter) {
      ++i;
      continue;
    }
    size_t first = i, last = i + 1;
    if (i > 0 && tokens[i - 1].letter == 0) first = i - 1;
    else if (last < tokens.size() && tokens[last].letter == 0) ++last;
    tokens.erase(tokens.begin() + first, tokens.begin() + last);
    i = first;
  }
}

std::u16string number(int value, size_t digits) {
  std::string text = std::to_string(value);
  if (text.size() < digits) text.insert(0, digits - text.size(), '0');
  return std::u16string(text.begin(), text.end());
}

std::u16string time_element(const Token& token, const SYSTEMTIME& t, const LocaleData& data) {
  size_t two = std::min<size_t>(token.count, 2);
  switch (token.letter) {
    case u'h': return number(t.wHour % 12 == 0 ? 12 : t.wHour % 12, two);
    case u'H': return number(t.wHour, two);
    case u'm': return number(t.wMinute, two);
    case u's': return number(t.wSecond, two);
    default: {  // 't': the marker, its first letter for "t"
      std::u16string marker = t.wHour < 12 ? data.am : data.pm;
      return token.count == 1 ? marker.substr(0, 1) : marker;
    }
  }
}

// 0 Monday ... 6 Sunday, from the date itself.
int weekday(const SYSTEMTIME& d) {
  static const int offsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  int year = d.wYear - (d.wMonth < 3 ? 1 : 0);
  int sunday_first = (year + year / 4 - year / 100 + year / 400 + offsets[d.wMonth - 1] + d.wDay) % 7;
  return (sunday_first + 6) % 7;
}

std::u16string date_element(const Token& token, const SYSTEMTIME& d, const LocaleData& data) {
  switch (token.letter) {
    case u'd':
      if (token.count >= 4) return data.day_names[weekday(d)];
      if (token.count == 3) return data.abbreviated_day_names[weekday(d)];
      return number(d.wDay, token.count);
    case u'M':
      if (token.count >= 4) return data.month_names[d.wMonth - 1];
      if (token.count == 3) return data.abbreviated_month_names[d.wMonth - 1];
      return number(d.wMonth, token.count);
    case u'y':
      if (token.count <= 2) return number(d.wYear % 100, token.count);
      return number(d.wYear, 4);
    default: return u"";  // 'g': no era on the phone's calendar
  }
}

bool is_leap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

bool valid_date(const SYSTEMTIME& d) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (d.wYear < 1601 || d.wYear > 30827 || d.wMonth < 1 || d.wMonth > 12 || d.wDay < 1) return false;
  return d.wDay <= days[d.wMonth - 1] + (d.wMonth == 2 && is_leap(d.wYear) ? 1 : 0);
}

bool valid_time(const SYSTEMTIME& t) {
  return t.wHour < 24 && t.wMinute < 60 && t.wSecond < 60 && t.wMilliseconds < 1000;
}

int fail(DWORD error) {
  SetLastError(error);
  return 0;
}

const LocaleData* locale_of(LCID locale) { return host::nls::find_locale(LANGIDFROMLCID(host::nls::actual_locale(locale))); }

SYSTEMTIME chosen_or_now(const SYSTEMTIME* given) {
  SYSTEMTIME now;
  if (given != nullptr) return *given;
  GetLocalTime(&now);
  return now;
}

constexpr DWORD time_flags = TIME_NOMINUTESORSECONDS | TIME_NOSECONDS | TIME_NOTIMEMARKER | TIME_FORCE24HOURFORMAT;

}  // namespace

extern "C" int WINAPI GetTimeFormatW(LCID Locale, DWORD dwFlags, const SYSTEMTIME* lpTime, LPCWSTR lpFormat,
                                     LPWSTR lpTimeStr, int cchTime) {
  if (cchTime < 0 || (cchTime > 0 && lpTimeStr == nullptr)) return fail(ERROR_INVALID_PARAMETER);
  if ((dwFlags & ~(time_flags | LOCALE_NOUSEROVERRIDE)) != 0 || (lpFormat && (dwFlags & LOCALE_NOUSEROVERRIDE)))
    return fail(ERROR_INVALID_FLAGS);
  const LocaleData* data = locale_of(Locale);
  if (data == nullptr) return fail(ERROR_INVALID_PARAMETER);
  SYSTEMTIME time = chosen_or_now(lpTime);
  if (!valid_time(time)) return fail(ERROR_INVALID_PARAMETER);
  std::vector<Token> tokens = tokenise(lpFormat ? lpFormat : data->time_format, true);
  if (dwFlags & (TIME_NOMINUTESORSECONDS | TIME_NOSECONDS)) drop_elements(tokens, u's');
  if (dwFlags & TIME_NOMINUTESORSECONDS) drop_elements(tokens, u'm');
  if (dwFlags & TIME_NOTIMEMARKER) drop_elements(tokens, u't');
  std::u16string text;
  for (Token token : tokens) {
    if (token.letter == u'h' && (dwFlags & TIME_FORCE24HOURFORMAT)) token.letter = u'H';
    text += token.letter == 0 ? token.text : time_element(token, time, *data);
  }
  return host::nls::deliver_text(text, lpTimeStr, cchTime);
}

extern "C" int WINAPI GetDateFormatW(LCID Locale, DWORD dwFlags, const SYSTEMTIME* lpDate, LPCWSTR lpFormat,
                                     LPWSTR lpDateStr, int cchDate) {
  if (cchDate < 0 || (cchDate > 0 && lpDateStr == nullptr)) return fail(ERROR_INVALID_PARAMETER);
  DWORD kinds = dwFlags & (DATE_SHORTDATE | DATE_LONGDATE);
  if ((dwFlags & ~(DATE_SHORTDATE | DATE_LONGDATE | LOCALE_NOUSEROVERRIDE)) != 0 || kinds == (DATE_SHORTDATE | DATE_LONGDATE) ||
      (lpFormat && dwFlags != 0))
    return fail(ERROR_INVALID_FLAGS);
  const LocaleData* data = locale_of(Locale);
  if (data == nullptr) return fail(ERROR_INVALID_PARAMETER);
  SYSTEMTIME date = chosen_or_now(lpDate);
  if (!valid_date(date)) return fail(ERROR_INVALID_PARAMETER);
  LPCWSTR picture = lpFormat ? lpFormat : kinds == DATE_LONGDATE ? data->long_date : data->short_date;
  std::u16string text;
  for (const Token& token : tokenise(picture, false))
    text += token.letter == 0 ? token.text : date_element(token, date, *data);
  return host::nls::deliver_text(text, lpDateStr, cchDate);
}
