// Numbers to and from char16_t text.
#include <errno.h>
#include <limits.h>
#include <stdlib.h>

#include <string>

#include <windows.h>

namespace {

const char16_t* skip_space(const char16_t* text) {
  while (iswspace(*text)) ++text;
  return text;
}

int digit_value(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'z') return c - u'a' + 10;
  if (c >= u'A' && c <= u'Z') return c - u'A' + 10;
  return 36;
}

bool has_hex_prefix(const char16_t* text) {
  return text[0] == u'0' && (text[1] == u'x' || text[1] == u'X') && digit_value(text[2]) < 16;
}

struct ParsedInteger {
  unsigned long long magnitude = 0;  // saturates above 32 bits: `too_large` tells
  bool negative = false;
  bool too_large = false;
  const char16_t* end = nullptr;  // the text itself when there were no digits
};

// [white space][sign][0x]digits in `base` (0: from the prefix, 2 to 36), as wcstol reads it.
ParsedInteger parse_integer(const char16_t* text, int base) {
  ParsedInteger result;
  result.end = text;
  if (base < 0 || base == 1 || base > 36) return result;
  const char16_t* p = skip_space(text);
  if (*p == u'-' || *p == u'+') result.negative = *p++ == u'-';
  if ((base == 0 || base == 16) && has_hex_prefix(p)) {
    p += 2;
    base = 16;
  } else if (base == 0) {
    base = *p == u'0' ? 8 : 10;
  }
  const char16_t* digits = p;
  for (int digit; (digit = digit_value(*p)) < base; ++p) {
    result.magnitude = result.magnitude * base + digit;
    if (result.magnitude > 0xFFFFFFFFull) {
      result.too_large = true;
      result.magnitude = 0x100000000ull;
    }
  }
  if (p != digits) result.end = p;
  return result;
}

void store_end(host_crt::EndPointer end, const char16_t* position) {
  if (end.end) *end.end = const_cast<char16_t*>(position);
}

// Decimal digits with the device runtime's plain accumulation: an overflow wraps.
template <class Unsigned>
Unsigned parse_wrapping(const char16_t* text) {
  const char16_t* p = skip_space(text);
  bool negative = false;
  if (*p == u'-' || *p == u'+') negative = *p++ == u'-';
  Unsigned value = 0;
  for (; *p >= u'0' && *p <= u'9'; ++p) value = Unsigned(value * 10u + Unsigned(*p - u'0'));
  return negative ? Unsigned(0u - value) : value;
}

char16_t* write_number(unsigned long long magnitude, bool negative, char16_t* buffer, int radix) {
  if (radix < 2 || radix > 36) {
    buffer[0] = 0;
    return buffer;
  }
  char16_t reversed[66];
  size_t count = 0;
  do {
    int digit = int(magnitude % unsigned(radix));
    reversed[count++] = char16_t(digit < 10 ? u'0' + digit : u'a' + digit - 10);
    magnitude /= unsigned(radix);
  } while (magnitude);
  char16_t* out = buffer;
  if (negative) *out++ = u'-';
  while (count) *out++ = reversed[--count];
  *out = 0;
  return buffer;
}

char16_t* write_signed(long long value, char16_t* buffer, int radix, unsigned long long mask) {
  if (radix == 10 && value < 0)
    return write_number(0ull - static_cast<unsigned long long>(value), true, buffer, radix);
  return write_number(static_cast<unsigned long long>(value) & mask, false, buffer, radix);
}

// Length of [white space][sign]digits[.digits][e[sign]digits] at `text`, 0 without digits.
size_t decimal_extent(const char16_t* text) {
  const char16_t* p = skip_space(text);
  if (*p == u'-' || *p == u'+') ++p;
  const char16_t* start = p;
  while (*p >= u'0' && *p <= u'9') ++p;
  bool digits = p != start;
  if (*p == u'.') {
    const char16_t* fraction = ++p;
    while (*p >= u'0' && *p <= u'9') ++p;
    digits = digits || p != fraction;
  }
  if (!digits) return 0;
  if (*p == u'e' || *p == u'E') {
    const char16_t* exponent = p + 1;
    if (*exponent == u'-' || *exponent == u'+') ++exponent;
    if (*exponent >= u'0' && *exponent <= u'9') {
      p = exponent;
      while (*p >= u'0' && *p <= u'9') ++p;
    }
  }
  return size_t(p - text);
}

}  // namespace

long wcstol(const char16_t* string, host_crt::EndPointer end, int base) {
  ParsedInteger parsed = parse_integer(string, base);
  store_end(end, parsed.end);
  unsigned long long limit = parsed.negative ? 0x80000000ull : 0x7FFFFFFFull;
  if (parsed.magnitude > limit) {
    errno = ERANGE;
    return parsed.negative ? LONG_MIN : LONG_MAX;
  }
  return parsed.negative ? long(0ull - parsed.magnitude) : long(parsed.magnitude);
}

unsigned long wcstoul(const char16_t* string, host_crt::EndPointer end, int base) {
  ParsedInteger parsed = parse_integer(string, base);
  store_end(end, parsed.end);
  if (parsed.too_large) {
    errno = ERANGE;
    return ULONG_MAX;
  }
  auto value = static_cast<unsigned long>(parsed.magnitude);
  return parsed.negative ? 0ul - value : value;
}

double wcstod(const char16_t* string, host_crt::EndPointer end) {
  size_t length = decimal_extent(string);
  store_end(end, string + length);
  if (length == 0) return 0.0;
  std::string narrow(skip_space(string), string + length);  // ASCII only after the space
  return strtod(narrow.c_str(), nullptr);
}

extern "C" {

long _wtol(const char16_t* string) { return long(parse_wrapping<unsigned long>(string)); }
int _wtoi(const char16_t* string) { return int(parse_wrapping<unsigned int>(string)); }
long long _wtoi64(const char16_t* string) {
  return static_cast<long long>(parse_wrapping<unsigned long long>(string));
}

char16_t* _itow(int value, char16_t* buffer, int radix) {
  return write_signed(value, buffer, radix, 0xFFFFFFFFull);
}
char16_t* _ltow(long value, char16_t* buffer, int radix) {
  return write_signed(value, buffer, radix, 0xFFFFFFFFull);
}
char16_t* _ultow(unsigned long value, char16_t* buffer, int radix) {
  return write_number(value, false, buffer, radix);
}
char16_t* _i64tow(long long value, char16_t* buffer, int radix) {
  return write_signed(value, buffer, radix, ~0ull);
}
char16_t* _ui64tow(unsigned long long value, char16_t* buffer, int radix) {
  return write_number(value, false, buffer, radix);
}

}  // extern "C"
