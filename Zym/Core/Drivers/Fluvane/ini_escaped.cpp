// INI values with escapes, for texts that an 8-bit or plain INI file cannot hold directly.
#include "driver_kit.h"

#include "ini_profile.h"
#include "ini_text.h"

namespace {

constexpr int key_chars = 40;
constexpr int value_chars = 2000;

WCHAR escaped_value[value_chars];

int hex_digit(WCHAR c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

// Copies `from` into escaped_value, replacing escapes. After a backslash up to four hexadecimal
// digits are read; four make one character, a non-digit before the fourth drops the digits
// read and is taken itself; a backslash at the end is dropped.
void unescape(const WCHAR* from) {
  int out = 0;
  for (const WCHAR* p = from; *p != 0 && out < value_chars - 1;) {
    if (*p != u'\\') {
      escaped_value[out++] = *p++;
      continue;
    }
    ++p;
    int code = 0, digits = 0;
    while (digits < 4 && hex_digit(*p) >= 0) code = code * 16 + hex_digit(*p++), ++digits;
    if (digits == 4)
      escaped_value[out++] = static_cast<WCHAR>(code);
    else if (*p != 0)
      escaped_value[out++] = *p++;
  }
  escaped_value[out] = 0;
}

}  // namespace

namespace {

// The escaped value of the key (a format when it holds a percent sign) as `read` gives it.
template <class Read>
const WCHAR* read_escaped(Read read, const WCHAR* key_format, int number, const WCHAR* default_value,
                          BOOL default_is_format) {
  WCHAR key[key_chars];
  const WCHAR* key_used = key_format;
  if (wcschr(key_format, u'%') != nullptr) {
    _snwprintf(key, key_chars - 1, key_format, number);
    key[key_chars - 1] = 0;
    key_used = key;
  }
  static WCHAR formatted_default[value_chars];
  const WCHAR* default_used = default_value != nullptr ? default_value : u"";
  if (default_is_format && default_value != nullptr) {
    _snwprintf(formatted_default, value_chars - 1, default_value, number);
    formatted_default[value_chars - 1] = 0;
    default_used = formatted_default;
  }
  WCHAR value[value_chars];
  read(key_used, default_used, value);
  unescape(value);
  return escaped_value;
}

}  // namespace

const WCHAR* ReadIniEscaped(const WCHAR* file, const WCHAR* section, const WCHAR* key_format,
                            int number, const WCHAR* default_value, BOOL default_is_format) {
  return read_escaped(
      [&](const WCHAR* key, const WCHAR* fallback, WCHAR* value) {
        ReadIniString(section, key, fallback, value, value_chars, file);
      },
      key_format, number, default_value, default_is_format);
}

const WCHAR* ReadIniEscaped(const IniText& text, const WCHAR* section, const WCHAR* key_format,
                            int number, const WCHAR* default_value, BOOL default_is_format) {
  return read_escaped(
      [&](const WCHAR* key, const WCHAR* fallback, WCHAR* value) {
        ReadIniStringFrom(text, section, key, fallback, value, value_chars);
      },
      key_format, number, default_value, default_is_format);
}
