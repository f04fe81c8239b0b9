// The fields of the formatting engine: numbers, characters and strings, padded as the
// device's runtime pads them.
#include <math.h>
#include <stdio.h>
#include <string.h>
#include <wchar.h>

#include "crt/internal/format_fields.h"

namespace host::crt {
namespace {

// The digits of `magnitude` in `base`, least significant first.
size_t reversed_digits(unsigned long long magnitude, unsigned base, bool upper,
                       char16_t (&digits)[64]) {
  const char16_t* symbols = upper ? u"0123456789ABCDEF" : u"0123456789abcdef";
  size_t count = 0;
  for (; magnitude; magnitude /= base) digits[count++] = symbols[magnitude % base];
  return count;
}

// The host's text for one floating conversion, without width: the engine pads it.
std::string print_floating(const Conversion& conversion, long double value) {
  char spec[12];
  char* p = spec;
  *p++ = '%';
  if (conversion.plus) *p++ = '+';
  if (conversion.space) *p++ = ' ';
  if (conversion.alternate) *p++ = '#';
  *p++ = '.';
  *p++ = '*';
  *p++ = 'L';
  *p++ = char(conversion.type);
  *p = 0;
  int precision = conversion.precision < 0 ? 6 : conversion.precision;
  int length = snprintf(nullptr, 0, spec, precision, value);
  std::string text(size_t(length), '\0');
  snprintf(text.data(), text.size() + 1, spec, precision, value);
  return text;
}

// The device's runtime writes at least three exponent digits: 1.5e+003.
void widen_exponent(std::string& text) {
  size_t e = text.find_first_of("eE");
  if (e == std::string::npos || e + 2 > text.size()) return;
  size_t digits = text.size() - (e + 2);
  if (digits < 3) text.insert(e + 2, 3 - digits, '0');
}

}  // namespace

void write_integer(WideOutput& out, Conversion conversion, unsigned long long magnitude,
                   bool negative) {
  char16_t type = conversion.type;
  unsigned base = type == u'o' ? 8 : (type == u'x' || type == u'X' || type == u'p') ? 16 : 10;
  char16_t digits[64];
  size_t count = reversed_digits(magnitude, base, type == u'X' || type == u'p', digits);

  size_t minimum = conversion.precision < 0 ? 1 : size_t(conversion.precision);
  if (conversion.precision >= 0) conversion.zero = false;
  size_t zeros = minimum > count ? minimum - count : 0;
  if (conversion.alternate && base == 8 && zeros == 0 && (count == 0 || digits[count - 1] != u'0'))
    zeros = 1;

  char16_t prefix[3];
  size_t prefix_length = 0;
  if (type == u'd' || type == u'i') {
    if (negative)
      prefix[prefix_length++] = u'-';
    else if (conversion.plus)
      prefix[prefix_length++] = u'+';
    else if (conversion.space)
      prefix[prefix_length++] = u' ';
  }
  if (conversion.alternate && base == 16 && magnitude != 0) {
    prefix[prefix_length++] = u'0';
    prefix[prefix_length++] = type == u'x' ? u'x' : u'X';
  }
  write_field(out, conversion, {prefix, prefix_length}, zeros + count, [&] {
    out.put_repeated(u'0', zeros);
    for (size_t i = count; i > 0; --i) out.put(digits[i - 1]);
  });
}

void write_character(WideOutput& out, const Conversion& conversion, char16_t c) {
  write_field(out, conversion, {}, 1, [&] { out.put(c); });
}

void write_wide_string(WideOutput& out, const Conversion& conversion, const char16_t* text) {
  if (!text) text = u"(null)";
  size_t length =
      conversion.precision < 0 ? wcslen(text) : wcsnlen(text, size_t(conversion.precision));
  write_field(out, conversion, {}, length, [&] { out.put(std::u16string_view(text, length)); });
}

// Narrow text is taken as Latin-1: each byte is the code unit of the same value.
void write_narrow_string(WideOutput& out, const Conversion& conversion, const char* text) {
  if (!text) text = "(null)";
  size_t length =
      conversion.precision < 0 ? strlen(text) : strnlen(text, size_t(conversion.precision));
  write_field(out, conversion, {}, length, [&] {
    for (size_t i = 0; i < length; ++i) out.put(char16_t(static_cast<unsigned char>(text[i])));
  });
}

// Infinities and NaNs print as the host's "inf" and "nan".
void write_floating(WideOutput& out, Conversion conversion, long double value) {
  std::string text = print_floating(conversion, value);
  if (conversion.type != u'f') widen_exponent(text);
  if (!isfinite(value)) conversion.zero = false;
  char16_t sign[1];
  size_t sign_length = 0;
  if (!text.empty() && (text[0] == '-' || text[0] == '+' || text[0] == ' '))
    sign[sign_length++] = char16_t(text[0]);
  write_field(out, conversion, {sign, sign_length}, text.size() - sign_length, [&] {
    for (size_t i = sign_length; i < text.size(); ++i) out.put(char16_t(text[i]));
  });
}

}  // namespace host::crt
